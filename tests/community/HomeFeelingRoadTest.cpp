// The home-feeling page against the stand-in: carousel, followed and popular
// communities, following and leaving, the visitor's view, a carousel picture's detail.
#include "CommunityUiTest.h"

#include "account/JQXStartLoginViewController.h"
#include "community/JQXCarouselDetailViewController.h"
#include "community/JQXCommunityListViewController.h"
#include "community/JQXHomeFeelViewModel.h"
#include "community/JQXHomeFeelingViewController.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/ScrollView.h"

namespace community_test {
namespace {

// Taken from the page itself, so the waits below follow the carousel's interval whatever its
// value.
constexpr qint64 kStepMs = JQXHomeFeelingViewController::kCarouselIntervalMs;
// The settling time of a slide plus one animation frame, used as the margin around the moment a
// step is due.
constexpr qint64 kSlideMs = ui::ScrollView::kSettleMs + ui::Animation::kFrameMs;

// The helpers dot(), offset() and table() read the page member without a null check, so a test
// must first run page = open(). Tests that need the followed list call logIn() before that; the
// visitor's test leaves it out.
class HomeFeelingRoad : public CommunityUiTest {
protected:
    void SetUp() override {
        CommunityUiTest::SetUp();
        // The fold state is set on the class, not on a page, so it would carry over from one test
        // to the next. The reset makes a test start with the followed list folded.
        JQXHomeFeelingViewController::setAttentionExpanded(false);
    }
    // Hands the new page to showRoot() and returns it. It does not set the page member; the caller
    // has to store the result there.
    JQXHomeFeelingViewController *open() {
        auto *page = new JQXHomeFeelingViewController;
        page->setViewModel(new JQXHomeFeelViewModel);
        showRoot(page);
        return page;
    }
    // Reduces the models to their names, so a test can ask whether a community is in a list
    // without comparing whole models.
    QStringList names(const QList<JQXHomeFeelAttentionModel> &list) {
        QStringList out;
        for (const auto &m : list)
            out << m.name;
        return out;
    }
    int dot() const { return page->pageControl()->currentPage(); }
    qreal offset() const { return page->scrollView()->contentOffset().x(); }
    ui::TableView *table() const { return page->tableView(); }

