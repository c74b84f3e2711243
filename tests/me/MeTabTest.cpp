// The "关于我" tab and the pages it opens, against the stand-in service.
#include "DrawingCheck.h"
#include "ServerTest.h"
#include "UiTest.h"
#include "core/net/Failure.h"

#include "account/JQXRegisterViewController.h"
#include "account/JQXRegisterViewModel.h"
#include "account/JQXStartLoginViewController.h"
#include "core/net/NetworkCall.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "kits/Kits.h"
#include "kits/ecommerce/FakeECommerceKit.h"
#include "kits/im/FakeIMService.h"
#include "kits/share/FakeShareKit.h"
#include "me/JQXAboutViewController.h"
#include "me/JQXAccountIDViewController.h"
#include "me/JQXMyAccountViewController.h"
#include "me/JQXMyAccountViewModel.h"
#include "me/JQXMyInfoViewController.h"
#include "me/JQXMyInfoViewModel.h"
#include "me/JQXRPViewController.h"
#include "me/JQXSettingViewController.h"
#include "me/JQXUserAgreementViewController.h"
#include "messaging/SPKitFacade.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/web/WebView.h"
#include "shake/JQXCityGroupViewController.h"
#include "shake/JQXShakeViewController.h"
#include "shop/address/JQXAreaChoosePopView.h"
#include "shop/address/JQXSelectAreaViewController.h"
#include "shop/address/JQXSelectField.h"

#include "server/Database.h"
#include "server/StandInServer.h"
#include <QFontMetricsF>
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Counting requests to this route shows whether the tab asked for the account: none without a
// session, one for each appearance with one.
const QString kInfoRoute = QStringLiteral("main/user/getuserinfo");

// Builds the tab alone in a navigation controller and a window, on top of a running test server
// and fake partner kits. Tests act on the page, let virtual time pass with settle(), wait for
// answers with idle(), and then read labels, the stored session, the server's request log or what
// the fakes recorded. No session exists until a test calls logIn().
class MeTabTest : public test::ServerTest {
protected:
    void SetUp() override {
        test::ServerTest::SetUp();
        // The fakes are installed before the facade starts and before any page is built, so
        // whatever those look up through the kits finds the doubles this test can inspect.
        fakes = kits::Kits::instance().useFakes();
        // The shared facade signs in to this test's messaging double.
        SPKitFacade::sharedInstance().callThisInDidFinishLaunching();
        window = std::make_unique<ui::Window>();
        me = new JQXMyAccountViewController;
        me->setViewModel(new JQXMyAccountViewModel);
        nav = new ui::NavigationController(me);
        // The tab draws its own bar, so the navigation controller's bar starts hidden. The test of
        // the character value page depends on this starting state.
        nav->setNavigationBarHidden(true);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        // The tab's first appearance finishes here, without a session. Later request counts
        // therefore start from zero.
        settle();
    }
    void TearDown() override {
        // The window goes first, so that its pages are no longer there to use the server when the
        // base class tears it down.
        window.reset();
        test::ServerTest::TearDown();
    }
    // A session of the seeded account, as a login leaves it.
    void logIn(const QString &mobile, const QString &userId, const QString &loginType = QStringLiteral("1")) {
        // Writes the session directly instead of going through the login page. An assertion that
        // fails in here leaves only this helper, and the calling test goes on without a token.
        const QString token = server().issueTokenForTesting(mobile);
        ASSERT_FALSE(token.isEmpty());
        JQXUserInfoManagerShared::writeEncrypted(session_key::kAccessToken, token);
        JQXUserInfoManagerShared::writeEncrypted(session_key::kUserId, userId);
        // This name differs on purpose from the seeded user's "山城小桃": a test can then tell a name
        // taken from the stored session from one read from the server.
        JQXUserInfoManagerShared::writeEncrypted(session_key::kNickName, QStringLiteral("旧名字"));
        // The login type decides which partner is signed out later; LogoutTest runs through the
        // values. "1", the default, is a password login and involves no partner.
        JQXUserInfoManagerShared::writeEncrypted(session_key::kType, loginType);
    }
    // Moves virtual time past a page transition with 50 ms to spare. Reading the page stack or
    // tapping before this could meet a transition that is still running.
    void settle() { advance(ui::ViewController::kTransitionMs + 50); }
    bool idle() {
        // Answers the server deliberately holds back stay in flight, so the wait ends when no more
        // than those are left. It returns false on a timeout, which is why callers assert it.
        // Tests call processEvents() afterwards so that the pages can take in what arrived.
        return test::waitUntil([this] { return net::requestsInFlight() <= server().heldAnswerCount(); });
    }
    int requestsTo(const QString &route) {
        int n = 0;
        // Counts from the start of the test, not from the last call. A test that causes a second
        // request therefore expects 2, not 1.
        for (const auto &request : server().requests())
            n += request.route() == route;
        return n;
    }
    // Pushes the tab again, as coming back from a page does.
    void reappear() {
        auto *other = new ui::ViewController;
        // The tab refreshes when it appears, so covering it with a blank page and popping that
        // page starts a new read. The answer has not necessarily arrived on return; callers follow
        // with idle().
        nav->pushViewController(other, false);
        settle();
        nav->popViewController(false);
        settle();
    }
    // Taps "退出登录" on a fresh profile page and lets every answer arrive.
    JQXMyInfoViewController *logOutFromProfile() {
        // Expects a session written by logIn(). The page's own first requests finish before the
        // logout starts, so their answers cannot mix with the logout's. Returns null when a wait
        // times out. The page may still be waiting to present the login page, because the timer
        // for that is left to the caller.
        auto *page = new JQXMyInfoViewController;
        nav->pushViewController(page, false);
        settle();
        if (!idle())
            return nullptr;
        test::processEvents();
        page->logoutAccount();
        test::processEvents();
        if (!idle())
            return nullptr;
        test::processEvents();
        return page;
    }
    // Judges by kind alone: any navigation controller presented over the tab counts as the login
    // pages. That holds here because the tests using it present nothing else of that kind.
    bool loginPresented() { return qobject_cast<ui::NavigationController *>(me->presentedViewController()) != nullptr; }
    // Null when the page on top is of another kind, so one assertion checks both that a page
    // opened and that it is the right one.
    template <typename T> T *top() { return qobject_cast<T *>(nav->topViewController()); }

    kits::FakeKits fakes;
    std::unique_ptr<ui::Window> window;
    // The window holds the navigation controller and that holds the tab, so these two raw pointers
    // are for access only. The fixture does not delete them, and they must not be used after
    // TearDown() resets the window.
    JQXMyAccountViewController *me = nullptr;
    ui::NavigationController *nav = nullptr;
};

TEST_F(MeTabTest, WithoutASessionNothingIsAskedAndEntriesGateToLogin) {
    // Appearing without a session must not ask for the account. The second check at the end of the
    // test covers the taps as well.
    reappear();
    ASSERT_TRUE(idle());
    EXPECT_EQ(requestsTo(kInfoRoute), 0);
    // Beside the avatar: the grade and verdict buttons inside the header keep their own taps.
    ASSERT_TRUE(test::tapAt(test::find<ui::Button>(me->view(), QStringLiteral("headerButton")), QPointF(5, 5)));
    settle();
    EXPECT_TRUE(loginPresented());
    EXPECT_EQ(nav->viewControllers().size(), 1);
    for (const QString &name : {QStringLiteral("orderRowView"), QStringLiteral("addressRowView"),
                                QStringLiteral("shortcut0Button"), QStringLiteral("shortcut3Button")}) {
        // The login pages from the tap before are dismissed first, starting with those from the
        // header. Left open, they would make the next entry pass without doing anything.
        me->dismissViewController(false);
        settle();
        ASSERT_FALSE(loginPresented()) << name.toStdString();
        QWidget *entry = test::find<QWidget>(me->view(), name);
        ASSERT_TRUE(entry) << name.toStdString();
        ASSERT_TRUE(test::tap(entry)) << name.toStdString();
        settle();
        EXPECT_TRUE(loginPresented()) << name.toStdString();
        // The order shortcuts show a waiting notice to a logged-in user. Without a session the
        // gate has to come before it, or the notice would lie over the login page.
        EXPECT_FALSE(me->waitView()) << name.toStdString();
        EXPECT_EQ(nav->viewControllers().size(), 1) << name.toStdString();
    }
    ASSERT_TRUE(idle());
    EXPECT_EQ(requestsTo(kInfoRoute), 0);
}

