/*
 * Starts the program and then keeps its messaging session alive. Launch builds the window, starts
 * the kits, shows the start page and sets up sharing and push, and only then turns to the stored
 * login, at once if the secrets are open and otherwise after the first frame. From there a
 * repeating timer pings the messaging line or signs it in again. A logout travels as a
 * notification to forceLogout and on to an alert, whose tap clears the login data and opens the
 * login gate after a delay.
 */
#include "app/AppDelegate.h"

#include "app/InstallPages.h"
#include "app/JQXRootViewController.h"
#include "app/JQXRootViewModel.h"
#include "core/Notifications.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/session/PushToken.h"
#include "core/session/SessionSecrets.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/pages/LoginGate.h"
#include "core/ui/pages/NavigationBarController.h"
#include "kits/Kits.h"
#include "kits/ads/AdsKit.h"
#include "kits/common/KitSettings.h"
#include "kits/common/SessionSource.h"
#include "kits/ecommerce/ECommerceKit.h"
#include "kits/map/MapKit.h"
#include "kits/pay/WeChatPayKit.h"
#include "kits/push/PushKit.h"
#include "kits/share/ShareKit.h"
#include "kits/speech/SpeechKit.h"
#include "messaging/SPKitFacade.h"
#include "platform/foundation/Logging.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Resources.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "shop/orders/JQXPay.h"

#include <QApplication>
#include <QIcon>

namespace {

// Empties itself when the delegate is destroyed, so sharedDelegate() then returns null.
QPointer<AppDelegate> s_delegate;
constexpr double kKeyringAwaySeconds = 4;

// Connection statuses after which the messaging session is signed in again.
bool needsSignIn(quint32 status) {
    return status == quint32(kits::kIMStatusNoConnection) || status == quint32(kits::kIMStatusAutoLoginFailed);
}

// A payload's "logout", read as a flag whether the service sent a boolean, a number or a text.
bool flagValue(const QVariant &value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::QString: {
        // Text is trimmed and lower-cased first: " YES " counts as set, and so does "2", while
        // "no", "0" and an empty text give the number 0 and count as unset.
        const QString text = value.toString().trimmed().toLower();
        return text == QLatin1String("true") || text == QLatin1String("yes") || text.toLongLong() != 0;
    }
    default:
        // A payload without the key arrives here as an invalid value, which does not convert and
        // reads as false.
        return value.canConvert<double>() && value.toDouble() != 0;
    }
}

} // namespace

AppDelegate::AppDelegate(SPKitFacade *facade, QObject *parent)
    : QObject(parent), m_facade(facade ? *facade : SPKitFacade::sharedInstance()) {
    s_delegate = this;
}

AppDelegate::~AppDelegate() {
    if (kits::SystemEvents::instance().delegate() == this)
        kits::SystemEvents::instance().setDelegate(nullptr);
    // The hook and the push token are kept outside this object and would otherwise remain after
    // it.
    m_facade.hooks().window = nullptr;
    m_logoutObserver.dispose();
    PushToken::set(QString());
}

QString AppDelegate::pushToken() const {
    return PushToken::current();
}

void AppDelegate::setPushToken(const QString &token) {
    PushToken::set(token);
}

AppDelegate *AppDelegate::sharedDelegate() {
    return s_delegate;
}

ui::Window *AppDelegate::window() const {
    return m_window.get();
}

ui::NavigationController *AppDelegate::navVC() const {
    return m_navVC;
}

