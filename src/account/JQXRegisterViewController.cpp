/*
 * Builds the registration form and takes the user through three requests: an SMS code, the
 * registration, and a login with the same number and password. The answers to all three arrive in
 * contentUpdated(), which tells them apart by their tag, and failures arrive in requestFailed().
 * The build order at load matters, since each step measures itself against the one before: panel,
 * fields, code button, then the checkbox and buttons below. The view model is bound last, when the
 * widgets its handlers use exist. A successful registration starts a timer that leads to the
 * login, and the login's answer either closes the gate or opens a further check.
 */
#include "account/JQXRegisterViewController.h"

#include "account/JQXPendingLogin.h"
#include "account/JQXRegisterViewModel.h"
#include "core/nav/Pages.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/views/JQXAccountForm.h"
#include "platform/foundation/Resources.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {

constexpr int kSideInset = 35;
// The phone field stays short to leave room for the code button on its right; the code field below
// takes the same width.
constexpr int kShortFieldWidth = 150;

} // namespace

JQXRegisterViewController::JQXRegisterViewController(QObject *parent) : JQXBaseViewController(parent) {}

JQXRegisterViewController::~JQXRegisterViewController() = default;

JQXRegisterViewModel *JQXRegisterViewController::viewModel() const {
    return m_viewModel.get();
}

void JQXRegisterViewController::setViewModel(JQXRegisterViewModel *viewModel) {
    m_viewModel.set(this, viewModel);
}

void JQXRegisterViewController::viewDidLoad() {
    JQXBaseViewController::viewDidLoad();
    setTitle(kTitle);
    configNavgationBar(kTitle);
    if (NavigatonBarView *bar = navigationBarView())
        bar->titleLabel()->setFont(ui::Font::systemFont(20));

    createLogoAndBackView();
    createRegisterField();
    createCountDownButton();
    createCheckBoxAndButton();

    m_viewModel.bind(this, m_bag, &JQXRegisterViewController::contentUpdated,
                     &JQXRegisterViewController::requestFailed);
}

