// Conversations opened through the facade, and the facade's answers to taps and sends.
#include "MessagingUi.h"

#include "core/media/LZAudioTool.h"
#include "friends/JQXChatInfoViewController.h"
#include "kits/im/ui/IMConversationViewController.h"
#include "kits/im/ui/IMInputView.h"
#include "kits/im/ui/IMPictureBrowser.h"
#include "kits/im/ui/IMTopToast.h"
#include "kits/im/ui/IMWebViewController.h"
#include "kits/map/FakeLocationKit.h"
#include "messaging/chat/SPCustomMessages.h"
#include "messaging/chat/SPTribeConversationViewController.h"
#include "messaging/contacts/SPContactListController.h"
#include "messaging/tribes/SPTribeSystemConversationViewController.h"
#include "platform/device/Phone.h"
#include "platform/device/Vibration.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableView.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>

using namespace kits;

namespace messaging_test {
namespace {

// Gives null for a page of another class, and for a null pointer. Where a test asserts the result,
// a wrong page ends that test before the pointer is used.
IMConversationViewController *chatPage(ui::ViewController *vc) {
    return qobject_cast<IMConversationViewController *>(vc);
}

// Messages come into a conversation by two roads here: arrive() puts one straight into the
// conversation object and hands it back, so that its bubble can be looked up by id, while hear()
// injects a service event and takes the road of a delivery. Tests about unread counts and sounds
// use hear().
class ConversationPages : public MessagingUiTest {
protected:
    SPKitFacade &facade() { return SPKitFacade::sharedInstance(); }
    IMConversationPtr withPerson(const QString &id) {
        return kit().conversationService().conversationForPerson(IMPerson(id));
    }
    // The tribe is seeded before the conversation is asked for, and the conversation's id is the
    // tribe's id behind a prefix: "1001" becomes "tribe:1001". TribePageCloses does not use this
    // helper, as it needs two tribes at once.
    IMConversationPtr withTribe(const QString &id) {
        seedTribes({tribe(id, QStringLiteral("山城老乡群"), 0)});
        return kit().conversationService().conversationForId(QStringLiteral("tribe:") + id);
    }
    QStringList pluginNames(IMConversationViewController *page) {
        QStringList out;
        for (IMInputPlugin *p : page->messageInputView()->plugins())
            out << p->pluginName();
        return out;
    }
    // A message that arrived from the service.
    IMMessagePtr arrive(const IMConversationPtr &c, const IMMessageBody &body,
                        const QString &id = QStringLiteral("41")) {
        auto m = std::make_shared<IMMessage>();
        // Bubbles, avatars and menus are tied to a message through this id, so a test that puts in
        // two messages gives them different ones, such as "41" and "42".
        m->messageId = id;
        m->author = IMPerson(QStringLiteral("yunduo10002"));
        m->body = body;
        m->time = 1;
        c->insertMessage(m, true);
        return m;
    }
    // A text of 蓉城阿妹 as the service delivers it.
    void hear(const QString &id, const QString &text) {
        // Kind and target together name the conversation: "p2p" and "yunduo10002" stand for the id
        // "p2p:yunduo10002", the one that withPerson() gets for the same person. The sender equals
        // the target because the other side is speaking.
        channel().inject(
            {{QStringLiteral("event"), QStringLiteral("message")},
             {QStringLiteral("message"),
              QJsonObject{{QStringLiteral("id"), id},
                          {QStringLiteral("conversation"),
                           QJsonObject{{QStringLiteral("kind"), QStringLiteral("p2p")},
                                       {QStringLiteral("target"), QStringLiteral("yunduo10002")}}},
                          {QStringLiteral("sender"), QStringLiteral("yunduo10002")},
                          {QStringLiteral("time"), 5},
                          {QStringLiteral("body"), QJsonObject{{QStringLiteral("type"), QStringLiteral("text")},
                                                               {QStringLiteral("text"), text}}}}}});
        // Pending events run before the helper returns, so callers can check unread counts or
        // played sounds on the next line.
        test::processEvents();
    }
};

struct StackRow {
    std::string name;
    // The count takes in the open conversation page if there is one: 3 with conversationAt 2 gives
    // root, plain, conversation, plain.
    int pagesBefore;    // plain pages under the tab's root
    // Counted with the root as 0. A position takes effect from 1 up to pagesBefore, the range the
    // building loop runs through.
    int conversationAt; // where an open page of the conversation stands, -1 none
    int expectedSize;
};

class OpeningStack : public ConversationPages, public ::testing::WithParamInterface<StackRow> {};

// Whatever stood between the root and the conversation has to be gone afterwards, and so has
// whatever lay on top of it. Root, plain, conversation, plain becomes root, conversation, which is
// why the rows expect a size of 2 however deep the stack was.
TEST_P(OpeningStack, TheConversationSitsRightOnTheFirstPage) {
    const StackRow &row = GetParam();
    const IMConversationPtr c = withPerson(QStringLiteral("yunduo10002"));
    QList<ui::ViewController *> stack{nav()->viewControllers().first()};
    ui::ViewController *existing = nullptr;
    // Index 0 is the root, already in the list, so the loop starts at 1. With pagesBefore 0 it
    // adds nothing and the root stands alone.
    for (int i = 1; i < row.pagesBefore + 1; ++i) {
        if (i == row.conversationAt) {
            // Made for the very conversation that is opened later, so the facade has a page in the
            // stack that it can recognise and reuse.
            existing = facade().exampleMakeConversationViewControllerWithConversation(c);
            stack << existing;
        } else {
            stack << new ui::ViewController;
        }
    }
    nav()->setViewControllers(stack);
    ui::ViewController *first = stack.first();
    facade().exampleOpenConversationViewControllerWithConversation(c, nav());
    settle();
    const auto after = nav()->viewControllers();
    // An assertion rather than an expectation, because last() below needs a list that is not
    // empty.
    ASSERT_EQ(after.size(), row.expectedSize);
    EXPECT_EQ(after.first(), first);
    auto *page = chatPage(after.last());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->conversationId(), QStringLiteral("p2p:yunduo10002"));
    // A fresh page for the same person would pass the size and id checks as well. Comparing the
    // pointers is what tells reuse from replacement.
    if (existing) {
        EXPECT_EQ(page, existing) << "the open page is reused";
    }
}

INSTANTIATE_TEST_SUITE_P(Stacks, OpeningStack,
                         ::testing::Values(StackRow{"FromTheRootAlone", 0, -1, 2}, StackRow{"OverThreePages", 3, -1, 2},
                                           StackRow{"ReusesTheThirdOfFour", 3, 2, 2}),
                         [](const auto &info) { return info.param.name; });

// Root, one plain page and the new page make three. Were this entry treated like the conversations
// in OpeningStack, the plain page would be dropped and two would be left.
TEST_F(ConversationPages, TheTribeSystemEntryIsPushedOnTopOfTheStackAsItIs) {
    nav()->pushViewController(new ui::ViewController, false);
    facade().exampleOpenConversationViewControllerWithConversation(
        kit().conversationService().customConversation(SPKitFacade::tribeSystemConversationId()), nav());
    settle();
    ASSERT_EQ(nav()->viewControllers().size(), 3);
    EXPECT_TRUE(top<SPTribeSystemConversationViewController>());
}

TEST_F(ConversationPages, AOneToOnePageHasTheChatSettingsAndThePeachPlugIn) {
    facade().exampleOpenConversationViewControllerWithPerson(IMPerson(QStringLiteral("yunduo10002")), nav());
    settle();
    auto *page = top<IMConversationViewController>();
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->hidesBottomBarWhenPushed());
    EXPECT_TRUE(pluginNames(page).contains(QStringLiteral("送桃")));
    // Read from the class and not from this page's input view, so the height is one value shared
    // between pages. The tribe page test expects the same 100.
    EXPECT_EQ(IMInputView::morePanelHeight(), 100);
    const auto right = page->navigationItem()->rightBarButtonItems();
    ASSERT_EQ(right.size(), 1);
    EXPECT_EQ(right.first().objectName, QStringLiteral("chatSettingsButton"));
    // Runs the button's action directly in place of a tap. The assertion on the size above
    // guarantees that there is a first button to take.
    right.first().action();
    settle();
    auto *settings = top<JQXChatInfoViewController>();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->contact().personId, QStringLiteral("yunduo10002"));
}

