// The page bases with their own navigation bar: styles, back, title, the timed
// overlays and the back-to-top button.
#include "AppTest.h"
#include "UiTest.h"

#include "core/ui/pages/JQXBaseViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/Window.h"

#include <QPointer>
#include <QThread>

#include <atomic>
#include <memory>

namespace test {

// Pages of their own classes: the bases tell pages apart by class.
class ProbePage : public JQXBaseViewController {
    Q_OBJECT
public:
    // Counts the taps the bar passes on to its page, so a test can tell that a tap arrived and was
    // handled once.
    void rightButtonClick() override { ++rightTaps; }
    int rightTaps = 0;
};

// Differs from ProbePage in class alone, which is what the refresh hint test needs for a page of
// another kind.
class OtherPage : public JQXBaseViewController {
    Q_OBJECT
};

namespace {

// Puts a ProbePage at the root of a navigation controller in a real window. The controller's own
// bar is hidden because these pages bring theirs. The window is dropped before the base class
// tears down, and root is a QPointer, so it turns null if the page is destroyed.
class NavigationBarBasesTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        window = std::make_unique<ui::Window>();
        root = new ProbePage;
        nav = new ui::NavigationController(root);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        nav->setNavigationBarHidden(true);
        processEvents();
    }
    void TearDown() override {
        window.reset();
        AppTest::TearDown();
    }

    // The push is animated, so the clock is run through the whole transition; the page returned is
    // in place and can be measured or tapped at once.
    template <typename Page = ProbePage> Page *push() {
        auto *page = new Page;
        nav->pushViewController(page, true);
        advance(ui::ViewController::kTransitionMs);
        return page;
    }

    std::unique_ptr<ui::Window> window;
    QPointer<ProbePage> root;
    ui::NavigationController *nav = nullptr;
};

TEST_F(NavigationBarBasesTest, TheRootShowsNoButtonsAPushedPageTheBackArrow) {
    NavigatonBarView *rootBar = root->navigationBarView();
    ASSERT_TRUE(rootBar);
    EXPECT_EQ(rootBar->navagationBarStyle(), 0);
    EXPECT_TRUE(rootBar->leftButton()->isHidden());
    EXPECT_TRUE(rootBar->rightButton()->isHidden());

    ProbePage *page = push();
    NavigatonBarView *bar = page->navigationBarView();
    EXPECT_EQ(bar->navagationBarStyle(), 1);
    EXPECT_FALSE(bar->leftButton()->isHidden());
    EXPECT_FALSE(bar->leftButton()->image().isNull());
    EXPECT_TRUE(bar->rightButton()->isHidden());

    // The bar is 65 high; its buttons and title start below the status bar.
    EXPECT_EQ(bar->geometry(), QRect(0, 0, page->view()->width(), 65));
    // Below the 20 of the status bar, 45 remain of the 65. The left button starts 10 outside the
    // bar and ends at 50, the title keeps 60 free on both sides, and the right button ends 5 short
    // of the edge. On a bar 320 wide the title spans 60 to 260 and the right button 255 to 315.
    EXPECT_EQ(bar->leftButton()->geometry(), QRect(-10, 20, 60, 45));
    EXPECT_EQ(bar->titleLabel()->geometry(), QRect(60, 20, bar->width() - 120, 45));
    EXPECT_EQ(bar->rightButton()->geometry(), QRect(bar->width() - 65, 20, 60, 45));
    EXPECT_EQ(bar->titleLabel()->font().pointSizeF(), ui::Font::boldSystemFont(20).pointSizeF());
    EXPECT_TRUE(bar->titleLabel()->font().bold());

    // Watches the page without owning it: going back must also destroy it. The events processed
    // after the transition let a deletion that was put off take place before the guard is read,
    // and page must not be used after that.
    QPointer<ProbePage> guard(page);
    ASSERT_TRUE(tap(find<ui::Button>(page->view(), QStringLiteral("navgationBarLeftButton"))));
    advance(ui::ViewController::kTransitionMs);
    EXPECT_EQ(nav->topViewController(), root.data());
    processEvents();
    EXPECT_FALSE(guard);
}

TEST_F(NavigationBarBasesTest, ConfigShowsTheTitleAndBothButtons) {
    ProbePage *page = push();
    page->configNavgationBar(QStringLiteral("卖桃"));
    NavigatonBarView *bar = page->navigationBarView();
    EXPECT_EQ(bar->titleLabel()->text(), "卖桃");
    // The style goes from the 1 of a pushed page to 3 once a title is configured. The right button
    // then shows but has no image, so a page has to supply its own picture or text.
    EXPECT_EQ(bar->navagationBarStyle(), 3);
    EXPECT_FALSE(bar->rightButton()->isHidden());
    EXPECT_TRUE(bar->rightButton()->image().isNull());

    // A page that only hides the right button keeps the back arrow.
    bar->rightButton()->hide();
    EXPECT_FALSE(bar->leftButton()->isHidden());
}

