/*
 * Starts the messaging kit, signs the user in and out, keeps the line up and routes pushes to
 * conversations. Launch goes through startKit(), which wires handlers only after exampleInit()
 * succeeds; each sign-in then repeats the settings and listeners before it logs in. The steps
 * share m_imKit, which may be null, so those that use it check it first. Status reports drive the
 * reconnect back-off, whose state is m_reconnectDelayMs. Callbacks that use the facade are wrapped
 * by m_life, so they stop once it ends.
 */
#include "messaging/SPKitFacade.h"

#include "core/CommonUtls/NSStringTL.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/Design.h"
#include "kits/Kits.h"
#include "kits/common/KitSettings.h"
#include "messaging/MessagingPages.h"
#include "messaging/SPUtil.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Logging.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>

#include <algorithm>

using kits::IMConversationClass;

namespace {
const QString kLastEnvironmentKey = QStringLiteral("lastEnvironment");

// Lets go of the facade's hold on the kit, unhooking the facade from it first.
void releaseFacadeKit(std::shared_ptr<kits::IMKit> &kit, const kits::IMMessageLifeDelegate *facade) {
    // The kit is shared and may outlive the facade, so a delegate pointer left behind would
    // dangle. A delegate set by someone else stays.
    if (kit && kit->conversationService().messageLifeDelegate() == facade)
        kit->conversationService().setMessageLifeDelegate(nullptr);
    kit.reset();
}
} // namespace

SPKitFacade::SPKitFacade() = default;

SPKitFacade::~SPKitFacade() {
    releaseFacadeKit(m_imKit, this);
}

SPKitFacade &SPKitFacade::sharedInstance() {
    static SPKitFacade facade;
    // The kit's store speaks to Qt's SQL layer, which ends with the application
    // object; the facade, a static, would end after it and take the kit along.
    static const bool releasedWithApplication = [] {
        // Registered once, as the initializer of a static runs once. The facade's destructor comes
        // later, finds m_imKit already null and does nothing more.
        qAddPostRoutine([] {
            facade.m_tribeSystemConversation.reset();
            releaseFacadeKit(facade.m_imKit, &facade);
        });
        return true;
    }();
    Q_UNUSED(releasedWithApplication);
    return facade;
}

QString SPKitFacade::description() const {
    // The address makes the key the same on each call and different from that of any other live
    // facade.
    return QStringLiteral("<SPKitFacade: 0x%1>").arg(quintptr(this), 0, 16);
}

QString SPKitFacade::tribeSystemConversationId() {
    return QStringLiteral("imcustom") + QStringLiteral("SPTribeSystem");
}

int SPKitFacade::lastEnvironment() const {
    const auto &defaults = platform::UserDefaults::standard();
    // Asked first because a missing value would read as 0 through toInt(), while the default is 1.
    // A stored 0 is kept as 0.
    if (!defaults.contains(kLastEnvironmentKey))
        return 1;
    return defaults.objectForKey(kLastEnvironmentKey).toInt();
}

// Start-up

bool SPKitFacade::exampleInit() {
    kits::IMService &service = kits::Kits::instance().im();
    service.setLogEnabled(false);
    const int environment = lastEnvironment();
    service.setEnvironment(environment);
    const rx::Error error = service.syncInit(kits::KitSettings::load().imAppKeyForEnvironment(environment));
    if (error.code == kits::kIMStartOk) {
        std::shared_ptr<kits::IMKit> kit = service.kitForApp();
        // A new kit object has no connection yet, whatever the last one reported.
        if (kit != m_imKit)
            m_lastConnectionStatus = kInitialConnectionStatus;
        m_imKit = std::move(kit);
        if (m_imKit) {
            m_imKit->contactService().setContactOnlineStatusEnabled(true);
            // Friends are filed under the first letter of their names' pinyin.
            m_imKit->contactService().setIndexKeyProvider([](const QString &name) { return NSStringTL::pinyin(name); });
        }
        return true;
    }
    // Counts as success but leaves m_imKit as it was, so a true result does not promise a kit.
    // Callers have to test the pointer.
    if (error.code == kits::kIMStartAlreadyStarted)
        return true;
    qCWarning(lcKits) << "messaging: the kit did not start, code" << error.code;
    // A kit of an earlier start does not stand for this one.
    m_imKit.reset();
    return false;
}

void SPKitFacade::callThisInDidFinishLaunching() {
    // The pages other features host and open are there from the start.
    MessagingPages::install();
    if (!startKit())
        showStartFailure();
}