TEST_F(MeTabTest, HeaderShowsTheSeededUserAndVerdict) {
    logIn(QStringLiteral("13800138000"), QStringLiteral("10001"));
    reappear();
    ASSERT_TRUE(idle());
    test::processEvents();
    // One request, not two: the appearance in SetUp() had no session and asked nothing, so only
    // the return to the tab after logging in counts.
    EXPECT_EQ(requestsTo(kInfoRoute), 1);
    // The tab draws its own bar; the header starts under it.
    ASSERT_TRUE(me->navigationBarView());
    EXPECT_EQ(me->navigationBarView()->titleLabel()->text(), QStringLiteral("关于我"));
    EXPECT_FALSE(me->navigationBarView()->leftButton()->isVisible());
    EXPECT_GE(me->tableView()->geometry().top(), me->navigationBarView()->geometry().bottom());
    auto *nick = test::find<ui::Label>(me->view(), QStringLiteral("nickNameLabel"));
    ASSERT_TRUE(nick);
    EXPECT_EQ(nick->text(), QStringLiteral("山城小桃"));
    EXPECT_EQ(test::find<ui::Label>(me->view(), QStringLiteral("rpLabel"))->text(), QStringLiteral("人品值：98"));
    EXPECT_EQ(test::find<ui::Label>(me->view(), QStringLiteral("accountLabel"))->text(), QStringLiteral("家乡豆：320"));
    // The seeded character value is 98, which lies in the 80 to 99 band and gives this title.
    EXPECT_EQ(test::find<ui::Button>(me->view(), QStringLiteral("rpButton"))->title(), QStringLiteral("误入歧途"));
    // The header's texts show whole.
    for (const QString &name : {QStringLiteral("gradeButton"), QStringLiteral("integralButton")}) {
        auto *button = test::find<ui::Button>(me->view(), name);
        ASSERT_TRUE(button) << name.toStdString();
        // Compares the width the title needs in its own font with the button's width; a wider
        // title would be cut or elided.
        EXPECT_LE(QFontMetricsF(button->font()).horizontalAdvance(button->title()), button->width())
            << button->title().toStdString();
    }
    EXPECT_EQ(test::find<ui::Button>(me->view(), QStringLiteral("integralButton"))->title(),
              QStringLiteral("贡献值：1260"));
    // The speaking state also goes to the user defaults, so it can be read without the tab's
    // model. "0" is the seeded account's state, which the account page treats as banned.
    EXPECT_EQ(platform::UserDefaults::standard().stringForKey(QStringLiteral("sayState")), QStringLiteral("0"));
}

// A new account starts with the character value 100; it shows whole beside the grade.
TEST_F(MeTabTest, ANewAccountsCharacterValueShowsWhole) {
    // The value is changed in the database before the tab reads it, and at least one row must be
    // touched; otherwise the test would go on with the seeded 98, which is one digit shorter.
    ASSERT_GE(server().databaseForTesting().exec(
                  QStringLiteral("UPDATE user_profiles SET credit = 100 WHERE user_id = 10001"), {}),
              1);
    logIn(QStringLiteral("13800138000"), QStringLiteral("10001"));
    reappear();
    ASSERT_TRUE(idle());
    test::processEvents();
    auto *rp = test::find<ui::Label>(me->view(), QStringLiteral("rpLabel"));
    ASSERT_TRUE(rp);
    EXPECT_EQ(rp->text(), QStringLiteral("人品值：100"));
    // The drawing check covers everything around the label, but only faults that name this label
    // fail the test.
    const QStringList faults = test::DrawingCheck{}.faults(rp->parentWidget());
    for (const QString &fault : faults)
        EXPECT_FALSE(fault.contains(QLatin1String("rpLabel"))) << fault.toStdString();
}

struct MeTabNickCase {
    const char *name;
    QString nickName;
};

class VerdictPlaceTest : public MeTabTest, public ::testing::WithParamInterface<MeTabNickCase> {};

// The verdict follows the nickname's text and never covers it, however long the name.
TEST_P(VerdictPlaceTest, SitsTenPointsAfterTheNickname) {
    // Exactly one row must change. The name goes into the server's table and not the stored
    // session, because the header shows what the server answers.
    ASSERT_EQ(server().databaseForTesting().exec(QStringLiteral("UPDATE users SET nick_name = ? WHERE id = 10001"),
                                                 {GetParam().nickName}),
              1);
    logIn(QStringLiteral("13800138000"), QStringLiteral("10001"));
    reappear();
    ASSERT_TRUE(idle());
    test::processEvents();
    auto *nick = test::find<ui::Label>(me->view(), QStringLiteral("nickNameLabel"));
    auto *verdict = test::find<ui::Button>(me->view(), QStringLiteral("rpButton"));
    ASSERT_TRUE(nick && verdict);
    ASSERT_EQ(nick->text(), GetParam().nickName);
    // Both rectangles are moved into the tab view's coordinates, since each widget's own geometry
    // is relative to its parent and the two could not be compared otherwise.
    const QRect nickArea(nick->mapTo(me->view(), QPoint(0, 0)), nick->size());
    const QRect verdictArea(verdict->mapTo(me->view(), QPoint(0, 0)), verdict->size());
    EXPECT_FALSE(nickArea.intersects(verdictArea));
    // QRect::right() is the last column inside the rectangle, hence the 1. A name at 90 with a
    // width of 30 has right() 119 and ends at 120, so the verdict belongs at 130. The tolerance
    // allows for rounding of text widths.
    EXPECT_NEAR(verdictArea.left() - (nickArea.right() + 1), 10, 1.5);
    // However long the name is, the verdict must stay inside the view, so the nickname has to give
    // way.
    EXPECT_LE(verdictArea.right(), me->view()->width());
    // The whole of a short name shows.
    if (GetParam().nickName.size() <= 4) {
        EXPECT_GE(nick->width(), std::ceil(nick->sizeThatFits(QSizeF()).width()));
    }
}

