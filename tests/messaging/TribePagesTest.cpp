// The tribe pages against the fake kit: the list, the profile by the user's standing,
// the members and their management, editing and making a tribe, the notices, the
// search by number or QR code.
#include "MessagingUi.h"

#include "kits/im/ui/IMConversationViewController.h"
#include "messaging/SPSectionTitleView.h"
#include "messaging/SPUtil.h"
#include "messaging/chat/SPTribeConversationViewController.h"
#include "messaging/contacts/SPContactCell.h"
#include "messaging/contacts/SPContactListController.h"
#include "messaging/tribes/SPSearchTribeViewController.h"
#include "messaging/tribes/SPTribeInfoEditViewController.h"
#include "messaging/tribes/SPTribeLink.h"
#include "messaging/tribes/SPTribeListViewController.h"
#include "messaging/tribes/SPTribeMemberListViewController.h"
#include "messaging/tribes/SPTribeProfileViewController.h"
#include "messaging/tribes/SPTribeQRCodeViewController.h"
#include "messaging/tribes/SPTribeSystemConversationViewController.h"
#include "platform/device/FileChooser.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

#include <QPointer>
#include <QTemporaryDir>

using namespace kits;

namespace messaging_test {
namespace {

// Ids are strings wherever they travel in the JSON here. The expectations read them back with
// toString(), which yields an empty string for a JSON number, so a numeric id in a seed would not
// compare equal to this one.
const QString kOurs = QStringLiteral("1001");

// Shared ground for the suites below: the helpers seed tribe 1001, open its pages and build the
// service's JSON. The parameterised suites derive from it and only add their row type. GoogleTest
// makes a new fixture object for each test, so a page or role set up in one test is not there in
// the next.
class TribePages : public MessagingUiTest {
protected:
    // The user in tribe 1001 of that type with that role (0: not a member), with two
    // other members: the owner or an ordinary member 10002, and 10003.
    void joinAs(int role, int type = 0) {
        // The notice text set here is the one the profile tests expect in section 0 and the edit
        // form tests treat as unchanged, so changing it means changing those expectations too.
        seedTribes({tribe(kOurs, QStringLiteral("山城老乡群"), type, QStringLiteral("周六洪崖洞集合"))});
        // Roles are 1 for the owner, 2 for a manager and 3 for an ordinary member. 10002 gives up
        // the ownership when the user takes it, so the tribe has exactly one owner: role 1 makes
        // 10002 a 3, while roles 0, 2 and 3 leave 10002 a 1.
        QJsonArray members{
            member(QStringLiteral("yunduo10002"), role == 1 ? 3 : 1, QString(), QStringLiteral("蓉城阿妹")),
            member(QStringLiteral("yunduo10003"), 3, QString(), QStringLiteral("西湖边的风"))};
        // With the user in front the tribe has three members, the count behind "3人" and
        // countOfMembers() == 3. For role 0 the user is left out and two remain.
        if (role != 0)
            members.prepend(member(kMe, role, QStringLiteral("小桃")));
        seedMembers(kOurs, members);
    }
    // The profile of tribe 1001, pushed, for the user in that role.
    SPTribeProfileViewController *pushedProfile(int role) {
        // Seeding comes before the page is made, because ours() reads the tribe from the service
        // and the page takes its rows from the user's standing there.
        joinAs(role);
        auto *page = new SPTribeProfileViewController;
        page->setTribe(ours());
        show(page);
        return page;
    }
    // Takes the tribe as the service holds it at the moment of the call, with its type and notice.
    // If the service has no tribe 1001, a bare one with the same id and name and type 0 stands in,
    // so a page can still be given something to show.
    IMTribe ours() {
        return kit().tribeService().tribeById(kOurs).value_or(IMTribe{kOurs, QStringLiteral("山城老乡群"), {}, 0, 0});
    }
    // Gives a section's row texts from top to bottom, so that one list comparison covers the
    // number of rows, their order and their wording.
    QStringList texts(SPTribeProfileViewController *page, int section) {
        QStringList out;
        for (auto row : page->rows(section))
            out << page->textOf(row);
        return out;
    }
    // Puts the page into a navigation controller of its own and presents that over the test's
    // stack. Tests use this where the page has to close by being dismissed; show() covers the
    // pushed case, where it closes by going back down the stack. The turn of the event loop lets
    // the presentation take place before the caller looks at it.
    template <typename Page> Page *presentInNav(Page *page) {
        nav()->presentViewController(new ui::NavigationController(page), false);
        test::processEvents();
        return page;
    }
    // The statuses used with it are 3 for an invitation waiting for an answer, 1 for one agreed to
    // and 0 for a plain message that asks nothing. The time is the same for each notice made here,
    // so their order on the page can't be relied on; a test that needs an order has to overwrite
    // it.
    static QJsonObject notice(const QString &id, int status, const QString &tribeName = QStringLiteral("珠江夜航群")) {
        return {{QStringLiteral("id"), id},
                {QStringLiteral("sender"), QStringLiteral("yunduo10004")},
                {QStringLiteral("description"), QStringLiteral("yunduo10004邀请你加入群")},
                {QStringLiteral("status"), status},
                {QStringLiteral("tribeName"), tribeName},
                {QStringLiteral("tribeId"), QStringLiteral("1003")},
                {QStringLiteral("time"), 1000}};
    }
};

// --- the list ---

TEST_F(TribePages, TheListGroupsOrdinaryAndMultiChatTribesUnderTwoFixedRows) {
    // Types 0, 1, 0 and 2 should give two ordinary rows, one multi-chat row and no place for 1004.
    // Together with the section of the two fixed rows that makes three sections.
    seedTribes({tribe(QStringLiteral("1001"), QStringLiteral("山城老乡群"), 0),
                tribe(QStringLiteral("1002"), QStringLiteral("周末火锅局"), 1),
                tribe(QStringLiteral("1003"), QStringLiteral("珠江夜航群"), 0),
                tribe(QStringLiteral("1004"), QStringLiteral("别的群"), 2)});
    auto *page = new SPTribeListViewController;
    show(page);
    ui::TableView *table = page->tableView();
    // This has to stop the test when it fails, since the lines below address sections 1 and 2
    // directly.
    ASSERT_EQ(page->numberOfSections(table), 3) << "a tribe of another type is never listed";
    EXPECT_EQ(page->numberOfRows(table, 0), 2);
    EXPECT_EQ(qobject_cast<SPContactCell *>(test::cellAt(table, 0, 0))->titleLabel()->text(), QStringLiteral("创建群"));
    EXPECT_EQ(qobject_cast<SPContactCell *>(test::cellAt(table, 0, 1))->titleLabel()->text(),
              QStringLiteral("搜索加入群"));
    EXPECT_EQ(page->titleForHeader(table, 1), QStringLiteral("群"));
    auto *header = qobject_cast<SPSectionTitleView *>(table->headerViewForSection(1));
    ASSERT_TRUE(header) << "the group's header is drawn in the lists' own grey";
    EXPECT_EQ(header->titleLabel()->text(), QStringLiteral("群"));
    EXPECT_EQ(header->titleLabel()->textColor(), QColor(0x9b, 0x9b, 0x9b));
    EXPECT_EQ(header->titleLabel()->font().pixelSize(), 12);
    EXPECT_EQ(header->backgroundColor(), QColor(0xf2, 0xf2, 0xf2));
    EXPECT_FALSE(table->headerViewForSection(2)) << "the multi-chat group has no header";
    EXPECT_EQ(page->numberOfRows(table, 1), 2);
    EXPECT_EQ(page->numberOfRows(table, 2), 1);
    EXPECT_EQ(qobject_cast<SPContactCell *>(test::cellAt(table, 2, 0))->titleLabel()->text(),
              QStringLiteral("周末火锅局"));

    // A tap starts a push, and settle() lets it finish; asking for the top page earlier could
    // still find the list. Either ordinary row would do here, as only the kind of page that opens
    // is checked.
    ASSERT_TRUE(test::tap(test::cellAt(table, 1, 1)));
    settle();
    auto *chat = top<SPTribeConversationViewController>();
    ASSERT_TRUE(chat) << "a tribe opens its conversation";
}

// Follows both fixed rows in one go: row 0 leads over an action sheet to the form, and after going
// back row 1 leads straight to the search page.
TEST_F(TribePages, CreatingGoesThroughTheSheetToAMultiChatForm) {
    auto *page = new SPTribeListViewController;
    show(page);
    ASSERT_TRUE(test::tap(test::cellAt(page->tableView(), 0, 0)));
    const auto sheet = test::currentAlert();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->actionSheet);
    EXPECT_EQ(sheet->buttons, QStringList({QStringLiteral("创建群"), QStringLiteral("取消")}));
    // The colours are read from the live alert controller, because the value returned by
    // currentAlert() is used only for the wording and kind. This has to happen before a button is
    // pressed, while the sheet is still the current alert.
    for (const QString &title : sheet->buttons)
        EXPECT_EQ(ui::AlertController::current()->buttonForAction(title)->titleColor(), QColor(Qt::black))
            << title.toStdString();
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("创建群")));
    settle();
    auto *form = top<SPTribeInfoEditViewController>();
    ASSERT_TRUE(form);
    // Mode 2 is the form that makes a multi-chat tribe; AMadeTribesProfileTakesTheFormsPlace sets
    // the same mode and sees type 1 sent. Mode 0 is the form that edits an existing tribe.
    EXPECT_EQ(form->mode(), 2u);
    EXPECT_EQ(form->title(), QStringLiteral("创建群"));

    // Going back without animation makes the list the top page at once, so that the second fixed
    // row can be tapped on the same page object.
    nav()->popViewController(false);
    test::processEvents();
    ASSERT_TRUE(test::tap(test::cellAt(page->tableView(), 0, 1)));
    settle();
    EXPECT_TRUE(top<SPSearchTribeViewController>());
}

