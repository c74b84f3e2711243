/*
 * Builds the result views and forwards button taps to the callbacks their creator set. The base
 * constructor makes the picture and sizes the view to the screen; each subclass constructor adds
 * its buttons to that picture and then runs layoutSubviews(), which frames the picture and calls
 * the subclass's layoutButtons(). Later resizes take the same path. Dismissal is separate: it goes
 * through the weakly held m_parentVC, and no button here triggers it by itself.
 */
#include "shake/JQXShakePopupViews.h"

#include "core/ui/kit/Design.h"
#include "core/ui/kit/ResourceImage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PopupPresenter.h"
#include "shake/JQXShakeAdvViewController.h"

namespace {

const QColor kRed = Design::hex("#ed604f");

ui::Button *makeButton(QWidget *parent, const QString &name, const QString &title, const QColor &titleColor,
                       const QColor &fill, qreal fontSize, qreal radius) {
    auto *button = new ui::Button(title, parent);
    button->setObjectName(name);
    button->setTitleColor(titleColor);
    // An invalid colour, as a default QColor() is, means no fill: the button keeps the background
    // it was created with.
    if (fill.isValid())
        button->setBackgroundColor(fill);
    button->setFont(ui::Font::systemFont(fontSize));
    button->setCornerRadius(radius);
    return button;
}

void dismissWith(ui::ViewController *parent, std::optional<ui::PopupAnimation> animation) {
    if (!parent)
        return;
    if (animation)
        ui::PopupPresenter::dismiss(parent, *animation, ui::PopupPresenter::SlideFromBottom);
    else
        ui::PopupPresenter::dismiss(parent);
}

} // namespace

// The shared frame

JQXShakeResultView::JQXShakeResultView(QWidget *parent) : ui::View(parent) {
    m_backImageview = new ui::ImageView(this);
    m_backImageview->setObjectName(QStringLiteral("backImageView"));
    m_backImageview->setUserInteractionEnabled(true);
    setFrame(QRectF(ui::Screen::bounds()));
}

void JQXShakeResultView::resizeEvent(QResizeEvent *event) {
    ui::View::resizeEvent(event);
    layoutSubviews();
}

void JQXShakeResultView::layoutSubviews() {
    m_backImageview->setFrame(QRectF(10, 20, width() - 20, height() - 35));
    layoutButtons();
}

void JQXShakeResultView::place(ui::Button *button, const QRectF &inView) {
    // Buttons are children of the picture, so its origin is subtracted: with the picture at (10,
    // 20), a view point (100, 400) becomes (90, 380). The picture's frame must therefore be set
    // first, as layoutSubviews() does.
    button->setFrame(inView.translated(-m_backImageview->frame().topLeft()));
}

void JQXShakeResultView::dismissAction() {
    dismissWith(m_parentVC, std::nullopt);
}
void JQXShakeResultView::dismissViewFadeAction() {
    dismissWith(m_parentVC, ui::PopupAnimation::Fade);
}
void JQXShakeResultView::dismissViewSlideAction() {
    dismissWith(m_parentVC, ui::PopupAnimation::Slide);
}
void JQXShakeResultView::dismissViewSpringAction() {
    dismissWith(m_parentVC, ui::PopupAnimation::Spring);
}
void JQXShakeResultView::dismissViewDropAction() {
    dismissWith(m_parentVC, ui::PopupAnimation::Drop);
}

// The size comes from the screen, the position from the view. For a 320×568 view filling the
// screen and k = 20, the bottom is 568 − (189.3 − 20) = 398.7 and the top 368.7. A larger k moves
// the button down.
QRectF JQXShakeResultView::upperFrame(qreal k) const {
    const qreal w = ui::Screen::width() / 3.0;
    const qreal h = Design::s(30);
    const qreal bottom = height() - (ui::Screen::height() / 3.0 - Design::s(k));
    return QRectF((width() - w) / 2, bottom - h, w, h);
}

QRectF JQXShakeResultView::lowerFrame(const QRectF &upper, qreal gap) {
    return upper.translated(0, upper.height() + gap);
}

// Box found

PopupView::PopupView(QWidget *parent) : JQXShakeResultView(parent) {
    setObjectName(QStringLiteral("popupView"));
    setBackgroundColor(Qt::white);
    setAlpha(0.7);
    m_backImageview->setImage(resourceImage(QStringLiteral("shake_yz")));
    m_sureBtn =
        makeButton(m_backImageview, QStringLiteral("sureButton"), QStringLiteral("确  定"), kRed, QColor(), 18, 5);
    m_leaveBtn =
        makeButton(m_backImageview, QStringLiteral("leaveButton"), QStringLiteral("离  开"), kRed, QColor(), 18, 5);
    // The actions hold the view weakly, so a tap does nothing once the view is destroyed.
    QPointer<PopupView> self(this);
    m_sureBtn->addAction([self] {
        if (self && self->m_sureClickBlock)
            self->m_sureClickBlock();
    });
    m_leaveBtn->addAction([self] {
        if (self && self->m_leaveClickBlock)
            self->m_leaveClickBlock();
    });
    // Qt delivers the resize event of a hidden widget only when it is shown, so the first layout
    // is run by hand, once the buttons it places exist.
    layoutSubviews();
}

