/*
 * Tests a tab bar controller holding two navigation controllers and a plain page. A tap first asks
 * the should-select callback, then switches pages, then tells the did-select callback; the fixture
 * records both in asked and told. Selecting in code skips both callbacks. The tests compare these
 * lists and the pages' appearance log, and follow the bar's visibility as pages are pushed and
 * popped.
 */
#include "UiFixture.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/View.h"

using ui::NavigationController;
using ui::TabBarController;
using ui::ViewController;

namespace test {
namespace {

class TabBarTest : public UiFixture {
protected:
    // Three tabs: "rez" and "diz" in navigation controllers, "zod" a plain page.
    void SetUp() override {
        UiFixture::SetUp();
        tabs = new TabBarController;
        auto *rez = new NavigationController(page("Rez"));
        rez->tabBarItem()->setTitle(QStringLiteral("rez"));
        auto *diz = new NavigationController(page("Diz"));
        diz->tabBarItem()->setTitle(QStringLiteral("diz"));
        page("Zod")->tabBarItem()->setTitle(QStringLiteral("zod"));
        // The order fixes the indexes used throughout: 0 is Rez, 1 is Diz, 2 is Zod.
        tabs->setViewControllers({rez, diz, pages["Zod"]});
        // Reads refused at the moment of the tap, so a test can fill it in after the setup.
        tabs->setShouldSelect([this](int index, ViewController *) {
            asked.append(index);
            return !refused.contains(index);
        });
        tabs->setDidSelect([this](int index, ViewController *vc) {
            told.append(index);
            // value() yields null for an index out of range, so a wrong index fails the check
            // instead of stopping the run.
            EXPECT_EQ(vc, tabs->viewControllers().value(index));
        });
        show(tabs);
    }

    // Only for tabs 0 and 1; tab 2 is a plain page, for which the cast gives null.
    NavigationController *navAt(int index) {
        return qobject_cast<NavigationController *>(tabs->viewControllers()[index]);
    }

    TabBarController *tabs = nullptr;
    QList<int> refused;
    QList<int> asked;
    QList<int> told;
};

// told lists the indexes reported after the tap, and an empty log means that no page loaded,
// appeared or disappeared.
struct TapCase {
    const char *name;
    QString tabTitle;
    QList<int> refused;
    int selectedAfter;
    QList<int> told;
    const char *log;
};
void PrintTo(const TapCase &c, std::ostream *os) {
    *os << c.name;
}

class TabTapTest : public TabBarTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TabTapTest, AsksThenSelectsThenTells) {
    const TapCase &c = GetParam();
    refused = c.refused;

    ASSERT_TRUE(tap(findByText(window.get(), c.tabTitle)));