void JQXRegisterViewController::viewWillAppear(bool animated) {
    JQXBaseViewController::viewWillAppear(animated);
    // The page draws its own bar.
    if (ui::NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(true, false);
}

void JQXRegisterViewController::viewWillDisappear(bool) {
    // The base is told the change is animated, whatever the caller passed.
    JQXBaseViewController::viewWillDisappear(true);
}

void JQXRegisterViewController::createLogoAndBackView() {
    const int w = ui::Screen::width();
    const qreal top = NavigatonBarView::kHeight + Design::s(20);
    auto *white = new ui::View(view());
    white->setBackgroundColor(Qt::white);
    white->setFrame(QRectF(0, top, w, Design::s(132)));

    auto *panel = new ui::View(view());
    panel->setObjectName(QStringLiteral("textBackView"));
    panel->setBackgroundColor(Qt::white);
    // At a scale of 1, three rows of 44 and the two inner rules of 0.5 take 133 of the 134.
    panel->setFrame(QRectF(0, top, w, Design::s(134)));
    panel->setUserInteractionEnabled(true);
    // Set before the fields are made, because createBaceTextField() uses it as their parent.
    m_textBackView = panel;

    const QColor rule = Design::hex("#cecece");
    const qreal h = panel->height();
    JQXAccountForm::addRule(QRectF(0, 0, w, 0.5), rule, panel);
    JQXAccountForm::addRule(QRectF(kSideInset, Design::s(44), w - 2 * kSideInset, 0.5), rule, panel);
    // At a scale of 1 the inner rules start at 44 and 88.5 and are 0.5 thick, so they fill the
    // gaps between the rows that createRegisterField() starts at 0, 44.5 and 89. A change to the
    // row height has to be made in both methods.
    JQXAccountForm::addRule(QRectF(kSideInset, Design::s(44) + 0.5 + Design::s(44), w - 2 * kSideInset, 0.5), rule,
                            panel);
    // Drawn inside the panel's lower edge, from 133.5 to 134 at a scale of 1.
    JQXAccountForm::addRule(QRectF(0, h - 0.5, w, 0.5), rule, panel);
}

ui::TextField *JQXRegisterViewController::createBaceTextField(const QString &placeholder) {
    return JQXAccountForm::baceTextField(placeholder, m_textBackView);
}

ui::Button *JQXRegisterViewController::createBaceButton(const QString &title) {
    auto *button = new ui::Button(title, view());
    button->setBackgroundColor(Qt::white);
    button->setTitleColor(Design::hex("#ed604f"));
    button->setCornerRadius(4);
    return button;
}

void JQXRegisterViewController::createRegisterField() {
    ui::View *panel = m_textBackView;
    const qreal rowHeight = Design::s(44);
    // The three arrays share the row index, in the order phone, code, password. A reordered row
    // must move in all of them and in the initialiser of m_fields below.
    const char *icons[] = {"login_phone", "login_code", "login_pwd"};
    const QString placeholders[] = {QStringLiteral("请输入您的手机号"), QStringLiteral("请输入验证码"),
                                    QStringLiteral("请输入您的密码")};
    const QString names[] = {QStringLiteral("phoneTextField"), QStringLiteral("codeTextField"),
                             QStringLiteral("passwordTextField")};
    ui::TextField *fields[3] = {};
    qreal iconTop = 0;
    for (int row = 0; row < 3; ++row) {
        JQXAccountForm::addRowIcon(QLatin1String(icons[row]),
                                   QRectF(JQXAccountForm::kIconLeft, iconTop, JQXAccountForm::kIconWidth, rowHeight),
                                   panel);

        ui::TextField *field = createBaceTextField(placeholders[row]);
        field->setObjectName(names[row]);
        const qreal x = JQXAccountForm::kIconLeft + JQXAccountForm::kIconWidth;
        // The password row has no button beside it, so its field runs on to 20 short of the
        // panel's right edge.
        const qreal width = row < 2 ? kShortFieldWidth : panel->width() - 20 - x;
        // Centred slightly below the middle of the row: at a scale of 1 the first row gives 0 + 22
        // + 2 = 24.
        field->setFrame(JQXAccountForm::centredOn(iconTop + rowHeight / 2 + Design::s(2), x, width, Design::s(41.5)));
        fields[row] = field;
        // The extra 0.5 steps over the rule between two rows.
        iconTop += rowHeight + 0.5;
    }
    m_fields = {fields[0], fields[1], fields[2]};
    m_fields.setUpFields();
    m_fields.closeKeyboardOnTap(view());
}

void JQXRegisterViewController::createCountDownButton() {
    ui::View *panel = m_textBackView;
    auto *button = new JQXCountDownButton(panel);
    button->setObjectName(QStringLiteral("codeButton"));
    button->setTitle(QStringLiteral("获取验证码"));
    button->setTitleColor(Design::hex("#586b95"));
    button->setFont(ui::Font::boldSystemFont(13));
    // Taken from the phone field, so the fields must be laid out before this method runs; the
    // button and its divider then share the field's centre line.
    const qreal centreY = m_fields.phone->frame().center().y();
    const qreal width = JQXSmsForm::codeButtonWidth(button, 8, 100);
    // Anchored on the right: with a panel 360 wide and a button 100 wide, x is 360 - 35 - 100 =
    // 225, and a wider button grows to the left.
    const QRectF frame = JQXAccountForm::centredOn(centreY, panel->width() - kSideInset - width, width, 20);
    button->setFrame(frame);
    JQXAccountForm::addCodeDivider(m_fields.phone, frame, centreY, panel);
    m_countDownButton = button;

    QPointer<JQXRegisterViewController> self(this);
    // The "type" of 1 belongs to the first step of the code exchange; the view model adds the code
    // type of the second. The action does nothing once the page is gone or while no view model is
    // set.
    JQXAccountForm::installCodeButton(button, m_fields.phone, this, [self](const QString &mobile) {
        if (self && self->m_viewModel)
            self->m_viewModel->requestMobileCode({{QStringLiteral("mobile"), mobile}, {QStringLiteral("type"), 1}});
    });
}

void JQXRegisterViewController::createCheckBoxAndButton() {
    const int w = ui::Screen::width();
    const qreal panelBottom = m_textBackView->frame().bottom();

    auto *box = new JQXCheckBoxButton(this, QIcon(platform::Resources::imagePath(QStringLiteral("login_unSelect"))),
                                      QIcon(platform::Resources::imagePath(QStringLiteral("login_select"))), view());
    box->setObjectName(QStringLiteral("agreementCheckBox"));
    box->setTitle(QStringLiteral("我已阅读并同意用户协议"));
    box->setTitleColor(Design::hex("#888888"));
    box->setFont(ui::Font::systemFont(12));
    box->setFrame(QRectF(kSideInset, panelBottom + Design::s(12.25), 160, 20));
    m_checkBox = box;
    // Ticked while the register button does not exist yet, so a callback at this point could set
    // only the flag. The call at the end of this method brings the button into line.
    box->setChecked(true);

    ui::Button *link = createBaceButton(QStringLiteral("用户协议"));
    link->setObjectName(QStringLiteral("userAgreementButton"));
    link->setBackgroundColor(Qt::transparent);
    link->setFont(ui::Font::systemFont(12));
    link->setTitleColor(Design::hex("#586b95"));
    link->setFrame(JQXAccountForm::centredOn(box->frame().center().y(), w - kSideInset - 60, 60, 12));
    link->addAction([this] { userAgreement(); });

    ui::Button *registerButton = createBaceButton(QStringLiteral("立即注册"));
    registerButton->setObjectName(QStringLiteral("registerButton"));
    registerButton->setTitleColor(Qt::white);
    // Placed from the checkbox's frame, which itself hangs from the panel, so a taller panel moves
    // the whole lower part down.
    registerButton->setFrame(
        QRectF(kSideInset, box->frame().bottom() + Design::s(20), w - 2 * kSideInset, Design::s(40)));
    registerButton->addAction([this] { startRegister(); });
    m_registerButton = registerButton;
    // Gives the button its first enabled state and colour. Without this it could keep the white
    // background from createBaceButton() under its white title.
    didSelectedCheckBox(box, box->checked());
}

void JQXRegisterViewController::didSelectedCheckBox(JQXCheckBoxButton *, bool checked) {
    // The flag is recorded before the button is looked for, so it is right even while the page is
    // still being built.
    m_isEbleRegister = checked;
    if (!m_registerButton)
        return;
    m_registerButton->setEnabled(checked);
    m_registerButton->setBackgroundColor(checked ? Design::hex("#09ba07") : QColor(Qt::gray));
}

void JQXRegisterViewController::userAgreement() {
    if (ui::NavigationController *nav = navigationController())
        nav::pushPage(nav, nav::makePage(pages::UserAgreement));
}

void JQXRegisterViewController::startRegister() {
    // Yields the phone, code and password together or nothing at all; with nothing, no request
    // goes out.
    const auto entry = m_fields.submit(this);
    if (!entry)
        return;
    // The number serves as both user name and mobile, which is why the login after registering can
    // send the phone field's text as "uname".
    m_viewModel->requestRegistered({{QStringLiteral("uname"), entry->phone},
                                    {QStringLiteral("mobile"), entry->phone},
                                    {QStringLiteral("passwd"), entry->password},
                                    {QStringLiteral("code"), entry->code}});
}

void JQXRegisterViewController::contentUpdated(const QVariant &tag) {
    // Comes before the branches, so the loading overlay goes for every kind of answer, refused
    // ones included.
    JQXLoading::hideHUDAnimated(true, view());
    // The registration answer is sent with an empty QVariant, whose text is empty. It matches
    // neither tag and falls through to the last part.
    const QString kind = tag.toString();
    if (kind == JQXRegisterViewModel::kRegisterLogin) {
        loginAnswered();
        return;
    }
    if (kind == JQXRegisterViewModel::kRegisterCode) {
        JQXLoading::JQXToolTipInWindow(m_viewModel->phoneCode().message, view());
        return;
    }
    const JQXRegisteredModel &answer = m_viewModel->registeredModel();
    // A refusal keeps the user on the form with the service's message, and no login is started.
    if (!answer.isSuccess()) {
        JQXLoading::JQXToolTipInWindow(answer.message, view());
        return;
    }
    JQXLoading::JQXToolTipInWindow(kSuccessTip, view());
    // The page may be closed during the delay; the weak pointer then keeps the timer from using
    // it.
    QPointer<JQXRegisterViewController> self(this);
    m_loginTimer.after(kLoginDelayMs, [self] {
        if (self)
            self->loginAfterRegistering();
    });
}

void JQXRegisterViewController::loginAfterRegistering() {
    // Covers the page until the login is answered; contentUpdated() takes the overlay away again.
    JQXLoading::showActivityViewFromHUDTitle(QString(), view());
    m_viewModel->requestLogin(
        {{QStringLiteral("uname"), m_fields.phone->text()},
         {QStringLiteral("passwd"), m_fields.password->text()},
         {QStringLiteral("pushToken"), JQXUserInfoManagerShared::sharedInstance().readDeviceToken()}},
        true);
}

void JQXRegisterViewController::loginAnswered() {
    const JQXLoginModel &answer = m_viewModel->loginModel();
    if (answer.code != 10000) {
        // The account exists now; the user can log in by hand.
        const QString reason = answer.message.isEmpty() ? QStringLiteral("自动登录失败，请返回登录") : answer.message;
        JQXLoading::JQXToolTipInWindow(reason, view());
        return;
    }
    // Code 10000 alone does not mean a session exists. When a check is owed, the service has only
    // held the answer, and presentCheck() works from that held one. This page is passed as the
    // gate, so complete() closes it once the check succeeds.
    if (JQXPendingLogin::needsCheck(answer)) {
        JQXPendingLogin::shared().presentCheck(this, m_fields.phone->text());
        return;
    }
    // Given no view, unlike the other tips, because this page's own view goes away with the gate
    // in the next step.
    JQXLoading::JQXToolTipInWindow(kSuccessTip);
    JQXPendingLogin::closeGate(this);
}

void JQXRegisterViewController::requestFailed(const rx::Error &error) {
    JQXAccountForm::showFailure(error, view(), m_countDownButton);
}