bool AppDelegate::didFinishLaunchingWithOptions(const QVariantMap &launchOptions) {
    m_window = std::make_unique<ui::Window>();
    installAllPages();
    QPointer<AppDelegate> self(this);
    // Looked up on each call rather than captured, so the facade gets null instead of a dead
    // window once the delegate is gone.
    m_facade.hooks().window = [self]() -> ui::Window * { return self ? self->window() : nullptr; };

    startKits();
    setUpSpeech();
    showStartPage();
    configureSharing();
    registerAPNS(launchOptions);
    init_tae();
    seedSwitches();

    // Signing in needs the stored secrets: open ones are used at once, otherwise sessionOpened
    // makes the same attempt later.
    if (SessionSecrets::instance().isOpen()) {
        timerFired();
    } else {
        // A session in the keyring is asked for once the first frame is out.
        ui::Window::afterFirstFrame([self] {
            SessionSecrets::instance().whenOpen([self] {
                if (self)
                    self->sessionOpened();
            });
        });
    }
    // The timer starts in either case, whether or not the secrets are open yet.
    m_keepAlive.every(kKeepAliveMs, [self] {
        if (self)
            self->timerFired();
    });
    return true;
}

void AppDelegate::startKits() {
    kits::Kits &kits = kits::Kits::instance();
    // The kits get a function instead of a token, so each call reads the token stored at that
    // moment, also after a new login.
    kits::setSessionTokenSource([] { return JQXUserInfoManagerShared::sharedInstance().readToken(); });
    m_facade.callThisInDidFinishLaunching();
    // This start has no handlers; init_tae starts the kit again with the ones that keep the push
    // token or offer a retry.
    kits.ecommerce().asyncInit();
    kits.ads().globalInit();
    m_facade.exampleHandleAPNSPush();
    const QString mapKey = kits::KitSettings::load().mapApiKey;
    for (auto service : {kits::MapKit::Service::Navigation, kits::MapKit::Service::Map, kits::MapKit::Service::Location,
                         kits::MapKit::Service::Search})
        kits.map().setApiKey(service, mapKey);
}

void AppDelegate::setUpSpeech() {
    kits::SpeechKit &speech = kits::Kits::instance().speech();
    speech.createUtility(kits::KitSettings::load().speechUtilityParameters());
    speech.setLogFileEnabled(false);
    speech.setConsoleLogEnabled(false);
    kits::SpeechSynthesizer &synthesizer = speech.sharedSynthesizer();
    synthesizer.setParameter(QStringLiteral("50"), kits::kSpeechSpeed);
    synthesizer.setParameter(QStringLiteral("50"), kits::kSpeechVolume);
    synthesizer.setParameter(QStringLiteral("xiaoyan"), kits::kSpeechVoiceName);
    synthesizer.setParameter(QStringLiteral("8000"), kits::kSpeechSampleRate);
    synthesizer.setParameter(QString(), kits::kSpeechAudioPath);
}

void AppDelegate::showStartPage() {
    // The desktop window has no status bar to show and no clear background.
    auto *start = new JQXRootViewController;
    start->setViewModel(new JQXRootViewModel);
    start->setWindow(m_window.get());
    auto *nav = new ui::NavigationController(start);
    nav->setNavigationBarHidden(true);
    m_navVC = nav;
    m_window->setRootViewController(nav);
    m_window->setFrameAutosaveName(QStringLiteral("main"));
    m_window->makeKeyAndVisible();
    // The task bar's icon is no part of the first frame.
    ui::Window::afterFirstFrame([] {
        const QIcon drawn = platform::Resources::icon(QStringLiteral("app_icon"));
        QIcon icon;
        for (int size : {16, 24, 32, 48, 64, 128})
            icon.addPixmap(drawn.pixmap(size));
        QApplication::setWindowIcon(icon);
    });
}

void AppDelegate::configureSharing() {
    const kits::KitSettings keys = kits::KitSettings::load();
    kits::ShareKit &share = kits::Kits::instance().share();
    share.setAppKey(keys.shareAppKey);
    share.setQQWebFallbackEnabled(false);
    share.setWeChat({keys.weChatAppId, keys.weChatAppSecret, keys.shareRedirectUrl});
    share.setQQ({keys.qqAppId, keys.qqAppKey, keys.shareRedirectUrl});
    share.setWeiboSSO(keys.weiboRedirectUrl);
    // WeChat Pay answers under the same WeChat identity.
    kits::Kits::instance().weChatPay().registerApp(keys.weChatAppId);
}

