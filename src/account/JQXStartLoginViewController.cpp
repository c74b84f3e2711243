/*
 * Builds the login page and runs its logins, which come together in finishLogin. A password login
 * asks for a nonce, signs it with the credentials and sends the signature through the view model.
 * A partner login takes an account from the sharing or e-commerce kit and goes out either signed
 * from here or through the view model. The typed account and password are kept in members between
 * the nonce request and its answer. finishLogin then hands the answer to a further check, or logs
 * in to messaging with the stored session and closes the page.
 */
#include "account/JQXStartLoginViewController.h"

#include "account/JQXForgotPassWordViewController.h"
#include "account/JQXForgotPasswordViewModel.h"
#include "account/JQXLoginClient.h"
#include "account/JQXPendingLogin.h"
#include "account/JQXRegisterViewController.h"
#include "account/JQXRegisterViewModel.h"
#include "account/JQXShareView.h"
#include "account/JQXStartLoginViewModel.h"
#include "core/CommonUtls/NSStringValidation.h"
#include "core/net/Failure.h"
#include "core/net/JQXSign.h"
#include "core/net/JsonMap.h"
#include "core/session/JQXLoginModel.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/session/UUID.h"
#include "core/ui/kit/Design.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/views/JQXAccountForm.h"
#include "kits/Kits.h"
#include "kits/ecommerce/ECommerceKit.h"
#include "kits/share/ShareKit.h"
#include "messaging/SPKitFacade.h"
#include "platform/foundation/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"

#include <QPixmap>

namespace {

const QString kSignFailedTip = QStringLiteral("登录失败，请稍后再试");
const QString kRuleColor = QStringLiteral("#cecece");
const QString kLinkColor = QStringLiteral("#586b95");
const QString kGreen = QStringLiteral("#09ba07");

struct PartnerInfo {
    QString title;
    QString image;
    QString objectName;
    QString platformName; // the sharing kit's; Taobao goes through the e-commerce kit
    QString oauthType;
};

const PartnerInfo &partner(int tag) {
    // The tag is used directly as the index, so the entries have to stand in the order of the tag
    // constants and `tag` must be one of them. The partner row is laid out in the same order.
    static const PartnerInfo partners[] = {
        {QStringLiteral("微信"), QStringLiteral("login_weixin"), QStringLiteral("weixinLoginButton"),
         kits::kSharePlatformWechatSession, QStringLiteral("2")},
        {QStringLiteral("淘宝"), QStringLiteral("login_taobao"), QStringLiteral("taobaoLoginButton"), QString(),
         QStringLiteral("3")},
        {QStringLiteral("QQ"), QStringLiteral("login_tengxun"), QStringLiteral("qqLoginButton"), kits::kSharePlatformQQ,
         QStringLiteral("4")},
        {QStringLiteral("微博"), QStringLiteral("login_weibo"), QStringLiteral("weiboLoginButton"),
         kits::kSharePlatformSina, QStringLiteral("5")},
    };
    return partners[tag];
}

QPixmap picture(const QString &name) {
    return QPixmap(platform::Resources::imagePath(name));
}

// A rule of the panels: 0.5 point high.
void addRule(QWidget *parent, qreal x, qreal y, qreal width) {
    auto *rule = new ui::View(parent);
    rule->setBackgroundColor(Design::hex(kRuleColor));
    rule->setFrame(QRectF(x, y, width, 0.5));
}

// The partner account's fields as the service takes them on both roads.
// `authCode`: the partner's one-time proof of the login, without which the service
// takes no partner account.
QJsonObject partnerFields(const QString &oauthType, const QString &nickName, const QString &accountId,
                          const QString &pic, const QString &deviceId, const QString &pushToken,
                          const QString &authCode) {
    // The same keys go out for each partner, all with text values, so the roads differ in how the
    // fields are sent and not in what they contain.
    return QJsonObject{
        {QStringLiteral("oauthType"), oauthType},          {QStringLiteral("nickName"), nickName},
        {QStringLiteral("accountId"), accountId},          {QStringLiteral("pic"), pic},
        {QStringLiteral("parentId"), QStringLiteral("0")}, {QStringLiteral("deviceId"), deviceId},
        {QStringLiteral("pushToken"), pushToken},          {QStringLiteral("authCode"), authCode},
    };
}

// The session of a finished partner login.
void writePartnerSession(const JQXLoginModel &answer) {
    // Stores what finishLogin needs next: it reads the account id and the login password from the
    // store, not from the answer, so this has to run first. The mobile is kept as the account
    // name, which the login page puts in its account field when it loads.
    auto &store = JQXUserInfoManagerShared::sharedInstance();
    JQXUserInfoManagerShared::writeEncrypted(session_key::kAccessToken, answer.accessToken);
    JQXUserInfoManagerShared::writeEncrypted(session_key::kUserId, answer.userId);
    JQXUserInfoManagerShared::writeEncrypted(session_key::kType, answer.type);
    JQXUserInfoManagerShared::writeEncrypted(session_key::kAccountId, answer.accountId);
    JQXUserInfoManagerShared::writeEncrypted(session_key::kPwd, answer.passwd);
    store.loginSaveAmount(answer.mobile);
    store.saveBind(answer.bind);
    store.saveSex(JQXUserInfoManagerShared::chosenSex(answer.sex));
    store.saveHeaderUrl(answer.imgUrl);
}

} // namespace

