// Every treasure page reached by clicking from the program's own tab bar.
#include "TreasureFixture.h"

#include "app/JQXTableBarController.h"
#include "core/ui/pages/JQXWebViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/PopupPresenter.h"
#include "shake/JQXPeach.h"
#include "shake/JQXShakePopupViews.h"
#include "treasure/JQXCollectViewController.h"
#include "treasure/JQXTreasureListViewController.h"

namespace treasure_test {
namespace {

class TreasureReachTest : public TreasureTest {
protected:
    void SetUp() override {
        TreasureTest::SetUp();
        logIn();
        window = std::make_unique<ui::Window>();
        shell = new JQXTableBarController;
        window->setRootViewController(shell);
        window->makeKeyAndVisible();
        test::processEvents();
    }
    ui::NavigationController *tab(int index) {
        shell->selectTabByUser(index);
        settle();
        // An index out of range yields null from value(), and the cast passes null on.
        return qobject_cast<ui::NavigationController *>(shell->viewControllers().value(index));
    }

    // The fourth tab's heart: the nearby offers.
    JQXTreasureListViewController *nearbyOffers(ui::NavigationController *zod) {
        // Works only while the tab shows its root page; with another page on top the cast fails
        // and null is returned.
        auto *city = qobject_cast<JQXCityGroupViewController *>(zod->topViewController());
        if (!city ||
            !test::tap(test::find<ui::Button>(city->shakeViewController()->view(), QStringLiteral("heartButton"))))
            return nullptr;
        // The push has to finish first; the second wait then brings the answers that fill the
        // list.
        settle();
        settleNetwork();
        return qobject_cast<JQXTreasureListViewController *>(zod->topViewController());
    }
    // The box page of a tapped row, its detail arrived.
    JQXNewBoxInfoViewController *openRow(ui::NavigationController *stack, ui::TableView *table, int row) {
        if (!test::tap(table->cellForRow(ui::IndexPath(0, row))))
            return nullptr;
        settle();
        settleNetwork();
        // Box pages opened here have already used up kOpenedMs of simulated time when the caller
        // gets them.
        advance(kOpenedMs);
        return qobject_cast<JQXNewBoxInfoViewController *>(stack->topViewController());
    }

    // A QPointer, because the shell is handed to the window: it reads null once the shell is
    // destroyed.
    QPointer<JQXTableBarController> shell;
};

TEST_F(TreasureReachTest, TheHeartOpensTheNearbyOffersWhoseRowOpensTheBoxAndItsDetails) {
    ui::NavigationController *zod = tab(JQXTableBarController::kZodTab);
    ASSERT_TRUE(zod);
    auto *list = nearbyOffers(zod);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->tableView()->numberOfRows(0), 10);

    auto *box = openRow(zod, list->tableView(), 0);
    ASSERT_TRUE(box);
    // A box opened from a list carries "1"; one opened from a shake carries "0", as the next test
    // shows, and is claimed.
    EXPECT_EQ(box->status(), QStringLiteral("1"));
    EXPECT_TRUE(shell->isTabBarHidden());
    // The row must be scrolled into sight before it can be tapped.
    reveal(box->scrollView(), box->detailsRow());
    ASSERT_TRUE(test::tap(box->detailsRow()));
    settle();
    auto *web = qobject_cast<JQXWebViewController *>(zod->topViewController());
    ASSERT_TRUE(web);
    EXPECT_EQ(web->titleStr(), QStringLiteral("更多详情"));
}

TEST_F(TreasureReachTest, AShakeLooksAtItsBoxAndClaimsItsPeaches) {
    ui::NavigationController *zod = tab(JQXTableBarController::kZodTab);
    auto *city = qobject_cast<JQXCityGroupViewController *>(zod->topViewController());
    ASSERT_TRUE(city);
    // Points the fixture's page at the shake page inside the shell, whose popView is read below.
    page = city->shakeViewController();
    locateIn(QStringLiteral("长安区"));
    ASSERT_TRUE(waitForRequests(QStringLiteral("main/packet/packetcount"), 1));
    settleNetwork();
    // Read before the shake, so the difference at the end is the claim's 8 peaches.
    const qint64 before = peaches();
    shakeAndAwaitAnswer();
    advance(2000 + ui::PopupPresenter::kAnimationMs);
    ASSERT_TRUE(page->popView());
    settleNetwork();
    ASSERT_TRUE(test::tap(test::find<ui::Button>(page->popView(), QStringLiteral("boxViewButton"))));
    settle();
    settleNetwork();
    auto *box = qobject_cast<JQXNewBoxInfoViewController *>(zod->topViewController());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->status(), QStringLiteral("0"));
    // The whole wait is advanced here, since this box was not opened through openRow and has spent
    // none of kOpenedMs.
    advance(JQXNewBoxInfoViewController::kClaimWaitMs);
    ASSERT_TRUE(box->peachOverlay());
    ASSERT_TRUE(waitForRequests(QStringLiteral("main/packet/addpeach"), 1));
    settleNetwork();
    // The overlay was up before the claim was answered and must survive the answer.
    EXPECT_TRUE(box->peachOverlay());
    EXPECT_EQ(peaches(), before + 8);
}