// The recorder gets its bytes from the test and its length from the clock, so no microphone is
// needed and the duration can be predicted.
TEST_F(ConversationPages, AHeldRecordButtonSendsTheVoiceWithItsLengthOnTheClock) {
    facade().exampleOpenConversationViewControllerWithPerson(IMPerson(QStringLiteral("yunduo10002")), nav());
    settle();
    auto *page = top<IMConversationViewController>();
    ASSERT_TRUE(page);
    IMRecordKit *recorder = page->messageInputView()->recordKit();
    ASSERT_TRUE(recorder);
    recorder->setRecordingForTesting(QByteArray("voice"));
    recorder->start();
    // The time has to pass between start() and finish() to count as the recording's length. 3400
    // ms come out as a duration of 3, in whole seconds.
    advance(3400);
    recorder->finish();
    test::processEvents();
    // The request is left unanswered, so it is still pending while its arguments are read.
    ASSERT_EQ(channel().pendingCount(QStringLiteral("message.send")), 1);
    const QJsonObject body =
        channel().lastArgs(QStringLiteral("message.send")).value(QStringLiteral("body")).toObject();
    EXPECT_EQ(body.value(QStringLiteral("type")).toString(), QStringLiteral("voice"));
    EXPECT_EQ(body.value(QStringLiteral("duration")).toInt(), 3);
    // JSON cannot hold raw bytes, so the voice travels as base64 text and is decoded here before
    // it is compared.
    EXPECT_EQ(QByteArray::fromBase64(body.value(QStringLiteral("data")).toString().toLatin1()), QByteArray("voice"));

    // A recording that holds nothing sends nothing.
    recorder->setRecordingForTesting(QByteArray());
    recorder->start();
    recorder->finish();
    test::processEvents();
    // The count includes the first recording's message, so staying at 1 means that the empty
    // recording added nothing.
    EXPECT_EQ(channel().count(QStringLiteral("message.send")), 1);
}