void AppDelegate::registerAPNS(const QVariantMap &launchOptions) {
    kits::SystemEvents::instance().registerForRemoteNotifications();
    kits::Kits::instance().push().handleLaunching(launchOptions);
}

void AppDelegate::init_tae() {
    // Placed before the start, so that logouts are handled even if the e-commerce session fails to
    // start.
    observeLogout();
    kits::ECommerceKit &ecommerce = kits::Kits::instance().ecommerce();
    ecommerce.setEnvironment(2);
    ecommerce.setCloudPushEnabled(true);
    QPointer<AppDelegate> self(this);
    ecommerce.asyncInit(
        [self] {
            if (!self)
                return;
            qCDebug(lcKits) << "e-commerce session started";
            // The push token kept here is the e-commerce kit's cloud push id, not the system's
            // device token.
            self->setPushToken(kits::Kits::instance().ecommerce().cloudPushDeviceId());
        },
        [self](const rx::Error &error) {
            if (!self)
                return;
            qCDebug(lcKits) << "e-commerce session did not start, code" << error.code;
            auto *alert =
                new ui::AlertController(QStringLiteral("温馨提示"), QStringLiteral("程序初始化失败，请重新登录"));
            alert->setObjectName(QStringLiteral("initFailureAlert"));
            // The alert's one button runs the whole start again, so the alert returns until a
            // start succeeds; the stored login is not touched.
            alert->addAction(QStringLiteral("请重新登录"), ui::AlertController::ActionStyle::Cancel, [self] {
                if (self)
                    self->init_tae();
            });
            alert->present(self->window());
        });
}

void AppDelegate::observeLogout() {
    // init_tae runs again on every retry; the observer is registered once.
    if (!m_logoutObserver.isDisposed())
        return;
    QPointer<AppDelegate> self(this);
    m_logoutObserver = platform::NotificationCenter::defaultCenter().addObserver(
        notifications::kLogout, [self](const platform::Notification &) {
            if (self)
                self->forceLogout();
        });
}

void AppDelegate::seedSwitches() {
    platform::UserDefaults &defaults = platform::UserDefaults::standard();
    const std::pair<const char *, const char *> switches[] = {{"Voice", "on"}, {"Shock", "off"}, {"Sound", "on"}};
    for (const auto &[key, value] : switches) {
        const QString name = QLatin1String(key);
        // Only missing switches are written, so an earlier choice survives the launch: a stored
        // Voice of "off" stays "off".
        if (!defaults.contains(name))
            defaults.setString(QLatin1String(value), name);
    }
}

// One keep-alive step, run at launch or once the secrets open, and then by the timer. A line that
// looks up is pinged, a lost one is left to the facade while it has a retry planned, and only
// otherwise is the stored login used to sign in.
void AppDelegate::timerFired() {
    // A line that reads as signed in may have been cut without a word: a ping tells.
    if (!needsSignIn(m_facade.lastConnectionStatus())) {
        m_facade.checkConnection();
        return;
    }
    // The facade is getting a lost line back on its own, every 16 s at most: a sign-in
    // from here would end its back-off and leave the next try to this timer.
    if (m_facade.reconnectScheduled())
        return;
    const JQXUserInfoManagerShared &session = JQXUserInfoManagerShared::sharedInstance();
    const QString accountId = session.readAccountId();
    const QString password = session.readLoginPwd();
    // Account id and password have to be present besides the login itself; with either one empty
    // no sign-in is tried.
    if (session.checkUserIsLogin() && !accountId.isEmpty() && !password.isEmpty())
        m_facade.callThisAfterISVAccountLoginSuccessWithIMLoginId(accountId, password);
}

void AppDelegate::sessionOpened() {
    // Launch left this attempt out because the secrets were still closed; it is made now instead
    // of waiting for the next tick of the timer.
    timerFired();
    if (SessionSecrets::instance().keyringAway())
        JQXLoading::JQXToolTipInWindowTitle(kKeyringAwayTitle, kKeyringAwayDetail, kKeyringAwaySeconds);
}

