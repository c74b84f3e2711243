/*
 * Runs the application delegate against fake kits and checks what it does at launch and
 * afterwards: forced logout, the e-commerce session, returning URLs, the messaging keep-alive and
 * remote notifications. A test first prepares what the launch reads, such as the stored session,
 * the switches or replacement kits, and then launches. After that it plays the outside world by
 * posting a notification, completing a call that a fake holds back, or advancing the clock, and
 * reads the outcome from the fakes, the current alert or the root controller. The session, the
 * user defaults, the notification centre and PushToken are shared by the whole process, so the
 * order of storing, launching and triggering matters.
 */
#include "ShellFixture.h"

#include "account/JQXStartLoginViewController.h"
#include "account/JQXStartLoginViewModel.h"
#include "app/JQXRootViewController.h"
#include "app/JQXTableBarController.h"
#include "core/Notifications.h"
#include "core/session/PushToken.h"
#include "kits/ads/AdsKit.h"
#include "kits/ecommerce/FakeECommerceKit.h"
#include "kits/im/FakeIMService.h"
#include "kits/map/MapKit.h"
#include "kits/pay/AlipayKit.h"
#include "kits/push/FakePushKit.h"
#include "kits/share/FakeShareKit.h"
#include "kits/speech/FakeSpeechKit.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/AlertController.h"

#include <QStringList>