struct PlaceRow {
    std::string name;
    FakeLocationKit::Outcome outcome;
    // Doubles as the switch between the two halves of the test: with text, the message body is
    // checked, and without it the toast.
    QString sentText; // empty: nothing is sent and the failure is told
};

class LocationPlugIn : public ConversationPages, public ::testing::WithParamInterface<PlaceRow> {};

// The tap merely asks for the position. What happens next depends on the answer the fake gives, so
// the request must exist before it is answered and events must run after it.
TEST_P(LocationPlugIn, SendsWhereThePhoneIsOrTellsWhyNot) {
    facade().exampleOpenConversationViewControllerWithPerson(IMPerson(QStringLiteral("yunduo10002")), nav());
    settle();
    auto *page = top<IMConversationViewController>();
    ASSERT_TRUE(page);
    IMInputPlugin *plugin = nullptr;
    // Searched by name, so the test does not depend on where the plug-in stands in the panel. If
    // it is not there the pointer stays null and the assertion below stops the test.
    for (IMInputPlugin *p : page->messageInputView()->plugins())
        if (p->pluginName() == QStringLiteral("位置"))
            plugin = p;
    ASSERT_TRUE(plugin);
    plugin->pluginDidClicked();
    ASSERT_FALSE(fakes.location->requests.isEmpty());
    fakes.location->answerLast(GetParam().outcome);
    test::processEvents();
    // The failure row ends here, since the checks further down read a message that was not sent.
    if (GetParam().sentText.isEmpty()) {
        EXPECT_EQ(channel().count(QStringLiteral("message.send")), 0);
        ASSERT_TRUE(IMTopToast::current());
        EXPECT_EQ(IMTopToast::current()->title(), QStringLiteral("定位失败"));
        return;
    }
    ASSERT_EQ(channel().count(QStringLiteral("message.send")), 1);
    const QJsonObject body =
        channel().lastArgs(QStringLiteral("message.send")).value(QStringLiteral("body")).toObject();
    EXPECT_EQ(body.value(QStringLiteral("type")).toString(), QStringLiteral("location"));
    // The position goes out as numbers, whether or not a name was found for it. The text is for
    // reading and comes from the name, or from the coordinates when there is none.
    EXPECT_DOUBLE_EQ(body.value(QStringLiteral("lat")).toDouble(), 29.56301);
    EXPECT_DOUBLE_EQ(body.value(QStringLiteral("lon")).toDouble(), 106.55156);
    EXPECT_EQ(body.value(QStringLiteral("text")).toString(), GetParam().sentText);
}

// Both successful rows use the same point because the test compares with fixed coordinates; a row
// with another point would need them in the row. In "Named", city and district are joined and the
// empty part between them leaves no gap. "Unnamed" falls back to latitude, comma, longitude.
INSTANTIATE_TEST_SUITE_P(Answers, LocationPlugIn,
                         ::testing::Values(PlaceRow{"Named",
                                                    FakeLocationKit::success(29.56301, 106.55156,
                                                                             QStringLiteral("重庆市"), QString(),
                                                                             QStringLiteral("渝中区")),
                                                    QStringLiteral("重庆市渝中区")},
                                           PlaceRow{"Unnamed", FakeLocationKit::noGeocode(29.56301, 106.55156),
                                                    QStringLiteral("29.56301, 106.55156")},
                                           PlaceRow{"Failed", FakeLocationKit::failed(), QString()}),
                         [](const auto &info) { return info.param.name; });

// The counterpart of the one-to-one page: the panel height is the same, but the peach plug-in is
// missing and the single button on the right is the tribe's own.
TEST_F(ConversationPages, ATribePageHasItsProfileButtonAndNoPeachPlugIn) {
    facade().exampleOpenConversationViewControllerWithConversation(withTribe(QStringLiteral("1001")), nav());
    settle();
    auto *page = top<SPTribeConversationViewController>();
    ASSERT_TRUE(page);
    EXPECT_FALSE(pluginNames(page).contains(QStringLiteral("送桃")));
    EXPECT_EQ(IMInputView::morePanelHeight(), 100);
    const auto right = page->navigationItem()->rightBarButtonItems();
    ASSERT_EQ(right.size(), 1);
    EXPECT_EQ(right.first().objectName, QStringLiteral("tribeProfileButton"));
}

