/*
 * Builds the row's subviews once in the constructor and places them again on each layout pass from
 * the content view's size. setCellData only swaps the picture, the text and the arrow's
 * visibility, so a reused cell takes on another row without being rebuilt.
 */
#include "me/JQXMyAccountCell.h"

#include "core/ui/kit/Design.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

JQXMyAccountCell::JQXMyAccountCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : ui::TableViewCell(style, reuseIdentifier, parent) {
    setBackgroundColor(Qt::white);
    setSelectionStyle(SelectionStyle::None);
    createUI();
}

void JQXMyAccountCell::createUI() {
    ui::View *content = contentView();
    m_iconView = new ui::ImageView(content);
    m_iconView->setObjectName(QStringLiteral("iconImageView"));
    m_iconView->setContentMode(ui::ImageView::ContentMode::ScaleAspectFit);
    m_cTitleLabel = new ui::Label(content);
    m_cTitleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_cTitleLabel->setFont(ui::Font::systemFont(17));
    m_cTitleLabel->setTextColor(Design::hex("#353535"));
    m_arrowView = new ui::ImageView(resourceImage(QStringLiteral("myAccount_arrow")), content);
    m_arrowView->setObjectName(QStringLiteral("arrowImageView"));
    m_arrowView->setContentMode(ui::ImageView::ContentMode::ScaleAspectFit);
    m_lineView = new ui::View(content);
    m_lineView->setBackgroundColor(Design::hex("#d8d8d8"));
}

void JQXMyAccountCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const qreal w = contentView()->width();
    const qreal h = contentView()->height();
    const qreal side = Design::s(20);
    const qreal gap = Design::s(10);
    m_iconView->setFrame(QRectF(gap, (h - side) / 2, side, side));
    m_cTitleLabel->setFrame(QRectF(m_iconView->frame().right() + gap, (h - side) / 2, w * 0.3, side));
    // The arrow's box is a fifth of the row high and half as wide as that: a row of 50 gives 10 by
    // 5. The aspect-fit mode keeps the picture's proportions inside it.
    const qreal arrowHeight = h / 5;
    m_arrowView->setFrame(
        QRectF(w - Design::s(20) - arrowHeight / 2, (h - arrowHeight) / 2, arrowHeight / 2, arrowHeight));
    // Lies inside the cell's own bottom edge, the last half point of its height.
    m_lineView->setFrame(QRectF(0, h - 0.5, w, 0.5));
}

void JQXMyAccountCell::setCellData(const JQXMyAccountUIModel &model) {
    m_iconView->setImage(resourceImage(model.iconName));
    m_cTitleLabel->setText(model.cellTitle);
    // Set for every model, since a reused cell still carries the last row's visibility.
    m_arrowView->setVisible(model.isArrow);
}