namespace {

using test::Session;

// Fakes that write each start-up step into one journal, to see the order across kits.
struct Journal {
    // A single list for all kits, so comparing it once checks the order between kits and also that
    // no recorded step is missing or repeated.
    QStringList steps;
};

// The override notes the step and then forwards to the fake, so the fake still behaves as usual
// for the rest of the launch.
class JournalIM : public kits::FakeIMService {
public:
    explicit JournalIM(Journal &j) : m_j(j) {}
    rx::Error syncInit(const QString &key) override {
        m_j.steps << QStringLiteral("messaging");
        return FakeIMService::syncInit(key);
    }
    // Not owned. The journal is a local of the test, so the kit may record nothing once the test
    // body has ended.
    Journal &m_j;
};
// Records without forwarding, unlike the messaging fake. Both callbacks of the session start are
// dropped, so neither a success nor a failure follows and no alert disturbs the launch.
class JournalECommerce : public kits::FakeECommerceKit {
public:
    explicit JournalECommerce(Journal &j) : m_j(j) {}
    void asyncInit() override { m_j.steps << QStringLiteral("e-commerce client"); }
    void setEnvironment(int e) override { m_j.steps << QStringLiteral("e-commerce environment %1").arg(e); }
    // The flag is formatted as a number, so true is recorded as "e-commerce push 1".
    void setCloudPushEnabled(bool on) override { m_j.steps << QStringLiteral("e-commerce push %1").arg(on); }
    // This overload with the two callbacks is the session start; the one without arguments is
    // recorded as the client.
    void asyncInit(std::function<void()>, std::function<void(const rx::Error &)>) override {
        m_j.steps << QStringLiteral("e-commerce session");
    }
    Journal &m_j;
};
class JournalAds : public kits::FakeAdsKit {
public:
    explicit JournalAds(Journal &j) : m_j(j) {}
    void globalInit() override { m_j.steps << QStringLiteral("ads"); }
    Journal &m_j;
};
class JournalMap : public kits::FakeMapKit {
public:
    explicit JournalMap(Journal &j) : m_j(j) {}
    // The service name is part of the step because the launch sets four keys, and their order is
    // checked too.
    void setApiKey(Service s, const QString &key) override {
        m_j.steps << QStringLiteral("map key ") + serviceName(s);
        FakeMapKit::setApiKey(s, key);
    }
    Journal &m_j;
};
class JournalSpeech : public kits::FakeSpeechKit {
public:
    explicit JournalSpeech(Journal &j) : m_j(j) {}
    // Forwarding keeps the parameter string in the fake, where the launch test reads it back.
    bool createUtility(const QString &p) override {
        m_j.steps << QStringLiteral("speech");
        return FakeSpeechKit::createUtility(p);
    }
    Journal &m_j;
};
class JournalShare : public kits::FakeShareKit {
public:
    explicit JournalShare(Journal &j) : m_j(j) {}
    // The journal also notes what the window shows at this moment. The view hierarchy has to be
    // looked at inside the call, because by the end of the launch the tab bar has replaced the
    // start page.
    void setAppKey(const QString &key) override {
        // The start page is the window's content by the time sharing is configured.
        auto *nav = qobject_cast<ui::NavigationController *>(
            AppDelegate::sharedDelegate() && AppDelegate::sharedDelegate()->window()
                ? AppDelegate::sharedDelegate()->window()->rootViewController()
                : nullptr);
        // A missing delegate, window or navigation controller makes this false, and the plain
        // "sharing" step then fails the comparison instead of crashing the test.
        const bool startPage = nav && qobject_cast<JQXRootViewController *>(nav->topViewController());
        m_j.steps << (startPage ? QStringLiteral("sharing, over the start page") : QStringLiteral("sharing"));
        FakeShareKit::setAppKey(key);
    }
    Journal &m_j;
};
class JournalPush : public kits::FakePushKit {
public:
    explicit JournalPush(Journal &j) : m_j(j) {}
    // Forwarded so that the fake keeps the launch options, which the test compares with those it
    // passed in.
    void handleLaunching(const QVariantMap &options) override {
        m_j.steps << QStringLiteral("push launch");
        FakePushKit::handleLaunching(options);
    }
    Journal &m_j;
};

class AppDelegateTest : public test::ShellTest {
protected:
    // With the guide marked as seen, a launch goes on to the tab bar, which the tests here expect
    // as the root.
    void SetUp() override {
        ShellTest::SetUp();
        guideAlreadySeen();
    }
    kits::FakeIMLoginService &imLogin() { return fakes.im->login(); }
    // Null both when there is no root controller yet and when the root presents nothing.
    ui::ViewController *presented() const { return root() ? root()->presentedViewController() : nullptr; }
};

TEST_F(AppDelegateTest, LaunchStartsTheKitsInOrderAroundTheStartPage) {
    Journal j;
    auto &kits = kits::Kits::instance();
    // The kits are replaced before the launch, since the delegate calls them while it starts.
    kits.setIm(std::make_unique<JournalIM>(j));
    kits.setECommerce(std::make_unique<JournalECommerce>(j));
    kits.setAds(std::make_unique<JournalAds>(j));
    kits.setMap(std::make_unique<JournalMap>(j));
    kits.setSpeech(std::make_unique<JournalSpeech>(j));
    kits.setShare(std::make_unique<JournalShare>(j));
    kits.setPush(std::make_unique<JournalPush>(j));
    const QVariantMap options{{kits::kLaunchOptionsRemoteNotificationKey, QVariantMap{{QStringLiteral("aps"), 1}}}};

    launch(options);

    // Sharing is configured once the start page is up, and the push channel gets the launch after
    // that. The e-commerce environment and its push switch are both set before the session starts.
    EXPECT_EQ(j.steps,
              (QStringList{QStringLiteral("messaging"), QStringLiteral("e-commerce client"), QStringLiteral("ads"),
                           QStringLiteral("map key navigation"), QStringLiteral("map key map"),
                           QStringLiteral("map key location"), QStringLiteral("map key search"),
                           QStringLiteral("speech"), QStringLiteral("sharing, over the start page"),
                           QStringLiteral("push launch"), QStringLiteral("e-commerce environment 2"),
                           QStringLiteral("e-commerce push 1"), QStringLiteral("e-commerce session")}));
    // The journalling kits took the place of the fixture's fakes, so this test reaches them
    // through Kits and casts to the types it installed above.
    auto &push = static_cast<JournalPush &>(kits.push());
    ASSERT_FALSE(push.launchOptions.isEmpty());
    // The options arrive unchanged, including the remote notification that the launch was started
    // with.
    EXPECT_EQ(push.launchOptions.first(), options);
    EXPECT_TRUE(kits.im().pushService().handlers().contains(facade->description()));

    auto &speech = static_cast<JournalSpeech &>(kits.speech());
    // The application id comes from the settings: an id of 12ab would give
    // "appid=12ab,timeout=20000".
    EXPECT_EQ(speech.utilityParameters,
              QStringLiteral("appid=%1,timeout=20000")
                  .arg(platform::Settings::instance().value(QStringLiteral("kits/speechAppId"))));
    EXPECT_FALSE(speech.logFile);
    EXPECT_FALSE(speech.consoleLog);
    const kits::SpeechSynthesizer &voice = speech.synthesizer;
    EXPECT_EQ(voice.parameter(kits::kSpeechSpeed), QStringLiteral("50"));
    EXPECT_EQ(voice.parameter(kits::kSpeechVolume), QStringLiteral("50"));
    EXPECT_EQ(voice.parameter(kits::kSpeechVoiceName), QStringLiteral("xiaoyan"));
    EXPECT_EQ(voice.parameter(kits::kSpeechSampleRate), QStringLiteral("8000"));

    auto &share = static_cast<JournalShare &>(kits.share());
    EXPECT_FALSE(share.qqWebFallback);
    // Both sharing channels are given the same redirect address.
    EXPECT_EQ(share.weChat.redirectUrl, share.qq.redirectUrl);
    EXPECT_FALSE(share.weChat.appSecret.isEmpty());

    // The launch ends in the tab bar, since this version's guide was seen.
    EXPECT_TRUE(qobject_cast<JQXTableBarController *>(root()));
}

// The switches: seeded on the first launch, a stored choice never overwritten.
struct SwitchCase {
    const char *name;
    QVariantMap stored;
    // May name more keys than were stored; those extra ones are what the launch has to seed.
    QVariantMap expected;
};

class SwitchSeedTest : public AppDelegateTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchSeedTest, SeedsOnlyWhatIsMissing) {
    auto &defaults = platform::UserDefaults::standard();
    // The choices are written before the launch because the seeding happens during it.
    for (auto it = GetParam().stored.cbegin(); it != GetParam().stored.cend(); ++it)
        defaults.setObject(it.value(), it.key());
    launchAndAwaitVersion();
    for (auto it = GetParam().expected.cbegin(); it != GetParam().expected.cend(); ++it)
        EXPECT_EQ(defaults.stringForKey(it.key()), it.value().toString()) << it.key().toStdString();
}