TEST_F(ConversationPages, AFeedbackPageHasNoneOfTheAdditions) {
    IMConversationPtr feedback;
    // The conversation is handed over through a callback that writes to the local variable, so
    // events are run and the pointer is asserted before it is used.
    kit().feedbackService().makeFeedbackConversation(
        [&](const IMConversationPtr &c, const rx::Error &) { feedback = c; });
    test::processEvents();
    ASSERT_TRUE(feedback);
    auto *page = facade().exampleMakeConversationViewControllerWithConversation(feedback);
    ASSERT_TRUE(qobject_cast<IMFeedbackViewController *>(page));
    EXPECT_TRUE(page->navigationItem()->rightBarButtonItems().isEmpty());
    // The page is not put into a stack, so its view is asked for by hand before the input view is
    // looked at.
    page->view();
    ASSERT_TRUE(chatPage(page)->messageInputView());
    EXPECT_TRUE(pluginNames(chatPage(page)).isEmpty());
    // No navigation controller took this page over, so the test deletes it itself.
    delete page;
}

// Three things decide whether the page closes: the event, the tribe it names and the person it
// names. The page under test belongs to tribe 1001, and a dissolved tribe names no person.
struct TribeExitRow {
    std::string name;
    QString event;
    QString tribeId;
    QString person; // kMe: the user
    bool closes;
};

class TribePageCloses : public ConversationPages, public ::testing::WithParamInterface<TribeExitRow> {};

TEST_P(TribePageCloses, OnlyWhenTheUserLeavesOrTheTribeEnds) {
    const TribeExitRow &row = GetParam();
    // Both tribes are seeded because some rows report an event in 1002 while the page of 1001 is
    // open.
    seedTribes({tribe(QStringLiteral("1001"), QStringLiteral("山城老乡群"), 0),
                tribe(QStringLiteral("1002"), QStringLiteral("周末火锅局"), 1)});
    // Gives the tribe page something to go back to. ATribePageAtTheBottomOfItsStackStaysOpen
    // covers the stack without such a page.
    nav()->pushViewController(new ui::ViewController, false);
    auto *page = facade().exampleMakeConversationViewControllerWithConversation(
        kit().conversationService().conversationForId(QStringLiteral("tribe:1001")));
    show(page);
    tribeEvent(row.event, row.tribeId, row.person);
    settle();
    // top() gives null when the page on top is of another class, so null means that the tribe page
    // has closed. Comparing that with the row lets one line check closing and staying open.
    EXPECT_EQ(top<SPTribeConversationViewController>() == nullptr, row.closes);
}

// Rows come in near-identical groups that differ in one value. "IExpelled" closes the page, and it
// stays open once the person is another member or the tribe is 1002; leaving and dissolving are
// varied in the same way.
INSTANTIATE_TEST_SUITE_P(
    Events, TribePageCloses,
    ::testing::Values(
        TribeExitRow{"IExpelled", QStringLiteral("tribe.expelled"), QStringLiteral("1001"), kMe, true},
        TribeExitRow{"AnotherExpelled", QStringLiteral("tribe.expelled"), QStringLiteral("1001"),
                     QStringLiteral("yunduo10003"), false},
        TribeExitRow{"IExpelledElsewhere", QStringLiteral("tribe.expelled"), QStringLiteral("1002"), kMe, false},
        TribeExitRow{"ILeft", QStringLiteral("tribe.left"), QStringLiteral("1001"), kMe, true},
        TribeExitRow{"AnotherLeft", QStringLiteral("tribe.left"), QStringLiteral("1001"), QStringLiteral("yunduo10003"),
                     false},
        TribeExitRow{"Dissolved", QStringLiteral("tribe.dissolved"), QStringLiteral("1001"), QString(), true},
        TribeExitRow{"AnotherDissolved", QStringLiteral("tribe.dissolved"), QStringLiteral("1002"), QString(), false}),
    [](const auto &info) { return info.param.name; });

TEST_F(ConversationPages, ATribePageAtTheBottomOfItsStackStaysOpen) {
    const IMConversationPtr c = withTribe(QStringLiteral("1001"));
    auto *page = facade().exampleMakeConversationViewControllerWithConversation(c);
    // Makes the tribe page the root and sole page, so closing it would leave the stack empty.
    nav()->setViewControllers({page});
    test::processEvents();
    tribeEvent(QStringLiteral("tribe.dissolved"), QStringLiteral("1001"));
    settle();
    // Comparing whole lists shows two things at once: the same page is still there, and nothing
    // was put above or below it.
    EXPECT_EQ(nav()->viewControllers(), QList<ui::ViewController *>{page});
}

