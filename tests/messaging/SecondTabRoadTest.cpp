// Every messaging page is reached by taps from the program's second tab ("diz"), with the
// shared facade on the fake messaging kit.
#include "../app/ShellFixture.h"

#include "app/JQXTableBarController.h"
#include "core/net/NetworkCall.h"
#include "friends/JQXChatInfoViewController.h"
#include "friends/JQXFriendCircleViewController.h"
#include "friends/JQXPersonMaterialViewController.h"
#include "kits/im/FakeIMService.h"
#include "kits/im/ui/IMConversationListViewController.h"
#include "kits/im/ui/IMConversationViewController.h"
#include "messaging/contacts/SPContactListController.h"
#include "messaging/contacts/SPContactRequestListController.h"
#include "messaging/contacts/SPSearchContactViewController.h"
#include "messaging/tribes/SPSearchTribeViewController.h"
#include "messaging/tribes/SPTribeInfoEditViewController.h"
#include "messaging/tribes/SPTribeListViewController.h"
#include "messaging/tribes/SPTribeMemberListViewController.h"
#include "messaging/tribes/SPTribeProfileViewController.h"
#include "messaging/tribes/SPTribeQRCodeViewController.h"
#include "messaging/tribes/SPTribeSystemConversationViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

#include <QJsonArray>

using namespace kits;

namespace messaging_test {
namespace {

// The signed-in account. The tribe test below names it as a member with role 1, which makes the
// profile page treat the user as the owner.
const QString kMe = QStringLiteral("yunduo10001");

// SetUp brings the program up to its second tab with the user signed in, and the tests then move
// on by taps, answering the fake channel where a page asks for something. The helpers work on that
// tab's own navigation stack.
class SecondTab : public test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        useStandIn();
        SPKitFacade &shared = SPKitFacade::sharedInstance();
        // The hook is called later, so it returns whatever window exists at that moment: null
        // until tabWindow is made below. It captures this fixture, which is why TearDown must take
        // it out again.
        shared.hooks().window = [this] { return tabWindow.get(); };
        shared.callThisInDidFinishLaunching();
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can use the kit
        // without checking it again.
        ASSERT_TRUE(shared.imKit());
        shared.callThisAfterISVAccountLoginSuccessWithIMLoginId(kMe, QStringLiteral("messaging-secret"));
        // The program's own session: the home page's tabs ask for one.
        JQXUserInfoManagerShared::writeEncrypted(session_key::kAccessToken,
                                                 server().issueTokenForTesting(QStringLiteral("13800138000")));
        // The token and account id are stored before the tab controller is made, because the pages
        // it loads look for a session as they start.
        JQXUserInfoManagerShared::writeEncrypted(session_key::kAccountId, kMe);
        fakes.im->login().completeLogin();
        fakes.im->login().reportStatus(kIMStatusLoginCompleted); // as the kit's connection reports it
        tabWindow = std::make_unique<ui::Window>();
        tabs = new JQXTableBarController;
        tabWindow->setRootViewController(tabs);
        tabWindow->makeKeyAndVisible();
        test::processEvents();
        // Requests started by the first pages must have ended before the tap, or a late answer
        // could change the pages while the test is working on them.
        ASSERT_TRUE(test::waitUntil([] { return net::requestsInFlight() == 0; }));
        ASSERT_TRUE(test::tap(tabs->tabBar()->itemView(JQXTableBarController::kDizTab)));
        settle();
        ASSERT_EQ(tabs->selectedIndex(), int(JQXTableBarController::kDizTab));
        // The home page is the bottom of the tab's stack. An empty stack gives null through
        // value(0), and a page of another class gives null through the cast; the ASSERT catches
        // both.
        home = qobject_cast<JQXFriendCircleViewController *>(nav()->viewControllers().value(0));
        ASSERT_TRUE(home);
    }
    // The window goes first, with its pages, and pending events are let through while the facade
    // and the fakes still exist. The hook is cleared next, since it points into this fixture, and
    // the base comes last.
    void TearDown() override {
        tabWindow.reset();
        test::processEvents();
        SPKitFacade::sharedInstance().hooks().window = nullptr;
        ShellTest::TearDown();
    }

