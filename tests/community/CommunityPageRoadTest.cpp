// A community's page against the stand-in: paging, praise, report, deleting, the
// managers' sheet and calls, pictures, authors and the detail page.
#include "CommunityUiTest.h"

#include "community/JQXCommunityInfoCell.h"
#include "community/JQXCommunityInfoViewController.h"
#include "community/JQXCommunityInfoViewModel.h"
#include "core/ui/pages/PhotoBrowserViewController.h"
#include "friends/JQXPersonMaterialViewController.h"
#include "kits/im/FakeIMService.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "posts/JQXCommunityDetailsViewController.h"

namespace community_test {
namespace {

// The community as the page that opens it would hand it over. The figures 128 and 28 are the same
// for any id, so a header showing something else must have taken it from the service.
JQXHomeFeelAttentionModel community(const QString &id, const QString &name) {
    JQXHomeFeelAttentionModel m;
    m.aid = id;
    m.name = name;
    m.pic = QStringLiteral("community/logo%1.png").arg(id);
    m.attention_num = QStringLiteral("128");
    m.blog_num = QStringLiteral("28");
    return m;
}

// The helpers below reach through `page`, which is null until open() has run, so a case calls
// logIn() and open() before anything else.
class CommunityPageRoad : public CommunityUiTest {
protected:
    // Model, community and followed flag are set before push(), because push() shows the page and
    // then waits for its answers. When open() returns, the first page of posts has been asked for
    // and answered.
    JQXCommunityInfoViewController *open(const QString &id = QStringLiteral("1"),
                                         const QString &name = QStringLiteral("山城老乡会")) {
        showRoot(new ui::ViewController);
        page = new JQXCommunityInfoViewController;
        page->setViewModel(new JQXCommunityInfoViewModel);
        page->setAttentModel(community(id, name));
        page->setIsAttention(true);
        push(page);
        return page;
    }
    // A reference to the view model's own list, not a copy: moving a post through it changes what
    // the page holds, which the last case here makes use of.
    QList<JQXCommunityInfoModel> &posts() { return page->viewModel()->dataArray(); }
    QStringList ids() {
        QStringList out;
        for (const auto &p : posts())
            out << p.aid;
        return out;
    }
    // Gives -1 for a post that is not on the list, which the deleting cases check for.
    int rowOf(const QString &aid) { return page->viewModel()->indexOfPost(aid); }
    // Looks the row up by id on each call, since putting a post on top or deleting one shifts the
    // others. The call also scrolls the row into view, so it can change the table's offset.
    JQXCommunityInfoCell *cell(const QString &aid) {
        return qobject_cast<JQXCommunityInfoCell *>(cellAt(page->tableView(), 0, rowOf(aid)));
    }
    // Opens the "more" sheet of a post and answers the titles it offers.
    QStringList more(const QString &aid) {
        // EXPECT with a return by hand, because ASSERT can only be used in functions that return
        // void.
        auto *c = cell(aid);
        EXPECT_TRUE(c);
        if (!c)
            return {};
        EXPECT_TRUE(test::tap(c->moreBtn()));
        const auto sheet = test::currentAlert();
        EXPECT_TRUE(sheet && sheet->actionSheet);
        return sheet ? sheet->buttons : QStringList();
    }
    // Needs the sheet that more() left open. Events run once before awaitAnswers(), so that a
    // request started by the press is already counted; otherwise the wait could end on zero
    // requests.
    void choose(const QString &title) {
        ASSERT_TRUE(test::pressAlertButton(title));
        test::processEvents();
        awaitAnswers();
    }
    QList<server::RecordedRequest> pageRequests() { return requestsTo(QStringLiteral("community/community/detail")); }