void PopupView::layoutButtons() {
    const QRectF upper = upperFrame(20);
    place(m_sureBtn, upper);
    place(m_leaveBtn, lowerFrame(upper, 20));
}

// Nothing found

PopViewNo::PopViewNo(QWidget *parent) : JQXShakeResultView(parent) {
    setObjectName(QStringLiteral("popViewNo"));
    m_backImageview->setImage(resourceImage(QStringLiteral("Nobag")));
    m_continueBtn =
        makeButton(m_backImageview, QStringLiteral("continueButton"), QStringLiteral("继  续"), Qt::white, kRed, 18, 5);
    m_leaveBtn =
        makeButton(m_backImageview, QStringLiteral("leaveButton"), QStringLiteral("离  开"), Qt::white, kRed, 18, 5);
    QPointer<PopViewNo> self(this);
    m_continueBtn->addAction([self] {
        if (self && self->m_clickContinueBlock)
            self->m_clickContinueBlock(self->m_continueBtn);
    });
    m_leaveBtn->addAction([self] {
        if (self)
            self->leaveBtnClick(self->m_leaveBtn);
    });
    layoutSubviews();
}

// The base holds the page as a plain ui::ViewController; the cast restores its type and gives null
// when no page is set or it is gone.
JQXShakeAdvViewController *PopViewNo::parentVC() const {
    return qobject_cast<JQXShakeAdvViewController *>(m_parentVC.data());
}

void PopViewNo::setParentVC(JQXShakeAdvViewController *vc) {
    m_parentVC = vc;
}

void PopViewNo::leaveBtnClick(ui::Button *button) {
    if (m_clickContinue)
        return;
    // Despite its name, the flag records a tap on the leave button; the continue button neither
    // sets nor checks it. It is set before the block runs, so a tap arriving during the block is
    // ignored too, and nothing in this class resets it.
    m_clickContinue = true;
    if (m_clickLeaveBlock)
        m_clickLeaveBlock(button);
}

void PopViewNo::layoutButtons() {
    const QRectF upper = upperFrame(50);
    place(m_continueBtn, upper);
    place(m_leaveBtn, lowerFrame(upper, Design::s(20)));
}

// Red box

JQXRedpaperView::JQXRedpaperView(QWidget *parent) : JQXShakeResultView(parent) {
    setObjectName(QStringLiteral("redpaperView"));
    m_ruleBtn = makeButton(m_backImageview, QStringLiteral("ruleButton"), QStringLiteral("家乡豆奖励"), Qt::white,
                           QColor(), 18, 0);
    m_fuelBtn =
        makeButton(m_backImageview, QStringLiteral("fuelButton"), QStringLiteral("加油"), Qt::black, Qt::white, 20, 5);
    QPointer<JQXRedpaperView> self(this);
    m_ruleBtn->addAction([self] {
        if (self && self->m_ruleClickBlock)
            self->m_ruleClickBlock();
    });
    m_fuelBtn->addAction([self] {
        if (self && self->m_fuelClickBlock)
            self->m_fuelClickBlock();
    });
    layoutSubviews();
}

// The kind decides the picture, the titles and which buttons show, so a change needs a whole new
// layout.
void JQXRedpaperView::setIsM(const QString &kind) {
    m_isM = kind;
    layoutSubviews();
}

void JQXRedpaperView::layoutButtons() {
    const bool kindTwo = m_isM == QLatin1String("2");
    m_backImageview->setImage(resourceImage(kindTwo ? QStringLiteral("BlackRedBoxM") : QStringLiteral("BlackRedBox")));
    if (m_isM == QLatin1String("1")) {
        const QRectF upper = upperFrame(20);
        place(m_ruleBtn, upper);
        m_ruleBtn->show();
        place(m_fuelBtn, lowerFrame(upper, Design::s(20)));
        // Only the title changes: a tap still runs m_fuelClickBlock, so for kind "1" the creator's
        // block has to handle leaving.
        m_fuelBtn->setTitle(QStringLiteral("离开"));
        return;
    }
    // Any other kind: the fuel button alone; the rule button has no size.
    m_ruleBtn->setFrame(QRectF());
    m_ruleBtn->hide();
    // With k = 70 the button lands where it sits for kind "1": 20 for the upper button, plus the
    // gap of 20 and the height of 30.
    QRectF fuel = upperFrame(70);
    place(m_fuelBtn, fuel);
    m_fuelBtn->setTitle(QStringLiteral("加油"));
}
