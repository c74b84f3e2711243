// The "rez" tab: its container, the two pages and the way from the tab to every page.
#include "CommunityUiTest.h"
#include "core/session/JQXUserInfoManagerShared.h"

#include "account/JQXStartLoginViewController.h"
#include "circle/JQXSearchViewController.h"
#include "community/JQXCarouselDetailViewController.h"
#include "community/JQXCommunityCell.h"
#include "community/JQXCommunityInfoCell.h"
#include "community/JQXCommunityInfoViewController.h"
#include "community/JQXCommunityInfoViewModel.h"
#include "community/JQXCommunityIntroduceViewController.h"
#include "community/JQXCommunityListViewController.h"
#include "community/JQXHappyViewController.h"
#include "community/JQXHomeFeelHappyViewController.h"
#include "community/JQXHomeFeelingViewController.h"
#include "community/JQXShopViewController.h"
#include "core/ui/views/HMPopMenu.h"
#include "core/ui/views/JQXShareBottomView.h"
#include "friends/JQXFriendCircleViewController.h"
#include "friends/JQXPersonMaterialViewController.h"
#include "me/JQXRPViewController.h"
#include "messaging/SPSearchContactViewController.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/web/WebView.h"
#include "posts/JQXCommunityDetailViewController.h"
#include "posts/JQXCommunityDetailsViewController.h"
#include "posts/JQXSendFlowerViewController.h"
#include "posts/JQXSendPostViewController.h"
#include "tests/core/TableRows.h"