JQXStartLoginViewController::JQXStartLoginViewController(QObject *parent) : JQXBaseViewController(parent) {
    setTitle(kTitle);
}

JQXStartLoginViewController::~JQXStartLoginViewController() = default;

JQXStartLoginViewModel *JQXStartLoginViewController::viewModel() const {
    return m_viewModel.get();
}

void JQXStartLoginViewController::setViewModel(JQXStartLoginViewModel *viewModel) {
    m_viewModel.set(this, viewModel);
}

// Building the page

void JQXStartLoginViewController::viewDidLoad() {
    JQXBaseViewController::viewDidLoad();
    // The bar is asked for after the base class has loaded, and the page goes on without a title
    // if there is none.
    if (NavigatonBarView *bar = navigationBarView()) {
        bar->titleLabel()->setText(kTitle);
        bar->titleLabel()->setFont(ui::Font::systemFont(20));
        bar->setNavagationBarStyle(0);
    }
    QPointer<JQXStartLoginViewController> self(this);
    view()->setTapAction([self] {
        if (self)
            self->touchesBegan();
    });
    // The order matters, since each step reads frames set by an earlier one: the fields go into
    // the panel, the links and the login button under it, and the partner row under the login
    // button.
    createLogoAndBackView();
    createTextField();
    createCheckBox();
    createThirdLoginView();
    m_isSaveInfo = true;
    // Answers of the view model come in here. An error of whatever kind takes the overlay away and
    // shows the same network tip, so its details do not reach the user.
    m_viewModel.bind(
        this, m_bag, [](JQXStartLoginViewController *self, const QVariant &) { self->loginAnswerArrived(); },
        [](JQXStartLoginViewController *self, const rx::Error &) {
            JQXLoading::hideHUDAnimated(true, self->view());
            self->showTip(Failure::kNetworkTip);
        });
}

void JQXStartLoginViewController::createLogoAndBackView() {
    const int width = ui::Screen::width();
    m_textBackView = new ui::ImageView(view());
    m_textBackView->setObjectName(QStringLiteral("textBackView"));
    m_textBackView->setBackgroundColor(Qt::white);
    m_textBackView->setUserInteractionEnabled(true);
    const qreal height = Design::s(80);
    m_textBackView->setFrame(QRectF(0, NavigatonBarView::kHeight + Design::s(20), width, height));
    addRule(m_textBackView, 0, 0, width);
    addRule(m_textBackView, 35, height / 2, width - 70);
    // Half a point up from the bottom edge, so that the rule lies inside the panel: in a panel 80
    // high the three rules sit at 0, 40 and 79.5.
    addRule(m_textBackView, 0, height - 0.5, width);
}

