/*
 * Lays out the reset form by hand and passes its two requests, for the code and for the new
 * password, to the view model. Both answers return to contentUpdated, which uses the signal's tag
 * to tell them apart and then reads the stored model. A successful reset shows a tip and starts a
 * timer that pops the page; any other outcome leaves the form open for another try. The view model
 * has to be set before the view loads, since viewDidLoad binds to it.
 */
#include "account/JQXForgotPassWordViewController.h"

#include "account/JQXForgotPasswordViewModel.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/views/JQXAccountForm.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {

// Width of the phone and code fields; the password field takes the rest of its row instead.
constexpr int kFieldWidth = 150;
constexpr int kEdge = 20;

} // namespace

JQXForgotPassWordViewController::JQXForgotPassWordViewController(QObject *parent) : JQXBaseViewController(parent) {}

JQXForgotPassWordViewController::~JQXForgotPassWordViewController() = default;

JQXForgotPasswordViewModel *JQXForgotPassWordViewController::viewModel() const {
    return m_viewModel.get();
}

void JQXForgotPassWordViewController::setViewModel(JQXForgotPasswordViewModel *viewModel) {
    m_viewModel.set(this, viewModel);
}

void JQXForgotPassWordViewController::viewDidLoad() {
    JQXBaseViewController::viewDidLoad();
    createUI();
    // Follows createUI so that the error handler has a count-down button to pass on.
    m_viewModel.bind(this, m_bag, &JQXForgotPassWordViewController::contentUpdated,
                     [](JQXForgotPassWordViewController *self, const rx::Error &error) {
                         JQXAccountForm::showFailure(error, self->view(), self->m_countDownButton);
                     });
}

