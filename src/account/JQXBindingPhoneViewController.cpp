/*
 * Builds a three-row form and runs two separate exchanges from it. The code request goes through
 * the view model and comes back to the handlers bound in viewDidLoad; the binding is posted by
 * JQXLoginClient with this page as delegate and comes back through getDataAndUrl or getDataError.
 * The uid and the binding key are set from outside and sent unchanged, so both must be in place
 * before the confirm button is used. The login itself waits in JQXPendingLogin: a successful
 * binding completes it, the back button cancels it, and a refused binding leaves it untouched.
 */
#include "account/JQXBindingPhoneViewController.h"

#include "account/JQXLoginClient.h"
#include "account/JQXPendingLogin.h"
#include "account/JQXRegisterViewModel.h"
#include "core/net/Failure.h"
#include "core/net/JsonMap.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/views/JQXAccountForm.h"
#include "platform/foundation/Resources.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {

constexpr int kBannerHeight = 40;
constexpr int kRowHeight = 40;
// Used above the first row and after each row, so with the 40-high banner the rows start at 60,
// 120 and 180.
constexpr int kRowGap = 20;
constexpr int kLabelX = 10;
constexpr int kLabelWidth = 50;
// Room right of the fields for the code button.
constexpr int kFieldRightInset = 130;
// Goes out with each code request of this page; the password-reset page has its own value, 4.
constexpr int kCodeStepPurpose = 2;

} // namespace

JQXBindingPhoneViewController::JQXBindingPhoneViewController(QObject *parent) : ui::ViewController(parent) {}

// Defined here because the header only forward-declares JQXRegisterViewModel, which is a complete
// type in this file.
JQXBindingPhoneViewController::~JQXBindingPhoneViewController() = default;

JQXRegisterViewModel *JQXBindingPhoneViewController::viewModel() const {
    return m_viewModel.get();
}

void JQXBindingPhoneViewController::setViewModel(JQXRegisterViewModel *viewModel) {
    m_viewModel.set(this, viewModel);
}

void JQXBindingPhoneViewController::viewDidLoad() {
    view()->setBackgroundColor(Design::hex("#f1f0f6"));
    setupNavigationBar();
    setupUI();
    // Comes after setupUI because the error handler passes m_countDownButton, which is null until
    // the form has been built.
    m_viewModel.bind(
        this, m_bag,
        // Only a refused code says anything here; a sent one shows by the count-down.
        [](JQXBindingPhoneViewController *self, const QVariant &tag) {
            // The view model reports its different answers through one signal, and the tag tells
            // them apart; anything but a code answer is ignored here.
            if (tag.toString() != JQXRegisterViewModel::kRegisterCode)
                return;
            const JQXOPhoneCodeModel &answer = self->m_viewModel->phoneCode();
            if (answer.code != 10000)
                JQXLoading::JQXToolTipInWindow(answer.message, self->view());
        },
        [](JQXBindingPhoneViewController *self, const rx::Error &error) {
            JQXAccountForm::showFailure(error, self->view(), self->m_countDownButton);
        });
}

void JQXBindingPhoneViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // Repeated at each appearance, while the bar's title and back action are configured once in
    // viewDidLoad.
    JQXAccountForm::showCheckBar(this);
}

void JQXBindingPhoneViewController::setupNavigationBar() {
    // The bar keeps this callback, so it holds a QPointer that turns null with the controller; a
    // late tap then does nothing.
    QPointer<JQXBindingPhoneViewController> self(this);
    JQXAccountForm::configCheckBar(this, kTitle, [self] {
        if (self)
            self->leftButtonClick();
    });
}