void AppDelegate::didFailToRegisterForRemoteNotificationsWithError(const rx::Error &) {}

// The push kit gets the raw bytes; pushToken() is not changed by them.
void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray &deviceToken) {
    kits::Kits::instance().push().registerDevice(deviceToken);
    // The token's bytes are no text: they are kept as lower-case hex.
    JQXUserInfoManagerShared::sharedInstance().saveDeviceToken(deviceToken);
}

void AppDelegate::didReceiveRemoteNotification(const QVariantMap &payload) {
    kits::Kits::instance().push().handleReceiveRemoteNotification(payload);
    if (!flagValue(payload.value(QStringLiteral("logout"))))
        return;
    // With nobody logged in, a pushed logout has nothing to end and no alert is shown.
    if (!JQXUserInfoManagerShared::sharedInstance().checkUserIsLogin())
        return;
    m_logout = true;
    platform::NotificationCenter::defaultCenter().post(notifications::kLogout);
}

bool AppDelegate::handleOpenURL(const QUrl &url) {
    return kits::Kits::instance().share().handleOpenURL(url);
}

bool AppDelegate::openURL(const QUrl &url, const QString &) {
    // The e-commerce kit gets only addresses the share kit declined, while payment gets every one.
    // The result speaks for the share kit alone: an address it declines gives false whatever the
    // others do with it.
    const bool taken = kits::Kits::instance().share().handleOpenURL(url);
    if (!taken)
        kits::Kits::instance().ecommerce().handleOpenURL(url);
    JQXPay::defaultPay().callBackUrl(url);
    return taken;
}

void AppDelegate::willEnterForeground() {
    platform::NotificationCenter::defaultCenter().post(notifications::kLocation);
    // The pages' bars reset their refresh hint on it.
    platform::NotificationCenter::defaultCenter().post(NavigationBarController::kWillEnterForegroundNotification);
}

void AppDelegate::didBecomeActive() {
    // The desktop shows no badge on the program's icon: nothing to reset.
}

// Drops the notification while a logout is running or an alert is up, so that a burst of them ends
// in one alert.
void AppDelegate::forceLogout() {
    if (m_logoutInProgress || ui::AlertController::isAlertShowing())
        return;
    // Raised here rather than with the alert, so a second logout posted before the alert exists
    // stops above. presentLoginGate lowers it again.
    m_logoutInProgress = true;
    QPointer<AppDelegate> self(this);
    platform::dispatchMain([self] {
        if (self)
            self->showLogoutAlert();
    });
}

void AppDelegate::showLogoutAlert() {
    auto *alert = new ui::AlertController(kLogoutTitle, QString());
    alert->setObjectName(QStringLiteral("forceLogoutAlert"));
    QPointer<AppDelegate> self(this);
    alert->addAction(QStringLiteral("重新登录"), ui::AlertController::ActionStyle::Cancel, [self] {
        if (!self)
            return;
        // The login data stays until the tap. It has to go before the gate is presented, as the
        // gate closes itself when it is about to appear while a session is stored.
        JQXUserInfoManagerShared::sharedInstance().removeAllLoginData();
        self->m_loginGateTimer.after(kLoginGateDelayMs, [self] {
            if (self)
                self->presentLoginGate();
        });
    });
    // Taken before present, so the check below still works if the alert is deleted during that
    // call.
    QPointer<ui::AlertController> shown(alert);
    alert->present(window());
    // Without a window the alert cannot show: the next logout may try again.
    if (!shown || !shown->isShowing())
        m_logoutInProgress = false;
}

// The free function called at the end has the same name; without its leading :: the member would
// be looked up instead.
void AppDelegate::presentLoginGate() {
    // Lowered before the root is looked up, so that a missing window does not block later logouts.
    m_logoutInProgress = false;
    ui::ViewController *root = m_window ? m_window->rootViewController() : nullptr;
    if (!root)
        return;
    ::presentLoginGate(root, 1);
}
