#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <QPointer>

// One paragraph of a house's description: a label as tall as its text.
class JQXRentHouseDetailCell : public ui::TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("JQXRentHouseDetailCell");

    explicit JQXRentHouseDetailCell(Style style = Style::Default, const QString &reuseIdentifier = kIdentifier,
                                    QWidget *parent = nullptr);
    ~JQXRentHouseDetailCell() override;

    ui::Label *contentLabel() const { return m_contentLabel; }
    // The height the label needs for `text` on a screen of this width, plus 0.5.
    static qreal labelHeight(const QString &text);

    void layoutSubviews() override;

private:
    void initSubViews();

    QPointer<ui::Label> m_contentLabel;
};
