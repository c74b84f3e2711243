// Desktop notifications against a notification service of the test's own on a private
// session bus (the CTest entry runs this binary under tests/desktop/session-bus.sh).
#include "AppTest.h"
#include "FakeNotificationService.h"
#include "UiTest.h"

#include "kits/Kits.h"
#include "kits/im/FakeIMService.h"
#include "kits/im/ui/IMConversationViewController.h"
#include "messaging/SPKitFacade.h"
#include "platform/desktop/DesktopNotifier.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using platform::DesktopNotifier;

namespace desktop_test {
namespace {

// The account that signs in, and the one that sends everything the tests hear.
const QString kMe = QStringLiteral("yunduo10001");
const QString kFriend = QStringLiteral("yunduo10002");

// Builds a message event as the messaging channel delivers it. The target is the other person's id
// for "p2p" and the tribe's id for "tribe"; the sender is the friend in both cases.
QJsonObject messageEvent(const QString &id, const QString &kind, const QString &target, const QJsonObject &body) {
    return {{QStringLiteral("event"), QStringLiteral("message")},
            {QStringLiteral("message"),
             QJsonObject{{QStringLiteral("id"), id},
                         {QStringLiteral("conversation"),
                          QJsonObject{{QStringLiteral("kind"), kind}, {QStringLiteral("target"), target}}},
                         {QStringLiteral("sender"), kFriend},
                         {QStringLiteral("time"), 5},
                         {QStringLiteral("body"), body}}}};
}

QJsonObject text(const QString &t) {
    return {{QStringLiteral("type"), QStringLiteral("text")}, {QStringLiteral("text"), t}};
}

// The notifier is a single object that outlives each test, so it is reset both before and after.
// Otherwise open notices or a handler would carry over into the next test.
class NotifierTest : public test::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Without a bus address the setup fails at once with a hint, and the test body does not
        // run.
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            << "run under tests/desktop/session-bus.sh";
        DesktopNotifier::instance().resetForTesting();
    }
    void TearDown() override {
        DesktopNotifier::instance().resetForTesting();
        AppTest::TearDown();
    }
    // Waits for the service's answer to the call, so an activation finds the notice.
    bool waitForNotices(FakeNotificationService &service, int count) {
        // The service's list grows when the call arrives, the notifier's when the answer with the
        // id is back. Both are needed, since an id can't be matched in between. The count is a
        // minimum, and the notices must still be open: after one has been closed, this wait can't
        // be used for the total.
        return test::waitUntil([&] {
            return service.received.size() >= count && DesktopNotifier::instance().openNotices().size() >= count;
        });
    }
};

// No fake service is started here, so the notifier has no place to show the notice and must say so
// in its result.
TEST_F(NotifierTest, WithoutAServiceOrATrayNothingShows) {
    EXPECT_EQ(DesktopNotifier::instance().show({QStringLiteral("甲"), QStringLiteral("你好"), true, {}}),
              DesktopNotifier::Channel::None);
}

struct SoundCase {
    const char *name;
    bool sound;
    const char *hint;    // the hint that must be there
    const char *notHint; // the one that must not
};
// GoogleTest finds this by its argument type and prints the short name in place of the raw bytes
// of the struct.
void PrintTo(const SoundCase &c, std::ostream *os) {
    *os << c.name;
}

// The fixture is already a test class, so the parameter comes in through the interface alone;
// TestWithParam would bring in a second test base.
class NotifierSoundTest : public NotifierTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(NotifierSoundTest, SaysTitleAndTextAndAsksForSoundOnlyWhenOn) {
    FakeNotificationService service;
    ASSERT_TRUE(service.start());
    EXPECT_EQ(DesktopNotifier::instance().show(
                  {QStringLiteral("蓉城阿妹"), QStringLiteral("<b>你好</b>"), GetParam().sound, {}}),
              DesktopNotifier::Channel::Service);
    ASSERT_TRUE(waitForNotices(service, 1));
    const auto &n = service.received.first();
    EXPECT_EQ(n.summary, QStringLiteral("蓉城阿妹"));
    EXPECT_EQ(n.body, QStringLiteral("&lt;b&gt;你好&lt;/b&gt;")) << "the text is shown as text, not as markup";
    // A notice needs the "default" action to be clickable as a whole; the same key comes back when
    // it is activated.
    EXPECT_TRUE(n.actions.contains(QStringLiteral("default")));
    // The two hints exclude each other. With sound on, "sound-name" must be there and
    // "suppress-sound" must not; with sound off it is the other way round.
    EXPECT_TRUE(n.hints.contains(QLatin1String(GetParam().hint)));
    EXPECT_FALSE(n.hints.contains(QLatin1String(GetParam().notHint)));
}