    // Null until the test stores the result of open(). The fixture does not delete it.
    JQXHomeFeelingViewController *page = nullptr;
};

TEST_F(HomeFeelingRoad, TheCarouselStepsEveryThreeSecondsWrapsWithoutAJumpAndADragRestartsIt) {
    logIn();
    page = open();
    ASSERT_EQ(page->carousel().size(), 3);
    ASSERT_TRUE(page->scrollView());
    const qreal w = page->scrollView()->width();
    EXPECT_EQ(page->pageControl()->numberOfPages(), 3);
    // The fourth page shows the first picture again, so sliding onto it looks like the first.
    const auto pictures = page->scrollView()->findChildren<ui::ImageView *>(QStringLiteral("carouselImageView"));
    ASSERT_EQ(pictures.size(), 4);
    EXPECT_EQ(pictures.at(3)->imageUrl(), pictures.at(0)->imageUrl());
    EXPECT_TRUE(pictures.at(0)->imageUrl().toString().endsWith(QStringLiteral("carousel/1.jpg")));

    // One step every interval: 1, 2, then the copy of the first, shown as the first.
    advance(kStepMs);
    // Offsets are whole multiples of the strip's width w: page 1 is at w, page 2 at 2w and the
    // copy of the first picture at 3w.
    EXPECT_EQ(offset(), w);
    EXPECT_EQ(dot(), 1);
    advance(kStepMs);
    EXPECT_EQ(offset(), 2 * w);
    EXPECT_EQ(dot(), 2);
    // The third step goes from 2w on to the copy at 3w. The strip is then put back to 0, where the
    // same picture stands, so the dot reads 0 and not 3.
    advance(kStepMs);
    EXPECT_EQ(offset(), 0) << "on the copy of the first picture the strip goes back to the first";
    EXPECT_EQ(dot(), 0);

    // Halfway to the next step the user drags: the next step comes a full interval after
    // the strip came to rest.
    advance(kStepMs / 2);
    // A drag of 0.6 of the width to the left passes the middle of the page, so the strip comes to
    // rest at w rather than falling back to 0. The callback checks the state while the drag is
    // still going on.
    drag(page->scrollView(), -w * 0.6, [&] { EXPECT_FALSE(page->isCarouselPlaying()) << "a drag holds the carousel"; });
    EXPECT_EQ(dot(), 1);
    EXPECT_EQ(offset(), w);
    EXPECT_TRUE(page->isCarouselPlaying());
    // The wait ends one slide and one millisecond short of the interval. The next wait of two
    // slides brings the total to kStepMs + kSlideMs - 1, enough for the step to be due and its
    // slide to end.
    advance(kStepMs - kSlideMs - 1);
    EXPECT_EQ(offset(), w) << "no step before a full interval";
    advance(2 * kSlideMs);
    EXPECT_EQ(dot(), 2);
}

TEST_F(HomeFeelingRoad, FollowedCommunitiesFoldToTwoUnderSeeMore) {
    logIn();
    page = open();
    ASSERT_EQ(page->viewModel()->attentionArray().size(), 3);
    // Three communities are followed, but the folded section gives two rows; the third appears
    // after a tap on the button.
    EXPECT_EQ(table()->numberOfRows(0), 2);
    table()->setContentOffset(QPointF(0, 200));
    test::processEvents();
    auto *more = test::find<ui::Button>(table(), QStringLiteral("seeMoreButton"));
    ASSERT_TRUE(more);
    EXPECT_TRUE(test::find<ui::ImageView>(table(), QStringLiteral("foldDownImageView")));
    ASSERT_TRUE(test::tap(more));
    test::processEvents();
    EXPECT_EQ(table()->numberOfRows(0), 3);
    EXPECT_TRUE(test::find<ui::ImageView>(table(), QStringLiteral("foldUpImageView")));
    table()->setContentOffset(QPointF(0, 260));
    test::processEvents();
    // The button is looked up again instead of reusing the earlier pointer, because the table may
    // have rebuilt that view when the section unfolded.
    ASSERT_TRUE(test::tap(test::find<ui::Button>(table(), QStringLiteral("seeMoreButton"))));
    EXPECT_EQ(table()->numberOfRows(0), 2);
    EXPECT_EQ(table()->numberOfRows(1), 10);
}

TEST_F(HomeFeelingRoad, FollowingMovesACommunityUpAndLeavingMovesItBack) {
    logIn();
    page = open();
    // The name is copied before the tap, since the row leaves the popular list and first() would
    // then be another community.
    const QString popularFirst = page->viewModel()->interestArray().first().name;
    EXPECT_EQ(popularFirst, QStringLiteral("上海新移民"));
    ASSERT_TRUE(test::tap(inCell<ui::Button>(table(), 1, 0, QStringLiteral("followButton"))));
    ASSERT_TRUE(waitForTip(QStringLiteral("关注成功")));
    // Checked before awaitAnswers(): the row leaves the popular list without waiting for the lists
    // to be read again. The followed list is checked after the answers, when it has grown from 3
    // to 4.
    EXPECT_FALSE(names(page->viewModel()->interestArray()).contains(popularFirst)) << "gone at once";
    awaitAnswers();
    EXPECT_TRUE(names(page->viewModel()->attentionArray()).contains(popularFirst));
    EXPECT_EQ(page->viewModel()->attentionArray().size(), 4);
    // The first tip has to be gone before the second action, so that the next wait sees the tip of
    // leaving.
    tipGone();

    const QString leaving = page->viewModel()->attentionArray().first().name;
    ASSERT_TRUE(test::tap(inCell<ui::Button>(table(), 0, 0, QStringLiteral("leaveButton"))));
    ASSERT_TRUE(waitForTip(QStringLiteral("取消成功")));
    EXPECT_FALSE(names(page->viewModel()->attentionArray()).contains(leaving));
    awaitAnswers();
    EXPECT_TRUE(names(page->viewModel()->interestArray()).contains(leaving));
    // Following and leaving go to the same path, hence two requests. The isattention field tells
    // them apart; leaving sends "2".
    EXPECT_EQ(requestsTo(QStringLiteral("community/attention/add")).size(), 2);
    EXPECT_EQ(field(requestsTo(QStringLiteral("community/attention/add")).last(), "isattention"), "2");
}

// A follow that was done stays told as done when the lists read after it fail: they
// keep their rows and no network tip takes the place of "关注成功".
TEST_F(HomeFeelingRoad, AFollowDoneIsNotShownFailedByTheListReadAfterIt) {
    logIn();
    page = open();
    const int followed = int(page->viewModel()->attentionArray().size());
    // Set after open(), so the first read fills the rows and the one that follows the tap fails.
    server().setFault(QStringLiteral("community/community/myattentions"), server::Fault{server::FaultKind::Html500});
    ASSERT_TRUE(test::tap(inCell<ui::Button>(table(), 1, 0, QStringLiteral("followButton"))));
    ASSERT_TRUE(waitForTip(QStringLiteral("关注成功")));
    awaitAnswers();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("关注成功"));
    EXPECT_EQ(page->viewModel()->attentionArray().size(), followed) << "the rows shown stay";
    server().clearFaults();
}

TEST_F(HomeFeelingRoad, AVisitorSeesNoFollowedListAndAPullAsksForALogin) {
    page = open();
    EXPECT_TRUE(page->viewModel()->attentionArray().isEmpty());
    EXPECT_EQ(table()->numberOfRows(0), 0);
    EXPECT_TRUE(test::find<ui::View>(table(), QStringLiteral("followInvitationView")));
    EXPECT_EQ(table()->numberOfRows(1), 10) << "the popular list needs no login";
    // The empty list comes from not asking at all, not from a refused request.
    EXPECT_TRUE(requestsTo(QStringLiteral("community/community/myattentions")).isEmpty());

    // For a visitor the pull must both end the refreshing state and present the login page.
    table()->refreshHeader()->beginRefreshing();
    settle();
    EXPECT_FALSE(table()->refreshHeader()->isRefreshing());
    EXPECT_TRUE(qobject_cast<JQXStartLoginViewController *>(presentedTop()));
}

TEST_F(HomeFeelingRoad, LoggingOutEmptiesTheFollowedList) {
    logIn();
    page = open();
    ASSERT_EQ(page->viewModel()->attentionArray().size(), 3);
    // A plain controller covers the page while the login data is removed. The page has to notice
    // the change when the pop brings it back.
    push(new ui::ViewController);
    JQXUserInfoManagerShared::sharedInstance().removeAllLoginData();
    nav->popViewController(true);
    settle();
    awaitAnswers();
    EXPECT_TRUE(page->viewModel()->attentionArray().isEmpty());
    EXPECT_EQ(table()->numberOfRows(0), 0);
}

TEST_F(HomeFeelingRoad, ACarouselTapOpensItsDetailWithoutTheTabBar) {
    logIn();
    page = open();
    ASSERT_TRUE(test::tap(page->scrollView()));
    settle();
    auto *detail = topAs<JQXCarouselDetailViewController>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->pictureView()->geometry(), QRect(10, 10, 300, 150));
    EXPECT_TRUE(detail->pictureView()->imageUrl().toString().endsWith(QStringLiteral("carousel/1.jpg")));
    EXPECT_TRUE(detail->descriptionLabel()->text().startsWith(QStringLiteral("     云朵狸社区上线啦")));
    // The text starts 10 below the picture: 10 + 150 + 10 = 170.
    EXPECT_EQ(detail->descriptionLabel()->y(), 170);
    EXPECT_TRUE(tabs->isTabBarHidden());
    nav->popViewController(true);
    settle();
    EXPECT_FALSE(tabs->isTabBarHidden());
}

// The footer is a plain view and is tapped directly. The list it opens hides the tab bar, as the
// carousel detail does.
TEST_F(HomeFeelingRoad, TheFootersOpenTheCommunityList) {
    logIn();
    page = open();
    auto *footer = test::find<ui::View>(table(), QStringLiteral("moreCommunitiesView"));
    table()->scrollToSection(1);
    test::processEvents();
    footer = test::find<ui::View>(table(), QStringLiteral("moreCommunitiesView"));
    ASSERT_TRUE(footer);
    footer->tap();
    settle();
    EXPECT_TRUE(topAs<JQXCommunityListViewController>());
    EXPECT_TRUE(tabs->isTabBarHidden());
}

} // namespace
} // namespace community_test