TEST_F(ConversationPages, OnlyPicturesOfferSaveAndItGoesToThePicturesFolder) {
    QTemporaryDir pictures;
    // Sends saved pictures to a temporary folder that is removed when the test ends. The setting
    // is static and would outlast this test, so the last line clears it again.
    SPKitFacade::setPicturesFolderForTesting(pictures.path());
    const IMConversationPtr c = withPerson(QStringLiteral("yunduo10002"));
    auto *page = chatPage(facade().exampleMakeConversationViewControllerWithConversation(c));
    show(page);
    const IMMessagePtr text = arrive(c, IMMessageBody::makeText(QStringLiteral("你好")), QStringLiteral("41"));
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    // Has an id of its own, next to the text's "41", so the two messages stay distinct within one
    // conversation.
    const IMMessagePtr picture = arrive(c, IMMessageBody::makeImage(red), QStringLiteral("42"));
    // Collects the titles a message's menu would offer without opening it, so the text and the
    // picture can be compared before a menu is on screen.
    auto titles = [&](const IMMessagePtr &m) {
        QStringList out;
        for (const auto &item : page->menuItemsFor(m))
            out << item.title;
        return out;
    };
    EXPECT_FALSE(titles(text).contains(QStringLiteral("保存")));
    ASSERT_TRUE(titles(picture).contains(QStringLiteral("保存")));
    page->showMenuForMessage(picture);
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("保存")));
    // Run twice, so that work queued during the first round also gets done before the folder and
    // the toast are looked at.
    test::processEvents();
    test::processEvents();
    EXPECT_EQ(QDir(pictures.path()).entryList(QDir::Files).size(), 1);
    ASSERT_TRUE(IMTopToast::current());
    EXPECT_EQ(IMTopToast::current()->title(), QStringLiteral("图片保存结果"));
    EXPECT_EQ(IMTopToast::current()->content(), QStringLiteral("保存成功，照片已经保存至相册。"));
    SPKitFacade::setPicturesFolderForTesting(QString());
}

// No row fills both opens and dialler, and a row that leaves both empty expects the tap to have no
// visible effect.
struct LinkRow {
    std::string name;
    QString link;
    QString opens;   // the web page's address; empty: none
    QString dialler; // the call alert's message; empty: none
};

class LinkTaps : public ConversationPages, public ::testing::WithParamInterface<LinkRow> {};

TEST_P(LinkTaps, OnlyWebPagesOpenAndCallsAreConfirmed) {
    const LinkRow &row = GetParam();
    QList<QUrl> dialled;
    // Collects the addresses instead of handing them to the device. The function holds a reference
    // to a local list, so it is taken out again at the end of the test.
    device::Phone::setOpenerForTesting([&](const QUrl &url) { dialled << url; });
    const IMConversationPtr c = withPerson(QStringLiteral("yunduo10002"));
    auto *page = chatPage(facade().exampleMakeConversationViewControllerWithConversation(c));
    show(page);
    const IMMessagePtr m = arrive(c, IMMessageBody::makeText(QStringLiteral("看这里 ") + row.link));
    settle();
    auto *bubble = qobject_cast<IMTextBubbleView *>(page->bubbleViewFor(m->messageId));
    ASSERT_TRUE(bubble);
    // The link is reported exactly as typed, without the text before it and with no scheme added.
    // This holds for the ftp and file rows too: they are found as links, and it is the tap that
    // leads nowhere.
    ASSERT_EQ(bubble->links(), QStringList{row.link});
    bubble->tapLink(row.link);
    settle();
    auto *web = top<IMWebViewController>();
    // Covers both outcomes in one comparison: without a web page the left side is empty, which
    // must equal the row's empty address. The alert's message below is compared in the same way.
    EXPECT_EQ(web ? web->url().toString() : QString(), row.opens);
    const auto alert = test::currentAlert();
    EXPECT_EQ(alert ? alert->message : QString(), row.dialler);
    if (alert) {
        EXPECT_EQ(alert->title, QStringLiteral("拨打电话"));
        ASSERT_TRUE(test::pressAlertButton(QStringLiteral("呼叫")));
        ASSERT_EQ(dialled.size(), 1);
        // The alert shows the bare number, while the address passed to the device has "tel:" in
        // front again.
        EXPECT_EQ(dialled.first().toString(), QStringLiteral("tel:") + row.dialler);
    }
    device::Phone::setOpenerForTesting({});
}

// Hosts without a scheme are expected to open with http in front, whether or not they begin with
// "www". An https address opens unchanged, query included.
INSTANTIATE_TEST_SUITE_P(
    Links, LinkTaps,
    ::testing::Values(LinkRow{"Telephone", QStringLiteral("tel:13800138000"), QString(), QStringLiteral("13800138000")},
                      LinkRow{"BareHost", QStringLiteral("www.yunduoli.com/hotpot"),
                              QStringLiteral("http://www.yunduoli.com/hotpot"), QString()},
                      LinkRow{"HostWithoutWww", QStringLiteral("yunduoli.com"), QStringLiteral("http://yunduoli.com"),
                              QString()},
                      LinkRow{"Https", QStringLiteral("https://www.yunduoli.com/a?b=1"),
                              QStringLiteral("https://www.yunduoli.com/a?b=1"), QString()},
                      LinkRow{"OtherScheme", QStringLiteral("ftp://files.yunduoli.com/x"), QString(), QString()},
                      LinkRow{"FileScheme", QStringLiteral("file:///etc/passwd"), QString(), QString()}),
    [](const auto &info) { return info.param.name; });

