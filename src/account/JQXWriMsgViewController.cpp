/*
 * Checks a new device by text message: the page asks for a code as soon as it loads, takes what is
 * typed and posts it signed, then hands the granted token to the pending login. The two requests
 * travel separately: the code request goes through the view model and answers through the bound
 * signals, while the submission goes through JQXLoginClient and answers through the
 * APIRequestDelegate methods. The phone number and the view model have to be set before the view
 * loads, since loading already uses both.
 */
#include "account/JQXWriMsgViewController.h"

#include "account/JQXLoginClient.h"
#include "account/JQXPendingLogin.h"
#include "account/JQXRegisterViewModel.h"
#include "core/CommonUtls/CommUtls.h"
#include "core/net/Failure.h"
#include "core/net/JsonMap.h"
#include "core/session/UUID.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/views/JQXAccountForm.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {

// Used when a refusal brings no message, so that the tip is not blank.
const QString kRefusedWithoutReason = QStringLiteral("验证失败，请稍后再试");

} // namespace

JQXWriMsgViewController::JQXWriMsgViewController(QObject *parent) : ui::ViewController(parent) {}

JQXWriMsgViewController::~JQXWriMsgViewController() = default;

JQXRegisterViewModel *JQXWriMsgViewController::viewModel() const {
    return m_viewModel.get();
}

void JQXWriMsgViewController::setViewModel(JQXRegisterViewModel *viewModel) {
    m_viewModel.set(this, viewModel);
}

void JQXWriMsgViewController::viewDidLoad() {
    // Bound before askForCode, so that the answer to the first request finds its handlers in
    // place.
    m_viewModel.bind(
        this, m_bag,
        [](JQXWriMsgViewController *self, const QVariant &tag) {
            // The view model's content signal is tagged; content under any tag but the code
            // request's is ignored here.
            if (tag.toString() == JQXRegisterViewModel::kRegisterCode)
                JQXLoading::JQXToolTipInWindow(self->m_viewModel->phoneCode().message, self->view());
        },
        [](JQXWriMsgViewController *self, const rx::Error &error) {
            JQXAccountForm::showFailure(error, self->view());
        });
    askForCode();
    view()->setBackgroundColor(Design::hex("#f1f0f6"));
    setupNavigationBar();
    setupUI();
}

void JQXWriMsgViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    JQXAccountForm::showCheckBar(this);
}

void JQXWriMsgViewController::setupNavigationBar() {
    // The bar's action holds the page weakly, so a tap that comes after the page is gone does
    // nothing.
    QPointer<JQXWriMsgViewController> self(this);
    JQXAccountForm::configCheckBar(this, QStringLiteral("短信验证"), [self] {
        if (self)
            self->leftButtonClick();
    });
}