// The expected counts are measured from a start of one ordinary tribe, 1001, and one multi-chat
// tribe, 1002. A row that should change nothing therefore expects 1 and 1.
struct ListEventRow {
    // Becomes the last part of the test's name through the generator at the instantiation.
    // GoogleTest requires such names to be unique within the suite and made of letters and digits.
    const char *name;
    QJsonObject event;
    int ordinary; // rows of the ordinary group after the event
    int multiChat;
};

class TribeListEvents : public TribePages, public ::testing::WithParamInterface<ListEventRow> {};

// One event is sent to an open list, and both groups are counted afterwards. Counting both also
// catches an event that takes a row from the wrong group.
TEST_P(TribeListEvents, TheListFollowsTheUsersOwnComingsAndGoings) {
    seedTribes({tribe(QStringLiteral("1001"), QStringLiteral("山城老乡群"), 0),
                tribe(QStringLiteral("1002"), QStringLiteral("周末火锅局"), 1)});
    auto *page = new SPTribeListViewController;
    show(page);
    settle();
    // The event arrives unasked, as news from the service, and the test answers no list request
    // after it. The counts thus have to follow from the event itself.
    channel().inject(GetParam().event);
    test::processEvents();
    EXPECT_EQ(page->numberOfRows(page->tableView(), 1), GetParam().ordinary);
    EXPECT_EQ(page->numberOfRows(page->tableView(), 2), GetParam().multiChat);
}

// A dissolved tribe concerns no single person, so that event leaves the person at its default and
// carries an empty string under the key.
QJsonObject event(const QString &name, const QString &tribeId, const QString &person = QString()) {
    return {{QStringLiteral("event"), name}, {QStringLiteral("tribeId"), tribeId}, {QStringLiteral("person"), person}};
}

// The event brings the tribe's own data because the list has not heard of 1004 before. Its type 1
// places it among the multi-chats, so when the user is the one who joined, that group goes from 1
// to 2.
QJsonObject joined(const QString &person) {
    QJsonObject e = event(QStringLiteral("tribe.joined"), QStringLiteral("1004"), person);
    e.insert(QStringLiteral("tribe"), QJsonObject{{QStringLiteral("id"), QStringLiteral("1004")},
                                                  {QStringLiteral("name"), QStringLiteral("江北老乡")},
                                                  {QStringLiteral("type"), 1}});
    return e;
}

// Most events come in pairs that differ only in the person. Expelling the user from 1001 gives 0
// and 1, while expelling yunduo10003 leaves 1 and 1, since somebody else's departure doesn't take
// the tribe off the user's list. Dissolving needs no such pair, as it ends the tribe for everyone
// in it.
INSTANTIATE_TEST_SUITE_P(
    Events, TribeListEvents,
    ::testing::Values(
        ListEventRow{"IWasExpelled", event(QStringLiteral("tribe.expelled"), QStringLiteral("1001"), kMe), 0, 1},
        ListEventRow{"AnotherWasExpelled",
                     event(QStringLiteral("tribe.expelled"), QStringLiteral("1001"), QStringLiteral("yunduo10003")), 1,
                     1},
        ListEventRow{"ILeft", event(QStringLiteral("tribe.left"), QStringLiteral("1002"), kMe), 1, 0},
        ListEventRow{"AnotherLeft",
                     event(QStringLiteral("tribe.left"), QStringLiteral("1002"), QStringLiteral("yunduo10003")), 1, 1},
        ListEventRow{"Dissolved", event(QStringLiteral("tribe.dissolved"), QStringLiteral("1001")), 0, 1},
        ListEventRow{"IJoined", joined(kMe), 1, 2},
        ListEventRow{"AnotherJoined", joined(QStringLiteral("yunduo10003")), 1, 1}),
    [](const auto &info) { return std::string(info.param.name); });

// Signs out underneath an open list and then pulls. The pull has to end by itself, because with no
// request sent there is no answer that could stop the refresh header later.
TEST_F(TribePages, APullWithoutASignInEndsAtOnceAskingNothing) {
    auto *page = new SPTribeListViewController;
    show(page);
    fakes.im->login().asyncLogout(nullptr);
    test::processEvents();
    // Showing the page may already have asked for the list, so the count is taken after the
    // sign-out and compared with itself instead of with zero.
    const int before = channel().count(QStringLiteral("tribes.list"));
    page->requestData();
    // No event loop turn stands between requestData() and these checks, so the tip and the stopped
    // header have to come from within the call.
    EXPECT_EQ(channel().count(QStringLiteral("tribes.list")), before);
    EXPECT_FALSE(page->tableView()->refreshHeader()->isRefreshing());
    EXPECT_EQ(test::currentTipText(), QStringLiteral("获取群列表失败"));
}

// The refusal must end the refresh and say so, yet leave the seeded row in place: a failed request
// tells nothing about which tribes the user is in.
TEST_F(TribePages, ARefusedListTipsAndKeepsItsRows) {
    seedTribes({tribe(QStringLiteral("1001"), QStringLiteral("山城老乡群"), 0)});
    auto *page = new SPTribeListViewController;
    show(page);
    page->requestData();
    // At least one, not exactly one, because showing the page may have asked as well. failAll()
    // then refuses whatever is waiting, so no request is left to keep the header turning.
    ASSERT_GE(channel().pendingCount(QStringLiteral("tribes.list")), 1);
    channel().failAll(QStringLiteral("tribes.list"), 500);
    test::processEvents();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("获取群列表失败"));
    EXPECT_EQ(page->numberOfRows(page->tableView(), 1), 1);
    EXPECT_FALSE(page->tableView()->refreshHeader()->isRefreshing());
}

// --- the profile ---

struct StandingRow {
    // The suffix of the test's name; the Chinese texts can't serve for that, as GoogleTest allows
    // only ASCII letters and digits there.
    const char *name;
    int role; // 0: not a member
    int type;
    QStringList middle; // the rows between the notice and the settings
    // Kept as a UTF-8 literal and turned into a QString with fromUtf8() at the comparison.
    const char *action;
};

class ProfileStanding : public TribePages, public ::testing::WithParamInterface<StandingRow> {};

// Checks the profile section by section: 0 is the notice, 1 the rows that depend on the role, 2
// the user's settings and 3 the single action. Other tests call selectRow() with these same
// numbers, so moving a section breaks them as well.
TEST_P(ProfileStanding, TheRowsAndTheActionFollowTheUsersStanding) {
    const StandingRow &row = GetParam();
    joinAs(row.role, row.type);
    auto *page = new SPTribeProfileViewController;
    page->setTribe(ours());
    show(page);
    EXPECT_EQ(texts(page, 0), QStringList({QStringLiteral("周六洪崖洞集合")}));
    EXPECT_EQ(texts(page, 1), row.middle);
    // Measures the section as laid out, since an empty section could still take up room for a
    // header or a gap. A stranger's must come out under 1 pixel; an owner's three rows must take
    // more than 3 × 44 = 132, a member's two more than 88.
    const qreal membersHeight = page->tableView()->rectForSection(1).height();
    if (row.middle.isEmpty())
        EXPECT_LT(membersHeight, 1) << "an outsider's empty member section closes up";
    else
        EXPECT_GT(membersHeight, 44 * row.middle.size());
    // The three settings rows are the same for everyone, a stranger included. What happens when a
    // stranger tries the nickname is covered by NicknameFailures.
    EXPECT_EQ(texts(page, 2),
              QStringList({QStringLiteral("群消息状态"), QStringLiteral("接收@消息"), QStringLiteral("我的昵称")}));
    EXPECT_EQ(texts(page, 3), QStringList({QString::fromUtf8(row.action)}));
    EXPECT_EQ(page->tribeNameLabel()->text(), QStringLiteral("山城老乡群"));
    EXPECT_EQ(page->tribeIDLabel()->text(), QStringLiteral("群号 1001"));
    // The detail belongs to the members row, which a stranger's profile doesn't have. For the
    // others joinAs() seeded the user and two more, hence three.
    if (row.role != 0) {
        EXPECT_EQ(page->detailOf(SPTribeProfileViewController::Row::Members), QStringLiteral("3人"));
    }
}

// The first list is for roles 1 and 2, the second for role 3. The type of the tribe makes no
// difference to these rows, only to the action below them.
const QStringList kManaging{QStringLiteral("群成员管理"), QStringLiteral("群信息编辑"), QStringLiteral("群二维码")};
const QStringList kListing{QStringLiteral("群成员列表"), QStringLiteral("群二维码")};

// Dissolving is offered for one combination only, the owner of an ordinary tribe. The owner of a
// multi-chat keeps the managing rows but gets "退出群" like the other members.
INSTANTIATE_TEST_SUITE_P(Standings, ProfileStanding,
                         ::testing::Values(StandingRow{"Stranger", 0, 0, {}, "加入群"},
                                           StandingRow{"Owner", 1, 0, kManaging, "解散群"},
                                           StandingRow{"OwnerOfAMultiChat", 1, 1, kManaging, "退出群"},
                                           StandingRow{"Manager", 2, 0, kManaging, "退出群"},
                                           StandingRow{"Member", 3, 0, kListing, "退出群"},
                                           StandingRow{"MemberOfAMultiChat", 3, 1, kListing, "退出群"}),
                         [](const auto &info) { return std::string(info.param.name); });

// Each operation appears twice, once answered and once refused, as the tip differs with the
// outcome while closing the page does not.
struct ActionRow {
    const char *name;
    int role;
    const char *op;
    bool ok;
    const char *tip;
};

class ProfileActions : public TribePages, public ::testing::WithParamInterface<ActionRow> {};