TEST_F(ConversationPages, AMessageArrivingWhileItsPageShowsIsReadEvenAfterAnotherPageOfItWent) {
    const IMConversationPtr c = withPerson(QStringLiteral("yunduo10002"));
    auto *page = chatPage(facade().exampleMakeConversationViewControllerWithConversation(c));
    show(page);
    settle();
    hear(QStringLiteral("77"), QStringLiteral("在吗"));
    EXPECT_EQ(c->unreadCount(), 0) << "read while on screen";
    // A preview of the same conversation loads a page of its own and drops it.
    {
        // Loaded through view() but not pushed, then destroyed at the end of the block while the
        // first page is still on screen. If pages shared one "is showing" mark by conversation,
        // this is where it could get lost.
        std::unique_ptr<ui::ViewController> preview(facade().exampleMakeConversationViewControllerWithConversation(c));
        ASSERT_TRUE(preview);
        preview->view();
    }
    hear(QStringLiteral("78"), QStringLiteral("人呢"));
    EXPECT_EQ(c->unreadCount(), 0) << "the page on screen still marks what arrives";
    nav()->popViewController(false);
    settle();
    hear(QStringLiteral("79"), QStringLiteral("走了？"));
    // One and not three: the first two messages were read when they came in, and the third arrived
    // after the pop.
    EXPECT_EQ(c->unreadCount(), 1) << "no page shows it now";
}

TEST_F(ConversationPages, TheCustomConversationHeadsTheListWithACountAndItsText) {
    // A chat newer than the custom conversation will be.
    withPerson(QStringLiteral("yunduo10002"))
        ->setLatestTime(platform::Clock::current().currentDateTime().toMSecsSinceEpoch() + 60'000);
    // The other chat is dated 60,000 ms ahead, so by time alone it would stand above this
    // conversation. Coming first in the list therefore has to be due to the pin.
    facade().exampleAddOrUpdateCustomConversation();
    test::processEvents();
    const IMConversationPtr c = kit().conversationService().fetchConversation(SPKitFacade::customConversationId());
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->isCustom());
    // The test does not fix the count; it takes what it finds and works out the expected text from
    // it.
    const int n = c->unreadCount();
    // The range is asserted before the count is used, since a negative one would give a negative
    // index into the list below.
    ASSERT_GE(n, 0);
    ASSERT_LT(n, 100);
    // The count picks the text: a welcome line, then three fixed ones.
    const QStringList fixed{QString(), QStringLiteral("新的开始"), QStringLiteral("完美的APP"),
                            QStringLiteral("请点击我")};
    // A count of 6 leaves 2 and so expects the entry at index 2. A count of 8 leaves 0, where the
    // text is merely required not to be empty; the blank first entry just keeps the indices in
    // line.
    if (n % 4)
        EXPECT_EQ(c->latestContent(), fixed.at(n % 4));
    else
        EXPECT_FALSE(c->latestContent().isEmpty());
    // Equality to the millisecond needs a clock that stands still between the update and this
    // check.
    EXPECT_EQ(c->latestTime(), platform::Clock::current().currentDateTime().toMSecsSinceEpoch());
    EXPECT_GE(c->onTopTime(), 1);
    EXPECT_EQ(kit().conversationService().conversations().value(0), c) << "on top of the list";
}

struct FeedbackRow {
    std::string name;
    bool inStack;  // the page asking has a navigation controller
    bool signedIn; // else the desk's conversation cannot be made
};

class FeedbackOpening : public ConversationPages, public ::testing::WithParamInterface<FeedbackRow> {};

TEST_P(FeedbackOpening, ThePageComesWhereTheAskerIsOrTheFailureIsTold) {
    const FeedbackRow &row = GetParam();
    // Signs out before the page is asked for, so that making the desk's conversation fails.
    if (!row.signedIn)
        fakes.im->login().asyncLogout(nullptr);
    auto *from = new ui::ViewController;
    if (row.inStack)
        show(from);
    else
        nav()->presentViewController(from, false);
    settle();
    facade().exampleOpenFeedbackViewController(false, from);
    test::processEvents();
    settle();
    if (!row.signedIn) {
        // The failure is told in two places, a tip and a toast with the same words, and both are
        // checked.
        EXPECT_EQ(test::currentTipText(), QStringLiteral("反馈页面打开出错"));
        ASSERT_TRUE(IMTopToast::current());
        EXPECT_EQ(IMTopToast::current()->title(), QStringLiteral("反馈页面打开出错"));
        // No page may have been pushed or swapped: the asker is still on top, or the tab's first
        // page if the asker was presented instead.
        EXPECT_EQ(nav()->topViewController(), row.inStack ? from : nav()->viewControllers().first());
        return;
    }
    EXPECT_EQ(kit().feedbackService().extraInfo().value(QStringLiteral("visitPath")).toString(),
              QStringLiteral("登陆->关于->反馈"));
    if (row.inStack) {
        EXPECT_TRUE(top<IMFeedbackViewController>());
        return;
    }
    // Without a stack of its own, the asker gets one presented with "关闭".
    auto *presentedNav = qobject_cast<ui::NavigationController *>(from->presentedViewController());
    ASSERT_TRUE(presentedNav);
    ASSERT_TRUE(qobject_cast<IMFeedbackViewController *>(presentedNav->topViewController()));
    const auto right = presentedNav->topViewController()->navigationItem()->rightBarButtonItems();
    ASSERT_EQ(right.size(), 1);
    EXPECT_EQ(right.first().title, QStringLiteral("关闭"));
    // Closing has to take down the whole presented stack, so the asker presents nothing once this
    // has settled.
    right.first().action();
    settle();
    EXPECT_FALSE(from->presentedViewController());
}

