// A person's space: whose posts it lists, its header, and when it reloads.
#include "CircleUiTest.h"

#include "community/JQXCommunityInfoCell.h"
#include "community/JQXCommunityInfoViewModel.h"
#include "core/ui/pages/PhotoBrowserViewController.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "posts/JQXCommunityDetailsViewController.h"
#include "posts/JQXFlowerDetailViewcontroller.h"
#include "posts/JQXSendFlowerViewController.h"

namespace circle_test {
namespace {

// Opens spaces and checks which requests go out, what the header and bar show, and when the list
// starts over. One route brings the posts and the other the header's figures, so counting requests
// to each tells what a page loaded. The reload tests first fetch a second page: afterwards 12
// posts mean the list was kept, and 10 mean only page 1 was fetched again. Masking and bar colours
// run from small tables with fixtures of their own.
const QString kSpaceRoute = QStringLiteral("community/community/usercommunity");
const QString kFiguresRoute = QStringLiteral("community/community/usercommunityinfo");

using SpaceRoad = CircleUiTest;

TEST_F(SpaceRoad, OnesOwnSpaceAsksForTypeOneAnothersForTypeTwo) {
    // The type depends on whether the space's uid is the logged-in user's, so the session must
    // exist before the first space opens.
    logIn();
    auto *own = openSpace(community_test::kDemoUid);
    EXPECT_EQ(field(requestsTo(kSpaceRoute).last(), "type"), "1");
    EXPECT_EQ(field(requestsTo(kSpaceRoute).last(), "pageSize"), "10");
    for (const JQXCommunityInfoModel &post : own->viewModel()->dataArray())
        EXPECT_EQ(post.accountId, community_test::kDemoAccount);
    auto *other = openSpace(QStringLiteral("10002"));
    EXPECT_EQ(field(requestsTo(kSpaceRoute).last(), "type"), "2");
    EXPECT_EQ(other->viewModel()->dataArray().size(), 10);
    other->nextPage();
    awaitAnswers();
    // The first page holds 10 posts and the second adds 2, the last ones; the reload tests below
    // rely on these numbers.
    EXPECT_EQ(other->viewModel()->dataArray().size(), 12);
    // One request for each of the two spaces: fetching another page of posts does not ask for the
    // figures again.
    EXPECT_EQ(listRequests(kFiguresRoute), 2) << "both opened with a header";
    EXPECT_TRUE(other->heardView());
}

TEST_F(SpaceRoad, FromTheSearchThereIsNoHeaderAndNoFigures) {
    // The second argument is the mark, here the one the search gives. It takes away the header but
    // leaves the list request as it is.
    auto *page = openSpace(QStringLiteral("10002"), QStringLiteral("1"));
    EXPECT_FALSE(page->heardView());
    EXPECT_EQ(listRequests(kFiguresRoute), 0);
    EXPECT_EQ(page->viewModel()->dataArray().size(), 10);
    EXPECT_EQ(field(requestsTo(kSpaceRoute).last(), "type"), "2");
}

struct Mask {
    const char *name;
    const char *account;
    const char *shown;
};

// Needs no page or server, because maskedAccount() is static and works on the text alone.
class Masking : public ::testing::TestWithParam<Mask> {};

TEST_P(Masking, HidesTheFourthToSeventhCharactersWhereThereAreAny) {
    EXPECT_EQ(JQXPersonalCommunityViewController::maskedAccount(QString::fromUtf8(GetParam().account)),
              QString::fromUtf8(GetParam().shown));
}

// With 13800138000 the first three characters stay, the next four become stars and 8000 stays.
// Shorter accounts get only as many stars as they have characters from the fourth on, so cd881
// ends in two and the length never changes. Three characters or none pass through untouched.
INSTANTIATE_TEST_SUITE_P(Space, Masking,
                         ::testing::Values(Mask{"Eleven", "13800138000", "138****8000"},
                                           Mask{"Seven", "ydl2024", "ydl****"}, Mask{"Five", "cd881", "cd8**"},
                                           Mask{"Three", "abc", "abc"}, Mask{"Empty", "", ""}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SpaceRoad, TheHeaderShowsWhatTheOpenerPassedAndPeachesOpenTheReceivedRecords) {
    // Built by hand and not through openSpace(), because the header's values have to be set before
    // the push that shows it.
    auto *page = new JQXPersonalCommunityViewController;
    page->setViewModel(new JQXCommunityInfoViewModel);
    page->setUid(QStringLiteral("10002"));
    page->setAccountId(QStringLiteral("yunduo10002"));
    page->setNickName(QStringLiteral("蓉城阿妹"));
    page->setFriendCount(QStringLiteral("12"));
    page->setTopicCount(QStringLiteral("7"));
    page->setPeachCount(QStringLiteral("3"));
    push(page);
    // Searches only inside the header, by object name. A wrong name gives null, so the first label
    // is checked before its text is read.
    auto label = [&](const char *name) { return test::find<ui::Label>(page->heardView(), QLatin1String(name)); };
    ASSERT_TRUE(label("accountLabel"));
    // yunduo10002 has eleven characters: yun stays, duo1 becomes four stars and 0002 stays.
    EXPECT_EQ(label("accountLabel")->text(), QStringLiteral("账号： yun****0002"));
    EXPECT_EQ(label("nickNameLabel")->text(), QStringLiteral("蓉城阿妹"));
    // Only the caption stands inside the coloured span; the number follows after two hard spaces
    // in the label's own colour.
    EXPECT_EQ(JQXPersonalCommunityViewController::countHtml(QStringLiteral("人脉"), QStringLiteral("12")),
              QStringLiteral("<span style=\"color:#586b95\">人脉</span>&nbsp;&nbsp;12"));
    EXPECT_TRUE(label("friendCountLabel")->text().contains(QStringLiteral("12")));
    EXPECT_TRUE(label("topicCountLabel")->text().contains(QStringLiteral("7")));
    EXPECT_TRUE(label("peachCountLabel")->text().contains(QStringLiteral("3")));

    tapAndWait(test::find<ui::Button>(page->heardView(), QStringLiteral("peachRecordsButton")));
    auto *records = topAs<JQXFlowerDetailViewcontroller>();
    ASSERT_TRUE(records) << "also without a session";
    EXPECT_EQ(records->uid(), "10002");
    EXPECT_EQ(records->type(), 2);
    EXPECT_FALSE(records->isLoad());
}

TEST_F(SpaceRoad, BackFromThePhotoBrowserKeepsTheListFromElsewhereReloads) {
    auto *page = openSpace(QStringLiteral("10002"));
    page->nextPage();
    awaitAnswers();
    ASSERT_EQ(page->viewModel()->dataArray().size(), 12);
    const int lists = listRequests(kSpaceRoute);
    // The browser closing sets the mark the page reads on its next appearance.
    page->beginAppearanceTransition(false, false);
    JQXUserInfoManagerShared::sharedInstance().setIsDismiss(true);
    page->beginAppearanceTransition(true, false);
    awaitAnswers();
    EXPECT_EQ(listRequests(kSpaceRoute), lists);
    EXPECT_EQ(page->viewModel()->dataArray().size(), 12);
    // The page clears the mark when it reads it, so it covers a single return. That is why coming
    // back from the detail below reloads.
    EXPECT_FALSE(JQXUserInfoManagerShared::sharedInstance().isDismiss());

    tapAndWait(cellAt(page->tableView(), 0, 0));
    nav->popViewController(false);
    settle();
    awaitAnswers();
    EXPECT_EQ(listRequests(kSpaceRoute), lists + 1);
    EXPECT_EQ(page->viewModel()->dataArray().size(), 10);
}

// The real browser over a row's pictures: closing it keeps the list, and the next
// page that comes and goes still brings page 1 back.
TEST_F(SpaceRoad, APictureOpensTheBrowserThereAndClosingItKeepsTheList) {
    auto *page = openSpace(QStringLiteral("10002"));
    page->nextPage();
    awaitAnswers();
    ASSERT_EQ(page->viewModel()->dataArray().size(), 12);
    const int r = page->viewModel()->indexOfPost("208");
    ASSERT_GE(r, 0);
    // Post 208 may lie outside the visible rows, so it is scrolled into view before its cell is
    // asked for.
    page->tableView()->scrollToRow(ui::IndexPath(0, r));
    test::processEvents();
    auto *row = qobject_cast<JQXCommunityInfoCell *>(cellAt(page->tableView(), 0, r));
    ASSERT_TRUE(row);
    const int lists = listRequests(kSpaceRoute);
    // Taps the second picture; positions count from 0, so the browser must open at index 1.
    ASSERT_TRUE(test::tap(row->pictureViews().at(1)));
    settle();
    auto *browser = qobject_cast<PhotoBrowserViewController *>(tabs->presentedViewController());
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->currentPhotoIndex(), 1);
    EXPECT_EQ(browser->photoCount(), 9) << "every picture of that post";
    browser->close();
    settle();
    awaitAnswers();
    EXPECT_EQ(listRequests(kSpaceRoute), lists);
    EXPECT_EQ(page->viewModel()->dataArray().size(), 12);

    // Scrolls back to the top so that row 0 is on screen again for the tap.
    page->tableView()->setContentOffset(QPointF(0, 0));
    test::processEvents();
    tapAndWait(cellAt(page->tableView(), 0, 0));
    ASSERT_TRUE(topAs<JQXCommunityDetailsViewController>());
    nav->popViewController(false);
    settle();
    awaitAnswers();
    // Exactly one more list request: closing the browser has used up its mark, so this return
    // counts as one from elsewhere.
    EXPECT_EQ(listRequests(kSpaceRoute), lists + 1);
    EXPECT_EQ(page->viewModel()->dataArray().size(), 10);
}

TEST_F(SpaceRoad, PeachesTakeTheLightBarTheDetailTooAndAvatarsStayStill) {
    auto *page = openSpace(QStringLiteral("10002"));
    auto *row = qobject_cast<JQXCommunityInfoCell *>(cellAt(page->tableView(), 0, 0));
    ASSERT_TRUE(row);
    ASSERT_TRUE(test::tap(row->personBtn()));
    settle();
    // The same tap on an avatar in the circle opens the person's page; within a space it must
    // leave the space on top.
    EXPECT_EQ(top(), page) << "no person page from a space";
    tapAndWait(row->toolButton(JQXCommunityInfoCell::kFlowerTag));
    auto *peaches = topAs<JQXSendFlowerViewController>();
    ASSERT_TRUE(peaches) << "without a session too";
    // The space hands its own light variant on to the pages it opens, here the peaches and further
    // down the detail.
    EXPECT_EQ(peaches->navColor(), "1");
    nav->popViewController(false);
    settle();
    awaitAnswers();
    tapAndWait(cellAt(page->tableView(), 0, 0));
    auto *detail = topAs<JQXCommunityDetailsViewController>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->navColor(), "1");
}

// The dark variant writes its title in white: on the opener's dark bar, or on the
// circle's when the opener left a light one.
struct DarkBar {
    const char *name;
    // The bar's tint before the space is pushed, which must also be back once it is popped.
    const char *openerTint;
    const char *shownTint;
};

class SpaceDarkBar : public CircleUiTest, public ::testing::WithParamInterface<DarkBar> {};

TEST_P(SpaceDarkBar, KeepsItsWhiteTitleReadable) {
    // Set before the push, because the space decides on its own tint by the bar it finds.
    nav->navigationBar()->setBarTintColor(QColor(QLatin1String(GetParam().openerTint)));
    auto *page = new JQXPersonalCommunityViewController;
    page->setViewModel(new JQXCommunityInfoViewModel);
    page->setUid(QStringLiteral("10002"));
    // Value 2 selects the dark variant, whereas the pages in the test above carry 1 for the light
    // one.
    page->setNavColor(QStringLiteral("2"));
    push(page);
    ASSERT_TRUE(nav->navigationBar()->titleLabel());
    EXPECT_EQ(nav->navigationBar()->titleLabel()->textColor(), QColor(Qt::white));
    EXPECT_EQ(nav->navigationBar()->barTintColor(), QColor(QLatin1String(GetParam().shownTint)));
    nav->popViewController(false);
    settle();
    // The bar is shared by the pages of this controller, so the space has to give back the
    // opener's tint when it leaves.
    EXPECT_EQ(nav->navigationBar()->barTintColor(), QColor(QLatin1String(GetParam().openerTint)));
}

// #123456 is dark enough for a white title and stays, while #f8f8f8 would swallow it and gives way
// to #37363b.
INSTANTIATE_TEST_SUITE_P(Space, SpaceDarkBar,
                         ::testing::Values(DarkBar{"OnADarkOpener", "#123456", "#123456"},
                                           DarkBar{"OnALightOpener", "#f8f8f8", "#37363b"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SpaceRoad, RefusedFiguresShowTheServersWords) {
    // Set before the space opens, since the figures are asked for on opening. Only this route is
    // refused, so the list must still fill with its 10 posts.
    server().setFault(kFiguresRoute, server::Fault{server::FaultKind::Refusal, QStringLiteral("统计繁忙"), 20001});
    auto *page = openSpace(QStringLiteral("10002"));
    EXPECT_TRUE(waitForTip(QStringLiteral("统计繁忙")));
    EXPECT_EQ(page->viewModel()->dataArray().size(), 10);
}

} // namespace
} // namespace circle_test
