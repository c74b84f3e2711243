// Every posts page, reached by taps from the first tab of the program's own tab bar.
#include "PostsUiTest.h"

#include "community/JQXCommunityInfoCell.h"
#include "community/JQXCommunityInfoViewModel.h"
#include "community/JQXHomeFeelHappyViewController.h"
#include "community/JQXHomeFeelingViewController.h"
#include "core/ui/views/JQXPostShare.h"
#include "tests/core/TableRows.h"

namespace posts_test {
namespace {

// Walks the program by taps, one road per test, and compares the class name of the page that ends
// up on top with the name the road expects. The test body logs in, shows the tab bar and hands the
// fixture to the road's function, which strings the fixture's public steps together. The steps
// build on one another: post() starts with community(), and the page pointers they leave behind
// are what the next taps use. The fixture is declared ahead because Road takes it as an argument
// while the fixture takes Road as its parameter.
class PostsReach;

struct Road {
    std::string name;
    std::function<void(PostsReach &)> walk;
    // Compared as text with the meta-object's class name, so renaming a page class breaks the road
    // at run time, not at compile time.
    const char *page;
    // GoogleTest finds this by argument-dependent lookup; without it a failing parameter would be
    // printed as raw bytes.
    friend void PrintTo(const Road &road, std::ostream *os) { *os << road.name; }
};

class PostsReach : public PostsUiTest, public ::testing::WithParamInterface<Road> {
public:
    // Null when the stack is empty or its first page is another class; community() asserts on that
    // before using it.
    JQXHomeFeelingViewController *home() const {
        auto *container = qobject_cast<JQXHomeFeelHappyViewController *>(nav->viewControllers().value(0));
        return container ? container->homefeel() : nullptr;
    }
    // The first followed community, from the home-feeling page.
    void community() {
        ASSERT_TRUE(home());
        tapAndWait(cellAt(home()->tableView(), 0, 0));
        m_community = topAs<JQXCommunityInfoViewController>();
        ASSERT_TRUE(m_community);
        // The posts arrive after the page does, and post() takes the first of them, so the list
        // has to be filled before this returns.
        ASSERT_TRUE(test::waitUntil([this] { return !m_community->viewModel()->dataArray().isEmpty(); }));
    }
    void post() {
        community();
        // Taking the id from the list keeps the road independent of which post the service puts
        // first.
        openPost(m_community->viewModel()->dataArray().first().aid);
        ASSERT_TRUE(detail());
    }
    void bar(JQXPraiseView::Action action) { tapAndWait(detail()->praiseView()->button(action)); }
    void tap(QWidget *widget) { tapAndWait(widget); }
    JQXCommunityInfoViewController *communityPage() const { return m_community; }
    JQXCommunityDetailsViewController *detailPage() const { return detail(); }
};

TEST_P(PostsReach, FromTheFirstTab) {
    logIn();
    showProgramTabBar();
    GetParam().walk(*this);
    ASSERT_TRUE(top());
    EXPECT_STREQ(top()->metaObject()->className(), GetParam().page);
}

INSTANTIATE_TEST_SUITE_P(
    Roads, PostsReach,
    ::testing::Values(Road{"post", [](PostsReach &r) { r.post(); }, "JQXCommunityDetailsViewController"},
                      Road{"peaches",
                           [](PostsReach &r) {
                               r.post();
                               r.bar(JQXPraiseView::kFlower);
                           },
                           "JQXSendFlowerViewController"},
                      Road{"forward",
                           [](PostsReach &r) {
                               r.post();
                               r.bar(JQXPraiseView::kForward);
                               ASSERT_TRUE(r.detailPage()->share()->bottomView());
                               // Two enums are in play: JQXPraiseView::kForward opened the sheet
                               // from the bar, JQXPostShare::kForward picks the item on the sheet.
                               r.tap(
                                   r.detailPage()->share()->bottomView()->itemButtons().value(JQXPostShare::kForward));
                           },
                           "JQXCommunityDetailViewController"},
                      Road{"share",
                           [](PostsReach &r) {
                               r.post();
                               // The sheet lies over the detail page and is not pushed, so the
                               // page expected on top is still the detail page.
                               r.bar(JQXPraiseView::kForward);
                               JQXShareBottomView *sheet = r.detailPage()->share()->bottomView();
                               ASSERT_TRUE(sheet);
                               EXPECT_TRUE(sheet->isVisible());
                               EXPECT_EQ(sheet->window(), r.detailPage()->view()->window()) << "over the whole window";
                           },
                           "JQXCommunityDetailsViewController"},
                      Road{"rules",
                           [](PostsReach &r) {
                               r.community();
                               r.tap(r.communityPage()->postedButton());
                               // The rules button belongs to the page that the tap before has
                               // pushed, so the search starts at the stack's top page and not at
                               // the community page.
                               r.tap(test::find<ui::Button>(
                                   r.communityPage()->navigationController()->topViewController()->view(),
                                   QStringLiteral("rulesButton")));
                           },
                           "JQXRuleViewController"}),
    test::RowName());

} // namespace
} // namespace posts_test