namespace community_test {
namespace {

class RezTab : public CommunityUiTest {
protected:
    // The container is the root of the tab's navigation stack, so it is found even with other
    // pages pushed above it. value(0) gives null on an empty stack, and home() passes that null
    // on.
    JQXHomeFeelHappyViewController *container() const {
        return nav ? qobject_cast<JQXHomeFeelHappyViewController *>(nav->viewControllers().value(0)) : nullptr;
    }
    JQXHomeFeelingViewController *home() const { return container() ? container()->homefeel() : nullptr; }
};

// Leaves logIn() out on purpose. The gate is presented over the tab bar, so container and home
// page must exist beneath it.
TEST_F(RezTab, WithoutASessionTheContainerAsksForALogin) {
    showProgramTabBar();
    EXPECT_TRUE(qobject_cast<JQXStartLoginViewController *>(presentedTop()));
    ASSERT_TRUE(container());
    EXPECT_TRUE(home()) << "the pages are built behind the gate";
}

// The two pages lie side by side in one scroll view: offset 0 shows the first, an offset of one
// view width the second. The selected title and the visible head view have to change along with
// the offset.
TEST_F(RezTab, TheTitleButtonsSwitchThePagesAndASwipeDoesNot) {
    logIn();
    showProgramTabBar();
    EXPECT_FALSE(presentedTop());
    JQXHomeFeelHappyViewController *rez = container();
    ASSERT_TRUE(rez);
    EXPECT_TRUE(rez->hometown()->isSelected());
    EXPECT_FALSE(rez->headscroll()->isHidden());
    EXPECT_TRUE(rez->headview()->isHidden());
    EXPECT_FALSE(rez->happy()->webView()) << "the site loads only when its page is chosen";

    ASSERT_TRUE(test::tap(rez->happytime()));
    EXPECT_EQ(rez->tableScroll()->contentOffset().x(), rez->view()->width());
    EXPECT_TRUE(rez->happytime()->isSelected());
    EXPECT_FALSE(rez->hometown()->isSelected());
    EXPECT_TRUE(rez->headscroll()->isHidden());
    EXPECT_FALSE(rez->headview()->isHidden());
    // The web view was null before the tap and exists now, so choosing the page is what creates
    // it.
    ASSERT_TRUE(rez->happy()->webView());
    EXPECT_EQ(rez->happy()->urlString(), communityHost() + QStringLiteral("public/happymoment"));

    ASSERT_TRUE(test::tap(rez->happytime()));
    EXPECT_EQ(rez->tableScroll()->contentOffset().x(), rez->view()->width()) << "the chosen title changes nothing";

    // A positive dx pulls to the right, the direction that would bring the first page back from
    // here. Eighty percent of the width is far enough that a working swipe would show.
    drag(rez->tableScroll(), rez->view()->width() * 0.8);
    EXPECT_EQ(rez->tableScroll()->contentOffset().x(), rez->view()->width()) << "a swipe does not switch";

    ASSERT_TRUE(test::tap(rez->hometown()));
    EXPECT_EQ(rez->tableScroll()->contentOffset().x(), 0);
    EXPECT_TRUE(rez->hometown()->isSelected());
}

// The address can be asked for without building a page. Without the override it is the community
// host followed by public/happymoment, as the case above sees it.
TEST_F(RezTab, TheHappyMomentAddressIsASetting) {
    platform::Settings::instance().setOverride(QStringLiteral("pages/happyMoment"),
                                               QStringLiteral("http://127.0.0.1:1/happy.html"));
    EXPECT_EQ(JQXHappyViewController::happyMomentAddress(), QStringLiteral("http://127.0.0.1:1/happy.html"));
}

// --- every page, by clicks from the first tab ------------------------------------------------

class Reachable;
// One way through the program: `walk` does the clicks and `page` is the class name that must be on
// top at the end. Reachable is only declared at this point, which is enough for a reference in the
// function's signature.
struct Road {
    std::string name;
    std::function<void(Reachable &)> walk;
    const char *page;
    friend void PrintTo(const Road &road, std::ostream *os) { *os << road.name; }
};

// The roads are lambdas outside the class and cannot reach protected members, so the public
// methods here pass on what they need. The tapping steps end with wait(), so the next step finds
// the new page in place.
class Reachable : public RezTab, public ::testing::WithParamInterface<Road> {
public:
    // Steps of the roads.
    void wait() {
        settle();
        awaitAnswers();
    }
    JQXHomeFeelingViewController *homePage() const { return home(); }
    ui::NavigationController *navigation() const { return nav; }
    ui::ViewController *topPage() const { return top(); }
    // Returns void so that ASSERT can be used; cellAt() brings the row into view before the tap.
    void tapRow(ui::TableView *table, int section, int row) {
        ASSERT_TRUE(test::tap(cellAt(table, section, row)));
        wait();
    }
    // The button is searched for by object name below `root`, which may be a page's view, a single
    // cell or the navigation bar.
    void tapButton(QWidget *root, const QString &name) {
        ASSERT_TRUE(test::tap(test::find<ui::Button>(root, name))) << name.toStdString();
        wait();
    }
    // Null whenever the page on top is of another class, for example after a step has left the
    // community.
    JQXCommunityInfoViewController *community() { return topAs<JQXCommunityInfoViewController>(); }
    // 山城老乡会, the first followed community.
    void openFollowed() {
        // Section 0 of the home table lists the followed communities; the popular ones are in
        // section 1.
        tapRow(home()->tableView(), 0, 0);
        ASSERT_TRUE(community());
    }
    JQXCommunityInfoCell *post(int row) {
        return qobject_cast<JQXCommunityInfoCell *>(cellAt(community()->tableView(), 0, row));
    }
};

// A picture browser closed on another page earlier leaves its mark in the session; a
// community opened afterwards still loads its posts on its first showing.
using AfterABrowserElsewhere = Reachable;

// The alias gives this case a suite name of its own, apart from the parameterised one. It runs
// without a row, so GetParam() must not be called here.
TEST_F(AfterABrowserElsewhere, ACommunityStillListsItsPosts) {
    // The mark sits in the shared session object and is set before any page exists, so it is
    // already there when the community is first shown.
    JQXUserInfoManagerShared::sharedInstance().setIsDismiss(true);
    logIn();
    showProgramTabBar();
    ASSERT_TRUE(home());
    openFollowed();
    ASSERT_TRUE(community());
    EXPECT_GT(community()->tableView()->numberOfRows(0), 0);
}

// Logs in and builds the tab bar anew for each road, so no road depends on where another one
// ended.
TEST_P(Reachable, FromTheFirstTab) {
    logIn();
    showProgramTabBar();
    ASSERT_TRUE(home());
    GetParam().walk(*this);
    ASSERT_TRUE(top());
    // Compares the exact class name. A qobject_cast would also accept a page derived from the
    // expected one.
    EXPECT_STREQ(top()->metaObject()->className(), GetParam().page);
}

// The roads start at the home page; most of them first enter the followed community and branch off
// from there. Rows are told apart by name, as two of them end on the same class by different ways.
INSTANTIATE_TEST_SUITE_P(
    Roads, Reachable,
    ::testing::Values(Road{"carousel_detail",
                           [](Reachable &r) {
                               ASSERT_TRUE(test::tap(r.homePage()->scrollView()));
                               r.wait();
                           },
                           "JQXCarouselDetailViewController"},
                      Road{"popular_community", [](Reachable &r) { r.tapRow(r.homePage()->tableView(), 1, 0); },
                           "JQXCommunityInfoViewController"},
                      Road{"community_list_and_its_community",
                           [](Reachable &r) {
                               // The footer lies below the popular communities. The offset of 1e6
                               // is far past the end of the content, to reach the bottom whatever
                               // the table's height, and events run after each move so the layout
                               // can follow.
                               r.homePage()->tableView()->scrollToSection(1);
                               test::processEvents();
                               r.homePage()->tableView()->setContentOffset(QPointF(0, 1e6));
                               test::processEvents();
                               auto *footer = test::find<ui::View>(r.homePage()->tableView(),
                                                                   QStringLiteral("moreCommunitiesView"));
                               // The footer is tapped only if it was found, because && stops at a
                               // null pointer.
                               ASSERT_TRUE(footer && test::tap(footer));
                               r.wait();
                               // The list page is checked on the way, since the final class name
                               // alone would not show that the road went through it.
                               auto *list = qobject_cast<JQXCommunityListViewController *>(r.topPage());
                               ASSERT_TRUE(list);
                               r.tapRow(list->communityTableView(), 0, 0);
                           },
                           "JQXCommunityInfoViewController"},
                      Road{"introduction",
                           [](Reachable &r) {
                               r.openFollowed();
                               r.tapButton(r.community()->view(), QStringLiteral("enterButton"));
                           },
                           "JQXCommunityIntroduceViewController"},
                      Road{"post_detail",
                           [](Reachable &r) {
                               r.openFollowed();
                               r.tapRow(r.community()->tableView(), 0, 1);
                           },
                           "JQXCommunityDetailsViewController"},
                      Road{"user_search",
                           [](Reachable &r) {
                               r.openFollowed();
                               // The search button sits in the navigation bar and not in the
                               // page's own view, so the search starts from the bar.
                               r.tapButton(r.navigation()->navigationBar(), QStringLiteral("searchCoverButton"));
                           },
                           "JQXSearchViewController"},
                      Road{"compose",
                           [](Reachable &r) {
                               r.openFollowed();
                               r.tapButton(r.community()->view(), QStringLiteral("postedButton"));
                           },
                           "JQXSendPostViewController"},
                      Road{"give_peaches",
                           [](Reachable &r) {
                               r.openFollowed();
                               r.tapButton(r.post(0), QStringLiteral("flowerButton"));
                           },
                           "JQXSendFlowerViewController"},
                      Road{"forward",
                           [](Reachable &r) {
                               r.openFollowed();
                               r.tapButton(r.post(0), QStringLiteral("transmitButton"));
                               // Forwarding opens a sheet at the bottom instead of a page; its
                               // first button leads on to the forwarding page. value(0) gives null
                               // if the sheet has no buttons.
                               ASSERT_TRUE(r.community()->bottomView());
                               ASSERT_TRUE(test::tap(r.community()->bottomView()->itemButtons().value(0)));
                               r.wait();
                           },
                           "JQXCommunityDetailViewController"},
                      Road{"credit_page",
                           [](Reachable &r) {
                               r.openFollowed();
                               r.tapButton(r.post(0), QStringLiteral("creditButton"));
                           },
                           "JQXRPViewController"},
                      Road{"person_page",
                           [](Reachable &r) {
                               r.openFollowed();
                               r.tapButton(r.post(0), QStringLiteral("personButton"));
                           },
                           "JQXPersonMaterialViewController"},
                      Road{"add_fellow",
                           [](Reachable &r) {
                               r.openFollowed();
                               r.tapButton(r.navigation()->navigationBar(), QStringLiteral("plusButton"));
                               // The plus button opens a pop-up within the community page, so the
                               // label is looked up inside popView().
                               ASSERT_TRUE(r.community()->popView());
                               ASSERT_TRUE(test::tap(
                                   test::find<ui::Label>(r.community()->popView(), QStringLiteral("addFellowLabel"))));
                               r.wait();
                           },
                           "SPSearchContactViewController"}),
    test::RowName());

// --- the two-segment page no page opens -----------------------------------------------------

TEST_F(RezTab, TheTwoSegmentPageScrollsToTheChosenSegmentOnly) {
    logIn();
    // An empty root first, so that the page under test is pushed as it would be from another page.
    showRoot(new ui::ViewController);
    auto *page = new JQXShopViewController;
    push(page);
    ASSERT_TRUE(page->segment());
    EXPECT_EQ(page->segment()->items(), (QStringList{QStringLiteral("rez"), QStringLiteral("亲友团")}));
    EXPECT_TRUE(page->homeFeel());
    ASSERT_TRUE(page->friendPage());
    EXPECT_EQ(page->friendPage()->title(), QStringLiteral("亲友团"));
    EXPECT_EQ(page->pageScroll()->y(), 64);
    // With scrolling by hand off, the segments are the way to move between the two pages.
    EXPECT_FALSE(page->pageScroll()->isScrollEnabled());

    page->segment()->setSelectedSegmentIndex(1);
    // Choosing the index and telling the page are separate steps here: the ValueChanged event is
    // what makes the page scroll, and advance() then lets the animation finish.
    page->segment()->sendActions(ui::Control::Event::ValueChanged);
    advance(ui::ScrollView::kSettleMs + ui::Animation::kFrameMs);
    EXPECT_EQ(page->pageScroll()->contentOffset().x(), page->pageScroll()->width());

    // A QPointer turns null if the old page is deleted. A raw pointer could equal the new page's
    // address by chance and fail the comparison below.
    QPointer<ui::ViewController> old = page->friendPage();
    page->rebuildFriendPage();
    test::processEvents();
    EXPECT_NE(page->friendPage(), old.data());
    // The rebuilt page has to take the old one's place in the second half, one width to the right,
    // or the second segment would scroll to an empty area.
    EXPECT_EQ(page->friendPage()->view()->x(), page->pageScroll()->width());

    page->segment()->setSelectedSegmentIndex(0);
    page->segment()->sendActions(ui::Control::Event::ValueChanged);
    advance(ui::ScrollView::kSettleMs + ui::Animation::kFrameMs);
    EXPECT_EQ(page->pageScroll()->contentOffset().x(), 0);
}

} // namespace
} // namespace community_test