// The switches are kept as the texts "on" and "off", not as booleans, which is why the test reads
// them back as strings.
const QString kOn = QStringLiteral("on");
const QString kOff = QStringLiteral("off");

// The second row stores the opposite of the defaults, Voice off and Shock on, so an overwritten
// choice would show. Sound is left out and must still be seeded on, so each switch is judged by
// itself and not by whether it is the first launch.
INSTANTIATE_TEST_SUITE_P(
    Launches, SwitchSeedTest,
    ::testing::Values(SwitchCase{"FirstLaunch", {}, {{"Voice", kOn}, {"Shock", kOff}, {"Sound", kOn}}},
                      SwitchCase{"LaterLaunchKeepsChoices",
                                 {{"Voice", kOff}, {"Shock", kOn}},
                                 {{"Voice", kOff}, {"Shock", kOn}, {"Sound", kOn}}}),
    [](const auto &info) { return std::string(info.param.name); });

// Forced logout.

TEST_F(AppDelegateTest, ForcedLogoutShowsOneAlertAndPresentsTheGateHalfASecondLater) {
    // The session gives the logout something to clear, and its remembered account is compared
    // again at the end.
    test::storeSession(Session{});
    launchAndAwaitVersion();
    ASSERT_TRUE(qobject_cast<JQXTableBarController *>(root()));

    // Three roads at once, before the first alert is even on screen.
    auto &center = platform::NotificationCenter::defaultCenter();
    center.post(notifications::kLogout);
    center.post(notifications::kLogout);
    // The third request arrives as a remote notification, which posts the same logout notification
    // when a session exists.
    delegate->didReceiveRemoteNotification({{QStringLiteral("logout"), true}});
    test::processEvents();
    // A fourth request, now that the first alert has had its chance to appear. It must not queue
    // another one behind it.
    center.post(notifications::kLogout);
    test::processEvents();

    auto alert = test::currentAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, AppDelegate::kLogoutTitle);
    EXPECT_TRUE(alert->message.isEmpty());
    EXPECT_EQ(alert->buttons, QStringList{QStringLiteral("重新登录")});

    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("重新登录")));
    test::processEvents();
    // A second alert could have been waiting behind the first, so this looks again after the first
    // has closed.
    EXPECT_FALSE(test::currentAlert()) << "a second forced-logout alert followed the first";

    const auto &session = JQXUserInfoManagerShared::sharedInstance();
    EXPECT_FALSE(session.checkUserIsLogin());
    EXPECT_TRUE(session.readAccountId().isEmpty());
    EXPECT_TRUE(session.readLoginPwd().isEmpty());
    // Logging out clears the session, the account id and the password but keeps the remembered
    // account, which the login page can offer again.
    EXPECT_EQ(session.readAmount(), Session{}.remembered);

    // One millisecond short of the delay nothing is presented, and the next one brings the gate.
    // With a delay of 500 the checks fall at 499 and 500.
    advance(AppDelegate::kLoginGateDelayMs - 1);
    EXPECT_EQ(presented(), nullptr);
    advance(1);
    // The gate is presented inside a navigation controller, so the login page is its top
    // controller and not the presented one.
    auto *nav = qobject_cast<ui::NavigationController *>(presented());
    ASSERT_TRUE(nav);
    auto *gate = qobject_cast<JQXStartLoginViewController *>(nav->topViewController());
    ASSERT_TRUE(gate);
    ASSERT_TRUE(gate->viewModel());
    EXPECT_EQ(gate->viewModel()->returnType(), 1);
}