void JQXWriMsgViewController::setupUI() {
    const int w = ui::Screen::width();
    auto *band = new ui::View(view());
    band->setBackgroundColor(Design::hex("#f1f0f6"));
    band->setFrame(QRectF(0, 0, w, Design::s(65)));
    auto *instruction = new ui::Label(QStringLiteral("短信验证码已发送，请填写验证码"), band);
    instruction->setTextColor(Design::hex("#000000"));
    instruction->setFont(ui::Font::systemFont(18));
    instruction->setTextAlignment(Qt::AlignCenter);
    instruction->setFrame(QRectF(0, 0, w, band->height()));

    const QColor line = Design::hex("#d8d8d8");
    JQXAccountForm::addRule(QRectF(0, band->frame().bottom(), w, 0.5), line, view());
    auto *panel = new ui::View(view());
    panel->setBackgroundColor(Qt::white);
    // The panel starts half a point below the band, which leaves exactly the height of the rule
    // added above.
    panel->setFrame(QRectF(0, band->frame().bottom() + 0.5, w, Design::s(120)));
    const qreal rowHeight = panel->height() / 2;
    // Centred on the border of the two rows: with rows 60 high it runs from 59.75 to 60.25.
    JQXAccountForm::addRule(QRectF(0, rowHeight - 0.25, w, 0.5), line, panel);
    JQXAccountForm::addRule(QRectF(0, panel->frame().bottom(), w, 0.5), line, view());

    const QFont font = ui::Font::systemFont(16);
    auto rowLabel = [&](const QString &text, const QColor &colour, qreal rowTop) {
        auto *label = new ui::Label(text, panel);
        label->setTextColor(colour);
        label->setFont(font);
        // The size has to be fitted after the font is set and before the frame below reads width
        // and height.
        label->sizeToFit();
        // If the panel is 120 high, each row is 60, and the captions centre on 30 and 90.
        label->setFrame(
            JQXAccountForm::centredOn(rowTop + rowHeight / 2, Design::s(15), label->width(), label->height()));
        return label;
    };
    ui::Label *phoneLabel = rowLabel(QStringLiteral("手机号"), Design::hex("#888888"), 0);
    // Only the label is masked; the requests send the full m_phone.
    auto *number = new ui::Label(CommUtls::maskedPhone(m_phone), panel);
    number->setObjectName(QStringLiteral("phoneLabel"));
    number->setTextColor(Design::hex("#888888"));
    number->setFont(font);
    // Both values start here, so the number and the code field line up, and 10 stays free at the
    // right edge: with w 375 and valueX 100 the width is 265.
    const qreal valueX = phoneLabel->frame().right() + Design::s(30);
    number->setFrame(QRectF(valueX, 0, w - valueX - 10, rowHeight));

    rowLabel(QStringLiteral("验证码"), Design::hex("#000000"), rowHeight);
    auto *field = new ui::TextField(panel);
    field->setObjectName(QStringLiteral("codeTextField"));
    field->setTextColor(Design::hex("#000000"));
    field->setFont(font);
    field->setBackgroundColor(Qt::transparent);
    field->setKeyboardType(ui::TextField::KeyboardType::NumberPad);
    field->setFrame(QRectF(valueX, rowHeight, w - valueX - 10, rowHeight));
    m_codeStrField = field;

    const qreal radius = Design::s(5);
    ui::Button *submit = JQXAccountForm::greenButton(QStringLiteral("提交"), 18, radius, view());
    submit->setObjectName(QStringLiteral("submitButton"));
    submit->setFrame(QRectF(20, panel->frame().bottom() + 25, w - 40, Design::s(47)));
    submit->addAction([this] { tiBtnClick(); });

    auto *again = new ui::Button(QStringLiteral("重新获取验证码"), view());
    again->setObjectName(QStringLiteral("againButton"));
    again->setBackgroundColor(Qt::transparent);
    again->setTitleColor(Design::hex("#586b95"));
    again->setFont(ui::Font::systemFont(18));
    again->setCornerRadius(radius);
    again->setFrame(QRectF(20, submit->frame().bottom() + 20, w - 40, Design::s(47)));
    again->addAction([this] { choBtnClick(); });
}

void JQXWriMsgViewController::askForCode() {
    m_viewModel->requestMobileCode({{QStringLiteral("mobile"), m_phone}, {QStringLiteral("type"), kCodePurpose}});
}

void JQXWriMsgViewController::choBtnClick() {
    askForCode();
}

void JQXWriMsgViewController::tiBtnClick() {
    requestBindPhone();
}

void JQXWriMsgViewController::requestBindPhone() {
    const QJsonObject fields{
        {QStringLiteral("mobile"), m_phone},
        {QStringLiteral("codeStr"), m_codeStrField ? m_codeStrField->text() : QString()},
        {QStringLiteral("deviceId"), UUID::getUUID()},
        {QStringLiteral("source"), QStringLiteral("ios")},
        {QStringLiteral("pushToken"), JQXLoginClient::devicePushToken()},
    };
    // A false return gets the same tip as a failed transfer, so the tap is not left without a
    // reply.
    if (!JQXLoginClient::postSigned("user/verifylogin", fields, this))
        getDataError();
}

void JQXWriMsgViewController::getDataAndUrl(const QJsonValue &data, const QString &) {
    // Anything but a JSON object turns into an empty object here, so the lookups below find no
    // values rather than fail.
    const QJsonObject answer = data.toObject();
    if (!json::isSuccess(answer)) {
        const QString message = json::text(answer.value(QLatin1String("message")));
        JQXLoading::JQXToolTipInWindow(message.isEmpty() ? kRefusedWithoutReason : message, view());
        return;
    }
    // passwd is assigned only from a non-empty answer; otherwise complete gets it in its initial
    // state.
    JQXPendingLogin::Verified verified;
    verified.token = json::text(answer, u"resultCode.token");
    // The login that sent us here withheld the messaging password along with the token.
    if (const QString passwd = json::text(answer, u"resultCode.passwd"); !passwd.isEmpty())
        verified.passwd = passwd;
    JQXPendingLogin::shared().complete(verified, this);
}

void JQXWriMsgViewController::getDataError() {
    JQXLoading::JQXToolTipInWindow(Failure::kNetworkTip, view());
}

void JQXWriMsgViewController::leftButtonClick() {
    // Outside a navigation controller there is no stack to leave, and the tap does nothing.
    if (ui::NavigationController *nav = navigationController())
        nav->popViewController(true);
}
