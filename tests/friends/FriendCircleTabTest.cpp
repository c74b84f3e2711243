// The "diz" tab page: the login gate on the strip, pages made anew, the "+" menu and
// the reminder pop-up.
#include "FriendsUiTest.h"
#include "core/net/Failure.h"

#include "account/JQXStartLoginViewController.h"
#include "core/nav/PageRouter.h"
#include "core/nav/Pages.h"
#include "core/ui/views/HMPopMenu.h"
#include "friends/JQXFriendCircleViewController.h"
#include "kits/im/FakeIMService.h"
#include "kits/im/ui/IMConversationListViewController.h"
#include "me/JQXSettingViewController.h"
#include "messaging/MessagingPages.h"
#include "messaging/SPKitFacade.h"
#include "messaging/SPSearchContactViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"

#include <QCoreApplication>

namespace friends_test {
namespace {

// The tests tap the tab strip of a real page and check three things that have to agree: the
// selected index, the scroll offset, which is the index times the page width, and the highlight
// colours. A tap goes through the login gate first, and only with a session does it build or
// reveal the hosted page. Chats and tribes live as long as the page, while the circle and the
// contacts are replaced on each choice, so pointers to them must be fetched again after a tap. The
// "+" menu, the chat page's tip when the kit is not running and the reminder pop-up are driven
// through the same fixture.
class FriendCircleTab : public FriendsUiTest {
protected:
    void SetUp() override {
        FriendsUiTest::SetUp();
        page = new JQXFriendCircleViewController;
        showRoot(page);
    }
    // "chatTab" becomes "chatTabHighlightView" here and "chatTabButton" in tapTab. If no such view
    // exists the colour is invalid and equals none of the expected ones, so the comparison fails
    // instead of passing by chance.
    QColor highlight(const char *name) {
        auto *v = test::find<ui::View>(page->view(), QLatin1String(name) + QStringLiteral("HighlightView"));
        return v ? v->backgroundColor() : QColor();
    }
    bool tapTab(const char *name) {
        return test::tap(test::find(page->view(), QLatin1String(name) + QStringLiteral("Button")));
    }
    QPointer<JQXFriendCircleViewController> page;
};

TEST_F(FriendCircleTab, StartsOnChatsWithTheTribesMadeOnce) {
    EXPECT_EQ(page->selectedTab(), 0);
    EXPECT_EQ(page->scrollView()->contentOffset(), QPointF(0, 0));
    // The strip cannot be dragged, so a tap cannot be bypassed by scrolling to a page behind the
    // gate.
    EXPECT_FALSE(page->scrollView()->isScrollEnabled());
    EXPECT_TRUE(page->tableViewController());
    EXPECT_TRUE(page->tribeVC());
    // The circle and the contacts do not exist until they are chosen.
    EXPECT_FALSE(page->circleVC());
    EXPECT_FALSE(page->addressBookVC());
    EXPECT_EQ(highlight("chatTab"), QColor("#f1f0f6"));
    EXPECT_EQ(highlight("tribeTab"), QColor("#ffffff"));
}

// Without a started messaging kit there is no conversation list: the chat page says why
// instead of staying blank.
TEST_F(FriendCircleTab, WithoutTheMessagingKitTheChatPageSaysWhy) {
    // The destructor puts the real pages back even when an ASSERT leaves the test early; otherwise
    // later tests would inherit the empty conversation list.
    struct Reinstall {
        ~Reinstall() { MessagingPages::install(); }
    } reinstall;
    // Registered before the new page is built, because the fixture's own page already has its
    // conversation list. A null controller stands for a kit that has not started.
    nav::addPage(pages::ConversationList, []() -> ui::ViewController * { return nullptr; });
    auto *bare = new JQXFriendCircleViewController;
    showRoot(bare);
    ASSERT_TRUE(bare->tableViewController());
    auto *why = test::find<ui::Label>(bare->tableViewController()->view(), QStringLiteral("unavailableLabel"));
    ASSERT_TRUE(why);
    EXPECT_EQ(why->text(), Failure::kNetworkTip);
    EXPECT_TRUE(why->isVisible());
}

// The page is built once: a kit that did not start with the program but starts with a
// later sign-in takes the tip away and shows its conversations.
TEST_F(FriendCircleTab, TheChatPageShowsTheConversationsWhenTheKitStartsLater) {
    SPKitFacade &facade = SPKitFacade::sharedInstance();
    // The start code has to be set before the launch call that reads it, and the page is built
    // only after that start has failed.
    fakes.im->startCode = kits::kIMStartNoAppKey;
    facade.callThisInDidFinishLaunching();
    ASSERT_FALSE(facade.imKit());
    auto *bare = new JQXFriendCircleViewController;
    showRoot(bare);
    ASSERT_TRUE(test::find<ui::Label>(bare->tableViewController()->view(), QStringLiteral("unavailableLabel")));

    // From here the kit may start, and the sign-in below is what tries it again.
    fakes.im->startCode = kits::kIMStartOk;
    logIn();
    facade.callThisAfterISVAccountLoginSuccessWithIMLoginId(kDemoAccount, QStringLiteral("yunduo10001"));
    ASSERT_TRUE(facade.imKit()) << "the sign-in starts the kit";
    // The fake does not finish a login by itself, so the test completes it and names the signed-in
    // account.
    fakes.im->login().completeLogin();
    fakes.im->login().signInAs(kDemoAccount);
    // One conversation with content and a time is what the single row at the end stands for.
    kits::IMConversationPtr c = facade.imKit()->conversationService().customConversation(QStringLiteral("imcustom007"));
    c->setLatestContent(QStringLiteral("欢迎"));
    c->setLatestTime(1);
    settle();

    // The same page object is asked again; it was not rebuilt, so the list must have replaced the
    // tip inside it.
    auto *list = qobject_cast<kits::IMConversationListViewController *>(bare->tableViewController());
    ASSERT_TRUE(list) << "the conversation list took the tip's place";
    EXPECT_FALSE(test::find<ui::Label>(bare->view(), QStringLiteral("unavailableLabel")));
    EXPECT_TRUE(list->view()->isVisible());
    EXPECT_EQ(list->view()->geometry().left(), 0);
    EXPECT_EQ(list->tableView()->numberOfRows(0), 1);
}

// The last rows of the hosted lists must not lie under the tab bar, nor a band be left
// empty above it.
TEST_F(FriendCircleTab, EveryPageEndsWhereTheTabBarBegins) {
    // Without a session the other tabs would only present the gate and the loop would measure the
    // chat page each time.
    logIn();
    // Every edge is mapped to window coordinates, since the bar and the hosted views have
    // different parents.
    const int barTop = tabs->tabBar()->mapTo(window.get(), QPoint(0, 0)).y();
    for (const char *tab : {"chatTab", "circleTab", "addressTab", "tribeTab"}) {
        ASSERT_TRUE(tapTab(tab));
        settle();
        // Ordered by tab index: chats 0, circle 1, contacts 2, tribes 3. It is filled after each
        // tap because the tap may have replaced the controller.
        ui::ViewController *shown[] = {page->tableViewController(), page->circleVC(), page->addressBookVC(),
                                       page->tribeVC()};
        ui::ViewController *hosted = shown[page->selectedTab()];
        ASSERT_TRUE(hosted) << tab;
        const QWidget *v = hosted->view();
        EXPECT_EQ(v->mapTo(window.get(), QPoint(0, v->height())).y(), barTop) << tab;
        // The scroll view must end there too, or it would clip the hosted page or leave room below
        // it.
        EXPECT_EQ(page->scrollView()->mapTo(window.get(), QPoint(0, page->scrollView()->height())).y(), barTop) << tab;
    }
}

TEST_F(FriendCircleTab, TapsWithoutASessionPresentTheGateAndChangeNothing) {
    ASSERT_TRUE(tapTab("circleTab"));
    settle();
    EXPECT_TRUE(qobject_cast<JQXStartLoginViewController *>(presentedTop()));
    EXPECT_EQ(page->selectedTab(), 0);
    EXPECT_EQ(page->scrollView()->contentOffset(), QPointF(0, 0));
    EXPECT_EQ(highlight("chatTab"), QColor("#f1f0f6"));
    EXPECT_EQ(highlight("circleTab"), QColor("#ffffff"));
    // The gate stops the tap before a circle is even built.
    EXPECT_FALSE(page->circleVC());
}

TEST_F(FriendCircleTab, CircleAndContactsAreMadeAnewOnEveryChoice) {
    logIn();
    const qreal w = page->view()->width();
    ASSERT_TRUE(tapTab("circleTab"));
    // A QPointer turns null when its object is destroyed, which is how the test sees that the old
    // circle is really gone and not merely hidden.
    QPointer<ui::ViewController> firstCircle = page->circleVC();
    ASSERT_TRUE(firstCircle);
    EXPECT_EQ(page->scrollView()->contentOffset(), QPointF(w, 0));
    EXPECT_EQ(highlight("circleTab"), QColor("#f1f0f6"));
    EXPECT_EQ(highlight("chatTab"), QColor("#ffffff"));
    ASSERT_TRUE(tapTab("circleTab"));
    // The old circle is released through the event loop, so events have to run before its pointer
    // can be expected to be null.
    test::processEvents();
    EXPECT_NE(page->circleVC(), firstCircle.data());
    test::processEvents();
    EXPECT_FALSE(firstCircle);

    ASSERT_TRUE(tapTab("addressTab"));
    QPointer<ui::ViewController> firstContacts = page->addressBookVC();
    ASSERT_TRUE(tapTab("addressTab"));
    EXPECT_NE(page->addressBookVC(), firstContacts.data());
    // The contacts are tab 2, so the strip stands two page widths in.
    EXPECT_EQ(page->scrollView()->contentOffset(), QPointF(2 * w, 0));

    // Taken before the last taps, to show that going to the tribes and back keeps both
    // controllers.
    ui::ViewController *chats = page->tableViewController();
    ui::ViewController *tribes = page->tribeVC();
    ASSERT_TRUE(tapTab("tribeTab"));
    EXPECT_EQ(page->scrollView()->contentOffset(), QPointF(3 * w, 0));
    ASSERT_TRUE(tapTab("chatTab"));
    EXPECT_EQ(page->scrollView()->contentOffset(), QPointF(0, 0));
    EXPECT_EQ(page->tableViewController(), chats);
    EXPECT_EQ(page->tribeVC(), tribes);
    EXPECT_EQ(highlight("chatTab"), QColor("#f1f0f6"));
    EXPECT_EQ(highlight("tribeTab"), QColor("#ffffff"));
}

// Back from a page pushed over the tab (the circle's composer), the circle shown reads
// its posts again, so a post just sent is there.
TEST_F(FriendCircleTab, TheCircleShownReadsItsPostsAgainWhenTheTabShowsAgain) {
    logIn();
    ASSERT_TRUE(tapTab("circleTab"));
    awaitAnswers();
    // Counts the circle's post requests by route, so other traffic to the server does not disturb
    // the result.
    auto asked = [this] {
        int n = 0;
        for (const auto &r : server().requests())
            n += r.route() == QStringLiteral("community/topic/friendTopics");
        return n;
    };
    const int before = asked();
    // How many requests the first showing makes is left open; what counts is the difference from
    // here on.
    ASSERT_GE(before, 1);
    nav->pushViewController(new ui::ViewController, true);
    settle();
    // Covering the tab must not ask for posts; the one extra request belongs to its return.
    EXPECT_EQ(asked(), before);
    nav->popViewController(true);
    settle();
    awaitAnswers();
    EXPECT_EQ(asked(), before + 1);
}

TEST_F(FriendCircleTab, PlusMenuOpensWithoutASessionAndOnlyInvitingAsksForOne) {
    page->rightBarButtonClick();
    ASSERT_TRUE(page->popView());
    // Below the navigation bar, leaving its title and buttons uncovered.
    const QWidget *panel = test::find(page->popView(), "popMenuContainerView");
    ASSERT_TRUE(panel);
    // The bottom edge of the bar in window coordinates, the highest place at which the panel may
    // begin.
    const int barBottom = nav->navigationBar()->mapTo(window.get(), QPoint(0, nav->navigationBar()->height())).y();
    EXPECT_GE(panel->mapTo(window.get(), QPoint(0, 0)).y(), barBottom);
    ASSERT_TRUE(test::tap(test::find(page->popView(), "inviteLabel")));
    settle();
    EXPECT_TRUE(qobject_cast<JQXStartLoginViewController *>(presentedTop()));
    // The gate takes the place of the share sheet, so none may have been made.
    EXPECT_FALSE(page->shareView());
    // The gate is dismissed first, because it lies over the tabs and the next two choices look at
    // the navigation stack below it.
    tabs->dismissViewController(false);
    settle();

    // The menu is opened anew for each choice. Search and settings are pushed on the stack without
    // a session.
    page->rightBarButtonClick();
    ASSERT_TRUE(test::tap(test::find(page->popView(), "findLabel")));
    settle();
    EXPECT_TRUE(qobject_cast<SPSearchContactViewController *>(top()));
    nav->popViewController(false);
    settle();

    page->rightBarButtonClick();
    ASSERT_TRUE(test::tap(test::find(page->popView(), "settingsLabel")));
    settle();
    auto *settings = qobject_cast<JQXSettingViewController *>(top());
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->type(), "2");
}

TEST_F(FriendCircleTab, InvitingWithASessionShowsTheShareSheet) {
    logIn();
    // Taps the real bar button, so its connection to the menu is covered as well; the test before
    // calls the handler directly.
    ASSERT_TRUE(test::tap(test::find(nav->view(), "addBarButton")));
    ASSERT_TRUE(page->popView());
    ASSERT_TRUE(test::tap(test::find(page->popView(), "inviteLabel")));
    ASSERT_TRUE(page->shareView());
    EXPECT_EQ(page->shareView()->parentWidget(), tabs->view()) << "over the whole window, tab bar included";
    EXPECT_EQ(page->shareView()->tag(), 1);
    page->sendShareBtnWithView(page->shareView(), JQXShareBottomView::kCancelIndex);
    // Deletions put off with deleteLater wait for the event loop; sending them here removes the
    // closed sheet before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(page->shareView());
}

TEST_F(FriendCircleTab, SearchBarEndRunsTheCancelBlockOnlyWhenSet) {
    // Called with no block set, which has to pass quietly; the count of 1 below belongs to the
    // second call alone.
    page->searchBarTextDidEndEditing();
    int runs = 0;
    page->setClickCancelBlock([&] { ++runs; });
    EXPECT_TRUE(page->searchBarShouldBeginEditing());
    page->searchBarTextDidEndEditing();
    EXPECT_EQ(runs, 1);
}

struct ReminderRow {
    const char *name;
    // An empty string means that the key is not written at all, which is not the same as a stored
    // "off".
    QString storedVoice;
    int voiceTaps;
    QString savedVoice;
};
class Reminder : public FriendCircleTab, public ::testing::WithParamInterface<ReminderRow> {};

TEST_P(Reminder, TogglesFlipThePendingChoice) {
    auto &defaults = platform::UserDefaults::standard();
    if (!GetParam().storedVoice.isEmpty())
        defaults.setString(GetParam().storedVoice, "Voice");
    // The vibration choice is stored as "on" and its button is left alone, so the last check shows
    // that voice taps do not spill over. The value comes first and the key second.
    defaults.setString("on", "Shock");
    // The defaults are written before this, because the pop-up takes its starting state from them.
    HMPopMenu *menu = page->showPopAlertView();
    ASSERT_TRUE(menu);
    for (int i = 0; i < GetParam().voiceTaps; ++i)
        ASSERT_TRUE(test::tap(test::find(menu, "voiceButton")));
    // The choice is compared after the OK button, which is what stores it.
    ASSERT_TRUE(test::tap(test::find(menu, "reminderOkButton")));
    EXPECT_EQ(defaults.stringForKey("Voice"), GetParam().savedVoice);
    EXPECT_EQ(defaults.stringForKey("Shock"), "on");
    EXPECT_EQ(test::currentTipText(), "设置已保存");
}

// From "on", one tap gives "off" and two taps give "on" again. An absent value counts as off, so
// one tap gives "on", and confirming without a tap writes "off" where there was nothing.
INSTANTIATE_TEST_SUITE_P(Choices, Reminder,
                         ::testing::Values(ReminderRow{"onUntouched", "on", 0, "on"},
                                           ReminderRow{"onTappedOnce", "on", 1, "off"},
                                           ReminderRow{"onTappedTwice", "on", 2, "on"},
                                           ReminderRow{"absentTappedOnce", "", 1, "on"},
                                           ReminderRow{"absentUntouched", "", 0, "off"}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace friends_test