TEST_F(TreasureReachTest, TheMeTabsRowOpensTheCollectedOffersWithoutTheTabBar) {
    ui::NavigationController *mine = tab(JQXTableBarController::kMineTab);
    ASSERT_TRUE(mine);
    EXPECT_FALSE(shell->isTabBarHidden());
    auto *menu = test::find<ui::TableView>(mine->topViewController()->view(), QStringLiteral("accountTableView"));
    ASSERT_TRUE(menu);
    menu->scrollToRow(ui::IndexPath(1, 1));
    test::processEvents();
    QWidget *row = menu->cellForRow(ui::IndexPath(1, 1));
    ASSERT_TRUE(row);
    // Checks the text before tapping, so a reordered menu fails here and not on some other page.
    EXPECT_TRUE(test::findByText(row, QStringLiteral("优惠收藏")));
    ASSERT_TRUE(test::tap(row));
    settle();
    settleNetwork();
    auto *offers = qobject_cast<JQXCollectViewController *>(mine->topViewController());
    ASSERT_TRUE(offers);
    EXPECT_TRUE(shell->isTabBarHidden());
    EXPECT_EQ(offers->tableView()->numberOfRows(0), 10);
    offers->leftButtonClick();
    settle();
    EXPECT_FALSE(shell->isTabBarHidden());
}

TEST_F(TreasureReachTest, ABoxCollectedFromTheNearbyOffersLeadsTheMeTabsCollectedOffers) {
    ui::NavigationController *zod = tab(JQXTableBarController::kZodTab);
    auto *list = nearbyOffers(zod);
    ASSERT_TRUE(list);
    // A row other than the first, so that finding it at the top of the collected offers comes from
    // collecting it and not from the nearby order.
    auto *box = openRow(zod, list->tableView(), 3);
    ASSERT_TRUE(box);
    // Copied now, to be compared with the first collected row after the tab has changed.
    const QString title = box->companyLabel()->text();
    ASSERT_TRUE(test::tap(box->collectView()));
    settleNetwork();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("收藏成功"));
    pastTip();

    ui::NavigationController *mine = tab(JQXTableBarController::kMineTab);
    auto *menu = test::find<ui::TableView>(mine->topViewController()->view(), QStringLiteral("accountTableView"));
    ASSERT_TRUE(menu);
    menu->scrollToRow(ui::IndexPath(1, 1));
    test::processEvents();
    ASSERT_TRUE(test::tap(menu->cellForRow(ui::IndexPath(1, 1))));
    settle();
    settleNetwork();
    auto *offers = qobject_cast<JQXCollectViewController *>(mine->topViewController());
    ASSERT_TRUE(offers);
    auto *newest = qobject_cast<JQXCollectTableViewCell *>(offers->tableView()->cellForRow(ui::IndexPath(0, 0)));
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->nameLabel()->text(), title);
    auto *again = openRow(mine, offers->tableView(), 0);
    ASSERT_TRUE(again);
    // The first box page is still on the other tab's stack, so its pointer can still be read.
    EXPECT_EQ(again->packetId(), box->packetId());
    EXPECT_EQ(again->status(), QStringLiteral("1"));
}

} // namespace
} // namespace treasure_test