INSTANTIATE_TEST_SUITE_P(Names, VerdictPlaceTest,
                         ::testing::Values(MeTabNickCase{"short", QStringLiteral("桃")},
                                           MeTabNickCase{"eightCharacters", QStringLiteral("山城小桃山城小桃")},
                                           MeTabNickCase{"longLatin", QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWW")}),
                         [](const auto &info) { return std::string(info.param.name); });

// The mistype says how a Mistyped answer is spoiled. Rows with another kind of fault leave it at
// its default.
struct InfoFaultCase {
    const char *name;
    server::FaultKind kind;
    QString tip;
    server::Mistype mistype = server::Mistype::NumbersAsText;
};

class InfoFaultTest : public MeTabTest, public ::testing::WithParamInterface<InfoFaultCase> {};

// A refused or failed refresh says so and leaves the header as the last answer filled it.
TEST_P(InfoFaultTest, TipsAndKeepsTheHeader) {
    logIn(QStringLiteral("13800138000"), QStringLiteral("10001"));
    reappear();
    ASSERT_TRUE(idle());
    test::processEvents();
    // The header must be filled by a good answer first. Without this step, a header still showing
    // the name afterwards would prove nothing.
    ASSERT_EQ(test::find<ui::Label>(me->view(), QStringLiteral("nickNameLabel"))->text(), QStringLiteral("山城小桃"));
    advance(3000); // the first tips go
    server::Fault fault{GetParam().kind};
    // This text is set for every row but expected as the tip only in the refused one; the others
    // must show the general network tip instead.
    fault.message = QStringLiteral("用户信息维护中");
    fault.mistype = GetParam().mistype;
    server().setFault(kInfoRoute, fault);
    reappear();
    ASSERT_TRUE(idle());
    test::processEvents();
    // The first good read and the failed one. A count of 1 would mean the tab had not asked again
    // and the tip came from elsewhere.
    EXPECT_EQ(requestsTo(kInfoRoute), 2);
    EXPECT_EQ(test::currentTipText(), GetParam().tip);
    EXPECT_EQ(test::find<ui::Label>(me->view(), QStringLiteral("nickNameLabel"))->text(), QStringLiteral("山城小桃"));
    EXPECT_EQ(test::find<ui::Button>(me->view(), QStringLiteral("rpButton"))->title(), QStringLiteral("误入歧途"));
}

// A refusal is an answer the server gave on purpose, so its own message is shown. Error pages,
// error statuses and answers of the wrong shape all count as a network failure.
INSTANTIATE_TEST_SUITE_P(
    Answers, InfoFaultTest,
    ::testing::Values(InfoFaultCase{"refused", server::FaultKind::Refusal, QStringLiteral("用户信息维护中")},
                      InfoFaultCase{"serverError", server::FaultKind::Html500, Failure::kNetworkTip},
                      InfoFaultCase{"badGateway", server::FaultKind::ErrorStatus, Failure::kNetworkTip},
                      // An answer that cannot be read blanks nothing.
                      InfoFaultCase{"textAsObjects", server::FaultKind::Mistyped, Failure::kNetworkTip,
                                    server::Mistype::TextAsObjects},
                      InfoFaultCase{"noResult", server::FaultKind::Mistyped, Failure::kNetworkTip,
                                    server::Mistype::NoResult}),
    [](const auto &info) { return std::string(info.param.name); });

// A first read of the account that fails (a bad gateway) leaves no blank header: it names
// whom the session belongs to, and says the read failed.
TEST_F(MeTabTest, AHeaderNeverReadNamesTheSessionsUser) {
    logIn(QStringLiteral("13800138000"), QStringLiteral("10001"));
    // The fault is in place before the first read with a session, so the header has no earlier
    // answer to fall back on and must take "旧名字" from what logIn() stored.
    server().setFault(kInfoRoute, server::Fault{server::FaultKind::ErrorStatus});
    reappear();
    ASSERT_TRUE(idle());
    test::processEvents();
    EXPECT_EQ(test::currentTipText(), Failure::kNetworkTip);
    EXPECT_EQ(test::find<ui::Label>(me->view(), QStringLiteral("nickNameLabel"))->text(), QStringLiteral("旧名字"));
    server().clearFaults();
}

// Each shortcut's title shows whole, centred under its icon, and keeps clear of its neighbours.
TEST_F(MeTabTest, ShortcutTitlesShowWhole) {
    const QStringList titles = {QStringLiteral("购物车"), QStringLiteral("待付款"), QStringLiteral("待收货"),
                                QStringLiteral("退款/售后")};
    // Starts as a null rectangle, which intersects nothing, so the first title passes the overlap
    // check with no special case.
    QRect previous;
    for (int i = 0; i < titles.size(); ++i) {
        auto *title = test::find<ui::Label>(me->view(), QStringLiteral("shortcut%1Label").arg(i));
        auto *button = test::find<ui::Button>(me->view(), QStringLiteral("shortcut%1Button").arg(i));
        ASSERT_TRUE(title && button) << i;
        EXPECT_EQ(title->text(), titles.at(i));
        const qreal advance = QFontMetricsF(title->font()).horizontalAdvance(title->text());
        // The text's width is a fraction and the label's is whole, so the need is rounded up: a
        // title 41.3 wide needs 42.
        EXPECT_GE(title->width(), std::ceil(advance)) << titles.at(i).toStdString();
        // The title's centre lies 3 points to the right of the button's centre, give or take 2.
        // Moving one without the other breaks this.
        EXPECT_NEAR(title->geometry().center().x(), button->geometry().center().x() + 3, 2) << i;
        EXPECT_FALSE(title->geometry().intersects(previous)) << i;
        previous = title->geometry();
    }
}

// The notice appears on the tap itself, with no settle() in between, and is timed on the virtual
// clock, so the test does not really wait.
TEST_F(MeTabTest, ShortcutNoticeBlocksForTwoVirtualSeconds) {
    logIn(QStringLiteral("13800138000"), QStringLiteral("10001"));
    ASSERT_TRUE(test::tap(test::find<ui::Button>(me->view(), QStringLiteral("shortcut1Button"))));
    ASSERT_TRUE(me->waitView());
    EXPECT_TRUE(me->waitView()->isVisible());
    // The notice covers the whole window, tab bar included, so no tap gets through meanwhile.
    EXPECT_EQ(me->waitView()->geometry(), window->rect());
    // Stops 10 ms short of the limit and then goes 20 ms on, to 10 ms past it. This fixes the
    // duration from both sides.
    advance(JQXMyAccountViewController::kWaitMs - 10);
    EXPECT_TRUE(me->waitView());
    advance(20);
    EXPECT_FALSE(me->waitView());
}

// Follows a ban through its whole life: the tab hands the state to the account page, the page
// charges and lifts the ban, and the tab reads the new balance and state when it comes back. A
// second visit with the new state must not charge again.
TEST_F(MeTabTest, LiftingTheBanChargesOnceThenSaysNotBanned) {
    logIn(QStringLiteral("13800138000"), QStringLiteral("10001"));
    reappear();
    ASSERT_TRUE(idle());
    auto *page = new JQXAccountIDViewController;
    // The page does not look the state up; whoever opens it passes it on. The tab must therefore
    // have read the account before this line, or there is no model to take it from.
    page->setSayState(me->viewModel()->accountModel()->sayState);
    nav->pushViewController(page, false);
    settle();
    ASSERT_TRUE(test::tap(page->liftRow()));
    const auto alert = test::currentAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message, JQXAccountIDViewController::kConfirm);
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("确定")));
    EXPECT_FALSE(page->liftRow()->isEnabled()); // no second charge while it runs
    ASSERT_TRUE(idle());
    test::processEvents();
    // The row is locked while the request runs and has to open again once the answer is in.
    EXPECT_TRUE(page->liftRow()->isEnabled());
    EXPECT_EQ(requestsTo(QStringLiteral("community/credit/solvetosay")), 1);
    nav->popViewController(false);
    settle();
    ASSERT_TRUE(idle());
    test::processEvents();
    // The balance was 320, so lifting the ban cost 200. The new figure comes from the read that
    // the return to the tab starts.
    EXPECT_EQ(test::find<ui::Label>(me->view(), QStringLiteral("accountLabel"))->text(), QStringLiteral("家乡豆：120"));
    EXPECT_EQ(me->viewModel()->accountModel()->sayState, QStringLiteral("1"));
    // A new page is built with the state the tab has just read. The first page was given "0" when
    // it was opened.
    auto *again = new JQXAccountIDViewController;
    again->setSayState(me->viewModel()->accountModel()->sayState);
    nav->pushViewController(again, false);
    settle();
    ASSERT_TRUE(test::tap(again->liftRow()));
    EXPECT_FALSE(test::currentAlert());
    EXPECT_EQ(test::currentTipText(), JQXAccountIDViewController::kNotBanned);
    ASSERT_TRUE(idle());
    // Still the one request from before: the tip was shown without asking the server.
    EXPECT_EQ(requestsTo(QStringLiteral("community/credit/solvetosay")), 1);
}

struct SayStateCase {
    const char *name;
    QString sayState;
    bool banned;
};

class SayStateTest : public MeTabTest, public ::testing::WithParamInterface<SayStateCase> {};

// Only a ban asks to be lifted; the state is read as a number, whatever its spelling.
TEST_P(SayStateTest, OnlyABanAsksToBeLifted) {
    // A session is needed for the request, but the state comes from the table and not from the
    // account, so the server's own state does not matter here.
    logIn(QStringLiteral("13800138000"), QStringLiteral("10001"));
    auto *page = new JQXAccountIDViewController;
    page->setSayState(GetParam().sayState);
    nav->pushViewController(page, false);
    settle();
    ASSERT_TRUE(test::tap(page->liftRow()));
    const auto alert = test::currentAlert();
    // An alert must appear for a ban and must be absent otherwise; both directions are checked,
    // and then each branch checks what the user is told.
    ASSERT_EQ(bool(alert), GetParam().banned);
    if (alert) {
        EXPECT_EQ(alert->message, JQXAccountIDViewController::kConfirm);
        // The alert is cancelled, so no row of the table may reach the server, banned or not.
        ASSERT_TRUE(test::pressAlertButton(QStringLiteral("取消")));
    } else {
        EXPECT_EQ(test::currentTipText(), JQXAccountIDViewController::kNotBanned);
    }
    ASSERT_TRUE(idle());
    EXPECT_EQ(requestsTo(QStringLiteral("community/credit/solvetosay")), 0);
}

// Any spelling of the number 1 means not banned: a leading blank or "1.0" will do. Every other
// value here counts as a ban, including no text and letters, which cannot be read as 1.
INSTANTIATE_TEST_SUITE_P(States, SayStateTest,
                         ::testing::Values(SayStateCase{"one", QStringLiteral("1"), false},
                                           SayStateCase{"oneWithBlank", QStringLiteral(" 1"), false},
                                           SayStateCase{"oneWithFraction", QStringLiteral("1.0"), false},
                                           SayStateCase{"zero", QStringLiteral("0"), true},
                                           SayStateCase{"two", QStringLiteral("2"), true},
                                           SayStateCase{"empty", QString(), true},
                                           SayStateCase{"letters", QStringLiteral("abc"), true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(MeTabTest, AccountRequestsSayWhenTheNetworkFailsAndUnlockLockedAccounts) {
    logIn(QStringLiteral("13800138000"), QStringLiteral("10001"));
    // The fault applies to the ban's route alone, so the unlock request further down still gets a
    // real answer.
    server().setFault(QStringLiteral("community/credit/solvetosay"), server::Fault{server::FaultKind::Html500});
    auto *page = new JQXAccountIDViewController;
    page->setSayState(QStringLiteral("0"));
    nav->pushViewController(page, false);
    settle();
    ASSERT_TRUE(test::tap(page->liftRow()));
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("确定")));
    // One running request locks both rows, and the failure must free both again, or the user could
    // not try once more.
    EXPECT_FALSE(page->unlockRow()->isEnabled());
    ASSERT_TRUE(idle());
    test::processEvents();
    EXPECT_EQ(test::currentTipText(), Failure::kNetworkTip);
    EXPECT_TRUE(page->liftRow()->isEnabled());
    EXPECT_TRUE(page->unlockRow()->isEnabled());

    advance(3000); // the tip goes
    ASSERT_TRUE(test::tap(page->unlockRow()));
    ASSERT_TRUE(idle());
    test::processEvents();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("您的账号未被封禁"));
    // Changes the session under the page that is already open. The same row then gets a different
    // answer, because the request speaks for the user of the moment. This account is seeded as
    // locked; the first one is not.
    logIn(QStringLiteral("13700137000"), QStringLiteral("10003"));
    advance(3000);
    ASSERT_TRUE(test::tap(page->unlockRow()));
    ASSERT_TRUE(idle());
    test::processEvents();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("解封申请已提交"));
}

