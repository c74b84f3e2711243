/*
 * Builds a grey strip around one label and refits that label on each resize.
 */
#include "messaging/SPSectionTitleView.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

SPSectionTitleView::SPSectionTitleView(const QString &title, const QColor &textColor, int height, QWidget *parent)
    : ui::View(parent), m_label(new ui::Label(title, this)) {
    setObjectName(QStringLiteral("sectionTitleView"));
    setBackgroundColor(kGround);
    m_label->setObjectName(QStringLiteral("sectionTitleLabel"));
    m_label->setFont(ui::Font::systemFont(12));
    m_label->setTextColor(textColor);
    resize(320, height);
}

void SPSectionTitleView::resizeEvent(QResizeEvent *event) {
    ui::View::resizeEvent(event);
    // Keeps 15 points free on both sides: 320 wide gives a label of 290, and widths under 30 give
    // zero instead of a negative size.
    m_label->setGeometry(15, 0, qMax(0, width() - 30), height());
}
