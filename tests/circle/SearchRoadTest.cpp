// The user search: one search at a time, its refusals, and the way to a found user's space.
#include "CircleUiTest.h"

#include "circle/JQXSearchCell.h"
#include "circle/JQXSearchViewController.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"

namespace circle_test {
namespace {

// Types into the search field, presses the bar's button and checks the list, the tips, the alerts
// and the requests sent. Each test starts with a newly pushed page. search() does not wait for the
// answer: tests that need it call awaitAnswers() next, while the one about a running search leaves
// that out on purpose. Faults are set before the press they are meant to hit.
const QString kSearch = QStringLiteral("community/search/searchnickname");

class SearchRoad : public CircleUiTest {
protected:
    void SetUp() override {
        CircleUiTest::SetUp();
        page = new JQXSearchViewController;
        push(page);
    }
    void search(const QString &keyword) {
        page->searchbar()->setText(keyword);
        // The button belongs to the navigation bar, so it is looked up there and not in the page's
        // view.
        ASSERT_TRUE(test::tap(test::find<QWidget>(nav->navigationBar(), QStringLiteral("searchButton"))));
        test::processEvents();
    }
    // Holds no ownership: the pointer turns null by itself when the page is deleted.
    QPointer<JQXSearchViewController> page;
};

TEST_F(SearchRoad, FindsUsersAndOpensTheSpaceOfTheOneTapped) {
    search(QStringLiteral("云朵"));
    awaitAnswers();
    ASSERT_EQ(page->searchRets().size(), 3);
    EXPECT_EQ(field(requestsTo(kSearch).last(), "keyword"), QStringLiteral("云朵"));
    EXPECT_EQ(field(requestsTo(kSearch).last(), "source"), "ios");
    // field() gives this word for a parameter that was not sent, so the search must go out without
    // a token.
    EXPECT_EQ(field(requestsTo(kSearch).last(), "token"), "<absent>");
    auto *cell = qobject_cast<JQXSearchCell *>(cellAt(page->tableView(), 0, 1));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->nameLabel()->text(), QStringLiteral("追风的云朵"));
    EXPECT_EQ(cell->avater()->imageUrl(), QUrl(QStringLiteral("https://avatars.yunduoli.example/10031.png")))
        << "a whole address as it is";
    auto *other = qobject_cast<JQXSearchCell *>(cellAt(page->tableView(), 0, 2));
    // The second kind of address: a relative path gets the image host put in front.
    EXPECT_EQ(other->avater()->imageUrl(), QUrl(imageHost() + "avatar/10032.jpg"));

    tapAndWait(cellAt(page->tableView(), 0, 0));
    auto *space = topAs<JQXPersonalCommunityViewController>();
    ASSERT_TRUE(space);
    // Mark 1 tells the space it was opened from the search, which is why it has no header and asks
    // for no figures below.
    EXPECT_EQ(space->mark(), "1");
    EXPECT_EQ(space->uid(), "10004");
    EXPECT_FALSE(space->heardView());
    EXPECT_TRUE(requestsTo(QStringLiteral("community/community/usercommunityinfo")).isEmpty());
    EXPECT_EQ(field(requestsTo(QStringLiteral("community/community/usercommunity")).last(), "uid"), "10004");
}

TEST_F(SearchRoad, EmptyFieldAndASecondPressAreRefusedInWords) {
    search(QString());
    ASSERT_TRUE(test::currentAlert());
    EXPECT_EQ(test::currentAlert()->title, QStringLiteral("提示"));
    EXPECT_EQ(test::currentAlert()->message, QStringLiteral("请输入昵称"));
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("确定")));
    EXPECT_TRUE(requestsTo(kSearch).isEmpty());

    server().setFault(kSearch, server::Fault{server::FaultKind::Slow});
    search(QStringLiteral("云朵"));
    // One held answer means the request has arrived and is still open, so the next press surely
    // falls within the running search.
    ASSERT_TRUE(test::waitUntil([&] { return server().heldAnswerCount() == 1; }));
    EXPECT_TRUE(page->isSearching());
    // The overlay covers the page, not the bar's button.
    search(QStringLiteral("云朵"));
    ASSERT_TRUE(test::currentAlert());
    EXPECT_EQ(test::currentAlert()->message, QStringLiteral("正在搜索中..."));
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("确定")));
    EXPECT_EQ(requestsTo(kSearch).size(), 1) << "nothing sent";
}

TEST_F(SearchRoad, NoResultsReplaceThePreviousOnes) {
    search(QStringLiteral("云朵"));
    awaitAnswers();
    ASSERT_EQ(page->searchRets().size(), 3);
    // Clears the first search's tip, so the text checked at the end can only come from the second.
    tipGone();
    search(QStringLiteral("无此人"));
    awaitAnswers();
    EXPECT_TRUE(page->searchRets().isEmpty());
    EXPECT_EQ(page->tableView()->numberOfRows(0), 0);
    EXPECT_EQ(test::currentTipText(), QStringLiteral("没有搜索结果"));
}

TEST_F(SearchRoad, AFailedSearchEndsAndTheNextPressSearches) {
    server().setFault(kSearch, server::Fault{server::FaultKind::Html500});
    search(QStringLiteral("云朵"));
    awaitAnswers();
    // If this stayed true, the next press would be refused as a second one and the repeat below
    // would send nothing.
    EXPECT_FALSE(page->isSearching());
    EXPECT_FALSE(test::isHudShowing(page->view()));
    EXPECT_EQ(test::currentTipText(), community_test::kNetworkTip);
    tipGone();
    server().clearFaults();
    search(QStringLiteral("云朵"));
    awaitAnswers();
    EXPECT_EQ(requestsTo(kSearch).size(), 2);
    EXPECT_EQ(page->searchRets().size(), 3);
}

TEST_F(SearchRoad, AResultCodeThatIsNoListCountsAsNoResults) {
    // The refusal carries its own words, x, yet the page must show its no-results tip.
    server().setFault(kSearch, server::Fault{server::FaultKind::Refusal, QStringLiteral("x"), 20001});
    search(QStringLiteral("云朵"));
    awaitAnswers();
    EXPECT_TRUE(page->searchRets().isEmpty());
    EXPECT_EQ(test::currentTipText(), QStringLiteral("没有搜索结果"));
}

} // namespace
} // namespace circle_test
