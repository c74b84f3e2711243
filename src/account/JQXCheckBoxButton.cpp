/*
 * Keeps a checked flag in step with the button's selected state, whether the change comes from a
 * tap or from code. Both roads end in tellDelegate.
 */
#include "account/JQXCheckBoxButton.h"

JQXCheckBoxButton::JQXCheckBoxButton(JQXCheckBoxButtonDelegate *delegate, const QIcon &nImage, const QIcon &sImage,
                                     QWidget *parent)
    : ui::Button(parent), m_delegate(delegate) {
    setImage(nImage, State::Normal);
    setImage(sImage, State::Selected);
    setImageSize(QSize(kImageSide, kImageSide));
    // The spacing counts from the picture's right edge: 14 - 12 = 2 puts the title at kTitleX.
    setImageTitleSpacing(kTitleX - kImageSide);
    setContentHorizontalAlignment(Qt::AlignLeft);
    setAdjustsWhenHighlighted(false);
    addAction([this] { checkboxBtnChecked(); });
}

void JQXCheckBoxButton::setChecked(bool checked) {
    if (checked == m_checked)
        return;
    m_checked = checked;
    setSelected(checked);
    // Sent only after both states are updated, so a delegate that queries the box sees the new
    // value.
    tellDelegate();
}

void JQXCheckBoxButton::checkboxBtnChecked() {
    setSelected(!isSelected());
    m_checked = isSelected();
    tellDelegate();
}

void JQXCheckBoxButton::tellDelegate() {
    if (m_delegate)
        m_delegate->didSelectedCheckBox(this, isSelected());
}