TEST_F(AppDelegateTest, NoForcedLogoutAlertWhileAnotherAlertShows) {
    test::storeSession(Session{});
    launchAndAwaitVersion();
    auto *other = new ui::AlertController(QStringLiteral("提示"), QStringLiteral("另一个提示"));
    other->addAction(QStringLiteral("确定"));
    other->present(window());
    // Posted while the other alert is already up. The title checked below shows that this alert
    // was neither replaced nor covered.
    platform::NotificationCenter::defaultCenter().post(notifications::kLogout);
    test::processEvents();
    auto alert = test::currentAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, QStringLiteral("提示"));
}

TEST_F(AppDelegateTest, FailedSessionStartRetriesWithoutStackingLogoutObservers) {
    launchAndAwaitVersion();
    // The launch has already asked for a session, and the fake holds its callbacks until the test
    // completes them.
    ASSERT_TRUE(fakes.ecommerce->pendingFailure);
    // Pressing the button starts the session again, which gives the next round a call to fail. Two
    // failures and the success afterwards make three starts in all.
    for (int attempt = 0; attempt < 2; ++attempt) {
        fakes.ecommerce->completeSession(false, rx::Error{QStringLiteral("ec"), 7, QStringLiteral("down")});
        test::processEvents();
        auto alert = test::currentAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title, QStringLiteral("温馨提示"));
        EXPECT_EQ(alert->message, QStringLiteral("程序初始化失败，请重新登录"));
        ASSERT_TRUE(test::pressAlertButton(QStringLiteral("请重新登录")));
        test::processEvents();
        // A failed start leaves no push token behind.
        EXPECT_TRUE(delegate->pushToken().isEmpty());
    }
    // The device id is set before the start completes, because the delegate takes its push token
    // from it on success.
    fakes.ecommerce->deviceId = QStringLiteral("device-77");
    fakes.ecommerce->completeSession(true);
    EXPECT_EQ(delegate->pushToken(), QStringLiteral("device-77"));
    EXPECT_EQ(PushToken::current(), QStringLiteral("device-77")); // where the login calls read it
    // One observer after three starts: a retry that registered again would leave more, and a
    // single logout would then be handled several times.
    EXPECT_EQ(platform::NotificationCenter::defaultCenter().observerCount(notifications::kLogout), 1u);
    // Destroying the delegate clears the token shared across the process, so it does not reach
    // whatever runs next.
    delegate.reset();
    EXPECT_TRUE(PushToken::current().isEmpty());
}

// Returning URLs: sharing first, e-commerce only when sharing declined, the payment
// object always; the answer is the sharing kit's.
struct UrlCase {
    const char *name;
    bool sharingTakes;
    bool eCommerceTakes;
    // True exactly when sharing declines, whether or not e-commerce then takes the URL.
    bool offeredToECommerce;
};

class UrlChainTest : public AppDelegateTest, public ::testing::WithParamInterface<UrlCase> {};

TEST_P(UrlChainTest, OffersTheUrlAlongTheChain) {
    launchAndAwaitVersion();
    fakes.share->takesUrls = GetParam().sharingTakes;
    fakes.ecommerce->takesUrls = GetParam().eCommerceTakes;
    const QUrl url(QStringLiteral("yunduoli://safepay/?resultStatus=9000"));

    // The row where e-commerce takes the URL still expects false here, because its acceptance does
    // not change the answer.
    EXPECT_EQ(delegate->openURL(url, QStringLiteral("com.alipay.iphoneclient")), GetParam().sharingTakes);

    // Comparing the whole list also shows that the URL was offered once and not twice.
    EXPECT_EQ(fakes.share->openedUrls, QList<QUrl>{url});
    EXPECT_EQ(fakes.ecommerce->openedUrls.contains(url), GetParam().offeredToECommerce);
    EXPECT_EQ(fakes.alipay->processedUrls, QList<QUrl>{url}) << "the payment object did not get the URL";
}