// Runs join, quit and dissolve through the same steps on a presented profile: choose the action,
// look at the request, answer or refuse it, then look at the tip and at whether the page is still
// up.
TEST_P(ProfileActions, TheActionAsksTheServiceTipsTheOutcomeAndClosesAPresentedProfile) {
    const ActionRow &row = GetParam();
    joinAs(row.role);
    auto *page = new SPTribeProfileViewController;
    page->setTribe(ours());
    presentInNav(page);
    // Section 3 has one row, and what it does follows from the role alone: 0 joins, 3 quits and 1
    // dissolves an ordinary tribe. The request is expected right after it, with no question to
    // confirm in between.
    page->selectRow(3, 0);
    ASSERT_EQ(channel().pendingCount(QString::fromUtf8(row.op)), 1);
    EXPECT_EQ(channel().lastArgs(QString::fromUtf8(row.op)).value(QStringLiteral("tribe")).toString(), kOurs);
    if (row.ok)
        channel().answer(QString::fromUtf8(row.op),
                         {{QStringLiteral("tribe"), tribe(kOurs, QStringLiteral("山城老乡群"), 0)}});
    else
        channel().fail(QString::fromUtf8(row.op), 403);
    test::processEvents();
    // The tip is looked at twice, here and after settle(), because for a leaving user the page is
    // dismissed in the meantime and the tip must not go with it.
    EXPECT_EQ(test::currentTipText(), QString::fromUtf8(row.tip));
    settle();
    // Somebody who joins stays on the profile whether or not it worked. The comparison thus
    // expects the page to be up for role 0 and gone for roles 1 and 3.
    const bool joining = row.role == 0;
    EXPECT_EQ(presented() == page, joining) << "leaving closes the presented profile, whatever the outcome";
    EXPECT_EQ(test::currentTipText(), QString::fromUtf8(row.tip)) << "the outcome stays in sight after the page closed";
}

INSTANTIATE_TEST_SUITE_P(Actions, ProfileActions,
                         ::testing::Values(ActionRow{"Join", 0, "tribe.join", true, "加入群成功"},
                                           ActionRow{"JoinRefused", 0, "tribe.join", false, "加入群失败"},
                                           ActionRow{"Quit", 3, "tribe.quit", true, "退出群成功"},
                                           ActionRow{"QuitRefused", 3, "tribe.quit", false, "退出群失败"},
                                           ActionRow{"Dissolve", 1, "tribe.dissolve", true, "解散群成功"},
                                           ActionRow{"DissolveRefused", 1, "tribe.dissolve", false, "解散群失败"}),
                         [](const auto &info) { return std::string(info.param.name); });

// Covers the order in which the news of the departure overtakes the answer. The page has then left
// the stack while its request is still open, and the outcome has to be told all the same.
TEST_F(TribePages, LeavingFromAPushedProfileToldBeforeTheAnswerStillTellsTheOutcome) {
    SPTribeProfileViewController *page = pushedProfile(3);
    page->selectRow(3, 0);
    ASSERT_EQ(channel().pendingCount(QStringLiteral("tribe.quit")), 1);
    // The service tells the user's own departure before it answers: the stack goes back to its root.
    tribeEvent(QStringLiteral("tribe.left"), kOurs, kMe);
    settle();
    // From here on the pointer is only compared, not followed: once off the stack the page may
    // have been destroyed.
    EXPECT_NE(nav()->topViewController(), page);
    channel().answer(QStringLiteral("tribe.quit"));
    settle();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("退出群成功"));
    // An empty list of keys means that the wait begun for the request has also been ended,
    // although the page that began it had gone before the answer came.
    EXPECT_TRUE(SPUtil::sharedInstance().waitingIndicatorKeys().isEmpty());
}

// A presented profile does not vanish at once when its tribe is dissolved; the user gets a second
// to see what happened. The pushed profile's way back is covered by the tests around it.
TEST_F(TribePages, ADissolvedTribesPresentedProfileClosesASecondLater) {
    joinAs(3);
    auto *page = new SPTribeProfileViewController;
    page->setTribe(ours());
    presentInNav(page);
    tribeEvent(QStringLiteral("tribe.dissolved"), kOurs);
    // The action changes at once, before the page closes, because the user no longer belongs to
    // the tribe.
    EXPECT_EQ(texts(page, 3), QStringList({QStringLiteral("加入群")}));
    advance(900);
    EXPECT_EQ(presented(), page);
    // The first 900 ms plus these 100 complete the second. The closing transition then needs its
    // own time, and the last 10 ms are a margin so that the check doesn't fall on the very edge.
    advance(100 + ui::ViewController::kTransitionMs + 10);
    EXPECT_FALSE(nav()->presentedViewController());
}

// Sends two events that must not close the page: one about another tribe, and one about another
// member of this tribe. The second still has an effect, as the member count falls from 3 to 2.
TEST_F(TribePages, AnotherTribesEventsLeaveTheProfileAlone) {
    joinAs(3);
    auto *page = new SPTribeProfileViewController;
    page->setTribe(ours());
    presentInNav(page);
    tribeEvent(QStringLiteral("tribe.dissolved"), QStringLiteral("1009"));
    tribeEvent(QStringLiteral("tribe.expelled"), kOurs, QStringLiteral("yunduo10003"));
    // Twice the delay after which a profile would close, so that a wrongly started timer would
    // have run out by now.
    advance(2000);
    EXPECT_EQ(presented(), page);
    EXPECT_EQ(texts(page, 3), QStringList({QStringLiteral("退出群")}));
    EXPECT_EQ(page->countOfMembers(), 2u) << "the other member went";
}

// For the rows that go back to the root the last three fields are only fillers, since the test
// returns before it reads them.
struct ProfileEventRow {
    const char *name;
    QJsonObject event;
    bool backToRoot; // the user's own leaving
    uint count;      // members shown afterwards (three before)
    QString tribeName;
    QString notice;
};

class ProfileEvents : public TribePages, public ::testing::WithParamInterface<ProfileEventRow> {};

// Tells an event to a pushed profile and looks at two things: whether the stack went back to its
// root, and if not, what the page now shows.
TEST_P(ProfileEvents, ThePushedProfileFollowsItsTribesEvents) {
    const ProfileEventRow &row = GetParam();
    joinAs(3);
    // A guarded pointer, because the user's own leaving takes the page off the stack and may
    // delete it. QPointer then becomes null, whereas a plain pointer would dangle.
    QPointer<SPTribeProfileViewController> page = new SPTribeProfileViewController;
    page->setTribe(ours());
    show(page);
    settle();
    // Makes sure of the starting point. Without three members before the event, an unchanged 3 or
    // a drop to 2 would prove nothing.
    ASSERT_EQ(page->countOfMembers(), 3u);
    channel().inject(row.event);
    test::processEvents();
    settle();
    // The stack holds the root page and the profile, so it counts 2 while the profile stays and 1
    // after it has gone.
    EXPECT_EQ(nav()->viewControllers().size(), row.backToRoot ? 1 : 2);
    if (row.backToRoot)
        return;
    ASSERT_TRUE(page);
    EXPECT_EQ(page->countOfMembers(), row.count);
    EXPECT_EQ(page->tribeNameLabel()->text(), row.tribeName);
    EXPECT_EQ(page->textOf(SPTribeProfileViewController::Row::Notice), row.notice);
}

// Carries only the fields that changed, next to the event's name and the tribe. The rows below
// rely on that: an update with only a notice must leave the name as it was, and the other way
// round. The two fixed keys are inserted last, so they win over equal keys in the fields.
QJsonObject tribeUpdate(const QJsonObject &fields) {
    QJsonObject e = fields;
    e.insert(QStringLiteral("event"), QStringLiteral("tribe.updated"));
    e.insert(QStringLiteral("tribeId"), kOurs);
    return e;
}

QJsonObject memberEvent(const QString &name, const QString &person) {
    return {{QStringLiteral("event"), name}, {QStringLiteral("tribeId"), kOurs}, {QStringLiteral("person"), person}};
}

// The changes are judged against three members, the name 山城老乡群 and the notice 周六洪崖洞集合. Another
// member leaving gives 2, another joining gives 4, and the two updates change one text each and
// keep the count at 3.
INSTANTIATE_TEST_SUITE_P(
    Events, ProfileEvents,
    ::testing::Values(
        ProfileEventRow{"IWasExpelled", memberEvent(QStringLiteral("tribe.expelled"), kMe), true, 0, {}, {}},
        ProfileEventRow{"ILeft", memberEvent(QStringLiteral("tribe.left"), kMe), true, 0, {}, {}},
        ProfileEventRow{"AnotherLeft", memberEvent(QStringLiteral("tribe.left"), QStringLiteral("yunduo10003")), false,
                        2, QStringLiteral("山城老乡群"), QStringLiteral("周六洪崖洞集合")},
        ProfileEventRow{"AnotherJoined",
                        [] {
                            // A function called on the spot, since the nested tribe has to be
                            // inserted after the event is built. It repeats the present name and
                            // notice, so the one thing that should change is the member count.
                            QJsonObject e = memberEvent(QStringLiteral("tribe.joined"), QStringLiteral("yunduo10007"));
                            e.insert(QStringLiteral("tribe"),
                                     QJsonObject{{QStringLiteral("id"), kOurs},
                                                 {QStringLiteral("name"), QStringLiteral("山城老乡群")},
                                                 {QStringLiteral("notice"), QStringLiteral("周六洪崖洞集合")},
                                                 {QStringLiteral("type"), 0}});
                            return e;
                        }(),
                        false, 4, QStringLiteral("山城老乡群"), QStringLiteral("周六洪崖洞集合")},
        ProfileEventRow{"OnlyTheNotice", tribeUpdate({{QStringLiteral("notice"), QStringLiteral("改到周日")}}), false,
                        3, QStringLiteral("山城老乡群"), QStringLiteral("改到周日")},
        ProfileEventRow{"TheName", tribeUpdate({{QStringLiteral("name"), QStringLiteral("山城老乡会")}}), false, 3,
                        QStringLiteral("山城老乡会"), QStringLiteral("周六洪崖洞集合")}),
    [](const auto &info) { return std::string(info.param.name); });

