// What the messaging pages share: the waiting indicator under keys, cached and fetched
// profiles, the sample persons; and the contact row.
#include "MessagingUi.h"

#include "core/ui/pages/JQXIMRootViewController.h"
#include "messaging/SPUtil.h"
#include "messaging/contacts/SPContactCell.h"
#include "messaging/contacts/SPContactManager.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"

#include <QRegularExpression>

using namespace kits;

namespace messaging_test {
namespace {

// One row is a script: the steps run in order against the shared SPUtil, and shownAfter is what
// the indicator must be once the last step is done. The name becomes the test's suffix, so it must
// be unique and hold only letters, digits or underscores.
struct WaitingRow {
    const char *name;
    QList<std::pair<bool, QString>> steps; // shown or hidden, under a key
    bool shownAfter;
};

class WaitingIndicator : public MessagingUiTest, public ::testing::WithParamInterface<WaitingRow> {
protected:
    // SPUtil is one shared object for the whole test program, so a key left behind would keep the
    // indicator up for the next test. The row AnotherKeyKeepsIt ends with B still held, for
    // example. The keys are hidden before the base fixture takes its window down.
    void TearDown() override {
        for (const QString &key : SPUtil::sharedInstance().waitingIndicatorKeys())
            SPUtil::sharedInstance().setWaitingIndicatorShown(false, key);
        MessagingUiTest::TearDown();
    }
};

// Keys are held as a set, not counted. Showing A twice and hiding it once leaves no key, so the
// indicator goes; a counter would stand at 1 and keep it. Showing A and B and then hiding A leaves
// B, so it stays. Hiding B when A alone is held changes nothing.
TEST_P(WaitingIndicator, KeysAreASetAndTheLastOneHidingTakesItDown) {
    SPUtil &util = SPUtil::sharedInstance();
    for (const auto &[shown, key] : GetParam().steps)
        util.setWaitingIndicatorShown(shown, key);
    EXPECT_EQ(util.isWaitingIndicatorShown(), GetParam().shownAfter);
    if (GetParam().shownAfter) {
        // The pointer is checked with ASSERT because the next two lines dereference it.
        ASSERT_TRUE(util.waitingIndicator());
        EXPECT_EQ(util.waitingIndicator()->window(), window());
        EXPECT_EQ(util.waitingIndicator()->size(), window()->size()) << "it covers the window and takes its touches";
    }
}

const QString kA = QStringLiteral("A");
const QString kB = QStringLiteral("B");

INSTANTIATE_TEST_SUITE_P(
    Steps, WaitingIndicator,
    ::testing::Values(WaitingRow{"TwiceShownOnceHidden", {{true, kA}, {true, kA}, {false, kA}}, false},
                      WaitingRow{"AnotherKeyKeepsIt", {{true, kA}, {true, kB}, {false, kA}}, true},
                      WaitingRow{"BothHidden", {{true, kA}, {true, kB}, {false, kA}, {false, kB}}, false},
                      WaitingRow{"HidingAnUnknownKey", {{true, kA}, {false, kB}}, true},
                      WaitingRow{"NoKeyNoIndicator", {{true, QString()}}, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MessagingUiTest, APersonNeverFetchedIsNotFoundInTheCache) {
    // The expectations inside the callback prove nothing if the callback does not run. This flag
    // shows that it ran, and since no events are processed in between, that it ran inside the call
    // itself.
    bool called = false;
    SPUtil::sharedInstance().syncGetCachedProfileIfExists(
        IMPerson(QStringLiteral("yunduo19999")),
        [&](bool found, const IMPerson &person, const QString &name, const SPAvatar &avatar) {
            called = true;
            EXPECT_FALSE(found);
            EXPECT_EQ(person.personId, QStringLiteral("yunduo19999"));
            EXPECT_TRUE(name.isEmpty());
            EXPECT_TRUE(avatar.isNull());
        });
    EXPECT_TRUE(called) << "answered at once";
}

// The test goes through three lookups of one person: a first one that asks the service, a second
// within the expiry that asks nothing, and a third after the expiry that reports the old name and
// then the new one. Each part relies on the cache state left by the part before.
TEST_F(MessagingUiTest, AFetchedProfileIsAskedOnceAndThenComesFromTheCache) {
    QString fetched;
    SPUtil::sharedInstance().asyncGetProfileWithPerson(
        IMPerson(QStringLiteral("yunduo10003")), nullptr,
        [&](bool ok, const IMPerson &, const QString &name, const SPAvatar &) {
            EXPECT_TRUE(ok);
            fetched = name;
        });
    // The fake channel holds the request until the test answers it, so the answer's content and
    // its moment are both chosen here.
    ASSERT_EQ(channel().pendingCount(QStringLiteral("profile")), 1);
    channel().answer(QStringLiteral("profile"),
                     {{QStringLiteral("person"), QJsonObject{{QStringLiteral("id"), QStringLiteral("yunduo10003")},
                                                             {QStringLiteral("nick"), QStringLiteral("西湖边的风")}}}});
    test::processEvents();
    EXPECT_EQ(fetched, QStringLiteral("西湖边的风"));
    bool found = false;
    // The synchronous lookup sends no request of its own, so finding the nick here shows that the
    // fetch above stored it.
    SPUtil::sharedInstance().syncGetCachedProfileIfExists(
        IMPerson(QStringLiteral("yunduo10003")), [&](bool ok, const IMPerson &, const QString &name, const SPAvatar &) {
            found = ok && name == QStringLiteral("西湖边的风");
        });
    EXPECT_TRUE(found);
    // Within the day's expiry a second lookup asks nothing.
    SPUtil::sharedInstance().asyncGetProfileWithPerson(IMPerson(QStringLiteral("yunduo10003")), nullptr, nullptr);
    test::processEvents();
    // Both callbacks of the second lookup are null, so the number of requests is the evidence. It
    // includes answered ones: 1 is the first fetch, and a second request would make it 2.
    EXPECT_EQ(channel().count(QStringLiteral("profile")), 1);

    // Once it has expired, the kept name comes first and the service is asked again.
    advance(SPUtil::kProfileExpirySeconds * 1000);
    // Progress and completion write into one list, so the final comparison checks their order as
    // well as their values. The old name must arrive as progress and the new nick as completion,
    // with nothing else between or after them.
    QStringList heard;
    SPUtil::sharedInstance().asyncGetProfileWithPerson(
        IMPerson(QStringLiteral("yunduo10003")),
        [&](const IMPerson &, const QString &name, const SPAvatar &) { heard << QStringLiteral("progress ") + name; },
        [&](bool ok, const IMPerson &, const QString &name, const SPAvatar &) {
            heard << QStringLiteral("done %1 ").arg(ok) + name;
        });
    test::processEvents();
    // The first request has been answered, so the one pending now can only come from the lookup
    // after the expiry.
    ASSERT_EQ(channel().pendingCount(QStringLiteral("profile")), 1);
    channel().answer(QStringLiteral("profile"),
                     {{QStringLiteral("person"), QJsonObject{{QStringLiteral("id"), QStringLiteral("yunduo10003")},
                                                             {QStringLiteral("nick"), QStringLiteral("西湖的风")}}}});
    test::processEvents();
    EXPECT_EQ(heard, (QStringList{QStringLiteral("progress 西湖边的风"), QStringLiteral("done 1 西湖的风")}));
}

// The clock is moved by hand around each boundary. One millisecond before kSampleDelayMs nothing
// has been heard, at kSampleDelayMs the name arrives as progress, and after the same delay again
// the completion brings the picture.
TEST_F(MessagingUiTest, ASamplePersonsNameComesASecondLaterAndItsPictureAnotherSecondLater) {
    QStringList events;
    SPUtil::sharedInstance().asyncGetProfileWithPerson(
        IMPerson(QStringLiteral("sample42"), kIMReservedAppKey),
        [&](const IMPerson &, const QString &name, const SPAvatar &) { events << QStringLiteral("progress:") + name; },
        [&](bool ok, const IMPerson &, const QString &, const SPAvatar &avatar) {
            // Both flags are written as digits, so "done:1:1" below means that the lookup
            // succeeded and that the avatar holds an image.
            events << QStringLiteral("done:%1:%2").arg(ok).arg(!avatar.image.isNull());
        });
    advance(SPUtil::kSampleDelayMs - 1);
    EXPECT_TRUE(events.isEmpty());
    advance(1);
    ASSERT_EQ(events.size(), 1);
    // The front part of the name is picked from a table, so only the ending, which carries the id,
    // is compared.
    EXPECT_TRUE(events.first().endsWith(QStringLiteral("_sample42")));
    advance(SPUtil::kSampleDelayMs);
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events.last(), QStringLiteral("done:1:1"));
    EXPECT_EQ(channel().count(QStringLiteral("profile")), 0) << "samples never reach the service";
}

struct IndexRow {
    const char *id;
    quint64 number; // the last digit group, before the modulo
};

class SampleIndex : public MessagingUiTest, public ::testing::WithParamInterface<IndexRow> {};

// The row is the last run of digits modulo the table's length. "a12b7" gives 7, not 12 or 127, and
// "x0102" gives 102, which in a table of ten rows would be row 2. An id without digits, such as
// "visitor", gives row 0.
TEST_P(SampleIndex, TheLastDigitGroupPicksTheRow) {
    SPUtil &util = SPUtil::sharedInstance();
    const int rows = int(util.arrayProfileDictionaries().size());
    // An empty table would make the modulo below divide by zero, so the test stops here in that
    // case.
    ASSERT_GT(rows, 0);
    EXPECT_EQ(util._profileIndexOfPerson(IMPerson(QString::fromUtf8(GetParam().id))),
              int(GetParam().number % quint64(rows)));
}

INSTANTIATE_TEST_SUITE_P(Ids, SampleIndex,
                         ::testing::Values(IndexRow{"a12b7", 7}, IndexRow{"x0102", 102}, IndexRow{"abc000", 0},
                                           IndexRow{"visitor", 0}, IndexRow{"u9", 9}),
                         [](const auto &info) { return std::string(info.param.id); });

TEST_F(MessagingUiTest, ASamplePersonsNameEndsWithTwoHexDigitsAndItsId) {
    QString name, avatar;
    SPUtil::sharedInstance()._getPersonDisplayName(&name, &avatar, IMPerson(QStringLiteral("visitor77")));
    // The pattern asks for some leading text, then two capital hex digits, then the id, with
    // underscores between them.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^.+_[0-9A-F]{2}_visitor77$")).match(name).hasMatch())
        << name.toStdString();
    EXPECT_FALSE(avatar.isEmpty());
    // Section -2 is the second field from the end: in "X_AB_visitor77" it is "AB". It must equal
    // the last two characters of the id's MD5 text, so the digits are the same on each run.
    EXPECT_EQ(SPUtil::_md5OfString(QStringLiteral("visitor77")).right(2), name.section(QLatin1Char('_'), -2, -2));
    // The customer service person is an exception to the pattern and gets a fixed name without
    // digits or id. The same two strings are passed in again and overwritten.
    SPUtil::sharedInstance()._getPersonDisplayName(&name, &avatar, IMPerson(SPUtil::customerServicePersonId()));
    EXPECT_EQ(name, QStringLiteral("云朵狸客服"));
}

// --- the contact row ---

TEST_F(MessagingUiTest, AContactRowCentresItsTitleWithoutASubtitleAndLaysOutOnlyOnAChange) {
    SPContactCell cell;
    cell.resize(375, 64);
    // Making and resizing the cell may already have asked for a layout, so the later counts are
    // measured from this value.
    const int start = cell.layoutRequests();
    cell.configureWithAvatar(QImage(), QStringLiteral("蓉城阿妹"), QStringLiteral("请求添加为亲友"));
    EXPECT_EQ(cell.titleCenterPriority(), SPContactCell::kPriorityWithSubtitle);
    EXPECT_FALSE(cell.subtitleLabel()->isHidden());
    EXPECT_EQ(cell.layoutRequests(), start + 1);
    // Dropping the subtitle changes the title's centring priority, which is what costs the second
    // layout request. The third call below changes the title's text alone and must cost none.
    cell.configureWithAvatar(QImage(), QStringLiteral("蓉城阿妹"), QString());
    EXPECT_EQ(cell.titleCenterPriority(), SPContactCell::kPriorityWithoutSubtitle);
    EXPECT_TRUE(cell.subtitleLabel()->isHidden());
    EXPECT_EQ(cell.layoutRequests(), start + 2);
    cell.configureWithAvatar(QImage(), QStringLiteral("西湖边的风"), QString());
    EXPECT_EQ(cell.layoutRequests(), start + 2) << "the same way again asks for no layout";
    EXPECT_EQ(cell.titleLabel()->text(), QStringLiteral("西湖边的风"));
}

// A page of the base that puts a left button of its own while loading.
class OwnLeftButtonPage : public JQXIMRootViewController {
protected:
    void viewDidLoad() override {
        JQXIMRootViewController::viewDidLoad();
        // This runs after the base class has loaded, so it replaces whatever left button the base
        // put there. The test then shows that the base sets its own again when the page appears.
        navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::withTitle(
            QStringLiteral("自己的"), [] {}, QStringLiteral("ownButton")));
    }
};

TEST_F(MessagingUiTest, TheBasePageKeepsTheTabBarAndPutsItsBackButtonBackOnEveryAppearance) {
    auto *page = new OwnLeftButtonPage;
    EXPECT_FALSE(page->hidesBottomBarWhenPushed());
    show(page);
    settle();
    ASSERT_EQ(page->navigationItem()->leftBarButtonItems().size(), 1);
    // The button is copied out because its action takes the page off the stack. After that the
    // page's pointer is compared but not followed.
    const ui::BarButtonItem back = page->navigationItem()->leftBarButtonItems().first();
    EXPECT_EQ(back.objectName, QStringLiteral("backButton"));
    back.action();
    settle();
    EXPECT_NE(nav()->topViewController(), page);
}

// The page is the bottom of a navigation stack of its own, in a second window, so there is nothing
// to go back to. The stack must still hold exactly this page after the action.
TEST_F(MessagingUiTest, TheBackButtonOfARootPageDoesNothing) {
    auto *page = new JQXIMRootViewController;
    ui::Window other;
    auto *own = new ui::NavigationController(page);
    other.setRootViewController(own);
    other.makeKeyAndVisible();
    test::processEvents();
    ASSERT_EQ(page->navigationItem()->leftBarButtonItems().size(), 1);
    page->navigationItem()->leftBarButtonItems().first().action();
    settle();
    EXPECT_EQ(own->viewControllers(), QList<ui::ViewController *>{page});
}

// The conversation is a shared pointer and can be held longer than the kit that made it. Requests
// on it must still call back, with false or kIMErrorNotStarted, so that a page waiting for an
// answer does not wait for good.
TEST_F(MessagingUiTest, AConversationOutlivingItsKitStillAnswersEveryRequest) {
    auto ended = std::make_shared<IMKit>(std::make_unique<FakeIMLoginService>(), std::make_unique<FakeIMChannel>());
    const IMConversationPtr c =
        ended->conversationService().conversationForPerson(IMPerson(QStringLiteral("yunduo10002")));
    ended.reset();
    // The optionals start empty, which keeps "not answered yet" apart from an answer of false or
    // 0.
    std::optional<bool> more;
    std::optional<int> onTop, sent;
    c->loadMoreMessages(10, [&](bool m) { more = m; });
    c->markOnTop(true, [&](const rx::Error &e) { onTop = e.code; });
    c->sendMessage(IMMessageBody::makeText(QStringLiteral("在吗")), {}, nullptr,
                   [&](const rx::Error &e, const IMMessagePtr &) { sent = e.code; });
    EXPECT_FALSE(more.has_value()) << "never before the call returns";
    test::processEvents();
    EXPECT_EQ(more, std::optional<bool>(false));
    EXPECT_EQ(onTop, std::optional<int>(kIMErrorNotStarted));
    EXPECT_EQ(sent, std::optional<int>(kIMErrorNotStarted));
}

// The request is already out when the conversation is removed, and the block's end drops the
// test's own pointer to it. The late answer says there is more, yet the callback must get false,
// since the conversation it would load into has gone.
TEST_F(MessagingUiTest, LoadingMoreOfAConversationRemovedMeanwhileStillEnds) {
    std::optional<bool> more;
    {
        IMConversationPtr c =
            kit().conversationService().conversationForPerson(IMPerson(QStringLiteral("yunduo10002")));
        c->loadMoreMessages(10, [&](bool m) { more = m; });
        ASSERT_EQ(channel().pendingCount(QStringLiteral("messages.history")), 1);
        kit().conversationService().removeConversation(c->conversationId());
    }
    channel().answer(QStringLiteral("messages.history"),
                     {{QStringLiteral("messages"), QJsonArray{}}, {QStringLiteral("more"), true}});
    test::processEvents();
    EXPECT_EQ(more, std::optional<bool>(false));
}

// The list is static, so the plain TEST needs no window or kit. The order matters as well as the
// content, since the first and last places are checked.
TEST(ContactSeed, SeventeenIdsWithTheDemoAccountsFirst) {
    const QStringList seed = SPContactManager::seedIDs();
    EXPECT_EQ(seed.size(), 17);
    EXPECT_EQ(seed.first(), SPUtil::customerServicePersonId());
    EXPECT_TRUE(seed.contains(QStringLiteral("yunduo10001")));
    EXPECT_EQ(seed.last(), QStringLiteral("uid10"));
}

} // namespace
} // namespace messaging_test