    IMKit &kit() { return *SPKitFacade::sharedInstance().imKit(); }
    FakeIMChannel &channel() { return fakes.im->channel(); }
    ui::NavigationController *nav() {
        return qobject_cast<ui::NavigationController *>(tabs->viewControllers().value(JQXTableBarController::kDizTab));
    }
    // Goes ten milliseconds past the length of a page transition, so that the new page is on top
    // when the next line looks for it.
    void settle() { advance(ui::ViewController::kTransitionMs + 10); }
    // Gives null when the top page is of another class, so one EXPECT_TRUE on the result checks
    // both that a page is there and that it is the right one.
    template <typename T> T *top() { return qobject_cast<T *>(nav()->topViewController()); }
    // A tap on one of the home page's four tabs ("chat", "circle", "address", "tribe").
    void showTab(const QString &name, int index) {
        // The button's object name is built from the tab's: "address" looks for
        // "addressTabButton". A failed ASSERT here leaves this helper but not the test that called
        // it, which holds for the other helpers too.
        ASSERT_TRUE(test::tap(test::find<ui::Button>(home->view(), name + QStringLiteral("TabButton"))));
        settle();
        ASSERT_EQ(home->selectedTab(), index);
    }
    void tapBarButton(const QString &name) {
        // The search covers the whole navigation view, so buttons in the bar are found as well as
        // those inside the page.
        ASSERT_TRUE(test::tap(test::find<ui::Button>(nav()->view(), name))) << name.toStdString();
        settle();
    }
    void tapRow(ui::TableView *table, int section, int row) {
        ASSERT_TRUE(test::tap(test::cellAt(table, section, row)));
        settle();
    }
    // Goes back directly, without animation and without using the page's back button.
    void back() {
        nav()->popViewController(false);
        settle();
    }
    // Types into a page's field and presses return.
    void search(ui::TextField *field, const QString &text) {
        ASSERT_TRUE(test::typeText(field, text));
        ASSERT_TRUE(test::pressReturn(field));
    }
    // Taps the row of a conversation in the home page's list.
    void openFromList(const QString &conversationId) {
        // This works while the home page shows its conversation list; with another tab selected
        // the cast gives null and the helper stops.
        auto *list = qobject_cast<IMConversationListViewController *>(home->tableViewController());
        ASSERT_TRUE(list);
        // Lets the list take in conversations changed just before the call, so that the row
        // numbers read below are the current ones.
        test::processEvents();
        // Stays -1 when no row matches, which the ASSERT after the loop reports with the id. Rows
        // without a conversation are skipped.
        int row = -1;
        for (int i = 0; i < list->tableView()->numberOfRows(0); ++i)
            if (list->conversationAt(i) && list->conversationAt(i)->conversationId() == conversationId)
                row = i;
        ASSERT_GE(row, 0) << "not listed: " << conversationId.toStdString();
        tapRow(list->tableView(), 0, row);
    }

    // The window is owned here, while the two pointers below only watch objects that belong to it
    // and turn null when those are destroyed.
    std::unique_ptr<ui::Window> tabWindow;
    QPointer<JQXTableBarController> tabs;
    QPointer<JQXFriendCircleViewController> home;
};

TEST_F(SecondTab, AConversationLeadsToItsChatSettings) {
    // The conversation and its message are put straight into the kit. From there the way is by
    // taps: the row in the list, the chat page, then the settings button in its bar.
    const IMConversationPtr c =
        kit().conversationService().conversationForPerson(IMPerson(QStringLiteral("yunduo10002")));
    auto m = std::make_shared<IMMessage>();
    m->messageId = QStringLiteral("41");
    m->author = IMPerson(QStringLiteral("yunduo10002"));
    m->body = IMMessageBody::makeText(QStringLiteral("老乡好"));
    m->time = 1000;
    c->insertMessage(m, true);
    openFromList(c->conversationId());
    ASSERT_TRUE(top<IMConversationViewController>());
    tapBarButton(QStringLiteral("chatSettingsButton"));
    EXPECT_TRUE(top<JQXChatInfoViewController>());
}

TEST_F(SecondTab, ContactsLeadToNewFellows) {
    showTab(QStringLiteral("address"), 2);
    auto *contacts = qobject_cast<SPContactListController *>(home->addressBookVC());
    ASSERT_TRUE(contacts);
    tapRow(contacts->tableView(), 0, 0);
    EXPECT_TRUE(top<SPContactRequestListController>());
}

// Pages take their size after loading; a list that kept the first size would reach past
// the view's bottom, its last rows out of reach.
TEST_F(SecondTab, PushedListsEndInsideTheirPage) {
    // The point at the table's lower edge is mapped into the page's coordinates: a table at y 60
    // with height 500 ends at 560, which must not exceed the view's height. The search goes
    // through nested views, so a table inside a container is measured too.
    auto listsInside = [](ui::ViewController *page) {
        ASSERT_TRUE(page);
        const QWidget *view = page->view();
        for (const ui::TableView *table : view->findChildren<ui::TableView *>())
            EXPECT_LE(table->mapTo(view, QPoint(0, table->height())).y(), view->height())
                << page->metaObject()->className() << " " << table->objectName().toStdString();
    };
    showTab(QStringLiteral("address"), 2);
    auto *contacts = qobject_cast<SPContactListController *>(home->addressBookVC());
    ASSERT_TRUE(contacts);
    tapRow(contacts->tableView(), 0, 0);
    listsInside(top<SPContactRequestListController>());
    back();
    tapBarButton(QStringLiteral("addBarButton"));
    // The label is looked for in the whole window, not under the navigation view as the bar button
    // is, so it is found wherever the menu is put.
    ASSERT_TRUE(test::tap(test::find<QWidget>(tabWindow.get(), QStringLiteral("findLabel"))));
    settle();
    listsInside(top<SPSearchContactViewController>());
}