TEST_F(NavigationBarBasesTest, ATextOverTheRightButtonActsAsTheButton) {
    ProbePage *page = push();
    page->configNavgationBar(QStringLiteral("收货地址"));
    NavigatonBarView *bar = page->navigationBarView();
    bar->rightLabel()->setText(QStringLiteral("保存"));
    bar->rightLabel()->show();
    // The text lies over the button and lets the tap through to it.
    ASSERT_TRUE(tap(bar->rightButton()));
    EXPECT_EQ(page->rightTaps, 1);
}

TEST_F(NavigationBarBasesTest, TimedMessagesRemoveThemselves) {
    root->showMsg(QStringLiteral("已复制"));
    root->showMsg(QStringLiteral("已保存"));
    // The messages hang on the navigation controller's view, not on the page's. Searching direct
    // children only counts the overlays themselves, and the second message does not replace the
    // first.
    const auto huds = nav->view()->findChildren<ui::ProgressHUD *>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(huds.size(), 2);
    EXPECT_EQ(huds[0]->mode(), ui::ProgressHUD::Mode::Text);

    // Checks both sides of the limit: 100 ms before kMessageMs the messages still show, and after
    // the remaining 100 ms plus the fade both are gone.
    advance(JQXBaseViewController::kMessageMs - 100);
    EXPECT_TRUE(isHudShowing(nav->view()));
    advance(100 + ui::ProgressHUD::kFadeMs);
    EXPECT_FALSE(isHudShowing(nav->view()));
}

// A message informs; the bar's button beneath it still takes the tap. The task overlay
// holds the page while its task runs.
TEST_F(NavigationBarBasesTest, ATapDuringAMessageReachesTheBarBeneath) {
    ProbePage *page = push();
    page->configNavgationBar(QStringLiteral("收货地址"));
    NavigatonBarView *bar = page->navigationBarView();
    bar->rightButton()->show();
    page->showMsg(QStringLiteral("请添加地址"));
    // Has to stay shorter than kMessageMs, or the message would be gone and the tap would prove
    // nothing; the next check makes sure of it.
    advance(1000);
    ASSERT_TRUE(isHudShowing(nav->view()));
    ASSERT_TRUE(tap(bar->rightButton()));
    EXPECT_EQ(page->rightTaps, 1);
}

TEST_F(NavigationBarBasesTest, TaskOverlayFinishesAfterTheTaskThenGoes) {
    // Atomic because the task sets it on another thread. taskOffMain can be a plain bool since it
    // is written before this flag, and the finishing step reads the flag first.
    std::atomic<bool> taskEnded{false};
    bool taskOffMain = false;
    bool endedBeforeFinish = false;
    bool overlayDuringFinish = false;
    bool finished = false;
    QThread *mainThread = QThread::currentThread();
    root->showMsg(
        QStringLiteral("正在导航"),
        [&] {
            taskOffMain = QThread::currentThread() != mainThread;
            taskEnded = true;
        },
        [&] {
            endedBeforeFinish = taskEnded;
            overlayDuringFinish = isHudShowing(nav->view());
            finished = true;
        });
    EXPECT_TRUE(isHudShowing(nav->view()));
    ASSERT_TRUE(waitUntil([&] { return finished; }));
    EXPECT_TRUE(taskOffMain);
    EXPECT_TRUE(endedBeforeFinish);
    EXPECT_TRUE(overlayDuringFinish);
    // No time is advanced here, so the overlay must go together with the finishing step, without
    // waiting out a message's time.
    EXPECT_FALSE(isHudShowing(nav->view()));
}

TEST_F(NavigationBarBasesTest, TaskOverlayGoesEvenWhenThePageHasGone) {
    ProbePage *page = push();
    // Keeps the task running until the page has been popped. It must be set before any check that
    // can leave the test early, or the task would spin forever on a local variable that no longer
    // exists.
    std::atomic<bool> release{false};
    bool finished = false;
    page->showMsg(
        QStringLiteral("正在导航"),
        [&] {
            while (!release)
                QThread::yieldCurrentThread();
        },
        [&] { finished = true; });
    // Popped without animation, and the events are processed so that the page is gone while its
    // task still runs. The overlay sits on the navigation controller's view and therefore outlives
    // the page; it must still be removed, while the finishing step must not run.
    nav->popViewController(false);
    processEvents();
    release = true;
    ASSERT_TRUE(waitUntil([&] { return !isHudShowing(nav->view()); }));
    EXPECT_FALSE(finished);
}