// What the tab opens, by a click in the window.
TEST_F(MeTabTest, EntriesOpenTheirPages) {
    logIn(QStringLiteral("13800138000"), QStringLiteral("10001"));
    // The title holds either the page's title or its class name, whichever identifies it. Hiding
    // the tab bar is the normal case, so only the exception states it.
    struct Entry {
        const char *name;
        std::function<void()> open;
        QString title;
        bool hidesTabBar = true;
    };
    const Entry entries[] = {
        {"grade", [&] { test::tap(test::find<ui::Button>(me->view(), QStringLiteral("gradeButton"))); },
         QStringLiteral("JQXMyInfoHTML5ViewController")},
        {"verdict", [&] { test::tap(test::find<ui::Button>(me->view(), QStringLiteral("rpButton"))); },
         QStringLiteral("JQXRPViewController"), false},
        {"orders", [&] { test::tap(test::find<ui::View>(me->view(), QStringLiteral("orderRowView"))); },
         QStringLiteral("全部订单")},
        {"profile",
         [&] { test::tapAt(test::find<ui::Button>(me->view(), QStringLiteral("headerButton")), QPointF(5, 5)); },
         QStringLiteral("信息设置")},
        {"about",
         [&] {
             // Menu rows go through the table's own handler, so they need not be scrolled into
             // view. Section 2, row 1 is the about page; its neighbour, row 0, is the cache row.
             me->didSelectRow(me->tableView(), ui::IndexPath{2, 1});
         },
         QStringLiteral("版本检测")},
        {"collected",
         [&] {
             // Section 1, row 1. The row above it is the invitation, which opens a sheet and not a
             // page.
             me->didSelectRow(me->tableView(), ui::IndexPath{1, 1});
         },
         QStringLiteral("JQXCollectViewController")},
        {"balance",
         [&] {
             me->didSelectRow(me->tableView(), ui::IndexPath{0, 0});
         },
         QStringLiteral("JQXBalanceViewController")},
        {"peaches",
         [&] {
             me->didSelectRow(me->tableView(), ui::IndexPath{0, 1});
         },
         QStringLiteral("JQXMyPeachViewController")},
        {"addresses", [&] { test::tap(test::find<ui::View>(me->view(), QStringLiteral("addressRowView"))); },
         QStringLiteral("JQXMyAddressViewController")},
    };
    for (const Entry &entry : entries) {
        entry.open();
        settle();
        // The tab and one page. A tap that missed leaves 1 and stops the test here, before the top
        // page is taken for the one just opened.
        ASSERT_EQ(nav->viewControllers().size(), 2) << entry.name;
        // Pages drawing their own bar are known by their kind, the others by their title.
        ui::ViewController *page = nav->topViewController();
        const QString kind = QString::fromLatin1(page->metaObject()->className());
        // Either match is enough, which lets one table serve both kinds of page.
        EXPECT_TRUE(page->title() == entry.title || kind == entry.title) << entry.name;
        // Each page but the verdict's hides the tab bar; the tab does not, so the bar is
        // back on return.
        EXPECT_EQ(page->hidesBottomBarWhenPushed(), entry.hidesTabBar) << entry.name;
        EXPECT_FALSE(me->hidesBottomBarWhenPushed()) << entry.name;
        // Back to the tab before the next entry, so the count of 2 holds for each of them.
        nav->popToRootViewController(false);
        settle();
    }
}

TEST_F(MeTabTest, CharacterValuePageShowsTheBarTheTabHid) {
    // Confirms the starting state, without which the check after the tap would pass even if the
    // page did nothing about the bar.
    ASSERT_TRUE(nav->isNavigationBarHidden());
    ASSERT_TRUE(test::tap(test::find<ui::Button>(me->view(), QStringLiteral("rpButton"))));
    settle();
    auto *page = top<JQXRPViewController>();
    ASSERT_TRUE(page);
    EXPECT_FALSE(nav->isNavigationBarHidden());
    EXPECT_FALSE(nav->hidesBottomBar()); // the tab bar stays under the verdict's page
    EXPECT_EQ(page->title(), QStringLiteral("人品值"));
    EXPECT_EQ(page->url(), communityHost() + QStringLiteral("public/getcredit"));
    ASSERT_TRUE(page->webView());
    // The web view fills the page's view exactly, with no room left for a bar of the page's own.
    EXPECT_EQ(page->webView()->geometry(), page->view()->rect());
    // Looked up from the window, because this page shows the navigation controller's bar, which
    // does not belong to the page's own view.
    ASSERT_TRUE(test::tap(test::find<QWidget>(window.get(), QStringLiteral("backButton"))));
    settle();
    EXPECT_EQ(nav->topViewController(), me);
}

TEST_F(MeTabTest, AboutPageShowsTheIconAndTheBuildsVersion) {
    // No session is written: this row opens without a login.
    me->didSelectRow(me->tableView(), ui::IndexPath{2, 1});
    settle();
    auto *about = top<JQXAboutViewController>();
    ASSERT_TRUE(about);
    auto *version = test::find<ui::Label>(about->view(), QStringLiteral("versionLabel"));
    ASSERT_TRUE(version);
    // The expected text is put together from the same setting the build provides, so a new version
    // number does not need a change here.
    EXPECT_EQ(version->text(),
              QStringLiteral("V") + platform::Settings::instance().value(QStringLiteral("app/shortVersion")));
    auto *icon = test::find<ui::ImageView>(about->view(), QStringLiteral("companyIconImageView"));
    ASSERT_TRUE(icon);
    EXPECT_FALSE(icon->image().isNull());
    // The version stands exactly 20 points under the icon.
    EXPECT_EQ(version->frame().top(), icon->frame().bottom() + 20);
}

// Pages of this folder that other tabs open.
TEST_F(MeTabTest, SettingsAndAgreementOpenFromTheirEntries) {
    logIn(QStringLiteral("13800138000"), QStringLiteral("10001"));
    auto *cityGroup = new JQXCityGroupViewController;
    nav->pushViewController(cityGroup, false);
    settle();
    JQXShakeViewController *shakePage = cityGroup->shakeViewController();
    ASSERT_TRUE(shakePage);
    // The settings label sits in the pull-down view, so that view has to be shown before there is
    // anything to tap.
    shakePage->showPullView();
    ASSERT_TRUE(test::tap(test::find<ui::Label>(window.get(), QStringLiteral("settingLabel"))));
    settle();
    auto *settings = top<JQXSettingViewController>();
    ASSERT_TRUE(settings);
    // The settings page is told which entry opened it, and "1" is the value it gets from the game.
    EXPECT_EQ(settings->type(), QStringLiteral("1"));
    // The messaging pages' back item takes the user back to the game.
    ASSERT_TRUE(test::tap(test::find<QWidget>(window.get(), QStringLiteral("backButton"))));
    settle();
    EXPECT_EQ(nav->topViewController(), cityGroup);
    // Returns to the tab so that the registration page starts from a clean stack.
    nav->popToRootViewController(false);
    settle();

    auto *registration = new JQXRegisterViewController;
    // The page gets its view model before it is pushed, as the tab does in SetUp().
    registration->setViewModel(new JQXRegisterViewModel);
    nav->pushViewController(registration, false);
    settle();
    ASSERT_TRUE(test::tap(test::find<ui::Button>(registration->view(), QStringLiteral("userAgreementButton"))));
    settle();
    EXPECT_TRUE(top<JQXUserAgreementViewController>());
}