INSTANTIATE_TEST_SUITE_P(Sound, NotifierSoundTest,
                         ::testing::Values(SoundCase{"On", true, "sound-name", "suppress-sound"},
                                           SoundCase{"Off", false, "suppress-sound", "sound-name"}),
                         [](const auto &info) { return std::string(info.param.name); });

// Two notices with different payloads show that the answer is matched by id and not by order.
// Activating the second must hand back n = 2, once.
TEST_F(NotifierTest, ActivationHandsBackThatNoticesPayloadOnceAndAClosedNoticeIsForgotten) {
    FakeNotificationService service;
    ASSERT_TRUE(service.start());
    QList<QVariantMap> activated;
    DesktopNotifier::instance().setActivationHandler([&](const QVariantMap &p) { activated << p; });
    DesktopNotifier::instance().show({QStringLiteral("甲"), QStringLiteral("一"), true, {{QStringLiteral("n"), 1}}});
    DesktopNotifier::instance().show({QStringLiteral("乙"), QStringLiteral("二"), true, {{QStringLiteral("n"), 2}}});
    ASSERT_TRUE(waitForNotices(service, 2));

    emit service.ActionInvoked(service.received[1].id, QStringLiteral("default"));
    ASSERT_TRUE(test::waitUntil([&] { return !activated.isEmpty(); }));
    ASSERT_EQ(activated.size(), 1);
    EXPECT_EQ(activated.first().value(QStringLiteral("n")).toInt(), 2);

    emit service.NotificationClosed(service.received[0].id, 2);
    // The list is empty only if the activated notice was forgotten as well as the closed one.
    ASSERT_TRUE(test::waitUntil([&] { return DesktopNotifier::instance().openNotices().isEmpty(); }));
    // Both ids are stale now, one closed and one answered. That nothing happens can't be waited
    // for, so a third notice follows: when its answer is back, the two signals sent before it have
    // been delivered too.
    emit service.ActionInvoked(service.received[0].id, QStringLiteral("default"));
    emit service.ActionInvoked(service.received[1].id, QStringLiteral("default"));
    // A round trip through the bus: what the service sent before its answer has arrived.
    DesktopNotifier::instance().show({QStringLiteral("丙"), QStringLiteral("三"), true, {}});
    ASSERT_TRUE(test::waitUntil([&] { return DesktopNotifier::instance().openNotices().size() == 1; }));
    EXPECT_EQ(activated.size(), 1) << "a closed or answered notice activates nothing";
}

// The messaging's notices: the facade on the fake kit, signed in as kMe, in a window
// whose first tab is a navigation controller.
class MessagingNoticesTest : public NotifierTest {
protected:
    // The order matters. The service must be on the bus before any notice is shown, and the fake
    // kits must be in place before the facade launches and takes its kit. The window hook is set
    // before the launch too. Signing in comes next, and the names are filled in last.
    void SetUp() override {
        NotifierTest::SetUp();
        ASSERT_TRUE(service.start());
        fakes = kits::Kits::instance().useFakes();
        window = std::make_unique<ui::Window>();
        tabs = new ui::TabBarController();
        firstTab = new ui::NavigationController(new ui::ViewController());
        tabs->setViewControllers({firstTab, new ui::ViewController()});
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        SPKitFacade &facade = SPKitFacade::sharedInstance();
        // The hook reads the member when it is called, so it gives null once the window has been
        // reset. It holds this fixture, which is why TearDown must clear it.
        facade.hooks().window = [this] { return window.get(); };
        facade.callThisInDidFinishLaunching();
        ASSERT_TRUE(facade.imKit());
        facade.callThisAfterISVAccountLoginSuccessWithIMLoginId(kMe, QStringLiteral("messaging-secret"));
        // The fake leaves the login open until it is told to finish.
        fakes.im->login().completeLogin();
        kits::IMProfileItem item;
        item.personId = kFriend;
        item.displayName = QStringLiteral("蓉城阿妹");
        // With the profile cached, notices can name the friend by display name and not by id. The
        // tribe read next serves the same end for group messages.
        kit().contactService().setCachedProfile(item);
        kit().tribeService().readTribes(QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("t1")},
                                                               {QStringLiteral("name"), QStringLiteral("老乡群")},
                                                               {QStringLiteral("type"), 1}}});
        test::processEvents();
    }
    // The windows go first, and the events run while the kits still exist, so that pending
    // deletions can finish. Then the hook is cleared and the kits are reset, and the base class
    // resets the notifier last.
    void TearDown() override {
        other.reset();
        window.reset();
        test::processEvents();
        SPKitFacade::sharedInstance().hooks().window = nullptr;
        kits::Kits::instance().reset();
        NotifierTest::TearDown();
    }
    kits::IMKit &kit() { return *SPKitFacade::sharedInstance().imKit(); }
    // Another program's window comes to the front.
    void leaveTheWindow() {
        // A plain top-level widget of this process plays the other program. Activation takes a
        // while, so the wait allows two seconds, and the check after it makes sure the messaging
        // window really lost the focus that would hold notices back.
        other = std::make_unique<QWidget>();
        other->show();
        other->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(other.get(), 2000));
        ASSERT_FALSE(window->isActiveWindow());
    }
    // Runs the event through the fake channel as if the server had sent it. On return the program
    // has handled it, but the bus may not have answered yet; use waitForNotices for that.
    void hear(const QJsonObject &event) {
        fakes.im->channel().inject(event);
        test::processEvents();
    }
    // Empty when the page on top of the first tab is anything but a conversation, so it also
    // serves as the test for "nothing opened".
    QString openedConversation() const {
        auto *page = qobject_cast<kits::IMConversationViewController *>(firstTab->topViewController());
        return page ? page->conversationId() : QString();
    }

    // As a member, the service outlives TearDown, so the notifier still has it on the bus while
    // the windows close.
    FakeNotificationService service;
    kits::FakeKits fakes;
    std::unique_ptr<ui::Window> window;
    std::unique_ptr<QWidget> other;
    ui::TabBarController *tabs = nullptr;
    ui::NavigationController *firstTab = nullptr;
};

