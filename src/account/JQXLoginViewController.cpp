/*
 * Lays out a landing page with two pictures and two red buttons, and opens the login or
 * registration page on a tap. The layout runs at load from top to bottom: the advert hangs from
 * the logo's bottom edge and the second button from the first one's, so each of these pairs has to
 * be built in that order. The appearance hooks then decide which bars are visible while the page
 * is in front.
 */
#include "account/JQXLoginViewController.h"

#include "account/JQXRegisterViewController.h"
#include "account/JQXRegisterViewModel.h"
#include "account/JQXStartLoginViewController.h"
#include "account/JQXStartLoginViewModel.h"
#include "core/ui/kit/Design.h"
#include "core/ui/views/JQXAccountForm.h"
#include "platform/foundation/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

#include <QPixmap>

namespace {

const QString kRed = QStringLiteral("#ed604f");
constexpr int kButtonInset = 35;
constexpr int kButtonHeight = 40;
constexpr int kButtonGap = 20;

// A picture at its own size, centred across the screen, its top at `top`.
ui::ImageView *centredPicture(const QString &name, qreal top, QWidget *parent) {
    auto *view = new ui::ImageView(QPixmap(platform::Resources::imagePath(name)), parent);
    // The frame takes its size from the loaded picture, and half of the leftover width goes on
    // each side: a picture 200 wide on a screen 360 wide gets x = 80. One wider than the screen
    // gets a negative x and overhangs both edges equally.
    const QSize size = view->image().size();
    view->setFrame(QRectF((ui::Screen::width() - size.width()) / 2.0, top, size.width(), size.height()));
    return view;
}

} // namespace

JQXLoginViewController::JQXLoginViewController(QObject *parent) : JQXBaseViewController(parent) {}

JQXLoginViewController::~JQXLoginViewController() = default;

void JQXLoginViewController::viewDidLoad() {
    JQXBaseViewController::viewDidLoad();
    configNavigationBar();
    view()->setBackgroundColor(Qt::white);
    createBackgoundView();
    createButton();
}

void JQXLoginViewController::configNavigationBar() {
    NavigatonBarView *bar = navigationBarView();
    if (!bar)
        return;
    bar->setNavagationBarStyle(0);
    bar->titleLabel()->setText(QStringLiteral("注册"));
    bar->titleLabel()->setFont(ui::Font::boldSystemFont(20));
}

void JQXLoginViewController::createBackgoundView() {
    m_logoView = centredPicture(QStringLiteral("loading_logo"), Design::s(110), view());
    m_logoView->setObjectName(QStringLiteral("logoImageView"));
    // Reads the logo's frame, so the logo must be placed first; a taller logo pushes the advert
    // down by the same amount.
    ui::ImageView *advert =
        centredPicture(QStringLiteral("login_adv"), m_logoView->frame().bottom() + Design::s(30), view());
    advert->setObjectName(QStringLiteral("advertImageView"));
    advert->setBackgroundColor(Qt::white);
}

void JQXLoginViewController::createButton() {
    // The same inset on both sides: a screen 360 wide leaves 360 - 2 * 35 = 290 for each button.
    const qreal width = ui::Screen::width() - 2 * kButtonInset;
    // Held weakly by the button actions: the pointer clears itself when the controller is
    // destroyed, and a tap arriving after that does nothing.
    QPointer<JQXLoginViewController> self(this);

    auto restyle = [](ui::Button *button) {
        button->setBackgroundColor(Design::hex(kRed));
        button->setTitleColor(Qt::white);
    };
    ui::Button *login = createBaceButton(QStringLiteral("登录"));
    // Runs after the shared factory, so these colours replace the ones a button comes with.
    restyle(login);
    login->setObjectName(QStringLiteral("loginButton"));
    // Whole points, so the fixed height and gap stay exact on any screen.
    login->setFrame(QRectF(kButtonInset, qRound(Design::s(350)), width, kButtonHeight));
    login->addAction([self] {
        if (self)
            self->loginCallBack();
    });

    ui::Button *signUp = createBaceButton(QStringLiteral("注册"));
    restyle(signUp);
    signUp->setObjectName(QStringLiteral("registerButton"));
    // Measured from the login button's frame, which must be set by now: with its top at 350 it
    // ends at 390, and this one starts at 410.
    signUp->setFrame(QRectF(kButtonInset, login->frame().bottom() + kButtonGap, width, kButtonHeight));
    signUp->addAction([self] {
        if (self)
            self->registerCallBack();
    });
}

ui::Button *JQXLoginViewController::createBaceButton(const QString &title) {
    return JQXStartLoginViewController::makeBaceButton(title, view());
}

void JQXLoginViewController::viewWillAppear(bool animated) {
    JQXBaseViewController::viewWillAppear(true);
    Q_UNUSED(animated);
    if (NavigatonBarView *bar = navigationBarView())
        bar->hide();
    if (ui::NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(true);
}

void JQXLoginViewController::viewDidAppear(bool animated) {
    JQXBaseViewController::viewDidAppear(animated);
    // Swiping back would leave the only way in.
    setCloseInteractiveGesture(true);
}

void JQXLoginViewController::viewWillDisappear(bool animated) {
    JQXBaseViewController::viewWillDisappear(true);
    Q_UNUSED(animated);
    // Only the page's own bar comes back here. The navigation controller's bar stays hidden, and a
    // pushed page sets it as it needs in its own viewWillAppear().
    if (NavigatonBarView *bar = navigationBarView())
        bar->show();
}

void JQXLoginViewController::loginCallBack() {
    JQXAccountForm::pushPage<JQXStartLoginViewController, JQXStartLoginViewModel>(this);
}

void JQXLoginViewController::registerCallBack() {
    JQXAccountForm::pushPage<JQXRegisterViewController, JQXRegisterViewModel>(this);
}