void JQXBindingPhoneViewController::setupUI() {
    const int w = ui::Screen::width();
    auto *banner = new ui::View(view());
    banner->setBackgroundColor(Design::hex("#ffe7c4"));
    banner->setFrame(QRectF(0, 0, w, kBannerHeight));
    auto *picture = new ui::ImageView(QPixmap(platform::Resources::imagePath(QStringLiteral("binding"))), banner);
    picture->setContentMode(ui::ImageView::ContentMode::ScaleAspectFit);
    picture->setFrame(QRectF(15, (kBannerHeight - 20) / 2.0, 20, 20));
    auto *bannerText = new ui::Label(QStringLiteral("一步绑定,账号更安全，效果可翻倍！"), banner);
    bannerText->setTextColor(Design::hex("#ed604f"));
    bannerText->setFont(ui::Font::systemFont(16));
    bannerText->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    bannerText->setFrame(QRectF(45, (kBannerHeight - 30) / 2.0, w - 45 - 10, 30));

    // The three arrays run in parallel: one index gives a row its label, placeholder and object
    // name. The order phone, code, password must also match the order in which m_fields is filled
    // after the loop, or the values would be sent under the wrong keys.
    const QString labels[] = {QStringLiteral("手机号"), QStringLiteral("验证码"), QStringLiteral("密  码")};
    const QString placeholders[] = {QStringLiteral("  请输入手机号"), QStringLiteral("  请输入验证码"),
                                    QStringLiteral("  请输入登录密码")};
    const QString names[] = {QStringLiteral("phoneTextField"), QStringLiteral("codeTextField"),
                             QStringLiteral("passwordTextField")};
    ui::TextField *fields[3] = {};
    qreal top = kBannerHeight + kRowGap;
    for (int row = 0; row < 3; ++row) {
        auto *label = new ui::Label(labels[row], view());
        label->setFont(ui::Font::systemFont(16));
        label->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setFrame(QRectF(kLabelX, top, kLabelWidth, kRowHeight));

        auto *field = new ui::TextField(view());
        field->setObjectName(names[row]);
        field->setBorderStyle(ui::TextField::BorderStyle::None);
        field->setPlaceholder(placeholders[row]);
        field->setFont(ui::Font::systemFont(14));
        field->setBackgroundColor(Qt::white);
        field->setClearButtonMode(ui::TextField::ViewMode::WhileEditing);
        field->setCornerRadius(5);
        auto *margin = new QWidget;
        margin->resize(10, kRowHeight);
        field->setLeftView(margin, ui::TextField::ViewMode::Always);
        // Fields start at 10 + 50 + 5 = 65. On a 375-wide screen each is 375 - 130 - 65 = 180 wide
        // and ends at 245; the phone field is resized further down.
        const qreal x = kLabelX + kLabelWidth + 5;
        field->setFrame(QRectF(x, top, w - kFieldRightInset - x, kRowHeight));
        fields[row] = field;
        top += kRowHeight + kRowGap;
    }
    // Must precede the button layout and the confirm button, which both read frames from m_fields.
    m_fields = {fields[0], fields[1], fields[2]};
    m_fields.setUpFields();

    auto *codeButton = new JQXCountDownButton(view());
    codeButton->setObjectName(QStringLiteral("codeButton"));
    codeButton->setBackgroundColor(Design::hex("#09ba07"));
    codeButton->setCornerRadius(5);
    codeButton->setTitle(QStringLiteral("获取验证码"));
    codeButton->setTitleColor(Qt::white);
    codeButton->setFont(ui::Font::systemFont(13));
    // The phone field takes what the button's titles leave, to show a whole number.
    const qreal buttonWidth = JQXSmsForm::codeButtonWidth(codeButton, 20, kFieldRightInset - 30);
    // Moves only the right edge, so the phone field stays aligned with the rows below. The button
    // then begins 20 after it and ends 10 before the screen edge. At width 375, an 80-wide button
    // puts the field's end at 265 and the button at 285 to 365; a 100-wide one leaves the field at
    // 245, level with the other rows.
    QRectF phone = m_fields.phone->frame();
    phone.setRight(w - 10 - buttonWidth - 20);
    m_fields.phone->setFrame(phone);
    codeButton->setFrame(QRectF(phone.right() + 20, phone.top(), buttonWidth, kRowHeight));
    m_countDownButton = codeButton;
    QPointer<JQXBindingPhoneViewController> self(this);
    // Runs with the number to ask a code for. Both the page and its view model are checked, as
    // either may be absent by the time the callback runs.
    JQXAccountForm::installCodeButton(codeButton, m_fields.phone, this, [self](const QString &mobile) {
        if (self && self->m_viewModel)
            self->m_viewModel->requestPhoneCode(mobile, std::nullopt, kCodeStepPurpose);
    });

    ui::Button *enter = JQXAccountForm::greenButton(QStringLiteral("确定"), 14, 2, view());
    enter->setObjectName(QStringLiteral("enterButton"));
    // Placed from the password field's frame, so it follows the rows if their height or gap
    // changes: 220 + 40 = 260 with the present values.
    enter->setFrame(QRectF(20, m_fields.password->frame().bottom() + 40, w - 40, 45));
    enter->addAction([this] { enterClick(); });

    m_fields.closeKeyboardOnTap(view());
}