void JQXStartLoginViewController::createTextField() {
    const qreal width = ui::Screen::width();
    const qreal middle = m_textBackView->height() / 2.0;
    const qreal fieldHeight = Design::s(40);

    // One row: the picture 35 points in, centred 20/568 of the height off the panel's
    // middle, and the field beside it, slightly lower.
    auto row = [&](const QString &image, qreal centreY, ui::TextField *field) {
        const QPixmap pixmap = picture(image);
        auto *icon = new ui::ImageView(pixmap, m_textBackView);
        icon->setFrame(QRectF(35, centreY - pixmap.height() / 2.0, pixmap.width(), pixmap.height()));
        const qreal x = icon->frame().right() + 10;
        // createBaceTextField made the field a child of the page's view. Moving a widget to
        // another parent hides it in Qt, which is why show() follows once the frame is set.
        field->setParent(m_textBackView);
        field->setFrame(QRectF(x, centreY + Design::s(2) - fieldHeight / 2, width - 10 - x, fieldHeight));
        field->show();
    };

    m_amountField = createBaceTextField(QStringLiteral("云朵狸账户"));
    m_amountField->setObjectName(QStringLiteral("amountTextField"));
    m_amountField->setKeyboardType(ui::TextField::KeyboardType::PhonePad);
    // The stored account name is filled in; the password field below starts empty.
    m_amountField->setText(JQXUserInfoManagerShared::sharedInstance().readAmount());
    row(QStringLiteral("login_user"), middle - Design::s(20), m_amountField);

    m_psdField = createBaceTextField(QStringLiteral("密码"));
    m_psdField->setObjectName(QStringLiteral("psdTextField"));
    m_psdField->setSecureTextEntry(true);
    row(QStringLiteral("login_pwd"), middle + Design::s(20), m_psdField);
}

void JQXStartLoginViewController::createCheckBox() {
    const qreal width = ui::Screen::width();
    const qreal top = m_textBackView->frame().bottom() + Design::s(10);
    QPointer<JQXStartLoginViewController> self(this);

    auto link = [&](const QString &title, const QString &name, const QRectF &frame) {
        auto *button = new ui::Button(title, view());
        button->setObjectName(name);
        button->setFont(ui::Font::systemFont(13));
        button->setTitleColor(Design::hex(kLinkColor));
        button->setFrame(frame);
        return button;
    };
    m_forgotButton = link(QStringLiteral("忘记密码"), QStringLiteral("forgotPasswordButton"), QRectF(20, top, 80, 20));
    m_forgotButton->addAction([self] {
        if (self)
            self->clickForgotPasswordButton();
    });
    ui::Button *registerButton = link(QStringLiteral("没有账号？去注册"), QStringLiteral("registerButton"),
                                      QRectF(width - 20 - 108, top, 108, 20));
    registerButton->addAction([self] {
        if (self)
            self->clickRegisterButton();
    });

    m_loginButton = createBaceButton(kTitle);
    m_loginButton->setObjectName(QStringLiteral("loginButton"));
    m_loginButton->setBackgroundColor(Design::hex(kGreen));
    m_loginButton->setTitleColor(Qt::white);
    m_loginButton->setFrame(QRectF(35, m_forgotButton->frame().bottom() + Design::s(20), width - 70, Design::s(40)));
    m_loginButton->addAction([self] {
        if (self)
            self->startLogin();
    });
}