TEST_F(MeTabTest, InvitationPostsTheUserIdLink) {
    logIn(QStringLiteral("13800138000"), QStringLiteral("10001"));
    me->startShare();
    ASSERT_TRUE(me->shareView());
    // Channel 5 is the text message. It goes out at once as a post the fake kit records, and
    // carries no picture.
    me->sendShareBtnWithView(me->shareView(), 5);
    ASSERT_EQ(fakes.share->posts.size(), 1);
    EXPECT_EQ(fakes.share->posts[0].platformName, QStringLiteral("sms"));
    // The link ends with the numeric user id from the session, which is what ties a new
    // registration to the user who sent the invitation.
    EXPECT_TRUE(fakes.share->posts[0].content.text.endsWith(QStringLiteral("share/register?fromId=10001")));
    EXPECT_TRUE(fakes.share->posts[0].content.image.isNull());
    // Channel 3 is QQ, which the fake reports as not installed unless told otherwise. The user
    // gets an alert, and the number of posts stays at 1.
    me->sendShareBtnWithView(me->shareView(), 3);
    ASSERT_TRUE(test::currentAlert());
    EXPECT_EQ(test::currentAlert()->title, QStringLiteral("温馨提示"));
    EXPECT_EQ(test::currentAlert()->message, QStringLiteral("您的设备没有安装QQ"));
    EXPECT_EQ(fakes.share->posts.size(), 1);
}

struct ShareCase {
    const char *name;
    int index;
    QString platform;
};

class ShareTest : public MeTabTest, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(ShareTest, EachChannelPostsTheUserIdLinkAndThanksOnSuccess) {
    logIn(QStringLiteral("13800138000"), QStringLiteral("10001"));
    // The account id is stored so that the check below can fail: if the link used it instead of
    // the user id, "yunduo" would appear in the text.
    JQXUserInfoManagerShared::writeEncrypted(session_key::kAccountId, QStringLiteral("yunduo10001"));
    // Without this the QQ row would end in the alert about the missing app and post nothing.
    fakes.share->qqInstalled = true;
    me->startShare();
    ASSERT_TRUE(me->shareView());
    me->sendShareBtnWithView(me->shareView(), GetParam().index);
    ASSERT_EQ(fakes.share->posts.size(), 1);
    const auto &post = fakes.share->posts[0];
    EXPECT_EQ(post.platformName, GetParam().platform);
    EXPECT_TRUE(post.content.text.endsWith(QStringLiteral("share/register?fromId=10001")));
    EXPECT_FALSE(post.content.text.contains(QStringLiteral("yunduo")));
    // The text message is the one channel without a picture; each other one must have it.
    EXPECT_EQ(post.content.image.isNull(), GetParam().platform == kits::kSharePlatformSms);
    // The failure is answered before the success. In the other order, the thanks from the success
    // could still be on screen and spoil the check that a failure does not thank.
    fakes.share->answerPost(0, 500);
    test::processEvents();
    EXPECT_NE(test::currentTipText(), QStringLiteral("分享成功"));
    // The same sheet is used again after the failure, so a failed post must leave it able to send.
    me->sendShareBtnWithView(me->shareView(), GetParam().index);
    ASSERT_EQ(fakes.share->posts.size(), 2);
    fakes.share->answerPost(1, kits::kShareResponseSuccess);
    test::processEvents();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("分享成功"));
}

// The index is the button's place on the sheet, 0 to 5, and the platform is the name the share kit
// is given. Moving a button changes this pairing.
INSTANTIATE_TEST_SUITE_P(Channels, ShareTest,
                         ::testing::Values(ShareCase{"wechat", 0, QStringLiteral("wxsession")},
                                           ShareCase{"moments", 1, QStringLiteral("wxtimeline")},
                                           ShareCase{"weibo", 2, QStringLiteral("sina")},
                                           ShareCase{"qq", 3, QStringLiteral("qq")},
                                           ShareCase{"qzone", 4, QStringLiteral("qzone")},
                                           ShareCase{"sms", 5, QStringLiteral("sms")}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(MeTabTest, OrderCountsAreAskedOfGroupAllnum) {
    logIn(QStringLiteral("13800138000"), QStringLiteral("10001"));
    JQXMyAccountViewModel *model = me->viewModel();
    int announced = 0;
    // Subscribes before asking, so that an early announcement would be counted too. The handler
    // refers to a local variable, and the subscription is ended before that variable goes away.
    rx::Disposable watch = model->updatedContentSignal().subscribe([&](const QVariant &) { ++announced; });
    // Asks through the model directly with the session's token, the parameter the page would
    // otherwise supply.
    model->requestOrderNum({{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()}});
    ASSERT_TRUE(idle());
    test::processEvents();
    watch.dispose();
    EXPECT_EQ(requestsTo(QStringLiteral("main/group/allnum")), 1);
    // The first demo account's orders are counted, kept and announced once.
    EXPECT_EQ(announced, 1);
    // Shows that the answer was really read and kept, and not just announced.
    EXPECT_TRUE(model->dataModel().mapped);
}

struct GateCase {
    const char *name;
    int section;
    int row;
    bool needsLogin;
};

class GateTest : public MeTabTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(GateTest, MenuRowsGateOnlyWhereTheyNeedAUser) {
    // Nobody is logged in, since the test never calls logIn(). Rows that need a user must present
    // the login pages, and the others must leave the tab uncovered.
    me->didSelectRow(me->tableView(), ui::IndexPath{GetParam().section, GetParam().row});
    settle();
    EXPECT_EQ(loginPresented(), GetParam().needsLogin);
    ASSERT_TRUE(idle());
    // Neither the gate nor an open row may ask for an account that is not there.
    EXPECT_EQ(requestsTo(kInfoRoute), 0);
}

// Both rows of section 0 and the invitation need a user. The collected list, the cache and the
// about page do not.
INSTANTIATE_TEST_SUITE_P(Rows, GateTest,
                         ::testing::Values(GateCase{"change", 0, 0, true}, GateCase{"peaches", 0, 1, true},
                                           GateCase{"invite", 1, 0, true}, GateCase{"collected", 1, 1, false},
                                           GateCase{"clearCache", 2, 0, false}, GateCase{"about", 2, 1, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(MeTabTest, ClearingTheCacheEmptiesTheImageStores) {
    logIn(QStringLiteral("13800138000"), QStringLiteral("10001"));
    reappear();
    ASSERT_TRUE(idle());
    test::processEvents();
    ASSERT_TRUE(me->viewModel()->accountModel());
    // The header's own avatar serves as the sample: the tab loads it after reading the account,
    // and the loader knows it by this address.
    const QUrl avatar = ui::ImageLoader::urlFromString(me->viewModel()->accountModel()->imgUrl);
    auto &loader = ui::ImageLoader::shared();
    // The picture must be in memory and on disk before anything is cleared; otherwise finding both
    // stores without it later would prove nothing.
    ASSERT_TRUE(test::waitUntil([&] { return !loader.cachedImage(avatar).isNull() && loader.isOnDisk(avatar); }))
        << avatar.toString().toStdString();
    // Cancelling clears nothing.
    me->didSelectRow(me->tableView(), ui::IndexPath{2, 0});
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("取消")));
    EXPECT_FALSE(loader.cachedImage(avatar).isNull());
    me->didSelectRow(me->tableView(), ui::IndexPath{2, 0});
    auto alert = test::currentAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message, QStringLiteral("确定清除缓存？"));
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("确定")));
    // The overlay covers the tab's navigation controller while the stores are emptied.
    ui::ProgressHUD *running = ui::ProgressHUD::hudFor(nav->view());
    ASSERT_TRUE(running);
    EXPECT_EQ(running->title(), QStringLiteral("清除缓存中.."));
    // The overlay is looked up anew on each call, because the running one may be replaced by the
    // one with the closing message, and a pointer kept from before would then be stale.
    const auto shows = [&](const QString &text) {
        ui::ProgressHUD *hud = ui::ProgressHUD::hudFor(nav->view());
        return hud && hud->title() == text;
    };
    // Emptying the stores does not finish within the tap, so the test waits for the closing
    // message before it looks at them.
    ASSERT_TRUE(test::waitUntil([&] { return shows(QStringLiteral("清除完成")); }));
    EXPECT_TRUE(loader.cachedImage(avatar).isNull());
    EXPECT_FALSE(loader.isOnDisk(avatar));
    // The message's time on screen and then its fade; before both are over the overlay still
    // counts as showing.
    advance(JQXBaseViewController::kMessageMs + ui::ProgressHUD::kFadeMs);
    EXPECT_FALSE(test::isHudShowing(nav->view()));
}