void JQXForgotPassWordViewController::viewWillAppear(bool animated) {
    JQXBaseViewController::viewWillAppear(animated);
    // The page draws its own bar.
    if (ui::NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(true, false);
}

ui::TextField *JQXForgotPassWordViewController::createBaceTextField(const QString &placeholder, QWidget *parent) {
    return JQXAccountForm::baceTextField(placeholder, parent);
}

void JQXForgotPassWordViewController::createUI() {
    const int w = ui::Screen::width();
    view()->setBackgroundColor(Design::hex("#f1f0f6"));
    setTitle(kTitle);
    configNavgationBar(kTitle);
    if (NavigatonBarView *bar = navigationBarView())
        bar->titleLabel()->setFont(ui::Font::systemFont(20));

    auto *panel = new ui::View(view());
    panel->setBackgroundColor(Qt::white);
    // Three rows of 44 make the 132, all scaled by Design::s.
    panel->setFrame(QRectF(0, NavigatonBarView::kHeight + Design::s(20), w, Design::s(132)));

    const qreal rowHeight = Design::s(44);
    const QColor hairline = Design::hex("#cecece");
    // Builds one row, the icon and its field, and returns the field for the caller to keep. The
    // field sits 2 scaled points below the row's middle. It captures locals by reference, so it
    // must not outlive createUI.
    auto row = [&](const char *icon, qreal top, const QString &placeholder, qreal width) {
        JQXAccountForm::addRowIcon(
            QLatin1String(icon), QRectF(JQXAccountForm::kIconLeft, top, JQXAccountForm::kIconWidth, rowHeight), panel);
        ui::TextField *field = createBaceTextField(placeholder, panel);
        field->setFrame(JQXAccountForm::centredOn(top + rowHeight / 2 + Design::s(2),
                                                  JQXAccountForm::kIconLeft + JQXAccountForm::kIconWidth, width,
                                                  Design::s(41.5)));
        return field;
    };

    m_fields.phone = row("login_phone", 0, QStringLiteral("请输入您的手机号"), kFieldWidth);
    m_fields.phone->setObjectName(QStringLiteral("phoneTextField"));

    auto *button = new JQXCountDownButton(panel);
    button->setObjectName(QStringLiteral("codeButton"));
    button->setTitle(QStringLiteral("获取验证码"));
    button->setTitleColor(Design::hex("#586b95"));
    button->setFont(ui::Font::systemFont(13));
    const qreal iconCentre = rowHeight / 2;
    // The right edge falls at w - kEdge: on a 375-wide screen the button runs from 255 to 355, in
    // line with the end of the rules below.
    button->setFrame(JQXAccountForm::centredOn(iconCentre + Design::s(2), w - kEdge - 100, 100, 20));
    JQXAccountForm::addCodeDivider(m_fields.phone, button->frame(), iconCentre, panel);
    m_countDownButton = button;
    QPointer<JQXForgotPassWordViewController> self(this);
    JQXAccountForm::installCodeButton(button, m_fields.phone, this, [self](const QString &mobile) {
        // The type given here becomes the first step's type, and the view model adds the same
        // constant for the second, so both steps carry 4.
        if (self && self->m_viewModel)
            self->m_viewModel->requestMobileCode({{QStringLiteral("mobile"), mobile},
                                                  {QStringLiteral("type"), JQXForgotPasswordViewModel::kCodePurpose}});
    });

    // Each rule lies on the bottom edge of the field above it, and the next row starts 0.5 lower,
    // just past the hairline. The rows therefore have to be created from top to bottom.
    const qreal firstRule = m_fields.phone->frame().bottom();
    JQXAccountForm::addRule(QRectF(kEdge, firstRule, w - 2 * kEdge, 0.5), hairline, panel);
    m_fields.code = row("login_code", firstRule + 0.5, QStringLiteral("请输入短信验证码"), kFieldWidth);
    m_fields.code->setObjectName(QStringLiteral("codeTextField"));

    const qreal secondRule = m_fields.code->frame().bottom();
    JQXAccountForm::addRule(QRectF(kEdge, secondRule, w - 2 * kEdge, 0.5), hairline, panel);
    // Begins after the icon and stops at w - kEdge, as no button shares this row.
    m_fields.password = row("login_pwd", secondRule + 0.5, QStringLiteral("请输入您的新密码"),
                            w - kEdge - (JQXAccountForm::kIconLeft + JQXAccountForm::kIconWidth));
    m_fields.password->setObjectName(QStringLiteral("passwordTextField"));
    // Called once all three fields are assigned, as it works on the form as a whole.
    m_fields.setUpFields();
    m_fields.closeKeyboardOnTap(view());

    ui::Button *submit = JQXAccountForm::greenButton(QStringLiteral("确认修改"), 16, 4, view());
    submit->setObjectName(QStringLiteral("submitButton"));
    // Hangs below the panel with 35 free on either side, hence the width of w - 70.
    submit->setFrame(QRectF(35, panel->frame().bottom() + Design::s(20), w - 70, Design::s(40)));
    submit->addAction([this] { clickSubButton(); });
}

void JQXForgotPassWordViewController::clickSubButton() {
    const auto entry = m_fields.submit(this);
    // No request goes out without a complete entry.
    if (!entry)
        return;
    m_viewModel->requestResetPassWord({{QStringLiteral("mobile"), entry->phone},
                                       {QStringLiteral("verificationCode"), entry->code},
                                       {QStringLiteral("password"), entry->password}});
}

void JQXForgotPassWordViewController::contentUpdated(const QVariant &tag) {
    // Comes first because every path below ends by showing a tip.
    JQXLoading::hideHUDAnimated(true, view());
    // A code answer arrives with a null tag, whose text is empty and so differs from kForgetPwd.
    // Its message is shown whether the code was sent or refused.
    if (tag.toString() != JQXForgotPasswordViewModel::kForgetPwd) {
        JQXLoading::JQXToolTipInWindow(m_viewModel->phoneCode().message, view());
        return;
    }
    const JQXForgotPasswordModel &answer = m_viewModel->forgotModel();
    if (!answer.isSuccess()) {
        JQXLoading::JQXToolTipInWindow(answer.message, view());
        return;
    }
    JQXLoading::JQXToolTipInWindow(kSuccessTip, view());
    QPointer<JQXForgotPassWordViewController> self(this);
    // Leaves the tip readable for 2000 ms. The QPointer covers a page that is gone by then, which
    // must not be popped.
    m_backTimer.after(kBackDelayMs, [self] {
        if (self)
            self->popViewController();
    });
}

void JQXForgotPassWordViewController::popViewController() {
    if (ui::NavigationController *nav = navigationController())
        nav->popViewController(true);
}
