/*
 * Draws a page's bar: a background picture, a title in the middle, and a button and a label at
 * each side. The constructor makes all the parts, a size change places them again, and a style
 * from 0 to 3 picks which buttons show. Button clicks are passed to the delegate and are dropped
 * while there is none.
 */
#include "core/ui/pages/NavigatonBarView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <QPointer>

namespace {

ui::Label *makeSideLabel(const QColor &color, const QString &objectName, QWidget *parent) {
    auto *label = new ui::Label(parent);
    label->setObjectName(objectName);
    label->setTextAlignment(Qt::AlignCenter);
    label->setFont(ui::Font::boldSystemFont(16));
    label->setTextColor(color);
    // The side labels are made after the buttons and cover nearly the same area, so they must not
    // take the clicks meant for the buttons.
    label->setUserInteractionEnabled(false);
    return label;
}

} // namespace

NavigatonBarView::NavigatonBarView(const QIcon &leftButtonPicNormal, const QIcon &leftButtonPicHighlight,
                                   const QIcon &rightButtonPicNormal, const QIcon &rightButtonPicHighlight,
                                   const QColor &fontColor, QWidget *parent)
    : View(parent), m_leftNormal(leftButtonPicNormal), m_leftHighlight(leftButtonPicHighlight),
      m_rightNormal(rightButtonPicNormal), m_rightHighlight(rightButtonPicHighlight) {
    setObjectName(QStringLiteral("navgationBarView"));
    setBackgroundColor(Qt::white);

    // Added in this order: later ones lie on top.
    m_backGroundImgeView = new ui::ImageView(this);
    m_backGroundImgeView->setObjectName(QStringLiteral("navgationBarBackgroundImageView"));

    m_titleLabel = new ui::Label(this);
    m_titleLabel->setObjectName(QStringLiteral("navgationBarCenterTitleLabel"));
    m_titleLabel->setTextAlignment(Qt::AlignCenter);
    m_titleLabel->setFont(ui::Font::boldSystemFont(16));
    m_titleLabel->setTextColor(fontColor);
    m_titleLabel->setAdjustsFontSizeToFitWidth(true);

    QPointer<NavigatonBarView> self(this);
    m_leftButton = new ui::Button(this);
    m_leftButton->setObjectName(QStringLiteral("navgationBarLeftButton"));
    m_leftButton->addAction([self] {
        if (self)
            self->navigationLeftButtonClick();
    });
    m_rightButton = new ui::Button(this);
    m_rightButton->setObjectName(QStringLiteral("navgationBarRightButton"));
    m_rightButton->addAction([self] {
        if (self)
            self->navigationRightButtonClick();
    });

    m_rightLabel = makeSideLabel(fontColor, QStringLiteral("navgationBarRightLabel"), this);
    m_leftLabel = makeSideLabel(fontColor, QStringLiteral("navgationBarLeftLabel"), this);

    resize(ui::Screen::width(), kHeight);
    // Qt holds back the resize event of a widget that is not yet visible, so the parts are placed
    // here directly to have their geometry at once.
    relayout();
}

void NavigatonBarView::setNavagationBarStyle(int style) {
    // A style out of range leaves the current style and buttons as they are.
    if (style < 0 || style > 3)
        return;
    m_style = style;
    // 0 shows neither button, 1 the left, 2 the right and 3 both.
    const bool left = style == 1 || style == 3;
    const bool right = style == 2 || style == 3;
    m_leftButton->setVisible(left);
    m_rightButton->setVisible(right);
    // The pictures come from the icons given at construction, and only for a button that shows.
    // Calling this again therefore puts them back over a picture a page has set on the button, so
    // pages should choose the style first and their own picture after it.
    if (left) {
        m_leftButton->setImage(m_leftNormal, ui::Control::State::Normal);
        m_leftButton->setImage(m_leftHighlight, ui::Control::State::Highlighted);
    }
    if (right) {
        m_rightButton->setImage(m_rightNormal, ui::Control::State::Normal);
        m_rightButton->setImage(m_rightHighlight, ui::Control::State::Highlighted);
    }
    // Style 0 also clears the side texts. The other styles leave the labels' visibility alone, so
    // a label hidden here stays hidden until someone shows it.
    if (style == 0) {
        m_leftLabel->hide();
        m_rightLabel->hide();
    }
}

void NavigatonBarView::navigationLeftButtonClick() {
    if (m_delegate)
        m_delegate->leftButtonClick();
}

void NavigatonBarView::navigationRightButtonClick() {
    if (m_delegate)
        m_delegate->rightButtonClick();
}

void NavigatonBarView::resizeEvent(QResizeEvent *event) {
    View::resizeEvent(event);
    relayout();
}

void NavigatonBarView::relayout() {
    const int w = width();
    const int top = kStatusBarHeight;
    // The status strip at the top is left to the background alone; the other parts share the
    // height below it, which is never negative.
    const int h = std::max(0, height() - top);
    m_backGroundImgeView->setGeometry(rect());
    // Equal margins on both sides keep the title centred on the bar whatever the buttons show. A
    // bar narrower than the two margins gives it zero width.
    m_titleLabel->setGeometry(kSideWidth, top, std::max(0, w - 2 * kSideWidth), h);
    m_leftLabel->setGeometry(0, top, kSideWidth, h);
    // Ten points of the left button lie outside the bar, so it sits further left than its label.
    // On the right, button and label share one rectangle that ends 5 points before the edge.
    m_leftButton->setGeometry(-10, top, kSideWidth, h);
    m_rightLabel->setGeometry(w - 5 - kSideWidth, top, kSideWidth, h);
    m_rightButton->setGeometry(w - 5 - kSideWidth, top, kSideWidth, h);
}