// Adds the way to the profile page, reached through the tab as a user would, and a look into the
// forms the page sends.
class ProfileTest : public MeTabTest {
protected:
    // Logs in, lets the tab read the account, opens the profile by the header and waits for its
    // own requests. The checks do not stop the test, because a fatal assertion cannot be used in a
    // function that returns a value. The result can be null, so callers assert it first.
    JQXMyInfoViewController *openProfile() {
        logIn(QStringLiteral("13800138000"), QStringLiteral("10001"));
        reappear();
        EXPECT_TRUE(idle());
        test::processEvents();
        me->headerViewClick();
        settle();
        auto *page = top<JQXMyInfoViewController>();
        EXPECT_TRUE(page);
        EXPECT_TRUE(idle());
        test::processEvents();
        return page;
    }
    QString lastField(const QString &route, const QString &name) {
        // The last matching field wins, so after several saves this is the newest one. A field
        // that was not sent and one sent empty both give an empty text.
        QString value;
        for (const auto &request : server().requests()) {
            if (request.route() != route)
                continue;
            for (const auto &[key, v] : request.form)
                if (key == name)
                    value = v;
        }
        return value;
    }
};

TEST_F(ProfileTest, SavingStoresTheProfileAndGoesBackASecondLater) {
    JQXMyInfoViewController *page = openProfile();
    ASSERT_TRUE(page && page->nickTF());
    // An empty nickname is refused with a tip, and the page stays open for the next try.
    page->nickTF()->setText(QString());
    page->rightButtonClick();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("昵称不能为空!"));
    // Ten characters go in and eight stay. The limit acts on the field at once, before anything is
    // saved.
    page->nickTF()->setText(QStringLiteral("新的名字很长很长很长"));
    EXPECT_EQ(page->nickTF()->text(), QStringLiteral("新的名字很长很长"));
    // Lets the earlier tip go, so that the one read after saving is the new one.
    advance(3000);
    page->rightButtonClick();
    ASSERT_TRUE(idle());
    test::processEvents();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("保存成功!"));
    EXPECT_EQ(JQXUserInfoManagerShared::sharedInstance().readNickName(), QStringLiteral("新的名字很长很长"));
    // The page is still there right after saving, which leaves the user time to read the tip. It
    // closes once kBackToTabMs is over.
    EXPECT_EQ(nav->topViewController(), page);
    advance(JQXMyInfoViewController::kBackToTabMs);
    settle();
    EXPECT_EQ(nav->topViewController(), me);
    // The tab reads the account again when it returns, so the name checked below has been to the
    // server and back.
    ASSERT_TRUE(idle());
    test::processEvents();
    EXPECT_EQ(test::find<ui::Label>(me->view(), QStringLiteral("nickNameLabel"))->text(),
              QStringLiteral("新的名字很长很长"));
}

TEST_F(ProfileTest, SexAndRegionAreSavedAndStored) {
    JQXMyInfoViewController *page = openProfile();
    ASSERT_TRUE(page);
    page->didSelectRow(page->tableView(), ui::IndexPath{1, 0});
    ASSERT_TRUE(test::find<ui::View>(page->view(), QStringLiteral("sexBoxView")));
    // Presses the sheet's button with this tag. The save below then sends "2" as the sex, while
    // the session keeps the word "女".
    page->selectSexBtn(444);
    // Sets the choice as the chooser would: a name and an id for province, city and area in turn.
    // It must come after the page is opened, because opening the page drops a choice left from
    // before.
    JQXMyInfoViewModel::saveChosenRegion({QStringLiteral("北京市"), QStringLiteral("110000"), QStringLiteral("北京市"),
                                          QStringLiteral("110100"), QStringLiteral("朝阳区"),
                                          QStringLiteral("110105")});
    page->rightButtonClick();
    ASSERT_TRUE(idle());
    test::processEvents();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("保存成功!"));
    EXPECT_EQ(lastField(QStringLiteral("main/user/update"), QStringLiteral("sex")), QStringLiteral("2"));
    // The countryId field carries the id of the smallest level, the area, and not that of a
    // country.
    EXPECT_EQ(lastField(QStringLiteral("main/user/update"), QStringLiteral("countryId")), QStringLiteral("110105"));
    const auto &store = JQXUserInfoManagerShared::sharedInstance();
    EXPECT_EQ(store.readSex(), QStringLiteral("女"));
    EXPECT_EQ(store.readCountry(), QStringLiteral("朝阳区"));
    EXPECT_EQ(store.readCountryId(), QStringLiteral("110105"));
}

TEST_F(ProfileTest, APickedAvatarIsUploadedSavedAndShownOnTheTab) {
    JQXMyInfoViewController *page = openProfile();
    ASSERT_TRUE(page);
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::green);
    page->takeAvatar(picture);
    // The fake keeps the upload pending until the test answers it, so the test decides when the
    // address arrives.
    ASSERT_EQ(fakes.ecommerce->media.pending.size(), 1);
    const QString url = imageHost() + QStringLiteral("resource/guest/members/headpic/new.jpg");
    fakes.ecommerce->media.succeed(0, url);
    test::processEvents();
    page->rightButtonClick();
    ASSERT_TRUE(idle());
    test::processEvents();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("保存成功!"));
    // The save sends the address the upload returned, not the picture itself.
    EXPECT_EQ(lastField(QStringLiteral("main/user/update"), QStringLiteral("headPic")), url);
    advance(JQXMyInfoViewController::kBackToTabMs);
    settle();
    ASSERT_EQ(nav->topViewController(), me);
    ASSERT_TRUE(idle());
    test::processEvents();
    ASSERT_TRUE(me->viewModel()->accountModel());
    // The account's picture address is turned into a full URL before it is compared. The same
    // picture must then be found in the model, the stored session and the image view on the tab.
    EXPECT_EQ(ui::ImageLoader::urlFromString(me->viewModel()->accountModel()->imgUrl), QUrl(url));
    EXPECT_EQ(JQXUserInfoManagerShared::sharedInstance().readHeaderUrl(), url);
    EXPECT_EQ(test::find<ui::ImageView>(me->view(), QStringLiteral("logoImageView"))->imageUrl(), QUrl(url));
}

// The "空间" row: the user's post pictures from the image host, right to left.
TEST_F(ProfileTest, TheSpaceRowShowsTheUsersPicturesRightToLeft) {
    JQXMyInfoViewController *page = openProfile();
    ASSERT_TRUE(page);
    // Opening the page asks for the pictures once; going on to lay them out needs no second
    // request.
    EXPECT_EQ(requestsTo(QStringLiteral("community/topic/usertopicpics")), 1);
    auto *strip = test::find<ui::View>(page->view(), QStringLiteral("picsView"));
    ASSERT_TRUE(strip);
    const auto pictures = strip->findChildren<ui::ImageView *>(QStringLiteral("stripImageView"));
    ASSERT_EQ(pictures.size(), 3);
    EXPECT_EQ(pictures[0]->imageUrl(), QUrl(imageHost() + QStringLiteral("topic/10001/1.jpg")));
    // The first picture ends 5 points inside the right edge. In a strip 200 wide its last column
    // is 194, and 194 + 1 equals 200 - 5.
    EXPECT_EQ(pictures[0]->geometry().right() + 1, strip->width() - 5);
    // Each further picture stands to the left of the one before it, with a gap of 5 points.
    EXPECT_EQ(pictures[1]->geometry().right() + 1, pictures[0]->geometry().left() - 5);
    EXPECT_EQ(pictures[2]->imageUrl(), QUrl(imageHost() + QStringLiteral("topic/10001/3.jpg")));
}

// More pictures than the strip holds: the first ones show whole, none is cut.
TEST_F(ProfileTest, TheSpaceRowShowsOnlyWholePictures) {
    // The pictures are kept as one text separated by commas. Six of them are more than the strip
    // can hold, and the row must be changed before the page asks for it.
    ASSERT_EQ(server().databaseForTesting().exec(
                  QStringLiteral("UPDATE community_profiles SET topic_pics = ? WHERE user_id = 10001"),
                  {QStringLiteral("topic/10001/1.jpg,topic/10001/2.jpg,topic/10001/3.jpg,topic/10001/4.jpg,"
                                  "topic/10001/5.jpg,topic/10001/6.jpg")}),
              1);
    JQXMyInfoViewController *page = openProfile();
    ASSERT_TRUE(page);
    auto *strip = test::find<ui::View>(page->view(), QStringLiteral("picsView"));
    ASSERT_TRUE(strip);
    const auto pictures = strip->findChildren<ui::ImageView *>(QStringLiteral("stripImageView"));
    ASSERT_FALSE(pictures.isEmpty());
    // How many fit depends on the strip's width, so the test does not name a number: at least one,
    // and fewer than six.
    EXPECT_LT(pictures.size(), 6);
    EXPECT_EQ(pictures.first()->imageUrl(), QUrl(imageHost() + QStringLiteral("topic/10001/1.jpg")));
    for (const ui::ImageView *picture : pictures)
        EXPECT_TRUE(strip->rect().contains(picture->geometry())) << picture->imageUrl().toString().toStdString();
}