// Takes the dialog through its whole way: it opens with the present nickname, sends what was
// typed, and the row changes once the service has answered with the member's new data.
TEST_F(TribePages, TheNicknameDialogSendsTheNewNicknameAndShowsIt) {
    joinAs(3);
    auto *page = new SPTribeProfileViewController;
    page->setTribe(ours());
    show(page);
    EXPECT_EQ(page->detailOf(SPTribeProfileViewController::Row::Nickname), QStringLiteral("小桃"));
    page->selectRow(2, 2);
    ui::AlertController *alert = ui::AlertController::current();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), QStringLiteral("修改我的群昵称"));
    ui::TextField *field = alert->textFields().value(0);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), QStringLiteral("小桃"));
    // The field is emptied first, as it opens with the old nickname in it, and the request should
    // hold the typed text and nothing of the old one.
    field->setText(QString());
    ASSERT_TRUE(test::typeText(field, QStringLiteral("桃子")));
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("修改")));
    ASSERT_EQ(channel().pendingCount(QStringLiteral("tribe.nickname")), 1);
    EXPECT_EQ(channel().lastArgs(QStringLiteral("tribe.nickname")).value(QStringLiteral("nickname")).toString(),
              QStringLiteral("桃子"));
    // The answer brings the whole member with role 3 unchanged and the new nickname. The row's
    // text is checked only after it, when the service has confirmed the change.
    channel().answer(QStringLiteral("tribe.nickname"),
                     {{QStringLiteral("member"), member(kMe, 3, QStringLiteral("桃子"))}});
    test::processEvents();
    EXPECT_EQ(page->detailOf(SPTribeProfileViewController::Row::Nickname), QStringLiteral("桃子"));
    EXPECT_EQ(test::currentTipText(), QStringLiteral("修改我的群昵称成功"));
}

// A negative offset means the page is pulled down and a gap opens above the cover. The cover grows
// by the size of the gap: one 200 high and pulled by 50 would get the scale 250 / 200 = 1.25.
TEST_F(TribePages, PullingTheProfileDownStretchesTheCoverOverTheGap) {
    SPTribeProfileViewController *page = pushedProfile(3);
    const QRectF rest = page->coverImageView()->frame();
    page->stretchHeader(-50);
    const QRectF pulled = page->coverImageView()->frame();
    EXPECT_DOUBLE_EQ(page->coverScale(), (rest.height() + 50) / rest.height());
    // Scaling alone would spread the growth to both sides, so the frame is checked at its edges:
    // the top moves up by the whole 50, and the bottom and the horizontal centre stay. One pixel
    // of tolerance is allowed for rounding.
    EXPECT_NEAR(pulled.top(), -50, 1) << "it reaches the top of the gap";
    EXPECT_NEAR(pulled.bottom(), rest.bottom(), 1) << "and keeps its bottom edge";
    EXPECT_NEAR(pulled.center().x(), rest.center().x(), 1);
    // Scrolling the other way must not shrink the cover. The frame is compared exactly this time,
    // which also shows that nothing of the earlier stretch is left over.
    page->stretchHeader(30);
    EXPECT_EQ(page->coverImageView()->frame(), rest);
    EXPECT_EQ(page->coverScale(), 1);
}

// An empty field is a valid choice here and not a cancelled dialog: pressing "修改" still sends one
// request. The edit form differs, as there an emptied notice is not sent.
TEST_F(TribePages, AnEmptiedNicknameIsSentAsTyped) {
    SPTribeProfileViewController *page = pushedProfile(3);
    page->selectRow(2, 2);
    ASSERT_TRUE(ui::AlertController::current());
    ui::AlertController::current()->textFields().value(0)->setText(QString());
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("修改")));
    ASSERT_EQ(channel().pendingCount(QStringLiteral("tribe.nickname")), 1);
    EXPECT_EQ(channel().lastArgs(QStringLiteral("tribe.nickname")).value(QStringLiteral("nickname")).toString(),
              QString());
}

// An outsider has no nickname to change; a member's change can be refused.
class NicknameFailures : public TribePages, public ::testing::WithParamInterface<int> {};

// Two ways to the same tip. For the outsider the page gives up without asking the service, and for
// the member the service refuses; in both cases the row must read as it did before.
TEST_P(NicknameFailures, TipTheFailureAndKeepTheNickname) {
    const int role = GetParam();
    joinAs(role);
    auto *page = new SPTribeProfileViewController;
    page->setTribe(ours());
    show(page);
    // Read from the page instead of written out, because the text differs between the two
    // standings and only its staying the same matters.
    const QString before = page->detailOf(SPTribeProfileViewController::Row::Nickname);
    page->selectRow(2, 2);
    ASSERT_TRUE(ui::AlertController::current());
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("修改")));
    if (role != 0) {
        ASSERT_EQ(channel().pendingCount(QStringLiteral("tribe.nickname")), 1);
        channel().fail(QStringLiteral("tribe.nickname"), 403);
    }
    test::processEvents();
    // Counts the requests made, not those still waiting, so that for the outsider it proves none
    // was ever sent.
    EXPECT_EQ(channel().count(QStringLiteral("tribe.nickname")), role == 0 ? 0 : 1);
    EXPECT_EQ(test::currentTipText(), QStringLiteral("修改我的群昵称失败"));
    EXPECT_EQ(page->detailOf(SPTribeProfileViewController::Row::Nickname), before);
}

INSTANTIATE_TEST_SUITE_P(Standings, NicknameFailures, ::testing::Values(0, 3), [](const auto &info) {
    return info.param == 0 ? std::string("Outsider") : std::string("RefusedMember");
});

// detail and atSwitchEnabled describe the page after the service has answered. They follow the
// choice when it is accepted, and the setting held before when it is refused.
struct ReceiveRow {
    const char *choice;
    int setting;
    const char *detail;
    bool atSwitchEnabled;
    bool refused = false; // the service keeps the setting it had
};

class ProfileReceiving : public TribePages, public ::testing::WithParamInterface<ReceiveRow> {};

// Each choice on the sheet sends one number, and both the row and the @ switch have to agree with
// what the service finally keeps.
TEST_P(ProfileReceiving, TheMessageStateSheetStoresTheChoice) {
    SPTribeProfileViewController *page = pushedProfile(3);
    page->selectRow(2, 0);
    ASSERT_TRUE(test::pressAlertButton(QString::fromUtf8(GetParam().choice)));
    ASSERT_EQ(channel().pendingCount(QStringLiteral("settings.tribe")), 1);
    EXPECT_EQ(channel().lastArgs(QStringLiteral("settings.tribe")).value(QStringLiteral("receive")).toInt(),
              GetParam().setting);
    if (GetParam().refused)
        channel().fail(QStringLiteral("settings.tribe"), 403);
    else
        channel().answer(QStringLiteral("settings.tribe"));
    test::processEvents();
    EXPECT_EQ(page->detailOf(SPTribeProfileViewController::Row::MessageState), QString::fromUtf8(GetParam().detail));
    // An accepted choice is shown by the row alone, so no tip may appear; only the refusal brings
    // one up.
    EXPECT_EQ(test::currentTipText(), GetParam().refused ? QStringLiteral("设置失败") : QString());
    // The cell itself isn't used. Asking for it makes the page build the row, and the switch
    // checked next belongs to that row.
    test::cellAt(page->tableView(), 2, 1);
    ASSERT_TRUE(page->atSwitch());
    EXPECT_EQ(page->atSwitch()->isEnabled(), GetParam().atSwitchEnabled) << "@ messages are a choice only when blocked";
}

TEST_F(TribePages, ARefusedMentionChoiceTipsAndPutsTheSwitchBack) {
    joinAs(3);
    // Puts the stored settings in place before the page opens: receive 0 blocks the tribe, which
    // is the state where the switch can be used, and at true makes it start switched on. With
    // either value different the checks before the tap would fail.
    kit().settingService().read(
        {{QStringLiteral("tribes"), QJsonObject{{QStringLiteral("1001"), QJsonObject{{QStringLiteral("receive"), 0},
                                                                                     {QStringLiteral("at"), true}}}}}});
    auto *page = new SPTribeProfileViewController;
    page->setTribe(ours());
    show(page);
    test::cellAt(page->tableView(), 2, 1);
    ASSERT_TRUE(page->atSwitch());
    ASSERT_TRUE(page->atSwitch()->isEnabled());
    ASSERT_TRUE(page->atSwitch()->isOn());
    // Tapping turns the switch off on the screen at once while the service still has to agree,
    // which is why a refusal has something to put back.
    ASSERT_TRUE(test::tap(page->atSwitch()));
    ASSERT_EQ(channel().pendingCount(QStringLiteral("settings.tribe")), 1);
    EXPECT_FALSE(channel().lastArgs(QStringLiteral("settings.tribe")).value(QStringLiteral("at")).toBool());
    channel().fail(QStringLiteral("settings.tribe"), 500);
    test::processEvents();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("设置失败"));
    // Asks for the row again before looking at the switch, because the page may have rebuilt it
    // after the refusal and the earlier switch may no longer be the one shown.
    test::cellAt(page->tableView(), 2, 1);
    ASSERT_TRUE(page->atSwitch());
    EXPECT_TRUE(page->atSwitch()->isOn()) << "the switch shows what is kept";
}

// The last row sends 0 like the one before it, but is refused. The page then still reads "接收并推送"
// with the switch disabled, the state a newly opened profile starts from.
INSTANTIATE_TEST_SUITE_P(Choices, ProfileReceiving,
                         ::testing::Values(ReceiveRow{"接收并推送", 2, "接收并推送", false},
                                           ReceiveRow{"接收不推送", 1, "接收不推送", false},
                                           ReceiveRow{"屏蔽", 0, "屏蔽", true},
                                           ReceiveRow{"屏蔽", 0, "接收并推送", false, true}),
                         [](const auto &info) {
                             // Two rows share the setting 0, and GoogleTest refuses duplicate
                             // names, so the refused one gets a suffix: the names come out as 2,
                             // 1, 0 and 0Refused.
                             return std::to_string(info.param.setting) + (info.param.refused ? "Refused" : "");
                         });