bool SPKitFacade::startKit() {
    // The steps below hook into the kit, so none runs after a failed start; a later sign-in calls
    // startKit() again and gets them all.
    if (!exampleInit())
        return false;
    exampleHandleAPNSPush();
    exampleListenFeedbackNewMessage();
    exampleCustomGlobleNavigationBar();
    exampleSetAvatarStyle();
    exampleListenMyMessageLife();
    return true;
}

void SPKitFacade::showStartFailure() {
    // Start-up runs before the window shows its first page: the alert comes on the
    // next turn, once the launch has made the window key.
    platform::Clock::current().after(0, m_life.guard([this] {
        auto *alert =
            new ui::AlertController(QStringLiteral("错误"), QStringLiteral("SDK初始化失败, 请检查网络后重试"));
        alert->setObjectName(QStringLiteral("imStartFailureAlert"));
        alert->addAction(QStringLiteral("重试"), ui::AlertController::ActionStyle::Cancel);
        alert->present(rootWindow());
    }));
}

// Sign-in and sign-out

void SPKitFacade::callThisAfterISVAccountLoginSuccessWithIMLoginId(const QString &loginId, const QString &password,
                                                                   std::function<void()> preloginedBlock,
                                                                   std::function<void()> successBlock,
                                                                   std::function<void(const rx::Error &)> failedBlock) {
    // A kit that did not start with the program gets another chance with each sign-in,
    // and the pages waiting for it hear when it is there.
    if (!m_imKit && startKit())
        m_kitStarted.call();
    // Handlers and settings go in before the login further down, so its first status report
    // already finds connectionStatusChanged() listening.
    exampleListenConnectionStatus();
    exampleSetAudioCategory();
    exampleSetAvatarStyle();
    exampleSetProfile();
    exampleSetMaxBubbleWidth();
    exampleListenNewMessage();
    exampleSetNotificationBlock();
    exampleListenOnClickAvatar();
    exampleListenOnClickUrl();
    exampleListenOnPreviewImage();
    exampleCustomUISkin();
    exampleEnableTribeAtMessage();
    exampleEnableReadFlag();

    // A sign-in asked for here replaces the facade's own attempts to get a line back.
    stopReconnecting();
    if (!loginId.isEmpty() && !password.isEmpty()) {
        // Pre-login comes first and answers within this call: preloginedBlock has already run, if
        // preLogin() accepted the id, when the real login begins.
        examplePreLoginWithLoginId(loginId, std::move(preloginedBlock));
        exampleLoginWithUserID(loginId, password, std::move(successBlock), std::move(failedBlock));
    } else if (failedBlock) {
        // Missing credentials are reported at once, with no login attempt; preloginedBlock and
        // successBlock are not called.
        failedBlock(rx::Error{kits::kIMLoginErrorDomain, kits::kIMLoginErrorEmptyCredentials, QString()});
    }
}

void SPKitFacade::examplePreLoginWithLoginId(const QString &loginId, std::function<void()> successBlock) {
    if (!m_imKit)
        return;
    if (m_imKit->loginService().preLogin(loginId) && successBlock)
        successBlock();
}

void SPKitFacade::exampleLoginWithUserID(const QString &loginId, const QString &password,
                                         std::function<void()> successBlock,
                                         std::function<void(const rx::Error &)> failedBlock) {
    if (!m_imKit)
        return;
    kits::IMLoginService &login = m_imKit->loginService();
    // The provider keeps its own copies of the credentials. The reconnect timer depends on this:
    // it calls asyncLogin() without passing any.
    login.setLoginInfoProvider([loginId, password] { return kits::IMLoginInfo{true, loginId, password, {}, {}}; });
    // Held weakly, so that a pending login callback does not itself keep the kit alive.
    std::weak_ptr<kits::IMKit> weakKit = m_imKit;
    login.asyncLogin([weakKit, successBlock = std::move(successBlock),
                      failedBlock = std::move(failedBlock)](const rx::Error &error) {
        const auto kit = weakKit.lock();
        const bool signedIn = kit && kit->loginService().isCurrentLogined();
        // An error while the kit is still signed in counts as success, for example a second login
        // refused on a line that already stands. Only an error without a standing sign-in reaches
        // failedBlock.
        if (error.code != 0 && !signedIn) {
            if (failedBlock)
                failedBlock(error);
        } else if (successBlock) {
            successBlock();
        }
    });
}

void SPKitFacade::callThisBeforeISVAccountLogout() {
    exampleLogout();
}

void SPKitFacade::exampleLogout() {
    // Stopped before the logout: a timer still running could otherwise sign the user in again, and
    // the NoConnection report that follows would look like a failed retry.
    stopReconnecting();
    if (m_imKit)
        m_imKit->loginService().asyncLogout();
}