// A back-out of the region chooser does not hide a region confirmed on a later visit.
TEST_F(ProfileTest, ARegionConfirmedAfterABackOutShows) {
    JQXMyInfoViewController *page = openProfile();
    ASSERT_TRUE(page);
    // Fetches the cell anew each time, since a reload may give the row another cell. Null when the
    // row has no cell.
    const auto regionField = [&] {
        auto *cell = qobject_cast<JQXMyInfoCell *>(page->tableView()->cellForRow(ui::IndexPath{1, 1}));
        return cell ? cell->contentTF() : nullptr;
    };
    const auto openChooser = [&] {
        page->didSelectRow(page->tableView(), ui::IndexPath{1, 1});
        settle();
        return top<JQXSelectAreaViewController>();
    };
    JQXSelectAreaViewController *chooser = openChooser();
    ASSERT_TRUE(chooser);
    // Leaves by the left button without choosing. The page must still show the stored region after
    // that.
    ASSERT_TRUE(test::tap(chooser->navigationBarView()->leftButton()));
    settle();
    ASSERT_EQ(nav->topViewController(), page);
    ASSERT_TRUE(regionField());
    EXPECT_EQ(regionField()->text(), JQXMyInfoViewModel::storedRegion().text());

    chooser = openChooser();
    ASSERT_TRUE(chooser);
    using Tag = JQXSelectAreaViewController::Tag;
    // Province, city and area have to be chosen in this order, because each list depends on the
    // level above it.
    for (Tag tag : {Tag::kProvinceTag, Tag::kCityTag, Tag::kAreaTag}) {
        ASSERT_TRUE(chooser->field(tag)) << tag;
        ASSERT_TRUE(test::tap(chooser->field(tag)->button())) << tag;
        ASSERT_TRUE(idle());
        test::processEvents();
        // The list is loaded under an overlay, and the overlay's fade has to end before the list
        // can be tapped.
        advance(ui::ProgressHUD::kFadeMs + 50);
        JQXAreaChoosePopView *pop = nullptr;
        // Lists of the earlier levels may still exist as hidden children of the window, so the
        // visible one is picked.
        for (auto *candidate : window->findChildren<JQXAreaChoosePopView *>())
            if (candidate->isVisible())
                pop = candidate;
        ASSERT_TRUE(pop) << tag;
        ASSERT_TRUE(test::tap(pop->sureButton())) << tag; // the first entry of the level
        settle();
    }
    ASSERT_TRUE(test::tap(chooser->navigationBarView()->rightButton()));
    settle();
    ASSERT_EQ(nav->topViewController(), page);
    const std::optional<JQXRegion> chosen = JQXMyInfoViewModel::chosenRegion();
    ASSERT_TRUE(chosen);
    // The new region must differ from the stored one; otherwise the last check would pass even if
    // the row still showed the old text.
    EXPECT_NE(chosen->text(), JQXMyInfoViewModel::storedRegion().text());
    EXPECT_EQ(regionField()->text(), chosen->text());
}

// Rows trade cells on a reload: only the nickname's field keeps the eight-character limit,
// and the nickname read for saving is the one in the nickname's row.
TEST_F(ProfileTest, AReloadKeepsTheNicknameLimitOnTheNicknameRowAlone) {
    JQXMyInfoViewController *page = openProfile();
    ASSERT_TRUE(page);
    // Eleven characters with its blanks, so it is over the nickname's limit of eight, and a field
    // that wrongly kept the limit would cut it.
    const QString longText = QStringLiteral("北京市 北京市 东城区");
    // Each reload may hand the cells out differently. Several rounds give a limit left behind on a
    // reused cell the chance to show up in another row.
    for (int round = 0; round < 3; ++round) {
        page->tableView()->reloadData();
        test::processEvents();
        for (const ui::IndexPath path : {ui::IndexPath{0, 2}, ui::IndexPath{1, 0}, ui::IndexPath{1, 1}}) {
            auto *cell = qobject_cast<JQXMyInfoCell *>(page->tableView()->cellForRow(path));
            ASSERT_TRUE(cell) << round;
            cell->contentTF()->setText(longText);
            EXPECT_EQ(cell->contentTF()->text(), longText) << round << " " << path.section << "," << path.row;
        }
        auto *nick = qobject_cast<JQXMyInfoCell *>(page->tableView()->cellForRow(ui::IndexPath{0, 1}));
        ASSERT_TRUE(nick);
        nick->contentTF()->setText(longText);
        // Eight characters remain: two times "北京市", each with the blank after it. There are no
        // emoji in the text, so left() cuts at the same place as the limit.
        EXPECT_EQ(nick->contentTF()->text(), longText.left(JQXMyInfoViewModel::kNickNameLimit)) << round;
    }
}

// What the profile opens, by a click in the window.
TEST_F(ProfileTest, OpensTheAccountPagePersonalSpaceAndAreaChooser) {
    JQXMyInfoViewController *page = openProfile();
    ASSERT_TRUE(page);
    struct Entry {
        const char *name;
        std::function<void()> open;
        QString kind;
    };
    const Entry entries[] = {
        {"account",
         [&] {
             page->didSelectRow(page->tableView(), ui::IndexPath{0, 2});
         },
         QStringLiteral("JQXAccountIDViewController")},
        {"region",
         [&] {
             page->didSelectRow(page->tableView(), ui::IndexPath{1, 1});
         },
         QStringLiteral("JQXSelectAreaViewController")},
        {"space", [&] { test::tap(test::find<ui::View>(page->view(), QStringLiteral("spaceRowView"))); },
         QStringLiteral("JQXPersonalCommunityViewController")},
    };
    for (const Entry &entry : entries) {
        entry.open();
        settle();
        // The tab, the profile and the page just opened. Going back one step must return to the
        // same profile page, ready for the next entry.
        ASSERT_EQ(nav->viewControllers().size(), 3) << entry.name;
        EXPECT_EQ(QString::fromLatin1(nav->topViewController()->metaObject()->className()), entry.kind) << entry.name;
        nav->popViewController(false);
        settle();
        ASSERT_EQ(nav->topViewController(), page) << entry.name;
    }
}

TEST_F(ProfileTest, SaveWaitsForTheAvatarAndNeverSendsAnEmptyOne) {
    JQXMyInfoViewController *page = openProfile();
    ASSERT_TRUE(page);
    // The address the save has to fall back on if the upload brings none.
    JQXUserInfoManagerShared::sharedInstance().saveHeaderUrl(QStringLiteral("http://img.example/old.jpg"));
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::red);
    page->takeAvatar(picture);
    ASSERT_EQ(fakes.ecommerce->media.pending.size(), 1);
    const kits::MediaUpload &upload = fakes.ecommerce->media.pending[0].upload;
    EXPECT_EQ(upload.space, kits::kMediaSpacePublic);
    QImage sent;
    ASSERT_TRUE(sent.loadFromData(upload.data, "JPEG"));
    // A picture of 300 by 200 leaves as a JPEG of 160 by 160, whatever shape it had.
    EXPECT_EQ(sent.size(), QSize(160, 160));
    // Saving while the upload is still running sends nothing yet. The save is remembered and goes
    // out once the upload has ended, well or badly.
    page->rightButtonClick();
    test::processEvents();
    EXPECT_EQ(requestsTo(QStringLiteral("main/user/update")), 0); // waits for the address
    // The upload fails, which must release the waiting save and not lose it. From here on the
    // upload's reference above is no longer used, since its entry has been answered.
    fakes.ecommerce->media.fail(0, rx::Error{});
    ASSERT_TRUE(idle());
    test::processEvents();
    // Exactly one save, although it was asked for before the upload ended. It carries the old
    // address, so a failed upload does not wipe the user's picture.
    EXPECT_EQ(requestsTo(QStringLiteral("main/user/update")), 1);
    EXPECT_EQ(lastField(QStringLiteral("main/user/update"), QStringLiteral("headPic")),
              QStringLiteral("http://img.example/old.jpg"));
}