// Opens the three rows of kManaging in their order: members, editing, QR code. After each of the
// first two the opened page is popped without animation, so the profile is on top again before the
// next row is chosen.
TEST_F(TribePages, ManagingRowsOpenTheirPagesForThisTribe) {
    joinAs(1);
    auto *page = new SPTribeProfileViewController;
    page->setTribe(ours());
    show(page);
    page->selectRow(1, 0);
    settle();
    ASSERT_TRUE(top<SPTribeMemberListViewController>());
    EXPECT_EQ(top<SPTribeMemberListViewController>()->tribe().tribeId, kOurs);
    nav()->popViewController(false);
    page->selectRow(1, 1);
    settle();
    ASSERT_TRUE(top<SPTribeInfoEditViewController>());
    EXPECT_EQ(top<SPTribeInfoEditViewController>()->mode(), 0u);
    nav()->popViewController(false);
    page->selectRow(1, 2);
    settle();
    auto *qr = top<SPTribeQRCodeViewController>();
    ASSERT_TRUE(qr);
    EXPECT_EQ(qr->nameLabel()->text(), QStringLiteral("山城老乡群"));
    // The test gives no answer to any request, so the code has to be drawn from what the page
    // already knows about the tribe.
    EXPECT_FALSE(qr->qrCodeImageView()->image().isNull());
}

// --- the members ---

struct RightsRow {
    // In the rows below, an empty manageButton ends the test early, so the toolbar field has no
    // meaning there.
    const char *name;
    int role;
    int type;
    const char *manageButton; // empty: none
    QStringList toolbar;      // in management mode
};

class MemberRights : public TribePages, public ::testing::WithParamInterface<RightsRow> {};

// The button and the toolbar are separate rights. A manager may enter management mode but finds no
// toolbar in it, so having the button doesn't imply that there is anything to press below.
TEST_P(MemberRights, TheManageButtonAndToolbarFollowTheRole) {
    const RightsRow &row = GetParam();
    joinAs(row.role, row.type);
    auto *page = new SPTribeMemberListViewController;
    page->setTribe(ours());
    show(page);
    EXPECT_EQ(page->manageButtonTitle(), QString::fromUtf8(row.manageButton));
    if (page->manageButtonTitle().isEmpty())
        return;
    page->toggleTableViewEdit();
    EXPECT_EQ(page->manageButtonTitle(), QStringLiteral("完成"));
    // Nobody is picked yet, so the first title is still the neutral "设为管理员". Once a member is
    // picked it changes to "设置为管理员" or "撤消管理员", as the management tests show.
    EXPECT_EQ(page->toolbarItemTitles(), row.toolbar);
    EXPECT_EQ(page->isToolbarShown(), !row.toolbar.isEmpty());
}

// Naming managers is offered only in an ordinary tribe, so the owner of a multi-chat has just
// "踢出群". An ordinary member has no button in an ordinary tribe but does have one in a multi-chat.
INSTANTIATE_TEST_SUITE_P(
    Roles, MemberRights,
    ::testing::Values(RightsRow{"Owner", 1, 0, "管理", {QStringLiteral("设为管理员"), QStringLiteral("踢出群")}},
                      RightsRow{"OwnerOfAMultiChat", 1, 1, "管理", {QStringLiteral("踢出群")}},
                      RightsRow{"Manager", 2, 0, "管理", {}}, RightsRow{"Member", 3, 0, "", {}},
                      RightsRow{"MemberOfAMultiChat", 3, 1, "管理", {}}),
    [](const auto &info) { return std::string(info.param.name); });

// For these tests section 0 holds the row for inviting and section 1 the members, in the order
// openAsOwner() answers them: the user, then 10002, then 10003.
class MemberManagement : public TribePages {
protected:
    // Leaves the page in management mode with nobody picked. A test about ordinary taps has to
    // toggle it off again first.
    SPTribeMemberListViewController *openAsOwner() {
        joinAs(1);
        auto *page = new SPTribeMemberListViewController;
        page->setTribe(ours());
        show(page);
        // This answer takes the place of the seeded members and makes 10003 a manager, so there is
        // one member of each role: row 0 the owner, row 1 ordinary, row 2 a manager. It must come
        // before the mode is switched on, so that the rows are settled when a test picks one.
        channel().answer(
            QStringLiteral("tribe.members"),
            {{QStringLiteral("members"), QJsonArray{member(kMe, 1), member(QStringLiteral("yunduo10002"), 3),
                                                    member(QStringLiteral("yunduo10003"), 2)}}});
        test::processEvents();
        page->toggleTableViewEdit();
        settle();
        return page;
    }
};

// Picks each of the three members in turn and watches the toolbar. The ordinary member can be made
// a manager, the manager can lose the role, and the owner's own row switches both items off.
TEST_F(MemberManagement, ThePickedMemberDecidesWhatTheToolbarOffers) {
    SPTribeMemberListViewController *page = openAsOwner();
    ui::TableView *table = page->tableView();
    EXPECT_FALSE(page->isManagerItemEnabled());
    EXPECT_FALSE(page->isExpelItemEnabled());
    ASSERT_TRUE(test::tap(test::cellAt(table, 1, 1)));
    EXPECT_TRUE(page->isManagerItemEnabled());
    EXPECT_TRUE(page->isExpelItemEnabled());
    EXPECT_EQ(page->toolbarItemTitles().first(), QStringLiteral("设置为管理员"));
    ASSERT_TRUE(test::tap(test::cellAt(table, 1, 2)));
    EXPECT_EQ(page->toolbarItemTitles().first(), QStringLiteral("撤消管理员"));
    EXPECT_EQ(table->indexPathsForSelectedRows().size(), 1) << "one member at a time";
    ASSERT_TRUE(test::tap(test::cellAt(table, 1, 0)));
    EXPECT_FALSE(page->isManagerItemEnabled()) << "not the owner self";
    EXPECT_FALSE(page->isExpelItemEnabled());
}

// The row goes away only after the service has confirmed, and the pick goes with it. The expel
// item must then be disabled again, as there is nobody left for it to act on.
TEST_F(MemberManagement, ExpellingAsksTheServiceAndTakesTheRowAway) {
    SPTribeMemberListViewController *page = openAsOwner();
    ASSERT_TRUE(test::tap(test::cellAt(page->tableView(), 1, 1)));
    page->expelMemberToolBarItemPressed();
    ASSERT_EQ(channel().pendingCount(QStringLiteral("tribe.expel")), 1);
    EXPECT_EQ(channel().lastArgs(QStringLiteral("tribe.expel")).value(QStringLiteral("person")).toString(),
              QStringLiteral("yunduo10002"));
    channel().answer(QStringLiteral("tribe.expel"), {{QStringLiteral("person"), QStringLiteral("yunduo10002")}});
    test::processEvents();
    EXPECT_EQ(page->members().size(), 2);
    EXPECT_FALSE(page->isExpelItemEnabled());
}

// Uses the same toolbar item twice on the same member. The first press sends role 2 and is
// accepted; the second finds a manager, so it sends 3 to take the role back, and is refused.
TEST_F(MemberManagement, SettingAManagerShowsTheNewRoleAndARefusalTips) {
    SPTribeMemberListViewController *page = openAsOwner();
    ASSERT_TRUE(test::tap(test::cellAt(page->tableView(), 1, 1)));
    page->managerToolBarItemPressed();
    EXPECT_EQ(channel().lastArgs(QStringLiteral("tribe.role")).value(QStringLiteral("role")).toInt(), 2);
    channel().answer(QStringLiteral("tribe.role"),
                     {{QStringLiteral("person"), QStringLiteral("yunduo10002")}, {QStringLiteral("role"), 2}});
    test::processEvents();
    EXPECT_EQ(page->members().value(1).role, 2);
    auto *cell = qobject_cast<SPTribeMemberCell *>(test::cellAt(page->tableView(), 1, 1));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->roleLabel()->text(), QStringLiteral("管理员"));

    // The member isn't tapped again, so the test also relies on the pick outliving the change of
    // role.
    page->managerToolBarItemPressed();
    EXPECT_EQ(channel().lastArgs(QStringLiteral("tribe.role")).value(QStringLiteral("role")).toInt(), 3);
    channel().fail(QStringLiteral("tribe.role"), 403);
    test::processEvents();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("修改管理员权限失败"));
    // After the refusal the member still has role 2: the list shows what the service last
    // confirmed and not what was asked for.
    EXPECT_EQ(page->members().value(1).role, 2);
}

// One friend is already a member and the other isn't, so the picker should offer exactly one. The
// invitation is then tried three times: accepted, refused without words, and refused with a text
// from the service.
TEST_F(MemberManagement, InvitingPicksFriendsWhoAreNotMembersYet) {
    seedFriends({{QStringLiteral("yunduo10002"), QStringLiteral("蓉城阿妹")},
                 {QStringLiteral("yunduo10005"), QStringLiteral("锦江春色")}});
    SPTribeMemberListViewController *page = openAsOwner();
    EXPECT_EQ(page->heightForRow(page->tableView(), ui::IndexPath(0, 0)), 64);
    ASSERT_TRUE(test::tap(test::cellAt(page->tableView(), 0, 0)));
    settle();
    auto *picker = qobject_cast<SPContactListController *>(presented());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->mode(), 2u);
    EXPECT_TRUE(picker->excludedPersonIDs().contains(QStringLiteral("yunduo10002")));
    EXPECT_EQ(picker->numberOfSections(picker->tableView()), 1) << "only 锦江春色 is left to pick";
    // Calls the method that receives the picker's result directly, instead of tapping through the
    // picker, so that the following attempts can reuse the same picker and choice.
    page->contactListController(picker, {QStringLiteral("yunduo10005")});
    ASSERT_EQ(channel().pendingCount(QStringLiteral("tribe.invite")), 1);
    EXPECT_EQ(channel().lastArgs(QStringLiteral("tribe.invite")).value(QStringLiteral("persons")).toArray(),
              QJsonArray{QStringLiteral("yunduo10005")});
    channel().answer(
        QStringLiteral("tribe.invite"),
        {{QStringLiteral("persons"), QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("yunduo10005")}}}}});
    test::processEvents();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("群邀请已发出"));
    EXPECT_EQ(page->members().size(), 3) << "an ordinary tribe's invitee joins only on accepting";

    // This refusal has no text of its own, so the page falls back to its general "邀请失败". The
    // member count stays at 3 as before.
    page->contactListController(picker, {QStringLiteral("yunduo10005")});
    channel().fail(QStringLiteral("tribe.invite"), 403);
    test::processEvents();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("邀请失败"));
    EXPECT_EQ(page->members().size(), 3);

    advance(3000);
    page->contactListController(picker, {QStringLiteral("yunduo10005")});
    // Here the refusal brings its own sentence, and the tip must show that sentence unchanged and
    // not the general one.
    channel().fail(QStringLiteral("tribe.invite"), 7, QStringLiteral("锦江春色拒绝了你的群邀请"));
    test::processEvents();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("锦江春色拒绝了你的群邀请")) << "the service's words";
    EXPECT_EQ(page->members().size(), 3);
}