void JQXStartLoginViewController::createThirdLoginView() {
    const qreal width = ui::Screen::width();
    auto *label = new ui::Label(QStringLiteral("使用合作账号登录"), view());
    label->setObjectName(QStringLiteral("partnerTitleLabel"));
    label->setFont(ui::Font::systemFont(12));
    label->setTextColor(Design::hex("#9b9b9b"));
    label->setTextAlignment(Qt::AlignCenter);
    // The width is measured so that the rules on both sides can stop 5 points short of the text.
    // On a screen 320 wide, a label 100 wide runs from 110 to 210, the left rule from 0 to 105 and
    // the right one from 215 to 320. The 0.25 taken off below centres a rule half a point high on
    // the label's middle.
    const qreal labelWidth =
        NSStringValidation::contentSizeWithText(label->text(), label->font(), QSizeF(width - 20, 20)).width();
    label->setFrame(QRectF((width - labelWidth) / 2, m_loginButton->frame().bottom() + Design::s(50), labelWidth, 20));
    const QRectF labelFrame = label->frame();
    addRule(view(), 0, labelFrame.center().y() - 0.25, labelFrame.left() - 5);
    addRule(view(), labelFrame.right() + 5, labelFrame.center().y() - 0.25, width - labelFrame.right() - 5);

    // One picture's size stands for all four: it sets the row's height, the spacing and the width
    // of each item.
    const QSize imageSize = picture(QStringLiteral("login_tengxun")).size();
    const qreal inset = Design::s(30);
    auto *container = new ui::View(view());
    container->setObjectName(QStringLiteral("partnerRowView"));
    container->setFrame(QRectF(inset, labelFrame.bottom() + inset, width - 2 * inset, imageSize.height()));

    // Spreads four pictures over the row with three equal gaps. With a screen of 320, an inset of
    // 30 and pictures 50 wide, the row is 260 wide, a gap is (260 - 200) / 3 = 20 and the step is
    // 70, so the last picture runs from 210 to 260.
    const qreal step = (width - 2 * inset - 4 * imageSize.width()) / 3 + imageSize.width();
    QPointer<JQXStartLoginViewController> self(this);
    int rowHeight = imageSize.height();
    for (int i = kWeChat; i <= kWeibo; ++i) {
        auto *item = new JQXShareView(container);
        item->setObjectName(partner(i).objectName + QStringLiteral("View"));
        item->setFrame(QRectF(i * step, 0, imageSize.width(), imageSize.height()));
        // This comes after setFrame because it centres the contents in the item's width. It also
        // makes the item taller, so the height is read further down, after this call.
        item->setImageAndTitle(picture(partner(i).image), partner(i).title);
        ui::Button *click = item->cilckButton();
        click->setObjectName(partner(i).objectName);
        click->setTag(i);
        // The action is kept by the very button it refers to, so it holds the button weakly, like
        // the page.
        QPointer<ui::Button> weakClick(click);
        click->addAction([self, weakClick] {
            if (self && weakClick)
                self->shareInvite(weakClick);
        });
        rowHeight = std::max(rowHeight, item->height());
    }
    // Tall enough for the titles under the pictures, which would not show outside it.
    container->resize(container->width(), rowHeight);
}

ui::Button *JQXStartLoginViewController::createBaceButton(const QString &title) {
    return makeBaceButton(title, view());
}

// A starting look that callers may change afterwards, as createCheckBox does when it paints the
// login button green with a white title.
ui::Button *JQXStartLoginViewController::makeBaceButton(const QString &title, QWidget *parent) {
    auto *button = new ui::Button(title, parent);
    button->setBackgroundColor(Qt::white);
    button->setTitleColor(Design::hex("#ed604f"));
    button->setCornerRadius(4);
    return button;
}

ui::TextField *JQXStartLoginViewController::createBaceTextField(const QString &placeholder) {
    auto *field = new ui::TextField(view());
    field->setBorderStyle(ui::TextField::BorderStyle::None);
    field->setPlaceholder(placeholder);
    field->setFont(ui::Font::systemFont(13));
    field->setPlaceholderColor(Design::hex("#888888"));
    field->setClearButtonMode(ui::TextField::ViewMode::WhileEditing);
    return field;
}

// Appearing