    EXPECT_EQ(tabs->selectedIndex(), c.selectedAfter);
    EXPECT_EQ(told, c.told);
    EXPECT_EQ(takeLog(), c.log);
    EXPECT_TRUE(tabs->selectedViewController()->view()->isVisible());
}

// A page is loaded only when its tab is first chosen, hence didLoad at the head of the log. The
// refused tap leaves index 0 selected, tells nobody and does not load Diz.
INSTANTIATE_TEST_SUITE_P(
    Tabs, TabTapTest,
    ::testing::Values(TapCase{"OtherTab",
                              QStringLiteral("diz"),
                              {},
                              1,
                              {1},
                              "Diz.didLoad, Rez.willDisappear, Diz.willAppear, Rez.didDisappear, Diz.didAppear"},
                      TapCase{"RefusedTab", QStringLiteral("diz"), {1}, 0, {}, ""},
                      TapCase{"PlainPageTab",
                              QStringLiteral("zod"),
                              {},
                              2,
                              {2},
                              "Zod.didLoad, Rez.willDisappear, Zod.willAppear, Rez.didDisappear, Zod.didAppear"},
                      // The selected tab is told again: the gate of the first tab relies on it.
                      TapCase{"SelectedTabAgain", QStringLiteral("rez"), {}, 0, {0}, ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TabBarTest, ChoosingInCodeAsksAndTellsNobody) {
    tabs->setSelectedIndex(2);
    EXPECT_EQ(tabs->selectedIndex(), 2);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(told.isEmpty());
    EXPECT_EQ(takeLog(), "Zod.didLoad, Rez.willDisappear, Zod.willAppear, Rez.didDisappear, Zod.didAppear");
}

TEST_F(TabBarTest, TapOnTheSelectedNavigationTabPopsItToItsRoot) {
    navAt(0)->pushViewController(page("Detail"), false);
    // Removes the callbacks of the push, leaving those of the pop to compare.
    log.clear();

    ASSERT_TRUE(tap(findByText(window.get(), QStringLiteral("rez"))));
    // The pop caused by the tap is animated, so the "did" callbacks need the time to pass.
    advance(ViewController::kTransitionMs);

    EXPECT_EQ(names(navAt(0)->viewControllers()), "Rez");
    EXPECT_EQ(takeLog(), "Detail.willDisappear, Rez.willAppear, Detail.didDisappear, Rez.didAppear");
}

struct BottomBarCase {
    const char *name;
    bool hides;
};
void PrintTo(const BottomBarCase &c, std::ostream *os) {
    *os << c.name;
}

class BottomBarTest : public TabBarTest, public ::testing::WithParamInterface<BottomBarCase> {};

TEST_P(BottomBarTest, PushedPageMayHideTheTabBarUntilPopped) {
    auto *detail = page("Detail");
    detail->setHidesBottomBarWhenPushed(GetParam().hides);
    navAt(0)->pushViewController(detail, true);
    advance(ViewController::kTransitionMs);

    ui::TabBar *bar = tabs->tabBar();
    EXPECT_EQ(bar->isVisible(), !GetParam().hides);
    // The page gains the bar's 49 when the bar is hidden: 568 - 64 = 504, against 455 with the bar
    // in place.
    const int pageHeight = 568 - 64 - (GetParam().hides ? 0 : 49);
    EXPECT_EQ(detail->view()->height(), pageHeight);
    // A further page keeps the bar as the first pushed one left it.
    navAt(0)->pushViewController(page("More"), false);
    EXPECT_EQ(bar->isVisible(), !GetParam().hides);

    // Removes both pushed pages at once; the bar returns because the root is on top again, and Rez
    // must get its shorter height back.
    navAt(0)->popToRootViewController(true);
    advance(ViewController::kTransitionMs);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(pages["Rez"]->view()->height(), 568 - 64 - 49);
}

INSTANTIATE_TEST_SUITE_P(Tabs, BottomBarTest,
                         ::testing::Values(BottomBarCase{"Hides", true}, BottomBarCase{"Keeps", false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(TabBarTest, BarOfAnotherTabIsNotAffectedByAHiddenBottomBar) {
    auto *detail = page("Detail");
    detail->setHidesBottomBarWhenPushed(true);
    // Diz's tab is not selected, so its push must not touch the bar now. The wish is applied when
    // that tab is chosen and undone on leaving it.
    navAt(1)->pushViewController(detail, false);
    EXPECT_TRUE(tabs->tabBar()->isVisible());

    tabs->setSelectedIndex(1);
    EXPECT_FALSE(tabs->tabBar()->isVisible());
    tabs->setSelectedIndex(0);
    EXPECT_TRUE(tabs->tabBar()->isVisible());
}

TEST_F(TabBarTest, ItemChangesReachTheBar) {
    navAt(1)->tabBarItem()->setBadgeValue(QStringLiteral("7"));
    ui::View *item = tabs->tabBar()->itemView(1);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->property("badge").toString(), "7");
    // A null string clears the badge, which the item view then reports as an empty one.
    navAt(1)->tabBarItem()->setBadgeValue(QString());
    EXPECT_EQ(item->property("badge").toString(), "");
    navAt(1)->tabBarItem()->setTitle(QStringLiteral("聊天"));
    // The same view must carry the new title: the item is updated in place, so pointers to it stay
    // valid.
    EXPECT_EQ(findByText(window.get(), QStringLiteral("聊天")), item);
}

TEST_F(TabBarTest, TabPageDeletedDirectlyLeavesAWorkingBar) {
    tabs->setSelectedIndex(2);
    // The selected page is deleted without telling the controller first, so it has to notice the
    // loss and select one of the remaining tabs.
    delete pages["Zod"].data();
    ASSERT_NE(tabs->selectedViewController(), nullptr);
    EXPECT_TRUE(tabs->selectedViewController()->view()->isVisible());
    ASSERT_TRUE(tap(findByText(window.get(), QStringLiteral("diz"))));
    // Diz stood before the removed tab and keeps its index 1.
    EXPECT_EQ(tabs->selectedIndex(), 1);
}

} // namespace
} // namespace test