// Management mode is put aside while another page covers the list and taken up again on return.
// Ending it by hand must clear that memory, otherwise coming back from a chat would switch the
// mode on again.
TEST_F(MemberManagement, ThePickerSuspendsManagementOnceAndDoneEndsIt) {
    SPTribeMemberListViewController *page = openAsOwner();
    ASSERT_TRUE(page->isManagementMode());
    ASSERT_TRUE(test::tap(test::cellAt(page->tableView(), 0, 0)));
    settle();
    auto *picker = qobject_cast<SPContactListController *>(presented());
    ASSERT_TRUE(picker);
    EXPECT_FALSE(page->isManagementMode()) << "the full-screen picker covers the page";
    EXPECT_FALSE(page->isToolbarShown());
    // Cancelling uncovers the list without inviting anyone, so the return of the mode is the one
    // change to be seen.
    picker->cancelBarButtonItemPressed();
    settle();
    EXPECT_TRUE(page->isManagementMode()) << "back as the user left it";
    EXPECT_EQ(page->manageButtonTitle(), QStringLiteral("完成"));

    page->toggleTableViewEdit(); // "完成"
    settle();
    EXPECT_FALSE(page->isManagementMode());
    // Opening a chat may close the member list on its way; while it lives, nothing is owed.
    QPointer<SPTribeMemberListViewController> list(page);
    ASSERT_TRUE(test::tap(test::cellAt(page->tableView(), 1, 1)));
    settle();
    ASSERT_TRUE(qobject_cast<IMConversationViewController *>(nav()->topViewController()));
    nav()->popViewController(false);
    settle();
    // The guarded pointer tells whether the list survived the way into the chat. If it did not,
    // there is no page left whose mode could be checked.
    if (list) {
        EXPECT_FALSE(list->isManagementMode()) << "nothing owed after 完成";
        EXPECT_EQ(list->manageButtonTitle(), QStringLiteral("管理"));
    }
}

// openAsOwner() leaves the mode on, where a tap picks a member. It is switched off first, so that
// the same tap on row 1 opens the conversation with 10002, whose id is the person's id behind
// "p2p:".
TEST_F(MemberManagement, OutsideManagementATapOpensTheMembersConversation) {
    SPTribeMemberListViewController *page = openAsOwner();
    page->toggleTableViewEdit();
    settle();
    ASSERT_TRUE(test::tap(test::cellAt(page->tableView(), 1, 1)));
    settle();
    auto *chat = qobject_cast<IMConversationViewController *>(nav()->topViewController());
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->conversation()->conversationId(), QStringLiteral("p2p:yunduo10002"));
}

// --- editing and making ---

TEST_F(TribePages, SavingWithNothingChangedAsksForAName) {
    // The fields are filled from the answer to tribe.get, so both equal what the service holds.
    // Saving then has nothing to send: the form asks for a name and makes no request.
    joinAs(1);
    auto *page = new SPTribeInfoEditViewController;
    page->setTribe(ours());
    show(page);
    channel().answer(
        QStringLiteral("tribe.get"),
        {{QStringLiteral("tribe"), tribe(kOurs, QStringLiteral("山城老乡群"), 0, QStringLiteral("周六洪崖洞集合"))}});
    test::processEvents();
    EXPECT_EQ(page->textFieldName()->text(), QStringLiteral("山城老乡群"));
    EXPECT_EQ(page->textFieldBulletin()->text(), QStringLiteral("周六洪崖洞集合"));
    page->saveModificationButtonPressed();
    const auto alert = test::currentAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message, QStringLiteral("请输入群名称"));
    EXPECT_EQ(channel().count(QStringLiteral("tribe.modify")), 0);
}

// Whether a field counts as changed is measured against the tribe seeded by joinAs(), with the
// name 山城老乡群 and the notice 周六洪崖洞集合.
struct EditRow {
    const char *name;
    const char *newName;
    const char *newNotice;
    bool sendsName;
    bool sendsNotice;
};

class TribeEdits : public TribePages, public ::testing::WithParamInterface<EditRow> {};

// Sets both fields for every row, the unchanged ones too, so the form has to compare values and
// can't go by which field was touched.
TEST_P(TribeEdits, OnlyChangedFieldsAreSent) {
    joinAs(1);
    auto *page = new SPTribeInfoEditViewController;
    page->setTribe(ours());
    show(page);
    page->textFieldName()->setText(QString::fromUtf8(GetParam().newName));
    page->textFieldBulletin()->setText(QString::fromUtf8(GetParam().newNotice));
    // Puts the name field into editing, because the last check is about saving ending it. Without
    // this the field would not be editing in the first place and that check would pass on its own.
    page->textFieldName()->becomeFirstResponder();
    test::processEvents();
    ASSERT_TRUE(page->textFieldName()->isEditing());
    page->saveModificationButtonPressed();
    ASSERT_EQ(channel().pendingCount(QStringLiteral("tribe.modify")), 1);
    const QJsonObject args = channel().lastArgs(QStringLiteral("tribe.modify"));
    // Looks for the key and not for its value, since a field that was not changed has to be absent
    // from the request altogether.
    EXPECT_EQ(args.contains(QStringLiteral("name")), GetParam().sendsName);
    EXPECT_EQ(args.contains(QStringLiteral("notice")), GetParam().sendsNotice);
    channel().answer(QStringLiteral("tribe.modify"));
    test::processEvents();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("更新群信息成功"));
    EXPECT_FALSE(page->textFieldName()->isEditing()) << "the field being edited gives up the keyboard";
}