// The title and body are UTF-8 and must be read with fromUtf8.
struct ArrivalCase {
    const char *name;
    QJsonObject event;
    const char *title;
    const char *body;
};
void PrintTo(const ArrivalCase &c, std::ostream *os) {
    *os << c.name;
}

class ArrivalNoticeTest : public MessagingNoticesTest, public ::testing::WithParamInterface<ArrivalCase> {};

// The window has to be left first, because an active window keeps notices from showing. Then one
// event must produce a notice with the expected title and body.
TEST_P(ArrivalNoticeTest, NamesTheSenderAndSaysWhatTheListSays) {
    leaveTheWindow();
    hear(GetParam().event);
    ASSERT_TRUE(waitForNotices(service, 1));
    EXPECT_EQ(service.received.first().summary, QString::fromUtf8(GetParam().title));
    EXPECT_EQ(service.received.first().body, QString::fromUtf8(GetParam().body));
    EXPECT_EQ(service.received.first().appName, QStringLiteral("云朵狸")) << "named as the menu names it";
}

// A picture shows a fixed word and none of its data, and a custom message shows its summary. A
// tribe message adds the tribe's name to the sender's. A friend request has a fixed body and
// leaves out the intro. The invitation's description begins with the sender's id, yet the notice
// must show the display name there: "yunduo10002邀请你…" becomes "蓉城阿妹邀请你…".
INSTANTIATE_TEST_SUITE_P(
    Arrivals, ArrivalNoticeTest,
    ::testing::Values(
        ArrivalCase{
            "Text",
            messageEvent(QStringLiteral("m1"), QStringLiteral("p2p"), kFriend, text(QStringLiteral("晚上吃火锅"))),
            "蓉城阿妹", "晚上吃火锅"},
        ArrivalCase{"Picture",
                    messageEvent(QStringLiteral("m2"), QStringLiteral("p2p"), kFriend,
                                 {{QStringLiteral("type"), QStringLiteral("image")},
                                  {QStringLiteral("data"), QStringLiteral("AAAA")}}),
                    "蓉城阿妹", "[图片]"},
        ArrivalCase{"Peaches",
                    messageEvent(QStringLiteral("m3"), QStringLiteral("p2p"), kFriend,
                                 {{QStringLiteral("type"), QStringLiteral("custom")},
                                  {QStringLiteral("summary"), QStringLiteral("[蟠桃]送你10个蟠桃")},
                                  {QStringLiteral("content"), QStringLiteral("{}")}}),
                    "蓉城阿妹", "[蟠桃]送你10个蟠桃"},
        ArrivalCase{"Tribe",
                    messageEvent(QStringLiteral("m4"), QStringLiteral("tribe"), QStringLiteral("t1"),
                                 text(QStringLiteral("大家好"))),
                    "蓉城阿妹（老乡群）", "大家好"},
        ArrivalCase{
            "FriendRequest",
            {{QStringLiteral("event"), QStringLiteral("contacts.request")},
             {QStringLiteral("request"),
              QJsonObject{{QStringLiteral("id"), QStringLiteral("9")},
                          {QStringLiteral("from"), QJsonObject{{QStringLiteral("id"), kFriend},
                                                               {QStringLiteral("nick"), QStringLiteral("蓉城阿妹")}}},
                          {QStringLiteral("intro"), QStringLiteral("我是阿妹")},
                          {QStringLiteral("status"), 0}}}},
            "蓉城阿妹",
            "请求添加为亲友"},
        ArrivalCase{"TribeInvitation",
                    {{QStringLiteral("event"), QStringLiteral("notice")},
                     {QStringLiteral("notice"), QJsonObject{{QStringLiteral("id"), QStringLiteral("8")},
                                                            {QStringLiteral("sender"), kFriend},
                                                            {QStringLiteral("status"), 3},
                                                            {QStringLiteral("tribeId"), QStringLiteral("t2")},
                                                            {QStringLiteral("tribeName"), QStringLiteral("江北老乡群")},
                                                            {QStringLiteral("description"),
                                                             kFriend + QStringLiteral("邀请你加入群“江北老乡群”")}}}},
                    "蓉城阿妹",
                    "蓉城阿妹邀请你加入群“江北老乡群”"}),
    [](const auto &info) { return std::string(info.param.name); });

