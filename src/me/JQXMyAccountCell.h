/*
 * Declares a reusable table row whose subviews are made in the constructor, filled through
 * setCellData and placed in layoutSubviews.
 */
#pragma once

#include "me/JQXMyAccountUIModel.h"
#include "platform/ui/TableViewCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include <QPointer>

// A row of the "关于我" menu: icon, title, an optional arrow and a hairline.
class JQXMyAccountCell : public ui::TableViewCell {
    Q_OBJECT
public:
    // Both the constructor's default identifier and the key the table dequeues by; the two must
    // match for a cell to be reused.
    static inline const QString kIdentifier = QStringLiteral("MyAccountCell");

    explicit JQXMyAccountCell(Style style = Style::Default, const QString &reuseIdentifier = kIdentifier,
                              QWidget *parent = nullptr);

    void setCellData(const JQXMyAccountUIModel &model);

    ui::ImageView *iconView() const { return m_iconView; }
    ui::Label *cTitleLabel() const { return m_cTitleLabel; }
    ui::ImageView *arrowView() const { return m_arrowView; }

    void layoutSubviews() override;

private:
    void createUI();

    // Created as children of the content view; these guarded pointers do not own them.
    QPointer<ui::ImageView> m_iconView;
    QPointer<ui::Label> m_cTitleLabel;
    QPointer<ui::ImageView> m_arrowView;
    QPointer<ui::View> m_lineView;
};