void JQXBindingPhoneViewController::enterClick() {
    // An empty result ends the tap here, with no request made and the pending login still held.
    const auto entry = m_fields.submit(this);
    if (!entry)
        return;
    requestBinddingMobile({{QStringLiteral("uid"), m_uid},
                           {QStringLiteral("mobile"), entry->phone},
                           {QStringLiteral("passwd"), entry->password},
                           {QStringLiteral("codeStr"), entry->code},
                           {QStringLiteral("token"), m_bindingKey}});
}

void JQXBindingPhoneViewController::requestBinddingMobile(const QVariantMap &fields) {
    // False means nothing was sent, so the delegate would never be called. Reporting the failure
    // here gives the user the same tip as a network error and takes the overlay down.
    if (!JQXLoginClient::postSigned("user/bindmobile", QJsonObject::fromVariantMap(fields), this))
        getDataError();
}

void JQXBindingPhoneViewController::getDataAndUrl(const QJsonValue &data, const QString &) {
    // A value that is not a JSON object turns into an empty one, so bindingAnswered finds no
    // message in it.
    bindingAnswered(data.toObject());
}

void JQXBindingPhoneViewController::bindingAnswered(const QJsonObject &answer) {
    // Done before the result is examined, so that neither a refusal nor a success leaves the
    // overlay up.
    JQXLoading::hideHUDAnimated(true, view());
    const QString message = json::text(answer.value(QLatin1String("message")));
    if (!json::isSuccess(answer)) {
        // Returns without touching JQXPendingLogin, so the user can correct the fields and confirm
        // again.
        JQXLoading::JQXToolTipInWindow(message.isEmpty() ? QStringLiteral("绑定失败，请稍后再试") : message, view());
        return;
    }
    // The number the service bound is the one sent, should the answer leave it out.
    QString mobile = json::text(answer, u"resultCode.mobile");
    if (mobile.isEmpty())
        mobile = m_fields.phone->text();
    // Gathers what the held login still lacks. The user id is the one this page was given, not one
    // read from the answer. If the answer has neither a mobile nor an accountId, the text of the
    // phone field ends up in both.
    JQXPendingLogin::Verified verified;
    verified.token = json::text(answer, u"resultCode.token");
    verified.userId = m_uid;
    // The account keeps the id the service knows it by (its identity folder, its
    // messaging login); only an answer without one leaves the mobile in its place.
    const QString accountId = json::text(answer, u"resultCode.accountId");
    verified.accountId = accountId.isEmpty() ? mobile : accountId;
    verified.mobile = mobile;
    verified.bind = json::text(answer, u"resultCode.bind");
    // Assigned only when the answer carries one, so an absent password leaves the field of
    // Verified as it was constructed instead of overwriting it with empty text.
    if (const QString passwd = json::text(answer, u"resultCode.passwd"); !passwd.isEmpty())
        verified.passwd = passwd;
    // Shown in the window: this page closes with the gate.
    JQXLoading::JQXToolTipInWindow(message);
    JQXPendingLogin::shared().complete(verified, this);
}

// Reached in two ways: from the request object when the call fails, and directly from
// requestBinddingMobile when no request could be made.
void JQXBindingPhoneViewController::getDataError() {
    JQXLoading::hideHUDAnimated(true, view());
    JQXLoading::JQXToolTipInWindow(Failure::kNetworkTip, view());
}

void JQXBindingPhoneViewController::leftButtonClick() {
    // The pending login is given up before the page is dismissed; closing the page alone would
    // leave it held.
    JQXPendingLogin::shared().cancel();
    dismissViewController(true);
}