// The picker's editing keeps the centred square: the sides of a wide picture go.
TEST_F(ProfileTest, TheAvatarIsTheCentredSquareOfThePicture) {
    JQXMyInfoViewController *page = openProfile();
    ASSERT_TRUE(page);
    QImage picture(300, 100, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // Columns 100 to 199 are green and the rest stays blue: just the square of 100 by 100 in the
    // middle of a picture of 300 by 100.
    for (int x = 100; x < 200; ++x)
        for (int y = 0; y < 100; ++y)
            picture.setPixel(x, y, qRgb(0, 255, 0));
    page->takeAvatar(picture);
    ASSERT_EQ(fakes.ecommerce->media.pending.size(), 1);
    QImage sent;
    ASSERT_TRUE(sent.loadFromData(fakes.ecommerce->media.pending[0].upload.data, "JPEG"));
    ASSERT_EQ(sent.size(), QSize(160, 160));
    // Samples near the left edge, in the middle and near the right edge. If the whole picture were
    // squeezed into the square, column 3 would come from about column 6 of the original and be
    // blue. The limits are loose because JPEG changes colours slightly.
    for (const QPoint at : {QPoint(3, 80), QPoint(80, 80), QPoint(156, 80)}) {
        const QColor colour = sent.pixelColor(at);
        EXPECT_GT(colour.green(), 200) << at.x();
        EXPECT_LT(colour.blue(), 60) << at.x();
    }
}

TEST_F(ProfileTest, AvatarNamesDifferWithinOneSecond) {
    JQXMyInfoViewController *page = openProfile();
    ASSERT_TRUE(page);
    QImage picture(50, 50, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // Two uploads directly after each other, with no time passing between them, so a name made
    // from the second alone would be the same for both.
    page->takeAvatar(picture);
    page->takeAvatar(picture);
    ASSERT_EQ(fakes.ecommerce->media.pending.size(), 2);
    EXPECT_NE(fakes.ecommerce->media.pending[0].upload.fileName, fakes.ecommerce->media.pending[1].upload.fileName);
}

TEST_F(ProfileTest, TheChosenRegionBelongsToOneVisit) {
    // Stored before the page is opened, as a choice left over from someone else's visit would be.
    JQXMyInfoViewModel::saveChosenRegion({QStringLiteral("北京"), QStringLiteral("1"), QStringLiteral("北京"),
                                          QStringLiteral("2"), QStringLiteral("朝阳"), QStringLiteral("3")});
    JQXMyInfoViewController *page = openProfile();
    ASSERT_TRUE(page);
    // Left by an earlier visit (or user): not this visit's choice.
    EXPECT_FALSE(JQXMyInfoViewModel::chosenRegion());

    auto &store = JQXUserInfoManagerShared::sharedInstance();
    // The province is stored with a blank inside it. The text for saving leaves that blank out,
    // and with no choice made the stored region is the one used.
    store.saveProvince(QStringLiteral("四 川"));
    store.saveCity(QStringLiteral("成都"));
    store.saveCountry(QStringLiteral("武侯"));
    EXPECT_EQ(JQXMyInfoViewModel::regionToSave().text(), QStringLiteral("四川 成都 武侯"));
    // The same names but for blanks count as unchanged: the stored ids go.
    store.saveProvinceId(QStringLiteral("51"));
    // The same names but other ids. Because nothing counts as changed, the stored id "51" is kept
    // and "x" is ignored.
    JQXMyInfoViewModel::saveChosenRegion({QStringLiteral("四川"), QStringLiteral("x"), QStringLiteral("成都"),
                                          QStringLiteral("y"), QStringLiteral("武侯"), QStringLiteral("z")});
    EXPECT_EQ(JQXMyInfoViewModel::regionToSave().provinceId, QStringLiteral("51"));
    JQXMyInfoViewModel::saveChosenRegion({QStringLiteral("北京"), QStringLiteral("1"), QStringLiteral("北京"),
                                          QStringLiteral("2"), QStringLiteral("朝阳"), QStringLiteral("3")});
    // Now the names differ, so the ids of the new choice are used.
    EXPECT_EQ(JQXMyInfoViewModel::regionToSave().countryId, QStringLiteral("3"));

    // Logging out drops the choice as well, so it cannot reach the next user's profile.
    page->logoutAccount();
    test::processEvents();
    ASSERT_TRUE(idle());
    test::processEvents();
    EXPECT_FALSE(JQXMyInfoViewModel::chosenRegion());
}

// The code is what the share partner answers when asked to withdraw its authorisation; 200 is
// success. An empty platform means that no partner may be asked at all.
struct LogoutCase {
    const char *name;
    QString loginType;
    int unauthorizeCode;
    QString platform; // un-authorised, or empty
};

class LogoutTest : public MeTabTest, public ::testing::WithParamInterface<LogoutCase> {};

TEST_P(LogoutTest, EndsTheSessionWhateverThePartnerSays) {
    logIn(QStringLiteral("13800138000"), QStringLiteral("10001"), GetParam().loginType);
    fakes.share->unauthorizeCode = GetParam().unauthorizeCode;
    // The e-commerce kit starts signed in for every row, so the test can see both that a Taobao
    // logout ends this and that the others leave it alone.
    fakes.ecommerce->login.loggedIn = true;
    JQXMyInfoViewController *page = logOutFromProfile();
    ASSERT_TRUE(page);
    // Only a Taobao login ends the e-commerce sign-in.
    EXPECT_EQ(fakes.ecommerce->login.loggedIn, GetParam().loginType != QStringLiteral("3"));
    EXPECT_EQ(test::currentTipText(), QStringLiteral("退出成功!"));
    // The session must be gone even in the rows where the partner refused.
    EXPECT_FALSE(JQXUserInfoManagerShared::sharedInstance().checkUserIsLogin());
    EXPECT_EQ(fakes.im->login().logoutCalls, 1);
    if (GetParam().platform.isEmpty()) {
        EXPECT_TRUE(fakes.share->unauthorized.isEmpty());
    } else {
        // Comparing the whole list also catches a second platform or the same one asked twice.
        EXPECT_EQ(fakes.share->unauthorized, QStringList{GetParam().platform});
    }
    // The login page must not be there yet: it comes kLoginPageMs later, after the tip has had its
    // time.
    EXPECT_FALSE(page->presentedViewController());
    advance(JQXMyInfoViewController::kLoginPageMs);
    settle();
    // Either of the two pages may be the one presenting the login page, so both are accepted.
    EXPECT_TRUE(page->presentedViewController() || me->presentedViewController());
}

struct RefusedLogoutCase {
    const char *name;
    server::FaultKind fault;
};

class RefusedLogoutTest : public MeTabTest, public ::testing::WithParamInterface<RefusedLogoutCase> {};

// The logout depends on the server's consent. When it refuses or fails, nothing may be half done:
// the session, the messaging login and the pages stay as they were.
TEST_P(RefusedLogoutTest, LeavesTheUserWhollyLoggedIn) {
    // Type "4" is a QQ login, a kind that has a partner to sign out of when the logout succeeds.
    logIn(QStringLiteral("13800138000"), QStringLiteral("10001"), QStringLiteral("4"));
    server().setFault(QStringLiteral("main/user/logout"), server::Fault{GetParam().fault});
    JQXMyInfoViewController *page = logOutFromProfile();
    ASSERT_TRUE(page);
    EXPECT_EQ(requestsTo(QStringLiteral("main/user/logout")), 1);
    EXPECT_NE(test::currentTipText(), QStringLiteral("退出成功!"));
    EXPECT_TRUE(JQXUserInfoManagerShared::sharedInstance().checkUserIsLogin());
    EXPECT_EQ(fakes.im->login().logoutCalls, 0);
    // Waits as long as a successful logout would need to bring up the login page, so that its
    // absence means something.
    advance(JQXMyInfoViewController::kLoginPageMs);
    settle();
    EXPECT_FALSE(page->presentedViewController() || me->presentedViewController());
}

INSTANTIATE_TEST_SUITE_P(Answers, RefusedLogoutTest,
                         ::testing::Values(RefusedLogoutCase{"refused", server::FaultKind::Refusal},
                                           RefusedLogoutCase{"serverError", server::FaultKind::Html500}),
                         [](const auto &info) { return std::string(info.param.name); });

// The rows with 500 and 401 are partners that refuse, and the logout must go on regardless. An
// unknown type such as "9" is treated like a password login: the session ends and no platform is
// asked.
INSTANTIATE_TEST_SUITE_P(Types, LogoutTest,
                         ::testing::Values(LogoutCase{"password", QStringLiteral("1"), 200, QString()},
                                           LogoutCase{"wechat", QStringLiteral("2"), 200, QStringLiteral("wxsession")},
                                           LogoutCase{"wechatRefused", QStringLiteral("2"), 500,
                                                      QStringLiteral("wxsession")},
                                           LogoutCase{"taobao", QStringLiteral("3"), 200, QString()},
                                           LogoutCase{"qq", QStringLiteral("4"), 200, QStringLiteral("qq")},
                                           LogoutCase{"weiboRefused", QStringLiteral("5"), 401, QStringLiteral("sina")},
                                           LogoutCase{"unknown", QStringLiteral("9"), 200, QString()}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
