// Every circle page, reached by taps from the program's own tab bar.
#include "CircleUiTest.h"

#include "app/JQXTableBarController.h"
#include "circle/JQXPostedViewController.h"
#include "circle/JQXSearchViewController.h"
#include "community/JQXCommunityInfoCell.h"
#include "community/JQXCommunityInfoViewController.h"
#include "community/JQXHomeFeelHappyViewController.h"
#include "community/JQXHomeFeelingViewController.h"
#include "core/ui/views/JQXPostShare.h"
#include "core/ui/views/JQXShareBottomView.h"
#include "friends/JQXFriendCircleViewController.h"
#include "friends/JQXPersonMaterialViewController.h"
#include "me/JQXMyAccountViewController.h"
#include "platform/ui/NavigationBar.h"

namespace circle_test {
namespace {

// Runs one test for each road: log in, show the tab bar, let the road's walk tap its way through,
// and compare the class of the page on top with the expected one. Walks are lambdas made of the
// fixture's helpers. The helpers share nav, which tab() points at the chosen tab's controller, and
// m_circle, which circle() fills, so firstRow() and tool() need circle() before them. The class is
// declared ahead because Road refers to it.
class CircleReach;

// One road. The name becomes the end of the test's name, so it must be unique in the list and hold
// only letters, digits and underscores. The page is compared with the run-time class name, so a
// base class would not match.
struct Road {
    std::string name;
    std::function<void(CircleReach &)> walk;
    const char *page;
    // GoogleTest finds this overload by itself and prints the road's name in its messages in place
    // of the object's raw bytes.
    friend void PrintTo(const Road &road, std::ostream *os) { *os << road.name; }
};

// The parameter comes in through WithParamInterface because the UI fixture already brings the test
// base class. The using lines make the inherited helpers public, since the walks are lambdas
// outside the class and could not reach protected members.
class CircleReach : public CircleUiTest, public ::testing::WithParamInterface<Road> {
public:
    using CircleUiTest::m_circle;
    using CommunityUiTest::awaitAnswers;
    using CommunityUiTest::nav;
    using CommunityUiTest::settle;
    using CommunityUiTest::topAs;
    // Besides selecting the tab, this moves nav to that tab's own controller. Without it, helpers
    // that start from nav would go on looking at the tab left behind.
    void tab(int index) {
        tabs->setSelectedIndex(index);
        nav = qobject_cast<ui::NavigationController *>(tabs->viewControllers().value(index));
        settle();
        awaitAnswers();
    }
    // "diz" → "人脉圈".
    void circle() {
        tab(JQXTableBarController::kDizTab);
        auto *diz = qobject_cast<JQXFriendCircleViewController *>(nav->viewControllers().value(0));
        ASSERT_TRUE(diz);
        tapAndWait(test::find<QWidget>(diz->view(), QStringLiteral("circleTabButton")));
        m_circle = qobject_cast<JQXCircleViewController *>(diz->circleVC());
        ASSERT_TRUE(m_circle);
        // Waits for the ten posts of the first page, so that row 0 exists when a walk asks for it.
        ASSERT_TRUE(test::waitUntil([this] { return m_circle->viewModel()->dataArray().size() == 10; }));
    }
    // Gives null when the cell is missing or of another class, so callers that use its members
    // check it first.
    JQXCommunityInfoCell *firstRow() {
        return qobject_cast<JQXCommunityInfoCell *>(cellAt(m_circle->tableView(), 0, 0));
    }
    // ASSERT macros return from the function they stand in, which is why the helpers that use them
    // return void and hand results on through members.
    void tool(int tag) {
        JQXCommunityInfoCell *row = firstRow();
        ASSERT_TRUE(row);
        tapAndWait(row->toolButton(tag));
    }
    void tap(QWidget *widget) { tapAndWait(widget); }
    // Looks in the page first and in the navigation bar second, because the bar's buttons are not
    // inside the page's view. If both held the name, the page's widget would be tapped.
    void tapNamed(const QString &name) {
        QWidget *w = test::find<QWidget>(top()->view(), name);
        if (!w)
            w = test::find<QWidget>(nav->navigationBar(), name);
        ASSERT_TRUE(w) << name.toStdString();
        tapAndWait(w);
    }
    // Expects nav to be still on the tab that showProgramTabBar() leaves, whose first page is the
    // community container. After circle() or tab(kMineTab) that cast would fail, so walks call
    // this first.
    void communityPage() {
        auto *container = qobject_cast<JQXHomeFeelHappyViewController *>(nav->viewControllers().value(0));
        ASSERT_TRUE(container && container->homefeel());
        tapAndWait(cellAt(container->homefeel()->tableView(), 0, 0));
        ASSERT_TRUE(topAs<JQXCommunityInfoViewController>());
    }
    void searchAndOpen() {
        communityPage();
        tapNamed(QStringLiteral("searchCoverButton"));
        auto *search = topAs<JQXSearchViewController>();
        ASSERT_TRUE(search);
        search->searchbar()->setText(QStringLiteral("蓉城"));
        tapNamed(QStringLiteral("searchButton"));
        // The keyword matches exactly one user, so row 0 below can only be that user. The tap has
        // already waited, so the result can be read at once.
        ASSERT_EQ(search->searchRets().size(), 1);
        tapAndWait(cellAt(search->tableView(), 0, 0));
    }
};

TEST_P(CircleReach, FromTheTabBar) {
    logIn();
    showProgramTabBar();
    // A failed ASSERT inside the walk ends only the function it stands in, and control still comes
    // back here. The class check then runs against whatever page was reached.
    GetParam().walk(*this);
    ASSERT_TRUE(top());
    EXPECT_STREQ(top()->metaObject()->className(), GetParam().page);
}

// Each road gets a fresh fixture, so longer roads repeat the steps of shorter ones and do not
// build on an earlier test. The order of the entries therefore does not matter.
INSTANTIATE_TEST_SUITE_P(
    Roads, CircleReach,
    ::testing::Values(Road{"circle", [](CircleReach &r) { r.circle(); }, "JQXFriendCircleViewController"},
                      Road{"composer",
                           [](CircleReach &r) {
                               r.circle();
                               r.tap(r.m_circle->postedBarButton());
                           },
                           "JQXPostedViewController"},
                      Road{"rules",
                           [](CircleReach &r) {
                               r.circle();
                               r.tap(r.m_circle->postedBarButton());
                               r.tapNamed(QStringLiteral("rulesButton"));
                           },
                           "JQXFRuleViewController"},
                      Road{"detail",
                           [](CircleReach &r) {
                               r.circle();
                               r.tap(r.firstRow());
                           },
                           "JQXCommunityDetailsViewController"},
                      Road{"peaches",
                           [](CircleReach &r) {
                               r.circle();
                               r.tool(JQXCommunityInfoCell::kFlowerTag);
                           },
                           "JQXSendFlowerViewController"},
                      Road{"forward",
                           [](CircleReach &r) {
                               r.circle();
                               r.tool(JQXCommunityInfoCell::kShareTag);
                               ASSERT_TRUE(r.m_circle->bottomView());
                               // The forward item exists only once the share tool has brought up
                               // the bottom view, hence the check before it. The constant serves
                               // as the item's position among the buttons.
                               r.tap(r.m_circle->bottomView()->itemButtons().value(JQXPostShare::kForward));
                           },
                           "JQXCommunityDetailViewController"},
                      Road{"spaceFromAPostsAuthor",
                           [](CircleReach &r) {
                               r.circle();
                               JQXCommunityInfoCell *row = r.firstRow();
                               ASSERT_TRUE(row);
                               r.tap(row->personBtn());
                               auto *person = r.topAs<JQXPersonMaterialViewController>();
                               ASSERT_TRUE(person);
                               // The person's uid may arrive only after the page is on top, and
                               // the space to be opened belongs to that uid, so the walk waits for
                               // it before tapping the row.
                               ASSERT_TRUE(test::waitUntil([person] { return !person->uid().isEmpty(); }));
                               r.settle();
                               r.tapNamed(QStringLiteral("spaceRowView"));
                           },
                           "JQXPersonalCommunityViewController"},
                      Road{"search",
                           [](CircleReach &r) {
                               r.communityPage();
                               r.tapNamed(QStringLiteral("searchCoverButton"));
                           },
                           "JQXSearchViewController"},
                      Road{"spaceFromSearch", [](CircleReach &r) { r.searchAndOpen(); },
                           "JQXPersonalCommunityViewController"},
                      Road{"receivedRecords",
                           [](CircleReach &r) {
                               // Leaves a space open on the community tab. The later tab() call
                               // moves nav away from it, so the taps that follow look only at the
                               // profile's own pages.
                               r.searchAndOpen();
                               // From the search the space has no header: the records open from a
                               // space with one, the profile's own.
                               r.tab(JQXTableBarController::kMineTab);
                               auto *me = qobject_cast<JQXMyAccountViewController *>(r.nav->viewControllers().value(0));
                               ASSERT_TRUE(me);
                               // Called directly and not tapped, so the settling and waiting that
                               // tapAndWait() otherwise covers are written out after it.
                               me->headerViewClick();
                               r.settle();
                               r.awaitAnswers();
                               r.tapNamed(QStringLiteral("spaceRowView"));
                               r.tapNamed(QStringLiteral("peachRecordsButton"));
                           },
                           "JQXFlowerDetailViewcontroller"},
                      Road{"ownSpace",
                           [](CircleReach &r) {
                               r.tab(JQXTableBarController::kMineTab);
                               auto *me = qobject_cast<JQXMyAccountViewController *>(r.nav->viewControllers().value(0));
                               ASSERT_TRUE(me);
                               me->headerViewClick();
                               r.settle();
                               r.awaitAnswers();
                               r.tapNamed(QStringLiteral("spaceRowView"));
                           },
                           "JQXPersonalCommunityViewController"}),
    [](const auto &info) { return info.param.name; });

} // namespace
} // namespace circle_test