// The last row empties the notice while changing the name. Only the name is sent, so an empty
// notice counts as no change and the tribe keeps the one it has.
INSTANTIATE_TEST_SUITE_P(Fields, TribeEdits,
                         ::testing::Values(EditRow{"Name", "解放碑老乡群", "周六洪崖洞集合", true, false},
                                           EditRow{"Notice", "山城老乡群", "周日磁器口", false, true},
                                           EditRow{"Both", "解放碑老乡群", "周日磁器口", true, true},
                                           EditRow{"EmptyNoticeKept", "解放碑老乡群", "", true, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// Makes a tribe and checks where the user ends up: on the new tribe's profile, with the form no
// longer beneath it, so that going back doesn't lead to a form already used.
TEST_F(TribePages, AMadeTribesProfileTakesTheFormsPlace) {
    auto *form = new SPTribeInfoEditViewController;
    // The mode is set before the form is shown, while the page can still be laid out for making a
    // tribe.
    form->setMode(2);
    show(form);
    ASSERT_TRUE(test::typeText(form->textFieldName(), QStringLiteral("江北老乡")));
    // The button is looked for in the whole navigation view, which includes the bar around the
    // form.
    ASSERT_TRUE(test::tap(test::find<ui::Button>(nav()->view(), QStringLiteral("createButton"))));
    ASSERT_EQ(channel().pendingCount(QStringLiteral("tribe.create")), 1);
    const QJsonObject args = channel().lastArgs(QStringLiteral("tribe.create"));
    EXPECT_EQ(args.value(QStringLiteral("name")).toString(), QStringLiteral("江北老乡"));
    EXPECT_EQ(args.value(QStringLiteral("type")).toInt(), 1);
    channel().answer(QStringLiteral("tribe.create"),
                     {{QStringLiteral("tribe"), tribe(QStringLiteral("1004"), QStringLiteral("江北老乡"), 1)}});
    settle();
    auto *profile = top<SPTribeProfileViewController>();
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->tribe().tribeId, QStringLiteral("1004"));
    // Only the address is compared here, which holds even if the form has been deleted after
    // leaving the stack.
    EXPECT_FALSE(nav()->viewControllers().contains(form));
    EXPECT_TRUE(kit().tribeService().tribeById(QStringLiteral("1004")));
}

// --- the notices ---

TEST_F(TribePages, NoticesShowAsCardsAndAnInvitationIsAnsweredThere) {
    // One notice of each kind the page draws differently: 7 waits for an answer, 6 is a plain
    // message and 5 was agreed to earlier. They go straight into the service, with no request on
    // the channel.
    kit().tribeService().readNotices(
        {notice(QStringLiteral("7"), 3), notice(QStringLiteral("6"), 0), notice(QStringLiteral("5"), 1)});
    auto *page = new SPTribeSystemConversationViewController;
    show(page);
    ui::TableView *table = page->tableView();
    ASSERT_EQ(page->numberOfRows(table, 0), 3);
    // Each card by its notice: height, status line, whether it offers the buttons.
    QMap<QString, std::tuple<qreal, QString, bool>> cards;
    // Stays at -1 if no card offers the buttons, and the check after the loop then stops the test
    // before the value is used as a row.
    int waiting = -1;
    // All three notices have the same time, so the row of each is not assumed. The cards are
    // collected by message id, and the one with buttons is remembered by its row.
    for (int i = 0; i < 3; ++i) {
        auto *cell = qobject_cast<SPTribeSystemMessageCell *>(test::cellAt(table, 0, i));
        ASSERT_TRUE(cell);
        // isVisibleTo() asks whether the view would show if the cell did, so the result doesn't
        // depend on the window itself being on the screen.
        const bool buttons = cell->operationsContentView()->isVisibleTo(cell);
        cards.insert(cell->message()->messageId,
                     {page->heightForRow(table, ui::IndexPath(0, i)),
                      cell->statusInfoLabel()->isVisibleTo(cell) ? cell->statusInfoLabel()->text() : QString(),
                      buttons});
        if (buttons)
            waiting = i;
    }
    // A message id is "notice-" followed by the notice's id. Cards are 130 high when they carry
    // either the buttons or a status line, and 86 when they have neither.
    EXPECT_EQ(cards.value(QStringLiteral("notice-7")), std::make_tuple(qreal(130), QString(), true));
    EXPECT_EQ(cards.value(QStringLiteral("notice-6")), std::make_tuple(qreal(86), QString(), false));
    EXPECT_EQ(cards.value(QStringLiteral("notice-5")), std::make_tuple(qreal(130), QStringLiteral("已同意"), false));
    ASSERT_GE(waiting, 0);
    auto *card = qobject_cast<SPTribeSystemMessageCell *>(test::cellAt(table, 0, waiting));
    EXPECT_EQ(card->tribeNameLabel()->text(), QStringLiteral("珠江夜航群"));
    // Agreeing sends the bare id 7, without the prefix used for messages, together with status 1.
    // The service answers with the notice in its new status, and the card is redrawn from that.
    card->acceptButtonPressed();
    ASSERT_EQ(channel().pendingCount(QStringLiteral("notices.process")), 1);
    const QJsonObject args = channel().lastArgs(QStringLiteral("notices.process"));
    EXPECT_EQ(args.value(QStringLiteral("notice")).toString(), QStringLiteral("7"));
    EXPECT_EQ(args.value(QStringLiteral("status")).toInt(), 1);
    channel().answer(QStringLiteral("notices.process"), {{QStringLiteral("notice"), notice(QStringLiteral("7"), 1)}});
    test::processEvents();
    // The cell is fetched again, as the table may have replaced it when the notice changed.
    card = qobject_cast<SPTribeSystemMessageCell *>(test::cellAt(table, 0, waiting));
    EXPECT_EQ(card->statusInfoLabel()->text(), QStringLiteral("已同意"));
    EXPECT_FALSE(card->operationsContentView()->isVisibleTo(card));
}

// The service writes the sender's id into the text, and the card should show a name in its place.
// The three notices cover a friend whose name is known, a stranger whose name has to be asked for,
// and a text that doesn't mention its sender.
TEST_F(TribePages, ANoticeCallsItsSenderByName) {
    seedFriends({{QStringLiteral("yunduo10004"), QStringLiteral("云朵狸小助手")}});
    // The time is the id read as a number, so the three notices have the different times 1, 2 and
    // 3.
    auto from = [](const QString &id, const QString &sender, const QString &description) {
        return QJsonObject{{QStringLiteral("id"), id},
                           {QStringLiteral("sender"), sender},
                           {QStringLiteral("description"), description},
                           {QStringLiteral("status"), 0},
                           {QStringLiteral("tribeName"), QStringLiteral("珠江夜航群")},
                           {QStringLiteral("tribeId"), QStringLiteral("1003")},
                           {QStringLiteral("time"), id.toInt()}};
    };
    kit().tribeService().readNotices(
        {from(QStringLiteral("1"), QStringLiteral("yunduo10004"), QStringLiteral("yunduo10004邀请你加入群")),
         from(QStringLiteral("2"), QStringLiteral("yunduo10005"), QStringLiteral("yunduo10005把你移出了群")),
         from(QStringLiteral("3"), QStringLiteral("yunduo10003"), QStringLiteral("群已解散"))});
    auto *page = new SPTribeSystemConversationViewController;
    show(page);
    ui::TableView *table = page->tableView();
    // Looks the card up by message id at each call. The second look at notice 2 thus reads
    // whatever cell the table shows after the name has come, not one kept from before.
    auto description = [&](const QString &id) {
        for (int i = 0; i < page->numberOfRows(table, 0); ++i) {
            auto *cell = qobject_cast<SPTribeSystemMessageCell *>(test::cellAt(table, 0, i));
            if (cell && cell->message()->messageId == QStringLiteral("notice-") + id)
                return cell->typeDescriptionLabel()->text();
        }
        return QString();
    };
    EXPECT_EQ(description(QStringLiteral("1")), QStringLiteral("云朵狸小助手邀请你加入群")) << "a cached name at once";
    EXPECT_EQ(description(QStringLiteral("2")), QStringLiteral("yunduo10005把你移出了群"))
        << "the id until the name comes";
    EXPECT_EQ(description(QStringLiteral("3")), QStringLiteral("群已解散"));
    // Gathers whom the page asked about. Only 10005 should be among them: 10004 is known from the
    // friends, and asking for 10003 would be of no use.
    QStringList asked;
    for (const auto &r : channel().requests)
        if (r.op == QStringLiteral("profile"))
            asked << r.args.value(QStringLiteral("person")).toString();
    EXPECT_TRUE(asked.contains(QStringLiteral("yunduo10005")));
    EXPECT_FALSE(asked.contains(QStringLiteral("yunduo10003"))) << "a text without the sender asks for no name";
    EXPECT_FALSE(asked.contains(QStringLiteral("yunduo10004")));
    // Several requests for the same person may be waiting, and each gets the same answer. The loop
    // ends when answer() reports that none is left.
    while (channel().answer(
        QStringLiteral("profile"),
        {{QStringLiteral("person"), QJsonObject{{QStringLiteral("id"), QStringLiteral("yunduo10005")},
                                                {QStringLiteral("nick"), QStringLiteral("老街坊")}}}})) {
    }
    test::processEvents();
    EXPECT_EQ(description(QStringLiteral("2")), QStringLiteral("老街坊把你移出了群"));
}

// The counterpart to agreeing: ignoring sends status 2. When the service refuses, the tip has
// wording of its own for this button.
TEST_F(TribePages, AnIgnoreThatFailsTips) {
    kit().tribeService().readNotices({notice(QStringLiteral("7"), 3)});
    auto *page = new SPTribeSystemConversationViewController;
    show(page);
    auto *card = qobject_cast<SPTribeSystemMessageCell *>(test::cellAt(page->tableView(), 0, 0));
    ASSERT_TRUE(card);
    card->ignoreButtonPressed();
    EXPECT_EQ(channel().lastArgs(QStringLiteral("notices.process")).value(QStringLiteral("status")).toInt(), 2);
    channel().fail(QStringLiteral("notices.process"), 500);
    test::processEvents();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("忽略群邀请失败"));
}

TEST_F(TribePages, LeavingByTheBackButtonKeepsTheNotices) {
    fakes.im->login().reportStatus(kIMStatusLoginCompleted); // the facade follows the notices from now on
    kit().tribeService().readNotices({notice(QStringLiteral("7"), 3), notice(QStringLiteral("6"), 0)});
    // The entry has to exist beforehand, otherwise finding it at the end would not show that
    // leaving had spared it.
    ASSERT_TRUE(kit().conversationService().fetchConversation(SPKitFacade::tribeSystemConversationId()));
    // A plain page is put underneath first, so that going back from the notices has somewhere to
    // land above the root.
    nav()->pushViewController(new ui::ViewController, false);
    auto *page = new SPTribeSystemConversationViewController;
    show(page);
    page->clickLeftItem();
    settle();
    EXPECT_NE(nav()->topViewController(), page);
    // Leaving must not be taken for clearing: no clear request goes out, both notices remain, and
    // the list keeps its entry for them.
    EXPECT_EQ(channel().count(QStringLiteral("notices.clear")), 0);
    EXPECT_EQ(kit().tribeService().tribeSystemConversation()->count(), 2) << "a pending invitation stays";
    EXPECT_TRUE(kit().conversationService().fetchConversation(SPKitFacade::tribeSystemConversationId()));
}

// The conversation list has a single entry for the notices, kept in step with the system
// conversation. It is absent while there are none, appears with the first one and changes with the
// next.
TEST_F(TribePages, OneListEntryStandsForTheNoticesAndFollowsThem) {
    fakes.im->login().reportStatus(kIMStatusLoginCompleted); // the facade follows the notices from now on
    const IMConversationPtr system = kit().tribeService().tribeSystemConversation();
    EXPECT_FALSE(kit().conversationService().fetchConversation(SPKitFacade::tribeSystemConversationId()))
        << "no notices, no entry";
    kit().tribeService().readNotices({notice(QStringLiteral("6"), 0)});
    test::processEvents();
    const IMConversationPtr entry =
        kit().conversationService().fetchConversation(SPKitFacade::tribeSystemConversationId());
    ASSERT_TRUE(entry);
    // Both sides are read afresh at each call, while the entry itself was fetched only once. The
    // second call therefore requires the existing entry to be updated; a new entry put in its
    // place would leave this one out of date.
    auto mirrors = [&] {
        const IMMessagePtr latest = system->objectAt(system->count() - 1);
        EXPECT_EQ(entry->unreadCount(), system->unreadCount());
        EXPECT_EQ(entry->latestContent(), latest->body.summary());
        EXPECT_EQ(entry->latestTime(), latest->time);
    };
    mirrors();
    QJsonObject invitation = notice(QStringLiteral("8"), 3, QStringLiteral("江北老乡群"));
    invitation.insert(QStringLiteral("description"), QStringLiteral("yunduo10004邀请你加入群“江北老乡群”"));
    // Later than the 1000 of the first notice, so this one is the latest, the one whose text and
    // time the entry has to show.
    invitation.insert(QStringLiteral("time"), 2000);
    // This notice comes in as an event on the channel, whereas the first was read directly into
    // the service. The entry has to follow both ways.
    channel().inject({{QStringLiteral("event"), QStringLiteral("notice")}, {QStringLiteral("notice"), invitation}});
    test::processEvents();
    ASSERT_EQ(system->count(), 2);
    mirrors();
    EXPECT_TRUE(entry->latestContent().contains(QStringLiteral("江北老乡群"))) << entry->latestContent().toStdString();
}

// Clearing touches three places: the rows on the page, the unread count of the system conversation
// and the entry in the conversation list. The page stays open for a while afterwards, so the user
// sees it empty before it closes.
TEST_F(TribePages, ClearingEmptiesTheNoticesEverywhereAndClosesTwoSecondsLater) {
    fakes.im->login().reportStatus(kIMStatusLoginCompleted); // the facade follows the notices from now on
    kit().tribeService().readNotices({notice(QStringLiteral("7"), 3), notice(QStringLiteral("6"), 0)});
    nav()->pushViewController(new ui::ViewController, false);
    auto *page = new SPTribeSystemConversationViewController;
    show(page);
    ASSERT_TRUE(test::tap(test::find<ui::Button>(nav()->view(), QStringLiteral("clearButton"))));
    ASSERT_EQ(channel().pendingCount(QStringLiteral("notices.clear")), 1);
    channel().answer(QStringLiteral("notices.clear"));
    test::processEvents();
    EXPECT_EQ(page->numberOfRows(page->tableView(), 0), 0);
    EXPECT_EQ(kit().tribeService().tribeSystemConversation()->unreadCount(), 0);
    EXPECT_FALSE(kit().conversationService().fetchConversation(SPKitFacade::tribeSystemConversationId()))
        << "without notices the conversation list has no entry for them";
    // Stops 100 ms short of the delay to show that the page is still there. The next step makes up
    // the rest and adds the transition time with a margin of 10 ms.
    advance(SPTribeSystemConversationViewController::kClearCloseMs - 100);
    EXPECT_EQ(nav()->topViewController(), page);
    advance(100 + ui::ViewController::kTransitionMs + 10);
    EXPECT_NE(nav()->topViewController(), page);
}

// --- finding a tribe ---

TEST_F(TribePages, ANumberFoundOpensTheProfileWhereTheUserCanJoin) {
    // No tribe is seeded, so the user has no standing in 1003 and the profile that opens must
    // offer joining.
    auto *page = new SPSearchTribeViewController;
    show(page);
    settle();
    ASSERT_TRUE(test::typeText(page->searchTextField(), QStringLiteral("1003")));
    ASSERT_TRUE(test::pressReturn(page->searchTextField()));
    // Return is pressed a second time while the first search has no answer yet. One pending
    // request shows that the second press was ignored.
    ASSERT_TRUE(test::pressReturn(page->searchTextField()));
    EXPECT_EQ(channel().pendingCount(QStringLiteral("tribe.get")), 1) << "one search at a time";
    EXPECT_EQ(channel().lastArgs(QStringLiteral("tribe.get")).value(QStringLiteral("tribe")).toString(),
              QStringLiteral("1003"));
    channel().answer(QStringLiteral("tribe.get"),
                     {{QStringLiteral("tribe"), tribe(QStringLiteral("1003"), QStringLiteral("珠江夜航群"), 0)}});
    settle();
    auto *profile = top<SPTribeProfileViewController>();
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->tribe().tribeId, QStringLiteral("1003"));
    EXPECT_EQ(texts(profile, 3), QStringList({QStringLiteral("加入群")}));
}