struct ScrollRow {
    const char *name;
    qreal offset;
    bool shown;
};

class BackToTop : public NavigationBarBasesTest, public ::testing::WithParamInterface<ScrollRow> {};

TEST_P(BackToTop, ShowsBeyondTwoScreensAndReturnsToTheTop) {
    auto *scroll = new ui::ScrollView(root->view());
    scroll->setGeometry(0, 65, root->view()->width(), root->view()->height() - 65);
    scroll->setContentSize(QSizeF(scroll->width(), 10 * ui::Screen::height()));
    // Ten screens of content leave room for the farthest row, which scrolls down six.
    scroll->show();
    root->setCurrentScrollView(scroll);
    scroll->setContentOffset(QPointF(0, GetParam().offset));
    // Called by hand so that the page decides for this very offset; the list test further down
    // relies on the scrolling itself to report.
    root->scrollViewDidScroll(scroll);

    ui::Button *button = root->backTopButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(!button->isHidden(), GetParam().shown);
    // Checked for hidden rows too, so the button must be in place before it is first shown. On a
    // screen 568 high it spans 458 to 508, with 10 free at its right.
    EXPECT_EQ(button->geometry(), QRect(ui::Screen::width() - 60, ui::Screen::height() - 110, 50, 50));
    if (!GetParam().shown)
        return;
    ASSERT_TRUE(tap(button));
    // The way back to the top is animated; only after it settles is the offset 0 and the button
    // hidden again.
    advance(ui::ScrollView::kSettleMs);
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, 0));
    EXPECT_TRUE(button->isHidden());
}

// The limit is strict: at 1136, exactly two screens, the button stays hidden, and at 1137 it
// shows. The 568 written here must equal ui::Screen::height(), or the two middle rows no longer
// sit on the edge.
INSTANTIATE_TEST_SUITE_P(Bases, BackToTop,
                         ::testing::Values(ScrollRow{"top", 0, false}, ScrollRow{"exactlyTwoScreens", 2.0 * 568, false},
                                           ScrollRow{"justBeyond", 2.0 * 568 + 1, true},
                                           ScrollRow{"far", 6.0 * 568, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// A long list: the ranking and treasure pages hand theirs over as the scroll view.
class ManyRows : public ui::TableViewDataSource {
public:
    // At the test's row height of 44 this makes 22,000 of content, far more than the three screens
    // it scrolls.
    int numberOfRows(ui::TableView *, int) override { return 500; }
    // Relies on a cell class registered under "row" before the table asks for its first cell.
    ui::TableViewCell *cellForRow(ui::TableView *table, const ui::IndexPath &) override {
        return table->dequeueReusableCell(QStringLiteral("row"));
    }
};

TEST_F(NavigationBarBasesTest, AListHandedOverReportsItsScrolling) {
    ManyRows rows;
    auto *table = new ui::TableView(root->view());
    table->registerClass<ui::TableViewCell>(QStringLiteral("row"));
    table->setRowHeight(44);
    table->setDataSource(&rows);
    table->setGeometry(0, 65, root->view()->width(), root->view()->height() - 65);
    table->show();
    root->setCurrentScrollView(table);

    // Nothing calls scrollViewDidScroll here: handing the table over must be enough for the page
    // to hear of its scrolling.
    table->setContentOffset(QPointF(0, 3.0 * ui::Screen::height()));
    EXPECT_FALSE(root->backTopButton()->isHidden());
    ASSERT_TRUE(tap(root->backTopButton()));
    advance(1000);
    EXPECT_EQ(table->contentOffset(), QPointF(0, 0));
    EXPECT_TRUE(root->backTopButton()->isHidden());
    // rows is a local and ends with this test, while the table lives on under the root page's view
    // until the window goes, so the table must let go of it first.
    table->setDataSource(nullptr);
}

TEST_F(NavigationBarBasesTest, RefreshHintFollowsWhereThePageWent) {
    EXPECT_TRUE(root->isCanRefresh());
    // Leaving for a page of its own kind keeps the hint; for another kind clears it.
    ProbePage *same = push();
    EXPECT_TRUE(root->isCanRefresh());
    push<OtherPage>();
    // The hint belongs to the page being left, so this looks at same and not at the page just
    // pushed.
    EXPECT_FALSE(same->isCanRefresh());

    platform::NotificationCenter::defaultCenter().post(NavigationBarController::kWillEnterForegroundNotification);
    // The root is not the page on top at this point, yet the notification reaches it and clears
    // the hint that was still set after the first push.
    EXPECT_FALSE(root->isCanRefresh());
}

} // namespace
} // namespace test

#include "NavigationBarBasesTest.moc"