void SPKitFacade::exampleListenConnectionStatus() {
    if (!m_imKit)
        return;
    kits::IMLoginService &login = m_imKit->loginService();
    login.connectionStatusHandlers().add(description(), kHandlerPriority,
                                         m_life.guard([this](int status) { connectionStatusChanged(status); }));
    // Covers logouts that do not pass through exampleLogout().
    login.logoutHandlers().add(description(), kHandlerPriority, m_life.guard([this] { stopReconnecting(); }));
}

void SPKitFacade::connectionStatusChanged(int status) {
    // Stores the new status and fetches the old one in a single step; the old one tells a lost
    // line from one that never stood. NoConnection after LoginCompleted starts the back-off, while
    // NoConnection after the initial NoConnection does nothing.
    const quint32 before = m_lastConnectionStatus.exchange(quint32(status));
    if (status == kits::kIMStatusLoginCompleted) {
        stopReconnecting();
        exampleListenTribeSystemMessagesUpdate();
        return;
    }
    // A line that stood and was lost, or an attempt to get it back that failed.
    if (status == kits::kIMStatusNoConnection && (before == quint32(kits::kIMStatusLoginCompleted) || isReconnecting()))
        scheduleReconnect();
}

void SPKitFacade::scheduleReconnect() {
    // The waits run 1000, 2000, 4000, 8000, then 16000 ms for every further try. The delay stays
    // above zero after the timer fires, so isReconnecting() is still true when the attempt fails
    // and that failure schedules the next one.
    m_reconnectDelayMs =
        m_reconnectDelayMs == 0 ? kFirstReconnectMs : std::min(2 * m_reconnectDelayMs, kMaxReconnectMs);
    m_reconnect.after(m_reconnectDelayMs, m_life.guard([this] {
        // The program's own session has ended meanwhile: nothing to get back.
        if (!m_imKit || m_imKit->loginService().isCurrentLogined() ||
            !JQXUserInfoManagerShared::sharedInstance().checkUserIsLogin()) {
            stopReconnecting();
            return;
        }
        qCDebug(lcKits) << "im: signing in again after" << m_reconnectDelayMs << "ms";
        // No completion is needed: the outcome arrives as a status in connectionStatusChanged(),
        // which either stops the back-off or lengthens it.
        m_imKit->loginService().asyncLogin(nullptr);
    }));
}

void SPKitFacade::stopReconnecting() {
    // Zero both ends isReconnecting() and makes the next lost line start again at
    // kFirstReconnectMs.
    m_reconnectDelayMs = 0;
    m_reconnect.cancel();
}

void SPKitFacade::checkConnection() {
    if (m_imKit && m_imKit->loginService().isCurrentLogined())
        m_imKit->loginService().checkConnection();
}

// Kit-wide settings

void SPKitFacade::exampleSetAudioCategory() {
    if (m_imKit)
        m_imKit->uiSettings().audioCategory = QStringLiteral("playback");
}

void SPKitFacade::exampleSetAvatarStyle() {
    if (!m_imKit)
        return;
    m_imKit->uiSettings().avatarCornerRadius = 4;
    m_imKit->uiSettings().avatarContentMode = 2; // scale to fill, keeping the aspect
}

void SPKitFacade::exampleSetMaxBubbleWidth() {
    if (m_imKit)
        m_imKit->uiSettings().maxBubbleWidth = 280;
}

void SPKitFacade::exampleCustomUISkin() {
    if (m_imKit)
        m_imKit->uiSettings().customizedUIResources = QStringLiteral(":/CustomizedUIResources.bundle");
}

void SPKitFacade::exampleEnableTribeAtMessage() {
    // The setting is a negative, so false turns the feature on.
    if (m_imKit)
        m_imKit->uiSettings().tribeAtMessageDisabled = false;
}

void SPKitFacade::exampleEnableReadFlag() {
    if (m_imKit)
        m_imKit->conversationService().setReadFlagEnabled(false);
}