    JQXCommunityInfoViewController *page = nullptr;
};

// Paging goes by the last post held as well as by number. The first request carries page 1 and
// lastTopicId 0; ten posts arrive, beginning with 28, and the next request carries page 2 and
// lastTopicId 19. Pulling down goes back to 1 and 0.
TEST_F(CommunityPageRoad, PullUpAsksForTheNextPageAfterTheLastPostPullDownForTheFirst) {
    logIn();
    open();
    ASSERT_EQ(pageRequests().size(), 1);
    const auto first = pageRequests().last();
    EXPECT_EQ(field(first, "id"), "1");
    EXPECT_EQ(field(first, "pageNumber"), "1");
    EXPECT_EQ(field(first, "pageSize"), "10");
    EXPECT_EQ(field(first, "lastTopicId"), "0");
    ASSERT_EQ(posts().size(), 10);
    EXPECT_EQ(posts().first().aid, "28");
    EXPECT_TRUE(page->postedButton()) << "a followed community offers the compose button";
    EXPECT_FALSE(page->tableView()->refreshFooter()->isHidden());

    page->tableView()->refreshFooter()->beginLoadingMore();
    awaitAnswers();
    EXPECT_EQ(field(pageRequests().last(), "pageNumber"), "2");
    EXPECT_EQ(field(pageRequests().last(), "lastTopicId"), "19");
    EXPECT_EQ(posts().size(), 20);
    EXPECT_EQ(page->viewModel()->pageNO(), 2);

    // The answer replaces the list instead of joining it: 20 posts become 10 again.
    page->tableView()->refreshHeader()->beginRefreshing();
    awaitAnswers();
    EXPECT_EQ(field(pageRequests().last(), "pageNumber"), "1");
    EXPECT_EQ(field(pageRequests().last(), "lastTopicId"), "0");
    EXPECT_EQ(posts().size(), 10);
    EXPECT_FALSE(page->tableView()->refreshHeader()->isRefreshing());
}

// The page number may move only once an answer has arrived. If it went to 2 when the request was
// sent, the retry would ask for page 3 and ten posts would be skipped.
TEST_F(CommunityPageRoad, AFailedNextPageKeepsTheListAndThePage) {
    logIn();
    open();
    // Set after open(), so the first page loads normally and the fault meets only the requests for
    // more.
    server().setFault(QStringLiteral("community/community/detail"), server::Fault{server::FaultKind::Html500});
    page->tableView()->refreshFooter()->beginLoadingMore();
    awaitAnswers();
    EXPECT_EQ(test::currentTipText(), kNetworkTip);
    EXPECT_EQ(posts().size(), 10);
    EXPECT_EQ(page->viewModel()->pageNO(), 1);
    EXPECT_FALSE(page->tableView()->refreshFooter()->isRefreshing());
    server().clearFaults();
    tipGone();
    page->tableView()->refreshFooter()->beginLoadingMore();
    awaitAnswers();
    EXPECT_EQ(field(pageRequests().last(), "pageNumber"), "2") << "the failed page is asked for again";
}

TEST_F(CommunityPageRoad, PraiseUpdatesTheCountAndASecondPraiseShowsTheServicesWords) {
    logIn();
    open();
    // Guards the starting value: the count of 1 further down proves something only if it was 0
    // before the tap.
    ASSERT_EQ(posts().at(rowOf("27")).praise_num, "0");
    ASSERT_TRUE(test::tap(cell("27")->toolButton(JQXCommunityInfoCell::kPraiseTag)));
    awaitAnswers();
    EXPECT_EQ(posts().at(rowOf("27")).praise_num, "1");
    // The button's title is the count behind three blanks, so the comparison includes them.
    EXPECT_EQ(cell("27")->toolButton(JQXCommunityInfoCell::kPraiseTag)->currentTitle(), QStringLiteral("   1"));
    EXPECT_EQ(field(requestsTo(QStringLiteral("community/topic/praise")).last(), "type"), "1");

    // The button stays usable after a praise. The service turns the second one down, its own
    // message is shown and the count remains 1, not 2.
    ASSERT_TRUE(test::tap(cell("27")->toolButton(JQXCommunityInfoCell::kPraiseTag)));
    awaitAnswers();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("您已点过赞"));
    EXPECT_EQ(posts().at(rowOf("27")).praise_num, "1");
}

// Post 28 carries the manager's tag, and its sheet adds top, delete and essence to the plain
// cancel and report. The titles are compared in order, so a reordered sheet fails as well.
TEST_F(CommunityPageRoad, TheManagersSheetFollowsTheRightsAndReportWorks) {
    logIn();
    open();
    EXPECT_EQ(cell("28")->moreBtn()->tag(), JQXCommunityInfoCell::kManagerTag);
    EXPECT_EQ(more("28"), (QStringList{QStringLiteral("取消"), QStringLiteral("举报"), QStringLiteral("置顶"),
                                       QStringLiteral("删贴"), QStringLiteral("加精")}));
    choose(QStringLiteral("举报"));
    EXPECT_EQ(test::currentTipText(), QStringLiteral("举报成功!"));
    // Lets the success tip run out, so the text read after the second report belongs to that
    // report.
    tipGone();
    // Reporting does not take the entry off the sheet; that the post was already reported is told
    // by the service's answer.
    EXPECT_EQ(more("28").size(), 5);
    choose(QStringLiteral("举报"));
    EXPECT_EQ(test::currentTipText(), QStringLiteral("您已举报过该帖子"));
}

// Walks the three manager calls in one session, each failure before its success, so the list left
// by one step is the start of the next. Faults are set per route and cleared before the same call
// is repeated.
TEST_F(CommunityPageRoad, TopDeleteAndEssenceChangeTheListOnlyOnSuccess) {
    logIn();
    open();
    // A refused call leaves the list and shows why.
    server().setFault(QStringLiteral("community/op/topic/tobeTop"),
                      server::Fault{server::FaultKind::Refusal, QStringLiteral("无权操作"), 20001});
    // The titles are not needed here; the call is made to open the sheet that choose() presses.
    more("23");
    choose(QStringLiteral("置顶"));
    EXPECT_EQ(test::currentTipText(), QStringLiteral("无权操作"));
    EXPECT_EQ(ids().first(), "28");
    server().clearFaults();
    tipGone();

    more("23");
    choose(QStringLiteral("置顶"));
    EXPECT_EQ(test::currentTipText(), QStringLiteral("置顶成功"));
    // The post moves to the front of the list already held, where 28 stood before.
    EXPECT_EQ(ids().first(), "23");
    tipGone();

    // A forward cannot be marked, and nothing is sent.
    const int labelCalls = requestsTo(QStringLiteral("community/op/topic/tobeLabel")).size();
    more("24");
    choose(QStringLiteral("加精"));
    EXPECT_EQ(test::currentTipText(), QStringLiteral("转发帖子不可加精"));
    // Compared with the number taken before the tap, so the check holds however many label calls
    // came earlier.
    EXPECT_EQ(requestsTo(QStringLiteral("community/op/topic/tobeLabel")).size(), labelCalls);
    tipGone();

    more("27");
    choose(QStringLiteral("加精"));
    EXPECT_EQ(test::currentTipText(), QStringLiteral("加精成功"));
    // The mark is set on the post in the list and the cell shows it, both read by id because 23
    // now stands first.
    EXPECT_TRUE(posts().at(rowOf("27")).isAdd);
    EXPECT_FALSE(cell("27")->addLabel()->isHidden());
    tipGone();

    server().setFault(QStringLiteral("community/op/topic/deltopic"), server::Fault{server::FaultKind::Html500});
    more("28");
    choose(QStringLiteral("删贴"));
    // An HTML error page has no message to pass on, so a fixed text appears, unlike the refusal
    // above, which shows the service's words.
    EXPECT_EQ(test::currentTipText(), QStringLiteral("失败"));
    EXPECT_NE(rowOf("28"), -1);
    server().clearFaults();
    tipGone();

    more("28");
    choose(QStringLiteral("删贴"));
    EXPECT_EQ(test::currentTipText(), QStringLiteral("删除成功"));
    EXPECT_EQ(rowOf("28"), -1);
    // Ten less one. The service has older posts, as the paging case reads 20, so a reload would
    // have filled the page to ten again; nine shows that the post was taken out in place.
    EXPECT_EQ(posts().size(), 9);
}

// Unlike a manager's deletion, this one asks for the list again. Community 5 has two posts here:
// 104, the account's own, and 102 by somebody else, with different tags and different sheets.
TEST_F(CommunityPageRoad, DeletingOnesOwnPostReloadsFromTheFirstPage) {
    logIn();
    open(QStringLiteral("5"), QStringLiteral("西湖边的家"));
    ASSERT_NE(rowOf("104"), -1);
    EXPECT_EQ(cell("104")->moreBtn()->tag(), JQXCommunityInfoCell::kOwnPostTag);
    EXPECT_EQ(cell("102")->moreBtn()->tag(), JQXCommunityInfoCell::kOtherPostTag);
    // The header counts the posts as the service does, not as the opener last knew.
    auto counts = [this] { return test::find<ui::Label>(page->view(), QStringLiteral("communityCountLabel"))->text(); };
    EXPECT_TRUE(counts().endsWith(QStringLiteral(" 2帖子"))) << counts().toStdString();
    EXPECT_EQ(more("104"), (QStringList{QStringLiteral("取消"), QStringLiteral("删贴")}));
    const int asked = pageRequests().size();
    choose(QStringLiteral("删贴"));
    // choose() has waited for the deletion's answer; this second wait covers the reload that
    // follows from it.
    awaitAnswers();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("删除成功!"));
    // The header drops from 2 to 1 posts with the reload, while the opener's model said 28
    // throughout.
    EXPECT_TRUE(counts().endsWith(QStringLiteral(" 1帖子"))) << counts().toStdString();
    EXPECT_EQ(pageRequests().size(), asked + 1);
    EXPECT_EQ(field(pageRequests().last(), "pageNumber"), "1");
    EXPECT_EQ(field(pageRequests().last(), "lastTopicId"), "0");
    EXPECT_EQ(ids(), QStringList{"102"});
    tipGone();
    EXPECT_EQ(more("102"), (QStringList{QStringLiteral("取消"), QStringLiteral("举报")}));
}

