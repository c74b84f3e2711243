/*
 * Builds a static page that explains the identity check and leads on to the photos page. Loading
 * styles the navigation controller's bar first and then stacks a picture, a heading, an
 * explanation and a button, each placed from the bottom edge of the one before. Appearing and
 * disappearing switch the shared bar on and off, so the two overrides have to stay paired. Both
 * ways out, back and forward, go through the navigation controller and do nothing without one.
 */
#include "wallet/JQXAuthenticationController.h"

#include "core/ui/kit/Design.h"
#include "core/ui/kit/Makers.h"
#include "core/ui/kit/ResourceImage.h"
#include "core/ui/views/JQXAccountForm.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "wallet/JQXTakePhotoController.h"

JQXAuthenticationController::JQXAuthenticationController(QObject *parent) : ui::ViewController(parent) {}

JQXAuthenticationController::~JQXAuthenticationController() = default;

void JQXAuthenticationController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setupNavgationBar();
    setupUI();
}

void JQXAuthenticationController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    JQXAccountForm::showCheckBar(this);
}

void JQXAuthenticationController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    // The withdrawal page under this one draws its own bar.
    if (ui::NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(true, false);
}

void JQXAuthenticationController::setupNavgationBar() {
    view()->setBackgroundColor(Design::hex("#f1f0f6"));
    // The click handler can outlive the page; QPointer turns null once the page is destroyed, so a
    // late click is dropped instead of reaching freed memory.
    QPointer<JQXAuthenticationController> self(this);
    JQXAccountForm::configCheckBar(this, kTitle, [self] {
        if (self)
            self->leftButtonClick();
    });
}

void JQXAuthenticationController::setupUI() {
    const qreal w = ui::Screen::width();
    const QPixmap picture = resourceImage(QStringLiteral("Authentication"));
    const QSizeF pictureSize = picture.deviceIndependentSize();
    auto *pictureView = new ui::ImageView(picture, view());
    pictureView->setObjectName(QStringLiteral("authenticationImageView"));
    // Centred by halving the spare width: a picture 100 wide on a screen 375 wide starts at 137.5.
    pictureView->setFrame(
        QRectF((w - pictureSize.width()) / 2, Design::s(40), pictureSize.width(), pictureSize.height()));

    ui::Label *heading = Makers::label(kTitle, 18, Design::hex("#09ba07"), view());
    const QSizeF headingSize = heading->sizeThatFits(QSizeF(w, 100));
    heading->setFrame(QRectF((w - headingSize.width()) / 2, pictureView->frame().bottom() + Design::s(10),
                             headingSize.width(), headingSize.height()));

    ui::Label *explanation =
        Makers::label(QStringLiteral("为保障资金安全，提现前需要进行身份校验，请拿出本人的身份证准备拍摄，"
                                     "云朵狸会依法保护你的个人信息安全"),
                      16, Design::hex("#888888"), view());
    explanation->setObjectName(QStringLiteral("explanationLabel"));
    // Has to precede sizeThatFits below, so that the measured height counts the wrapped lines and
    // not a single one.
    explanation->setNumberOfLines(0);
    const qreal textWidth = w - 2 * Design::s(25);
    // 10000 is only a ceiling that the text will not reach; the width is the real limit, and the
    // label takes the height the text needs.
    const qreal textHeight = explanation->sizeThatFits(QSizeF(textWidth, 10000)).height();
    explanation->setFrame(QRectF(Design::s(25), heading->frame().bottom() + Design::s(40), textWidth, textHeight));

    m_photoButton = JQXAccountForm::greenButton(QStringLiteral("拍二代身份证"), 18, Design::s(5), view());
    m_photoButton->setObjectName(QStringLiteral("photoButton"));
    // The side margins are fixed at 20 while the height follows the screen scale, so on a width of
    // 375 the button is 335 wide.
    m_photoButton->setFrame(QRectF(20, explanation->frame().bottom() + 25, w - 40, Design::s(47)));
    QPointer<JQXAuthenticationController> self(this);
    m_photoButton->addAction([self] {
        if (self)
            self->gotoPhoto();
    });
}

void JQXAuthenticationController::leftButtonClick() {
    if (ui::NavigationController *nav = navigationController())
        nav->popViewController(true);
}

void JQXAuthenticationController::gotoPhoto() {
    if (ui::NavigationController *nav = navigationController())
        nav->pushViewController(new JQXTakePhotoController, true);
}