void SPKitFacade::exampleSetProfile() {
    if (!m_imKit)
        return;
    kits::IMProfileProviders providers;
    // Answers at once with the id as the name, without asking any server.
    providers.customerService = [](const QString &personId, const kits::IMProfileAnswer &answer) {
        kits::IMProfileItem item;
        item.personId = personId;
        item.displayName = personId;
        answer(true, item);
    };
    providers.tribe = m_life.guard([this](const kits::IMTribe &tribe, const kits::IMProfileAnswer &answer) {
        // The answer comes 2000 ms later, so the tribe and the answer are captured by copy; the
        // references would be gone by then. The inner guard is needed as well as the outer one,
        // since the facade may end during the wait.
        platform::Clock::current().after(kTribeProfileDelayMs, m_life.guard([this, tribe, answer] {
            kits::IMProfileItem item;
            item.tribeId = tribe.tribeId;
            item.displayName = tribe.name;
            item.avatar = SPUtil::sharedInstance().avatarForTribe(tribe);
            answer(true, item);
        }));
    });
    providers.customConversation = [](const QString &conversationId, const kits::IMProfileAnswer &answer) {
        if (conversationId != tribeSystemConversationId())
            return; // the kit keeps its own display
        kits::IMProfileItem item;
        item.conversationId = conversationId;
        item.displayName = QStringLiteral("群系统信息");
        item.avatarName = QStringLiteral("demo_group_120");
        answer(true, item);
    };
    m_imKit->setProfileProviders(std::move(providers));
}

void SPKitFacade::exampleCustomGlobleNavigationBar() {
    SPBarAppearance look;
    look.translucent = false;
    look.barTintColor = Design::hex("#37363b");
    look.titleColor = Qt::white;
    look.tintColor = Qt::white;
    look.tabBarTintColor = QColor(0, 180, 255);
    // The facade only describes the look; the hook applies it. The hook must be set before
    // startKit() runs, or this look is dropped.
    if (m_hooks.applyBarAppearance)
        m_hooks.applyBarAppearance(look);
}

// Pushes

void SPKitFacade::exampleHandleAPNSPush() {
    // Taken from the service rather than from m_imKit, so pushes are heard even when the kit had
    // been started already and m_imKit is null.
    kits::Kits::instance().im().pushService().handlers().add(
        description(), kHandlerPriority,
        m_life.guard([this](const kits::IMPushResult &result) { handlePush(result); }));
}

void SPKitFacade::handlePush(const kits::IMPushResult &result) {
    if (result.conversationId.isEmpty() || result.conversationClass == IMConversationClass::None)
        return;
    // Three cases: a launching push waits 1300 ms, one with a non-zero state opens at once, and
    // one with state 0 opens nothing. A clicked desktop notice is delivered as not launching with
    // state 2, so it takes the second way.
    if (result.isLaunching) {
        // The first page is not up yet while the program launches.
        platform::Clock::current().after(kLaunchPushDelayMs,
                                         m_life.guard([this, result] { openPushedConversation(result); }));
    } else if (result.applicationState != 0) {
        openPushedConversation(result);
    }
}

void SPKitFacade::openPushedConversation(const kits::IMPushResult &result) {
    // Without the main tab frame there is nowhere to push the page. The push is dropped, not kept
    // for later.
    if (!exampleIsPreLogined())
        return;
    if (result.conversationClass != IMConversationClass::P2P && result.conversationClass != IMConversationClass::Tribe)
        return;
    kits::IMConversationPtr conversation =
        m_imKit ? m_imKit->conversationService().conversationForId(result.conversationId) : nullptr;
    if (!conversation && m_imKit) {
        // A push may name the bare person or tribe.
        const QString prefix =
            result.conversationClass == IMConversationClass::P2P ? QStringLiteral("p2p:") : QStringLiteral("tribe:");
        // Tried only after the id as given was not found: a P2P push naming "abc" is looked up as
        // "abc", then as "p2p:abc". If both miss, nothing opens.
        conversation = m_imKit->conversationService().conversationForId(prefix + result.conversationId);
    }
    if (conversation)
        exampleOpenConversationViewControllerWithConversation(conversation, conversationNavigationController());
}

// Lookups

ui::Window *SPKitFacade::rootWindow() const {
    // A window hook that is set decides alone, even when it returns null; the key window is not
    // tried after it.
    return m_hooks.window ? m_hooks.window() : ui::Window::keyWindow();
}

bool SPKitFacade::exampleIsPreLogined() const {
    // Judged by what the window shows, not by the kit's login state: a tab bar controller at the
    // root is the sign.
    ui::Window *window = rootWindow();
    return window && qobject_cast<ui::TabBarController *>(window->rootViewController());
}

ui::NavigationController *SPKitFacade::conversationNavigationController() const {
    ui::Window *window = rootWindow();
    auto *tabs = window ? qobject_cast<ui::TabBarController *>(window->rootViewController()) : nullptr;
    if (!tabs || tabs->viewControllers().isEmpty())
        return nullptr;
    // The first tab is used whichever one is selected, so SPDesktopNotices switches to it
    // afterwards. The result is null if that tab holds no navigation controller.
    return qobject_cast<ui::NavigationController *>(tabs->viewControllers().first());
}