INSTANTIATE_TEST_SUITE_P(Askers, FeedbackOpening,
                         ::testing::Values(FeedbackRow{"InAStack", true, true}, FeedbackRow{"Alone", false, true},
                                           FeedbackRow{"SignedOut", true, false}),
                         [](const auto &info) { return info.param.name; });

TEST_F(ConversationPages, PinningThatFailsShowsTheBanner) {
    // A conversation whose kit has ended cannot be pinned.
    auto ended = std::make_shared<IMKit>(std::make_unique<FakeIMLoginService>(), std::make_unique<FakeIMChannel>());
    const IMConversationPtr c =
        ended->conversationService().conversationForPerson(IMPerson(QStringLiteral("yunduo10002")));
    // Drops the test's hold on the kit while c keeps the conversation object alive, so the pin is
    // asked of a conversation that has outlived its kit.
    ended.reset();
    facade().exampleMarkConversationOnTop(c, true);
    test::processEvents();
    ASSERT_TRUE(IMTopToast::current());
    EXPECT_EQ(IMTopToast::current()->title(), QStringLiteral("自定义消息置顶失败"));
}

TEST_F(ConversationPages, ATappedAvatarOpensThePersonPageAsKindFour) {
    seedFriends({{QStringLiteral("yunduo10002"), QStringLiteral("蓉城阿妹")}});
    const IMConversationPtr c = withPerson(QStringLiteral("yunduo10002"));
    auto *page = chatPage(facade().exampleMakeConversationViewControllerWithConversation(c));
    show(page);
    const IMMessagePtr m = arrive(c, IMMessageBody::makeText(QStringLiteral("你好")));
    settle();
    // The avatar is looked up by the message's id, which is why the page is left to settle after
    // the message came in. The tap's own result is asserted, so a tap that did not land is not
    // mistaken for a wrong page.
    ASSERT_TRUE(test::tap(page->avatarViewFor(m->messageId)));
    settle();
    expectPersonPage(QStringLiteral("yunduo10002"), QStringLiteral("4"), true);
}

TEST_F(ConversationPages, ATextWithTheBannedWordStaysAsALocalNote) {
    const IMConversationPtr c = withPerson(QStringLiteral("yunduo10002"));
    // Optional, so that a callback that did not run can be told from one that reported code 0.
    std::optional<rx::Error> result;
    c->sendMessage(IMMessageBody::makeText(QStringLiteral("我们来聊聊法轮功吧")), {}, nullptr,
                   [&](const rx::Error &e, const IMMessagePtr &) { result = e; });
    test::processEvents();
    ASSERT_TRUE(result);
    // The sender's callback reports no error although nothing went out. Code that relies on it
    // cannot take code 0 as proof that the message was sent.
    EXPECT_EQ(result->code, 0);
    EXPECT_EQ(channel().count(QStringLiteral("message.send")), 0) << "nothing is sent";
    // A single entry means that the note takes the place of the text and is not added beside it.
    ASSERT_EQ(c->count(), 1);
    EXPECT_EQ(c->objectAt(0)->body.type, IMBodyType::SystemNote);
    EXPECT_EQ(c->objectAt(0)->body.text, QStringLiteral("消息包含违禁词语"));
    // Pictures pass unfiltered.
    c->sendMessage(IMMessageBody::makeImage(QByteArray("png")));
    // The first message added nothing to this count, so the one request is the picture's.
    EXPECT_EQ(channel().count(QStringLiteral("message.send")), 1);
}

// Stands in for the real player and writes down the name of what it is told to play. It reports
// that it is ready and not already playing, so nothing it says holds back a sound.
class RecordingPlayer : public LZAudioPlayer {
public:
    RecordingPlayer(QString name, QStringList &played) : m_name(std::move(name)), m_played(played) {}
    bool prepare() override { return true; }
    bool isPlaying() const override { return false; }
    bool play() override {
        m_played << m_name;
        return true;
    }

private:
    QString m_name;
    // A reference to the test's own list, which must therefore outlive the player.
    QStringList &m_played;
};