void JQXStartLoginViewController::viewWillAppear(bool animated) {
    JQXBaseViewController::viewWillAppear(animated);
    if (ui::NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(true);
    // Checked on each appearance, so a session that came into being while another page covered
    // this one, say the registration page, closes the login page on return.
    if (JQXUserInfoManagerShared::sharedInstance().checkUserIsLogin())
        close();
}

void JQXStartLoginViewController::viewWillDisappear(bool animated) {
    JQXBaseViewController::viewWillDisappear(animated);
    // The bar belongs to the navigation controller and not to this page, so it would stay hidden
    // for the pages that follow.
    if (ui::NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(false);
}

void JQXStartLoginViewController::close() {
    ui::NavigationController *nav = navigationController();
    // Popping fits only a page that was pushed: not presented, on top of its stack and with
    // another page beneath it. A login page that is the root of its stack has nothing to go back
    // to and is dismissed instead, as is a presented one.
    if (!presentingViewController() && nav && nav->topViewController() == this && nav->viewControllers().size() > 1) {
        nav->popViewController(true);
        return;
    }
    dismissViewController(true);
}

void JQXStartLoginViewController::touchesBegan() {
    m_amountField->resignFirstResponder();
    m_psdField->resignFirstResponder();
}

void JQXStartLoginViewController::didSelectedCheckBox(JQXCheckBoxButton *checkBox, bool checked) {
    Q_UNUSED(checkBox);
    m_isSaveInfo = checked;
}

// Links

void JQXStartLoginViewController::clickForgotPasswordButton() {
    JQXAccountForm::pushPage<JQXForgotPassWordViewController, JQXForgotPasswordViewModel>(this, true);
}

void JQXStartLoginViewController::clickRegisterButton() {
    JQXAccountForm::pushPage<JQXRegisterViewController, JQXRegisterViewModel>(this);
}

// The password login

void JQXStartLoginViewController::startLogin() {
    // Only emptiness is refused here; the service judges the rest.
    if (m_amountField->text().isEmpty()) {
        showAlert(QStringLiteral("账号不能为空！"));
        return;
    }
    if (m_psdField->text().isEmpty()) {
        showAlert(JQXAccountForm::kPasswordRefusal + QStringLiteral("！"));
        return;
    }
    loginApp(m_amountField->text(), m_psdField->text());
}

void JQXStartLoginViewController::loginApp(const QString &account, const QString &password) {
    // The nonce arrives later, when the fields may have been edited, so the values of this attempt
    // are kept for nonceArrived to sign. finishLogin also falls back on the account when an answer
    // has no mobile.
    m_pendingAccount = account;
    m_pendingPassword = password;
    reuqestNonce(account);
}

void JQXStartLoginViewController::reuqestNonce(const QString &account) {
    auto request = APIRequset::initWithUrl(JQXLoginClient::url("public/getnonce"));
    // The answer comes back through getDataAndUrl or getDataError, which the signed partner
    // request uses as well.
    request->setDelegate(this);
    request->APIPOSTRequsetWithParameters({{QStringLiteral("uname"), account}});
}

void JQXStartLoginViewController::getDataAndUrl(const QJsonValue &data, const QString &url) {
    // Two requests report here and are told apart by their address. Whatever is not the partner
    // login counts as a nonce answer, so a further request with this page as its delegate would
    // need a branch of its own. An answer that is not an object is treated like a failed
    // connection.
    if (!data.isObject()) {
        showTip(Failure::kNetworkTip);
        return;
    }
    if (url == JQXLoginClient::url("user/oauthlogin"))
        oauthAnswerArrived(data.toObject());
    else
        nonceArrived(data.toObject());
}

void JQXStartLoginViewController::getDataError() {
    showTip(Failure::kNetworkTip);
}

void JQXStartLoginViewController::nonceArrived(const QJsonObject &answer) {
    // A refusal at this step, before any password has been sent, shows the service's own message
    // and ends the attempt.
    if (!json::isSuccess(answer)) {
        showTip(json::text(answer, QLatin1String("message")));
        return;
    }
    // The request carries nothing but the signed value made from these fields, so whatever the
    // service is to receive has to be in here before signing. The account and password are the
    // ones kept by loginApp, which match the account the nonce was asked for.
    const QJsonObject fields{
        {QStringLiteral("uname"), m_pendingAccount},
        {QStringLiteral("password"), m_pendingPassword},
        {QStringLiteral("deviceId"), UUID::getUUID()},
        {QStringLiteral("source"), QStringLiteral("ios")},
        {QStringLiteral("pushToken"), JQXLoginClient::devicePushToken()},
        {QStringLiteral("nonce"), json::text(answer, u"resultCode.nonce")},
    };
    const std::optional<QString> sign = JQXSign::signedValue(fields);
    // Without a signature there is nothing to send, so the attempt ends here with a tip.
    if (!sign) {
        showTip(kSignFailedTip);
        return;
    }
    m_viewModel->requestLogin({{QStringLiteral("sign"), *sign}}, true);
}

void JQXStartLoginViewController::loginAnswerArrived() {
    // The overlay goes first, so that it is gone on each of the ways out below.
    JQXLoading::hideHUDAnimated(true, view());
    const JQXLoginModel &answer = m_viewModel->loginModel();
    // Tested before the code: an answer that could not be mapped has no code or message worth
    // showing and gets the network tip. A mapped one with a code other than 10000 shows the
    // service's message.
    if (!answer.mapped) {
        showTip(Failure::kNetworkTip);
        return;
    }
    if (answer.code != 10000) {
        showTip(answer.message);
        return;
    }
    finishLogin(answer, true);
}

void JQXStartLoginViewController::finishLogin(const JQXLoginModel &answer, bool showSuccessTip) {
    if (JQXPendingLogin::needsCheck(answer)) {
        // Nothing is stored until the binding or the device check succeeds.
        JQXPendingLogin &pending = JQXPendingLogin::shared();
        // The answer is held before the check is presented, so the check finds it there.
        pending.hold(answer);
        // The check needs a number to show. The answer's mobile comes first, and the account typed
        // for a password login stands in when the answer has none; after a partner login that
        // account has been cleared, so the number can then be empty.
        pending.presentCheck(this, answer.mobile.isEmpty() ? m_pendingAccount : answer.mobile);
        return;
    }
    if (showSuccessTip)
        JQXLoading::JQXToolTipInWindow(kLoggedInTip);
    // Messaging takes its credentials from the store, so the session must have been written by the
    // time this runs. On the signed partner road oauthAnswerArrived does that just before the
    // call.
    const auto &store = JQXUserInfoManagerShared::sharedInstance();
    SPKitFacade::sharedInstance().callThisAfterISVAccountLoginSuccessWithIMLoginId(store.readAccountId(),
                                                                                   store.readLoginPwd());
    close();
}

// Partner logins

void JQXStartLoginViewController::shareInvite(ui::Button *button) {
    if (!button)
        return;
    // Both values are read at the tap and carried through the partner's callbacks, so each road
    // sends the same device fields however long the partner's login takes.
    const QString pushToken = JQXLoginClient::devicePushToken();
    const QString deviceId = UUID::getUUID();
    switch (button->tag()) {
    case kWeChat:
    case kQQ:
    case kWeibo:
        socialLogin(button->tag(), partner(button->tag()).platformName, pushToken, deviceId);
        break;
    case kTaobao:
        taobaoLogin(pushToken, deviceId);
        break;
    default:
        break;
    }
}

void JQXStartLoginViewController::socialLogin(int tag, const QString &platformName, const QString &pushToken,
                                              const QString &deviceId) {
    QPointer<JQXStartLoginViewController> self(this);
    kits::Kits::instance().share().socialLogin(
        platformName, [self, tag, platformName, pushToken, deviceId](const kits::SocialLoginResponse &response) {
            // The partner's login can outlast this page. A response other than success ends the
            // attempt without a tip and leaves the page as it was.
            if (!self || response.responseCode != kits::kShareResponseSuccess)
                return;
            // The account the kit has stored for this platform is preferred; the one in the
            // response is used when the kit has none under that name.
            const auto stored = kits::Kits::instance().share().accounts();
            const auto found = stored.find(platformName);
            const kits::SocialAccount account = found != stored.end() ? found->second : response.account;
            // For these partners the access token serves as the `authCode`, and `usid` becomes the
            // `accountId`.
            self->requsetOauthLoginWithDict(partnerFields(partner(tag).oauthType, account.userName, account.usid,
                                                          account.iconURL, deviceId, pushToken, account.accessToken)
                                                .toVariantMap());
        });
}

void JQXStartLoginViewController::taobaoLogin(const QString &pushToken, const QString &deviceId) {
    const QString oauthType = partner(kTaobao).oauthType;
    kits::ECLoginService &login = kits::Kits::instance().ecommerce().loginService();
    // A Taobao session that already exists needs no login screen: its user is sent at once on the
    // signed road. A fresh login takes the view model's road in the callback below.
    if (login.isLogin()) {
        const kits::ECUser user = login.sessionUser();
        requsetOauthLoginWithDict(
            partnerFields(oauthType, user.nick, user.userId, user.iconUrl, deviceId, pushToken, user.authCode)
                .toVariantMap());
        return;
    }
    QPointer<JQXStartLoginViewController> self(this);
    login.showLogin([self, oauthType, pushToken, deviceId](const kits::ECLoginResult &result) {
        if (!self || result.status != kits::ECLoginResult::Status::Success)
            return;
        kits::ECUser user = result.user;
        // A successful result may come without a user id. The whole user is then replaced by the
        // one of the kit's session, so that the id, name and code belong together.
        if (user.userId.isEmpty())
            user = kits::Kits::instance().ecommerce().loginService().sessionUser();
        // The same device identity and push token as the signed road.
        self->thirdLoginSuccess(
            partnerFields(oauthType, user.nick, user.userId, user.iconUrl, deviceId, pushToken, user.authCode)
                .toVariantMap());
    });
}

void JQXStartLoginViewController::thirdLoginSuccess(const QVariantMap &fields) {
    // Forgets the account of an earlier password attempt. finishLogin would otherwise offer that
    // number for the check of a partner account whose answer has no mobile.
    m_pendingAccount.clear();
    m_viewModel->requestThirdLogin(fields);
}

void JQXStartLoginViewController::requsetOauthLoginWithDict(const QVariantMap &fields) {
    // This page is passed as the delegate, so the answer comes back through getDataAndUrl and from
    // there to oauthAnswerArrived. A false return is reported at once as a failed login.
    if (!JQXLoginClient::postSigned("user/oauthlogin", QJsonObject::fromVariantMap(fields), this))
        showTip(kSignFailedTip);
}

void JQXStartLoginViewController::oauthAnswerArrived(const QJsonObject &answerObject) {
    // A copy of its own, since an empty account id is filled in below before the answer is stored
    // and passed on.
    JQXLoginModel answer = JQXLoginModel::fromJson(answerObject);
    if (answer.code != 10000) {
        showTip(answer.message);
        return;
    }
    // The account id is the one the service knows the account by (its identity folder,
    // its messaging login), as after a password login; only an answer without one
    // leaves the mobile in its place.
    if (answer.accountId.isEmpty())
        answer.accountId = answer.mobile;
    // This road does not pass through the view model, so the page writes the session itself: after
    // the account id is settled and before finishLogin reads the store. An answer that needs a
    // check is left unwritten.
    if (!JQXPendingLogin::needsCheck(answer))
        writePartnerSession(answer);
    m_pendingAccount.clear();
    // The flag is false, so this road closes the page without the success tip that follows a login
    // through the view model.
    finishLogin(answer, false);
}

// Messages

void JQXStartLoginViewController::showTip(const QString &text) {
    // Hands over the page's view, unlike the success tip in finishLogin, which names no view
    // because the page closes right after it.
    JQXLoading::JQXToolTipInWindow(text, view());
}

void JQXStartLoginViewController::showAlert(const QString &message) {
    JQXAccountForm::showRefusal(message, this);
}