// An empty field ends the matter before anything is sent, while an unknown number goes to the
// service and comes back refused.
TEST_F(TribePages, AnUnknownNumberTipsAndAnEmptyFieldAsksNothing) {
    auto *page = new SPSearchTribeViewController;
    show(page);
    settle();
    ASSERT_TRUE(test::pressReturn(page->searchTextField()));
    EXPECT_EQ(channel().count(QStringLiteral("tribe.get")), 0);
    ASSERT_TRUE(test::typeText(page->searchTextField(), QStringLiteral("9999")));
    ASSERT_TRUE(test::pressReturn(page->searchTextField()));
    channel().fail(QStringLiteral("tribe.get"), 404);
    test::processEvents();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("未找到该群，请确认群帐号后重试"));
    // The search must count as over after a failure too. As only one runs at a time, a mark left
    // standing would block the next attempt.
    EXPECT_FALSE(page->isSearching());
}

// Goes through the reader twice, first with a code that isn't a tribe's and then with a real one.
// Only the second may lead back to the search page and start a search.
TEST_F(TribePages, AScannedTribeCodeComesBackAndSearchesItsNumber) {
    auto *page = new SPSearchTribeViewController;
    show(page);
    settle();
    page->presentQRCodeReaderViewController();
    settle();
    auto *reader = top<SPQRCodeReaderViewController>();
    ASSERT_TRUE(reader);
    // Another code stops the reader where it is.
    reader->readImage(SPTribeQRCodeViewController::generateQRCodeImageWithText(QStringLiteral("https://example.org/"),
                                                                               QSize(300, 300)));
    settle();
    // With the foreign code the reader stays on top, no longer scanning, and no tribe is asked
    // for.
    EXPECT_EQ(nav()->topViewController(), reader);
    EXPECT_FALSE(reader->isScanning());
    EXPECT_EQ(channel().count(QStringLiteral("tribe.get")), 0);
    nav()->popViewController(false);
    settle();

    // The reader is opened anew after the first was left in its stopped state, and the new one has
    // to be scanning again.
    page->presentQRCodeReaderViewController();
    settle();
    reader = top<SPQRCodeReaderViewController>();
    ASSERT_TRUE(reader);
    EXPECT_TRUE(reader->isScanning());
    // The desktop's camera: a picture of the tribe's code, chosen from the disk.
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("tribe-code.png"));
    ASSERT_TRUE(SPTribeQRCodeViewController::generateQRCodeImageWithText(SPTribeLink::write(QStringLiteral("1003")),
                                                                         QSize(300, 300))
                    .save(picture));
    // The answer is queued before the button is tapped, so that the chooser has a file to return
    // without a dialog that someone would have to operate.
    device::FileChooser::queueAnswerForTesting({picture});
    ASSERT_TRUE(test::tap(test::find<ui::Button>(reader->view(), QStringLiteral("chooseQRCodeButton"))));
    test::processEvents(); // the chooser answers on a later turn
    settle();
    EXPECT_EQ(nav()->topViewController(), page);
    // The number is put into the field and searched for at once: the request is waiting although
    // nobody pressed return on this page.
    EXPECT_EQ(page->searchTextField()->text(), QStringLiteral("1003"));
    ASSERT_EQ(channel().pendingCount(QStringLiteral("tribe.get")), 1);
    EXPECT_EQ(channel().lastArgs(QStringLiteral("tribe.get")).value(QStringLiteral("tribe")).toString(),
              QStringLiteral("1003"));
}

struct TribePagesLinkRow {
    const char *name;
    // A function and not a finished string, so the link is put together when the test runs and not
    // while the table of rows is being built.
    std::function<QString()> text;
    // Holds nothing when the text must not be read as naming a tribe, which is different from an
    // empty id.
    std::optional<QString> tribeId;
};

class TribeLinks : public TribePages, public ::testing::WithParamInterface<TribePagesLinkRow> {};

TEST_P(TribeLinks, OnlyOurSchemeAndPathNameATribe) {
    EXPECT_EQ(SPTribeLink::read(GetParam().text()), GetParam().tribeId);
}

// Joins the parts as they are, without escaping. The rows can thus hold queries that write() would
// not produce, such as a repeated key or a second equals sign.
QString ourLink(const QString &pathAndQuery) {
    return SPTribeLink::scheme() + QStringLiteral("://") + SPTribeLink::host() + pathAndQuery;
}

// The scheme and the path must match, but the host may be any. Of two pairs the later counts, so 1
// then 2 gives 2; of "9=1003" the part after the last equals sign counts. Percent escapes are
// resolved in the key as well as in the value. In "10 0&3" the ampersand would cut the id short if
// write() left it unescaped. An empty id reads as none.
INSTANTIATE_TEST_SUITE_P(
    Texts, TribeLinks,
    ::testing::Values(
        TribePagesLinkRow{"Written", [] { return SPTribeLink::write(QStringLiteral("1003")); }, QStringLiteral("1003")},
        TribePagesLinkRow{"Escaped", [] { return SPTribeLink::write(QStringLiteral("10 0&3")); },
                          QStringLiteral("10 0&3")},
        TribePagesLinkRow{
            "AnyHost",
            [] { return SPTribeLink::scheme() + QStringLiteral("://elsewhere.example/searchTribe?tribeId=123"); },
            QStringLiteral("123")},
        TribePagesLinkRow{"LaterPairWins", [] { return ourLink(QStringLiteral("/searchTribe?tribeId=1&tribeId=2")); },
                          QStringLiteral("2")},
        TribePagesLinkRow{"LastPartIsTheValue", [] { return ourLink(QStringLiteral("/searchTribe?tribeId=9=1003")); },
                          QStringLiteral("1003")},
        TribePagesLinkRow{"EscapedByAnother",
                          [] { return ourLink(QStringLiteral("/searchTribe?tribe%49d=%31%30%30%33")); },
                          QStringLiteral("1003")},
        TribePagesLinkRow{"OtherScheme", [] { return QStringLiteral("https://example.org/searchTribe?tribeId=1003"); },
                          std::nullopt},
        TribePagesLinkRow{"OtherPath", [] { return ourLink(QStringLiteral("/other?tribeId=1003")); }, std::nullopt},
        TribePagesLinkRow{"NoId", [] { return ourLink(QStringLiteral("/searchTribe?tribeId=")); }, std::nullopt},
        TribePagesLinkRow{"NotALink", [] { return QStringLiteral("1003"); }, std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace messaging_test