TEST_F(SecondTab, TheSearchLeadsToThePersonPage) {
    tapBarButton(QStringLiteral("addBarButton"));
    ASSERT_TRUE(test::tap(test::find<QWidget>(tabWindow.get(), QStringLiteral("findLabel"))));
    settle();
    auto *page = top<SPSearchContactViewController>();
    ASSERT_TRUE(page);
    search(page->searchTextField(), QStringLiteral("yunduo10003"));
    // The typed id shows a strip, and tapping it leads to the profile request answered next. The
    // person page opens after that answer, not at the tap.
    ASSERT_TRUE(test::tap(page->searchStrip()));
    channel().answer(QStringLiteral("profile"),
                     {{QStringLiteral("person"), QJsonObject{{QStringLiteral("id"), QStringLiteral("yunduo10003")}}}});
    settle();
    auto *person = top<JQXPersonMaterialViewController>();
    ASSERT_TRUE(person);
    EXPECT_EQ(person->accountId(), QStringLiteral("yunduo10003"));
}

TEST_F(SecondTab, TribesLeadToTheCreationForm) {
    showTab(QStringLiteral("tribe"), 3);
    auto *tribes = qobject_cast<SPTribeListViewController *>(home->tribeVC());
    ASSERT_TRUE(tribes);
    // The first row opens a sheet of choices instead of a page, so the form comes after the
    // sheet's button is pressed.
    tapRow(tribes->tableView(), 0, 0);
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("创建群")));
    settle();
    EXPECT_TRUE(top<SPTribeInfoEditViewController>());
}

TEST_F(SecondTab, AFoundTribesProfileLeadsToMembersQRCodeAndEditing) {
    showTab(QStringLiteral("tribe"), 3);
    auto *tribes = qobject_cast<SPTribeListViewController *>(home->tribeVC());
    ASSERT_TRUE(tribes);
    tapRow(tribes->tableView(), 0, 1);
    auto *find = top<SPSearchTribeViewController>();
    ASSERT_TRUE(find);
    search(find->searchTextField(), QStringLiteral("1003"));
    const QJsonObject tribe{{QStringLiteral("id"), QStringLiteral("1003")},
                            {QStringLiteral("name"), QStringLiteral("珠江夜航群")},
                            {QStringLiteral("type"), 0}};
    // This first answer ends the search and opens the profile page, which then asks for the same
    // tribe again and for its members. That is why "tribe.get" is answered twice.
    channel().answer(QStringLiteral("tribe.get"), {{QStringLiteral("tribe"), tribe}});
    settle();
    auto *profile = top<SPTribeProfileViewController>();
    ASSERT_TRUE(profile);
    // The user turns out to own it: the profile's answers come.
    channel().answer(QStringLiteral("tribe.get"), {{QStringLiteral("tribe"), tribe}});
    channel().answer(QStringLiteral("tribe.members"),
                     {{QStringLiteral("members"),
                       QJsonArray{QJsonObject{{QStringLiteral("id"), kMe}, {QStringLiteral("role"), 1}}}}});
    test::processEvents();
    // The three rows tapped below are members, editing and the QR code, in that order. The count
    // is checked first so that a missing row fails here and not at a tap.
    ASSERT_EQ(profile->numberOfRows(profile->tableView(), 1), 3);

    tapRow(profile->tableView(), 1, 0);
    EXPECT_TRUE(top<SPTribeMemberListViewController>());
    back();
    tapRow(profile->tableView(), 1, 1);
    EXPECT_TRUE(top<SPTribeInfoEditViewController>());
    back();
    tapRow(profile->tableView(), 1, 2);
    EXPECT_TRUE(top<SPTribeQRCodeViewController>());
}

TEST_F(SecondTab, TheTribeNoticesEntryLeadsToTheNotices) {
    // The notice goes straight into the tribe service as if the server had sent it, and the list
    // then has a row under the fixed id of the tribe notices.
    kit().tribeService().readNotices(
        {QJsonObject{{QStringLiteral("id"), QStringLiteral("7")},
                     {QStringLiteral("sender"), QStringLiteral("yunduo10004")},
                     {QStringLiteral("description"), QStringLiteral("yunduo10004邀请你加入群")},
                     {QStringLiteral("status"), 3},
                     {QStringLiteral("tribeName"), QStringLiteral("珠江夜航群")},
                     {QStringLiteral("tribeId"), QStringLiteral("1003")},
                     {QStringLiteral("time"), 1000}}});
    openFromList(SPKitFacade::tribeSystemConversationId());
    EXPECT_TRUE(top<SPTribeSystemConversationViewController>());
}

} // namespace
} // namespace messaging_test