// Closing the browser shows the page again, which must not count as a first showing. Two pages are
// loaded beforehand, so a stray reload would be seen both in the number of requests and in the
// list shrinking from 20 to 10.
TEST_F(CommunityPageRoad, TheListStaysAfterThePhotoBrowser) {
    logIn();
    open();
    page->tableView()->refreshFooter()->beginLoadingMore();
    awaitAnswers();
    ASSERT_EQ(posts().size(), 20);
    const int asked = pageRequests().size();
    auto *row = cell("27");
    ASSERT_TRUE(row);
    // Read after cell() has scrolled the row into view; an offset taken earlier could differ for
    // that reason alone.
    const QPointF offset = page->tableView()->contentOffset();
    ASSERT_TRUE(test::tap(row->pictureViews().at(1)));
    settle();
    // The browser is presented by the tab bar controller, not pushed, so top() would not find it.
    auto *browser = qobject_cast<PhotoBrowserViewController *>(tabs->presentedViewController());
    ASSERT_TRUE(browser);
    // Indices start at 0: the second of four pictures was tapped, and it is the file 27_2.
    EXPECT_EQ(browser->currentPhotoIndex(), 1);
    EXPECT_EQ(browser->photoCount(), 4);
    EXPECT_EQ(page->imageArray().at(1), imageHost() + QStringLiteral("topic/27_2.jpg"));
    browser->close();
    settle();
    awaitAnswers();
    EXPECT_EQ(pageRequests().size(), asked);
    EXPECT_EQ(posts().size(), 20);
    EXPECT_EQ(page->tableView()->contentOffset(), offset);
}

