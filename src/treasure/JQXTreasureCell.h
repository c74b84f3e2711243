#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "treasure/JQXTreasureModels.h"

#include <QPointer>

// A nearby offer as a red-packet card: the merchant's logo left of it, a gift box and
// the merchant's title on it, and the greeting "猴年大吉". It takes no touch of its own.
class JQXTreasureCell : public ui::TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("TreasureCell");

    explicit JQXTreasureCell(Style style = Style::Default, const QString &reuseIdentifier = kIdentifier,
                             QWidget *parent = nullptr);

    void setCellData(const JQXTreasureModel &model);

    ui::ImageView *logoImageView() const { return m_logoImageView; }
    ui::ImageView *hbBgImageView() const { return m_hbBgImageView; }
    ui::ImageView *boxView() const { return m_boxView; }
    ui::Button *openButton() const { return m_openButton; }
    ui::Label *companyLabel() const { return m_companyLabel; }
    ui::Label *greetingLabel() const { return m_greetingLabel; }

    void layoutSubviews() override;

private:
    void initViews();

    ui::ImageView *m_logoImageView = nullptr;
    ui::ImageView *m_hbBgImageView = nullptr;
    ui::ImageView *m_boxView = nullptr;
    ui::Button *m_openButton = nullptr;
    ui::Label *m_companyLabel = nullptr;
    ui::Label *m_greetingLabel = nullptr;
};
