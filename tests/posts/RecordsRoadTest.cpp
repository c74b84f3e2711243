// The peach-gift records over the stand-in: received and sent, a post's, page by page.
#include "PostsUiTest.h"

#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TextField.h"
#include "posts/JQXFlowerDetailCell.h"
#include "posts/JQXFlowerDetailViewcontroller.h"
#include "posts/JQXSendFlowerViewController.h"

namespace posts_test {
namespace {

class RecordsRoad : public PostsUiTest {
protected:
    // With post set, the uid argument is a post's id and goes to setTopicId() instead.
    JQXFlowerDetailViewcontroller *open(int type, const QString &uid, bool post = false) {
        showRoot(new ui::ViewController);
        auto *page = new JQXFlowerDetailViewcontroller;
        // View model, type and mode are all in place before push(), since the tests read the
        // page's request and rows as soon as open() returns.
        page->setViewModel(new JQXFlowerDetailViewModel);
        page->setType(type);
        page->setIsLoad(post);
        if (post)
            page->setTopicId(uid);
        else
            page->setUid(uid);
        push(page);
        return page;
    }
    // Covers users' records; a post's records use getflowers and do not show up here.
    QList<server::RecordedRequest> listRequests() { return requestsTo(QStringLiteral("community/flowers/flowerlist")); }
    // Null when the cell at that place is no gift row, so callers that check it get a clean
    // failure.
    JQXFlowerDetailCell *row(JQXFlowerDetailViewcontroller *page, int i) {
        return qobject_cast<JQXFlowerDetailCell *>(cellAt(page->tableView(), 0, i));
    }
};

// Goes through both pages: 7 peaches are given on post 28, then the received records of its
// author, 10002, must begin with that gift.
TEST_F(RecordsRoad, AGiftShowsFirstInTheAuthorsReceivedRecords) {
    logIn();
    openPost();
    ASSERT_TRUE(detail());
    tapAndWait(detail()->praiseView()->button(JQXPraiseView::kFlower));
    auto *give = topAs<JQXSendFlowerViewController>();
    ASSERT_TRUE(give);
    ASSERT_TRUE(test::typeText(give->sendFlowerField(), QStringLiteral("7")));
    tapAndWait(test::find<ui::Button>(give->view(), QStringLiteral("sendFlowerButton")));

    JQXFlowerDetailViewcontroller *page = open(JQXFlowerDetailViewcontroller::kReceived, QStringLiteral("10002"));
    EXPECT_EQ(page->title(), QStringLiteral("收桃记录"));
    const auto asked = listRequests().last();
    EXPECT_EQ(field(asked, "uid"), "10002");
    EXPECT_EQ(field(asked, "type"), "2");
    // field() writes <absent> for a parameter the request did not carry. The user is logged in
    // here, so a user's records go without a token even when there is one.
    EXPECT_EQ(field(asked, "token"), "<absent>");
    ASSERT_FALSE(page->viewModel()->dataArray().isEmpty());
    JQXFlowerDetailCell *first = row(page, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->model().nickname, QStringLiteral("山城小桃"));
    EXPECT_EQ(first->flowerCountLabel()->text(), "7");
    EXPECT_TRUE(first->model().headpic.startsWith("http://")) << "the giver's picture, a whole address";
}

// There are 13 records at ten to a page: the first request brings 10, the second 3, and the short
// page ends the list.
TEST_F(RecordsRoad, PullUpPagesPullDownStartsAgain) {
    JQXFlowerDetailViewcontroller *page = open(JQXFlowerDetailViewcontroller::kReceived, QStringLiteral("10001"));
    ASSERT_EQ(page->viewModel()->dataArray().size(), 10);
    page->tableView()->refreshFooter()->beginLoadingMore();
    awaitAnswers();
    EXPECT_EQ(field(listRequests().last(), "pageNumber"), "2");
    ASSERT_EQ(page->viewModel()->dataArray().size(), 13);
    EXPECT_TRUE(page->tableView()->refreshFooter()->hasNoMoreData());
    QStringList counts;
    // The counts are read from the cells' labels because the cell does the shortening: 10000
    // becomes 1万 and 15000 becomes 1.5万.
    for (int i = 0; i < 13; ++i)
        counts << row(page, i)->flowerCountLabel()->text();
    EXPECT_TRUE(counts.contains(QStringLiteral("1万")));
    EXPECT_TRUE(counts.contains(QStringLiteral("1.5万")));

    page->tableView()->refreshHeader()->beginRefreshing();
    awaitAnswers();
    EXPECT_EQ(field(listRequests().last(), "pageNumber"), "1");
    // Page 1 replaces the list: 10 rows again, not 23.
    EXPECT_EQ(page->viewModel()->dataArray().size(), 10);
    EXPECT_FALSE(page->tableView()->refreshHeader()->isRefreshing());
}

TEST_F(RecordsRoad, SentRecordsNameTheReceiver) {
    JQXFlowerDetailViewcontroller *page = open(JQXFlowerDetailViewcontroller::kSent, QStringLiteral("10001"));
    EXPECT_EQ(page->title(), QStringLiteral("送桃记录"));
    // kSent goes out as type 1, where kReceived goes out as type 2. In this direction the row's
    // nickname is the receiver's.
    EXPECT_EQ(field(listRequests().last(), "type"), "1");
    ASSERT_FALSE(page->viewModel()->dataArray().isEmpty());
    EXPECT_EQ(page->viewModel()->dataArray().first().nickname, QStringLiteral("蓉城阿妹"));
    EXPECT_EQ(page->viewModel()->dataArray().first().content, QStringLiteral("三周年快乐"));
}

// The post's list has its own route and, unlike a user's list, sends the token, so this test logs
// in before it opens the page.
TEST_F(RecordsRoad, APostsRecordsCarryTheToken) {
    logIn();
    JQXFlowerDetailViewcontroller *page = open(JQXFlowerDetailViewcontroller::kReceived, QStringLiteral("4"), true);
    const auto asked = requestsTo(QStringLiteral("community/flowers/getflowers")).last();
    EXPECT_EQ(field(asked, "topicId"), "4");
    EXPECT_EQ(field(asked, "token"), JQXUserInfoManagerShared::sharedInstance().readToken());
    EXPECT_EQ(page->viewModel()->dataArray().size(), 4);
}

TEST_F(RecordsRoad, AnEmptyListSaysSoAndCanStillBePulledDown) {
    JQXFlowerDetailViewcontroller *page = open(JQXFlowerDetailViewcontroller::kReceived, QStringLiteral("10006"));
    ASSERT_TRUE(page->emptyLabel());
    EXPECT_FALSE(page->emptyLabel()->isHidden());
    EXPECT_EQ(page->emptyLabel()->text(), QStringLiteral("未收到朋友的送桃！"));
    ASSERT_TRUE(page->tableView()->refreshHeader());
    // Opening the page has already asked once, so the count is taken before the pull, which must
    // add exactly one request.
    const qsizetype asked = listRequests().size();
    page->tableView()->refreshHeader()->beginRefreshing();
    awaitAnswers();
    EXPECT_EQ(listRequests().size(), asked + 1);
}

TEST_F(RecordsRoad, ARefusedListKeepsTheRowsAndSaysWhy) {
    JQXFlowerDetailViewcontroller *page = open(JQXFlowerDetailViewcontroller::kReceived, QStringLiteral("10001"));
    ASSERT_EQ(page->viewModel()->dataArray().size(), 10);
    // The fault is set after the first page has come in, so the refresh has ten rows it could
    // lose.
    server().setFault(QStringLiteral("community/flowers/flowerlist"),
                      server::Fault{server::FaultKind::Refusal, QStringLiteral("记录暂不可看")});
    page->tableView()->refreshHeader()->beginRefreshing();
    awaitAnswers();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("记录暂不可看"));
    EXPECT_EQ(page->viewModel()->dataArray().size(), 10);
    // A refusal is not an empty list: the label for no records stays hidden.
    EXPECT_TRUE(page->emptyLabel()->isHidden());
}

} // namespace
} // namespace posts_test