TEST_F(CommunityPageRoad, AuthorsOpenTheirPageWithTheFriendTest) {
    logIn();
    open();
    // The author of post 26 has no page to open, so the tap ends in a tip.
    ASSERT_TRUE(test::tap(cell("26")->personBtn()));
    EXPECT_EQ(test::currentTipText(), QStringLiteral("该用户不存在"));
    tipGone();

    // The friend list is filled after the page has opened, so isfriend() cannot come from anything
    // read before this point.
    fakes.im->kitForApp()->contactService().setFriends({QStringLiteral("yunduo10005")});
    ASSERT_TRUE(test::tap(cell("27")->personBtn()));
    settle();
    auto *person = topAs<JQXPersonMaterialViewController>();
    ASSERT_TRUE(person);
    EXPECT_EQ(person->accountId(), "yunduo10005");
    EXPECT_TRUE(person->isfriend());
    EXPECT_EQ(person->type(), "1");
}

// The detail page reports a praise through a callback the list page gave it, passing the count and
// the index path it was opened with. That path goes stale when the list changes, so the post has
// to be found by id.
TEST_F(CommunityPageRoad, ThePraiseOnTheDetailPageReachesItsPostByIdOnTheList) {
    logIn();
    open();
    ASSERT_TRUE(test::tap(cell("25")->toolButton(JQXCommunityInfoCell::kDetailTag)));
    settle();
    auto *detail = topAs<JQXCommunityDetailsViewController>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->cellModel().aid, "25");
    EXPECT_EQ(detail->navColor(), "1");
    EXPECT_EQ(detail->imageArray(), QStringList{imageHost() + QStringLiteral("topic/25_1.jpg")});
    // The list changed meanwhile: the count still lands on post 25.
    posts().move(rowOf("25"), 0);
    ASSERT_TRUE(detail->praiseClick());
    // Calls the callback directly, without a tap or a request. The index path still names the old
    // row, yet 42 must reach the post now at row 0.
    detail->praiseClick()(QStringLiteral("42"), detail->InfoIndexPath());
    EXPECT_EQ(posts().at(0).praise_num, "42");
    EXPECT_EQ(posts().at(0).aid, "25");
}

} // namespace
} // namespace community_test