INSTANTIATE_TEST_SUITE_P(Returns, UrlChainTest,
                         ::testing::Values(UrlCase{"SharingTakesIt", true, true, false},
                                           UrlCase{"ECommerceTakesIt", false, true, true},
                                           UrlCase{"NobodyTakesIt", false, false, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(AppDelegateTest, OlderUrlEntryAsksTheSharingKitAlone) {
    launchAndAwaitVersion();
    // Sharing declines, which in openURL would pass the URL on to e-commerce. The empty lists
    // below show that this entry has no such chain.
    fakes.share->takesUrls = false;
    const QUrl url(QStringLiteral("yunduoli://safepay/?resultStatus=9000"));
    EXPECT_FALSE(delegate->handleOpenURL(url));
    EXPECT_EQ(fakes.share->openedUrls, QList<QUrl>{url});
    EXPECT_TRUE(fakes.ecommerce->openedUrls.isEmpty());
    EXPECT_TRUE(fakes.alipay->processedUrls.isEmpty());
}

TEST_F(AppDelegateTest, TheWindowCarriesTheProgramsIconOnceItsFirstFrameIsOut) {
    launchAndAwaitVersion();
    bool framed = false;
    // The icon is set only after the first frame, so the test waits for that frame and then runs
    // the event loop once more before reading the icon.
    ui::Window::afterFirstFrame([&framed] { framed = true; });
    ASSERT_TRUE(test::waitUntil([&] { return framed; }));
    test::processEvents();
    const QIcon icon = window()->windowIcon();
    for (int size : {16, 32, 64, 128}) {
        const QImage drawn = icon.pixmap(size).toImage();
        EXPECT_EQ(drawn.size(), QSize(size, size));
        int drawnPixels = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                drawnPixels += drawn.pixelColor(x, y).alpha() > 0;
        // Counts the pixels that are not fully transparent and asks for more than a quarter of the
        // area: over 64 of 256 at size 16, over 4096 of 16384 at size 128. An empty or nearly
        // empty icon fails.
        EXPECT_GT(drawnPixels, size * size / 4) << "little drawn at " << size;
    }
}

// The messaging keep-alive.
struct KeepAliveCase {
    const char *name;
    int status;
    // The session in place when the timer fires, not the one used for the launch.
    Session session;
    bool signsIn;
};

class KeepAliveTest : public AppDelegateTest, public ::testing::WithParamInterface<KeepAliveCase> {};

TEST_P(KeepAliveTest, SignsInAgainOnlyWhenDisconnectedAndLoggedIn) {
    // The launch uses a complete session in every row, so it leaves the same pending sign-in to
    // finish first.
    test::storeSession(Session{});
    launchAndAwaitVersion();
    // The run during launching signed in at once; the kit reports how that went.
    ASSERT_TRUE(imLogin().pendingLogin);
    // Finishing the launch's sign-in empties pendingLogin, so one found later can only come from
    // the timer.
    imLogin().completeLogin(rx::Error{kits::kIMLoginErrorDomain, kits::kIMLoginErrorRefused, QString()});
    imLogin().reportStatus(GetParam().status);
    // Without the launch's provider, the answer from askProvider at the end has to come from the
    // new sign-in.
    imLogin().setLoginInfoProvider(nullptr);
    // Swapped after the launch, so the timer has to read the session as it is now and not remember
    // the earlier one.
    test::storeSession(GetParam().session);

    advance(AppDelegate::kKeepAliveMs);

    EXPECT_EQ(bool(imLogin().pendingLogin), GetParam().signsIn);
    if (GetParam().signsIn) {
        const kits::IMLoginInfo info = imLogin().askProvider();
        EXPECT_EQ(info.loginId, GetParam().session.accountId);
        EXPECT_EQ(info.password, GetParam().session.password);
    }
}

// These helpers take a complete session and replace one member. Passing {} blanks it, which gives
// the rows below a session lacking exactly one thing.
Session withToken(QString token) {
    Session s;
    s.token = std::move(token);
    return s;
}
Session withAccountId(QString id) {
    Session s;
    s.accountId = std::move(id);
    return s;
}
Session withPassword(QString password) {
    Session s;
    s.password = std::move(password);
    return s;
}

// Of the five statuses, two lead to a new sign-in. The last three rows use one of those two but
// lack the token, the account id or the password, which shows that the status alone is not enough.
INSTANTIATE_TEST_SUITE_P(
    Timer, KeepAliveTest,
    ::testing::Values(KeepAliveCase{"NoConnection", kits::kIMStatusNoConnection, Session{}, true},
                      KeepAliveCase{"AutoLoginFailed", kits::kIMStatusAutoLoginFailed, Session{}, true},
                      KeepAliveCase{"Online", kits::kIMStatusOnline, Session{}, false},
                      KeepAliveCase{"Connecting", kits::kIMStatusConnecting, Session{}, false},
                      KeepAliveCase{"LoginCompleted", kits::kIMStatusLoginCompleted, Session{}, false},
                      KeepAliveCase{"LoggedOut", kits::kIMStatusNoConnection, withToken({}), false},
                      KeepAliveCase{"NoAccountId", kits::kIMStatusNoConnection, withAccountId({}), false},
                      KeepAliveCase{"NoPassword", kits::kIMStatusAutoLoginFailed, withPassword({}), false}),
    [](const auto &info) { return std::string(info.param.name); });

// Remote notifications: the push channel hears every one; "logout" true with a session
// forces the logout.
struct PushCase {
    const char *name;
    QVariantMap payload;
    bool loggedIn;
    bool forcesLogout;
};

class RemoteNotificationTest : public AppDelegateTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(RemoteNotificationTest, ForcesTheLogoutOnlyWhenAsked) {
    // A blank token stands for being logged out; the rest of the session stays filled in.
    test::storeSession(GetParam().loggedIn ? Session{} : withToken({}));
    launchAndAwaitVersion();
    bool posted = false;
    // Declared after the flag, so the observer is removed before the flag it writes to goes out of
    // scope.
    rx::DisposeBag bag;
    bag << platform::NotificationCenter::defaultCenter().addObserver(
        notifications::kLogout, [&posted](const platform::Notification &) { posted = true; });

    delegate->didReceiveRemoteNotification(GetParam().payload);

    // The push channel gets the payload unchanged and once, even when it forces a logout.
    EXPECT_EQ(fakes.push->payloads, QList<QVariantMap>{GetParam().payload});
    EXPECT_EQ(posted, GetParam().forcesLogout);
    EXPECT_EQ(delegate->logout(), GetParam().forcesLogout);
}

const QString kLogoutKey = QStringLiteral("logout");

// The value counts as true whether it comes as a boolean, as text or as a number. The text "false"
// must count as false, so testing for a non-empty value would not do.
INSTANTIATE_TEST_SUITE_P(
    Payloads, RemoteNotificationTest,
    ::testing::Values(PushCase{"LogoutWhileLoggedIn", {{kLogoutKey, true}}, true, true},
                      PushCase{"LogoutAsTextWhileLoggedIn", {{kLogoutKey, QStringLiteral("true")}}, true, true},
                      PushCase{"LogoutAsNumberWhileLoggedIn", {{kLogoutKey, 1}}, true, true},
                      PushCase{"LogoutWithoutSession", {{kLogoutKey, true}}, false, false},
                      PushCase{"LogoutFalse", {{kLogoutKey, false}}, true, false},
                      PushCase{"LogoutFalseAsText", {{kLogoutKey, QStringLiteral("false")}}, true, false},
                      PushCase{
                          "NoLogoutKey", {{QStringLiteral("imConversationId"), QStringLiteral("c1")}}, true, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(AppDelegateTest, DeviceTokenGoesToThePushChannelAndIsKeptAsHex) {
    launchAndAwaitVersion();
    // Nine bytes from 18 digits, chosen to catch formatting slips: the leading 00 must keep both
    // digits, and bytes above 7f must not come out negative.
    const QByteArray token = QByteArray::fromHex("00ff10c3a0deadbeef");
    delegate->didRegisterForRemoteNotificationsWithDeviceToken(token);
    // The push channel gets the raw bytes, while the stored copy is lower-case hex without
    // separators.
    EXPECT_EQ(fakes.push->deviceTokens, QList<QByteArray>{token});
    EXPECT_EQ(JQXUserInfoManagerShared::sharedInstance().readDeviceToken(), QStringLiteral("00ff10c3a0deadbeef"));
}

TEST_F(AppDelegateTest, ForegroundAsksTheShakePageToLocateAgain) {
    launchAndAwaitVersion();
    bool located = false;
    rx::DisposeBag bag;
    bag << platform::NotificationCenter::defaultCenter().addObserver(
        notifications::kLocation, [&located](const platform::Notification &) { located = true; });
    // The observer is in place before this call, because a notification reaches only those already
    // registered when it is posted.
    delegate->willEnterForeground();
    EXPECT_TRUE(located);
}

} // namespace