struct SoundRow {
    std::string name;
    QString voice;
    QString shock;
    QStringList sounds;
    int vibrations;
};

class NewMessageSounds : public ConversationPages, public ::testing::WithParamInterface<SoundRow> {};

TEST_P(NewMessageSounds, FollowTheSwitchesExactly) {
    const SoundRow &row = GetParam();
    QStringList played;
    // Sounds are recorded by the file name at the end of their address, which is what the
    // constants in the rows are compared with.
    LZAudioTool::setPlayerFactoryForTesting([&](const QUrl &source) -> std::unique_ptr<LZAudioPlayer> {
        return std::make_unique<RecordingPlayer>(source.fileName(), played);
    });
    // The counter is static and may still hold vibrations from earlier tests.
    device::Vibration::resetCountForTesting();
    auto &defaults = platform::UserDefaults::standard();
    // The value comes first and the key second. Both are strings, so swapping them would still
    // compile.
    defaults.setString(row.voice, QStringLiteral("Voice"));
    defaults.setString(row.shock, QStringLiteral("Shock"));
    hear(QStringLiteral("77"), QStringLiteral("在吗"));
    // Compares order as well as content: with both switches on, the message sound comes before the
    // vibration sound.
    EXPECT_EQ(played, row.sounds);
    EXPECT_EQ(device::Vibration::count(), quint64(row.vibrations));
    LZAudioTool::setPlayerFactoryForTesting({});
}

// Just the lower-case "on" counts as on. "ON", "On" and an empty value give neither sound nor
// vibration, and with the second switch off its sound is missing along with the vibration.
INSTANTIATE_TEST_SUITE_P(
    Switches, NewMessageSounds,
    ::testing::Values(SoundRow{"VoiceAndShock",
                               QStringLiteral("on"),
                               QStringLiteral("on"),
                               {SPKitFacade::kMessageSound, SPKitFacade::kVibrationSound},
                               1},
                      SoundRow{
                          "VoiceOnly", QStringLiteral("on"), QStringLiteral("off"), {SPKitFacade::kMessageSound}, 0},
                      SoundRow{"CapitalOn", QStringLiteral("ON"), QStringLiteral("On"), {}, 0},
                      SoundRow{"Empty", QString(), QString(), {}, 0}),
    [](const auto &info) { return info.param.name; });

TEST_F(ConversationPages, ForwardingAPictureAsksWhichFriendAndTellsTheOutcome) {
    // The one friend seeded, so the first row of the picker can be selected below without
    // searching for him.
    seedFriends({{QStringLiteral("yunduo10003"), QStringLiteral("西湖边的风")}});
    const IMConversationPtr c = withPerson(QStringLiteral("yunduo10002"));
    auto *page = chatPage(facade().exampleMakeConversationViewControllerWithConversation(c));
    show(page);
    QImage green(4, 4, QImage::Format_RGB32);
    green.fill(Qt::green);
    const IMMessagePtr m = arrive(c, IMMessageBody::makeImage(green));
    settle();
    // The tap goes to the picture inside the bubble, found by its object name, and not to the
    // bubble as a whole.
    ASSERT_TRUE(test::tap(page->bubbleViewFor(m->messageId)->findChild<QWidget *>(QStringLiteral("bubbleImageView"))));
    settle();
    IMPictureBrowser *browser = IMPictureBrowser::current();
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->actionTitles(), QStringList{QStringLiteral("转发")});
    browser->runAction(QStringLiteral("转发"));
    settle();
    // The picker is the first page of a navigation controller that the browser presents, hence the
    // two casts.
    auto *picker = qobject_cast<SPContactListController *>(
        qobject_cast<ui::NavigationController *>(browser->presentedViewController())->viewControllers().value(0));
    ASSERT_TRUE(picker) << "no fixed target: the user picks";
    EXPECT_EQ(picker->mode(), 1u);
    picker->tableView()->selectRow(ui::IndexPath(0, 0));
    picker->doneBarButtonItemPressed();
    settle();
    // Pressing done has sent the message, but it waits for an answer. Its target must be the
    // chosen friend and not yunduo10002, whose conversation the picture came from.
    ASSERT_EQ(channel().pendingCount(QStringLiteral("message.send")), 1);
    EXPECT_EQ(channel()
                  .lastArgs(QStringLiteral("message.send"))
                  .value(QStringLiteral("conversation"))
                  .toObject()
                  .value(QStringLiteral("target"))
                  .toString(),
              QStringLiteral("yunduo10003"));
    // The success tip is checked after the service has answered, so the test takes the request
    // through to its end.
    channel().answer(QStringLiteral("message.send"), {{QStringLiteral("id"), QStringLiteral("88")}});
    test::processEvents();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("转发成功"));
}

} // namespace
} // namespace messaging_test