// Two events that must stay silent are followed by one that must not. If either had raised a
// notice, it would have been sent first and would be counted in the end.
TEST_F(MessagingNoticesTest, NothingShowsWhileTheWindowIsActiveNorForAnOldNotice) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), 2000));
    // Heard while the window is active, so it must not raise a notice, not even later when the
    // window is left.
    hear(messageEvent(QStringLiteral("m1"), QStringLiteral("p2p"), kFriend, text(QStringLiteral("在吗"))));
    leaveTheWindow();
    // A notice already answered is no invitation waiting.
    hear({{QStringLiteral("event"), QStringLiteral("notice")},
          {QStringLiteral("notice"), QJsonObject{{QStringLiteral("id"), QStringLiteral("7")},
                                                 {QStringLiteral("sender"), kFriend},
                                                 {QStringLiteral("status"), 1},
                                                 {QStringLiteral("description"), QStringLiteral("已加入")}}}});
    // The next one does arrive, and is the only one.
    hear(messageEvent(QStringLiteral("m2"), QStringLiteral("p2p"), kFriend, text(QStringLiteral("回我"))));
    ASSERT_TRUE(waitForNotices(service, 1));
    // The wait is content with one or more, so the events run once more before the exact count is
    // taken.
    test::processEvents();
    ASSERT_EQ(service.received.size(), 1);
    EXPECT_EQ(service.received.first().body, QStringLiteral("回我"));
}

// The stored value is the text "off" under the key "Voice", with the value as the first argument.
// It is set before the message arrives, and the notice must then carry the hint for silence and no
// sound name.
TEST_F(MessagingNoticesTest, TheSoundFollowsTheReminderSwitch) {
    platform::UserDefaults::standard().setString(QStringLiteral("off"), QStringLiteral("Voice"));
    leaveTheWindow();
    hear(messageEvent(QStringLiteral("m1"), QStringLiteral("p2p"), kFriend, text(QStringLiteral("嘘"))));
    ASSERT_TRUE(waitForNotices(service, 1));
    EXPECT_TRUE(service.received.first().hints.value(QStringLiteral("suppress-sound")).toBool());
    EXPECT_FALSE(service.received.first().hints.contains(QStringLiteral("sound-name")));
}

// The expected conversation id is the kind and the target joined by a colon: "tribe" and "t1" give
// "tribe:t1".
struct OpenCase {
    const char *name;
    const char *kind;
    const char *target;
    const char *conversation;
};
void PrintTo(const OpenCase &c, std::ostream *os) {
    *os << c.name;
}

class ActivationOpensTest : public MessagingNoticesTest, public ::testing::WithParamInterface<OpenCase> {};

