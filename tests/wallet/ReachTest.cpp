// Every wallet page is reached by tapping from the tab bar.
#include "WalletTest.h"

#include "app/JQXTableBarController.h"
#include "core/ui/pages/JQXMyInfoHTML5ViewController.h"
#include "me/JQXMyAccountViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TableView.h"
#include "wallet/JQXBalanceViewController.h"
#include "wallet/JQXDrawMoneyViewController.h"
#include "wallet/JQXDrawRecordViewController.h"
#include "wallet/JQXMyPeachViewController.h"
#include "wallet/JQXSellPeachViewController.h"

using namespace wallet_test;

namespace {

// WalletTest::SetUp puts a lone account page in the window, and this SetUp replaces that root with
// the whole tab bar. The inherited helpers start from the lone page, so these tests go through nav
// and mine instead.
class WalletReachTest : public WalletTest {
protected:
    void SetUp() override {
        WalletTest::SetUp();
        // The session is written before the tab bar is created, so its pages start out logged in.
        logIn(kRich);
        tabs = new JQXTableBarController;
        window->setRootViewController(tabs);
        test::processEvents();
        ASSERT_TRUE(test::tap(test::findByText(tabs->tabBar(), QStringLiteral("关于我"))));
        settle();
        nav = qobject_cast<ui::NavigationController *>(tabs->selectedViewController());
        ASSERT_TRUE(nav);
        mine = qobject_cast<JQXMyAccountViewController *>(nav->topViewController());
        ASSERT_TRUE(mine);
    }

    // A missing cell gives false, but both waits still run. settle() ends the push, and waitIdle()
    // then lets the new page's requests finish.
    bool tapRow(int row) {
        ui::TableViewCell *cell = mine->tableView()->cellForRow(ui::IndexPath(0, row));
        const bool tapped = cell && test::tap(cell);
        settle();
        waitIdle();
        return tapped;
    }
    template <typename Page> Page *topOf() const { return qobject_cast<Page *>(nav->topViewController()); }
    void back() {
        nav->popViewController(false);
        settle();
        waitIdle();
    }

    // QPointer turns null when its object is destroyed, so an ASSERT on one of these also catches
    // a page that has gone.
    QPointer<JQXTableBarController> tabs;
    QPointer<ui::NavigationController> nav;
    QPointer<JQXMyAccountViewController> mine;
};

TEST_F(WalletReachTest, TheChangeRowLeadsToTheBalanceRecordsAndWithdrawal) {
    ASSERT_TRUE(tapRow(0));
    auto *balance = topOf<JQXBalanceViewController>();
    ASSERT_TRUE(balance);
    EXPECT_FALSE(tabs->tabBar()->isVisible());

    ASSERT_TRUE(test::tap(balance->recordView()));
    settle();
    EXPECT_TRUE(topOf<JQXDrawRecordViewController>());
    back();

    ASSERT_TRUE(test::tap(balance->drawButton()));
    // Here the requests are drained before the transition is run, because the page is pushed once
    // an answer has come. The records page above needs settle() alone.
    waitIdle();
    settle();
    EXPECT_TRUE(topOf<JQXDrawMoneyViewController>());
    back();
    // The first back() left the withdrawal and this one leaves the balance page, so the account
    // page and its tab bar show again.
    back();
    EXPECT_EQ(nav->topViewController(), mine.data());
    EXPECT_TRUE(tabs->tabBar()->isVisible());
}

TEST_F(WalletReachTest, ThePeachRowLeadsToTheNoticeAndTheSellPage) {
    ASSERT_TRUE(tapRow(1));
    auto *peaches = topOf<JQXMyPeachViewController>();
    ASSERT_TRUE(peaches);
    EXPECT_FALSE(tabs->tabBar()->isVisible());

    ASSERT_TRUE(test::tap(peaches->norPeach()));
    settle();
    EXPECT_TRUE(topOf<JQXMyInfoHTML5ViewController>());
    back();

    ASSERT_TRUE(test::tap(peaches->sellButton()));
    waitIdle();
    settle();
    EXPECT_TRUE(topOf<JQXSellPeachViewController>());
}

} // namespace