// Follows the whole way from a click back into the program: the signal names the notice, its
// payload names the conversation, and the conversation opens as a page on the first tab. The test
// starts from the second tab with another window in front, so the tab and the window both have to
// change.
TEST_P(ActivationOpensTest, ActivatingTheNoticeRaisesTheWindowAndOpensItsConversation) {
    // The user was on the second tab; the push road opens conversations in the first.
    tabs->setSelectedIndex(1);
    leaveTheWindow();
    hear(messageEvent(QStringLiteral("m1"), QLatin1String(GetParam().kind), QLatin1String(GetParam().target),
                      text(QStringLiteral("来"))));
    ASSERT_TRUE(waitForNotices(service, 1));
    // The arrival alone must open nothing. Without this check, a page opened too early would pass
    // for the result of the click.
    EXPECT_TRUE(openedConversation().isEmpty());

    emit service.ActionInvoked(service.received.first().id, QStringLiteral("default"));
    ASSERT_TRUE(test::waitUntil([&] { return !openedConversation().isEmpty(); }));
    EXPECT_EQ(openedConversation(), QLatin1String(GetParam().conversation));
    EXPECT_EQ(tabs->selectedIndex(), 0) << "the opened conversation is on screen";
    // The other window is still open, so this passes only if the messaging window was brought back
    // to the front.
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get(), 2000));
}

// A conversation with one person and one with a tribe, since the two have differently formed ids.
INSTANTIATE_TEST_SUITE_P(Conversations, ActivationOpensTest,
                         ::testing::Values(OpenCase{"Person", "p2p", "yunduo10002", "p2p:yunduo10002"},
                                           OpenCase{"Tribe", "tribe", "t1", "tribe:t1"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(MessagingNoticesTest, AConversationReadInTheWindowTakesBackItsNoticesAndOnlyThose) {
    leaveTheWindow();
    hear(messageEvent(QStringLiteral("m1"), QStringLiteral("p2p"), kFriend, text(QStringLiteral("一"))));
    hear(messageEvent(QStringLiteral("m2"), QStringLiteral("tribe"), QStringLiteral("t1"), text(QStringLiteral("二"))));
    ASSERT_TRUE(waitForNotices(service, 2));
    // The notices arrive in the order the messages were heard, so the first is the person's and
    // the second the tribe's.
    const uint person = service.received[0].id;
    const uint tribe = service.received[1].id;

    // Conversations are looked up by the same "kind:target" id that opens them.
    kit().conversationService().all().value(QStringLiteral("p2p:") + kFriend)->markAsRead();
    ASSERT_TRUE(test::waitUntil([&] { return service.closed.contains(person); }));
    EXPECT_FALSE(service.closed.contains(tribe));
    // The tribe's notice must still be known to the notifier, or a click on it would no longer
    // lead anywhere.
    EXPECT_EQ(DesktopNotifier::instance().openNotices(), QList<uint>{tribe});

    // Read before the service has even numbered it: taken back once it has.
    hear(messageEvent(QStringLiteral("m3"), QStringLiteral("p2p"), kFriend, text(QStringLiteral("三"))));
    // There is no wait for the notice between the message and the reading. The service's answer
    // may still be on its way, so the notifier has no id to close yet and must remember to do it.
    kit().conversationService().all().value(QStringLiteral("p2p:") + kFriend)->markAsRead();
    // Three notices have been received and two closed, which leaves one open.
    // waitForNotices(service, 3) would never succeed here, as it wants three still open.
    ASSERT_TRUE(test::waitUntil([&] { return service.received.size() == 3 && service.closed.size() == 2; }));
    EXPECT_EQ(service.closed.last(), service.received[2].id);
    EXPECT_EQ(DesktopNotifier::instance().openNotices(), QList<uint>{tribe});
}

// The title is changed inside the program, without the bus, so it can be checked straight after
// each event. The window need not be left for this: the count grows whether or not notices are
// shown.
TEST_F(MessagingNoticesTest, TheTitleCarriesTheUnreadCountWhileItIsNotZero) {
    const QString name = platform::Settings::instance().value(QStringLiteral("app/name"));
    EXPECT_EQ(window->windowTitle(), name);
    hear(messageEvent(QStringLiteral("m1"), QStringLiteral("p2p"), kFriend, text(QStringLiteral("一"))));
    hear(messageEvent(QStringLiteral("m2"), QStringLiteral("p2p"), kFriend, text(QStringLiteral("二"))));
    // Both messages are in the same conversation, so the number counts messages and not
    // conversations.
    EXPECT_EQ(window->windowTitle(), name + QStringLiteral(" (2)"));

    // At zero the whole suffix goes, brackets and space included, and not just the number.
    kit().conversationService().setTotalUnreadCount(0);
    EXPECT_EQ(window->windowTitle(), name);
}

} // namespace
} // namespace desktop_test
