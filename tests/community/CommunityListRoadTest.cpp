// The community list by region against the stand-in.
#include "CommunityUiTest.h"

#include "account/JQXStartLoginViewController.h"
#include "community/JQXCommunityInfoViewController.h"
#include "community/JQXCommunityListViewController.h"
#include "community/JQXHomeFeelViewModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <QFontMetricsF>
#include <QLabel>

namespace community_test {
namespace {

class CommunityListRoad : public CommunityUiTest {
protected:
    // Puts an empty root page in place so that the list is pushed on top of something, and gives
    // the page its view model before it is shown. Tests that need a user log in before calling
    // this.
    JQXCommunityListViewController *open() {
        showRoot(new ui::ViewController);
        auto *page = new JQXCommunityListViewController;
        page->setViewModel(new JQXHomeFeelViewModel);
        push(page);
        return page;
    }
    // Reads the names from the page's data and not from its cells, so rows outside the visible
    // area count too.
    QStringList shown(JQXCommunityListViewController *page) {
        QStringList out;
        for (const auto &m : page->dataSource())
            out << m.name;
        return out;
    }
};

TEST_F(CommunityListRoad, RegionsLoadWithoutATokenAndTheFirstIsChosen) {
    auto *page = open();
    const auto asked = requestsTo(QStringLiteral("community/community/regioncommunity"));
    ASSERT_EQ(asked.size(), 1);
    // A visitor's request must leave the token out altogether, not send an empty one.
    EXPECT_EQ(field(asked.first(), "token"), "<absent>");
    EXPECT_EQ(page->cityTableView()->numberOfRows(0), 4);
    EXPECT_EQ(page->chosenRegion(), 0);
    EXPECT_EQ(cellAt(page->cityTableView(), 0, 0)->textLabel()->text(), QStringLiteral("川渝"));
    // White marks the chosen region, so the row next to it has to differ.
    EXPECT_EQ(cellAt(page->cityTableView(), 0, 0)->backgroundColor(), QColor(Qt::white));
    EXPECT_NE(cellAt(page->cityTableView(), 0, 1)->backgroundColor(), QColor(Qt::white));
    // A visitor follows nothing and sees all four communities of the region. The tests that log in
    // start from the last two of these.
    EXPECT_EQ(shown(page), (QStringList{QStringLiteral("山城老乡会"), QStringLiteral("蓉城同乡群"),
                                        QStringLiteral("火锅爱好者"), QStringLiteral("川菜馆子")}));

    // A visitor's follow asks for a login and sends nothing.
    ASSERT_TRUE(test::tap(inCell<ui::Button>(page->communityTableView(), 0, 0, QStringLiteral("followButton"))));
    settle();
    EXPECT_TRUE(qobject_cast<JQXStartLoginViewController *>(presentedTop()));
    // The login page alone would not prove it: the log shows that no follow went out behind it.
    EXPECT_TRUE(requestsTo(QStringLiteral("community/attention/add")).isEmpty());
}

// Every region's name shows whole in the narrow column, chosen or not.
TEST_F(CommunityListRoad, RegionNamesFitTheColumn) {
    auto *page = open();
    ASSERT_EQ(page->cityTableView()->numberOfRows(0), 4);
    // Choosing row 0 and then row 1 measures both of them in the chosen and in the unchosen state.
    for (int chosen : {0, 1}) {
        ASSERT_TRUE(test::tap(cellAt(page->cityTableView(), 0, chosen)));
        settle();
        for (int row = 0; row < 4; ++row) {
            QLabel *name = cellAt(page->cityTableView(), 0, row)->textLabel();
            ASSERT_FALSE(name->text().isEmpty()) << row;
            // Measures the text with the label's own font, so a font that was made smaller to fit
            // is taken into account. The check after it sets the floor: fitting may not go below 8
            // pixels.
            EXPECT_LE(QFontMetricsF(name->font()).horizontalAdvance(name->text()), name->width())
                << name->text().toStdString();
            EXPECT_GE(name->font().pixelSize(), 8) << name->text().toStdString();
        }
    }
}

TEST_F(CommunityListRoad, AFollowRemovesItsRowAndAnotherRegionShowsItsOwn) {
    logIn();
    auto *page = open();
    // Two of the region's four communities are already followed by this user, which leaves two
    // rows.
    EXPECT_EQ(shown(page), (QStringList{QStringLiteral("火锅爱好者"), QStringLiteral("川菜馆子")}))
        << "what the user follows is left out";
    ASSERT_TRUE(test::tap(inCell<ui::Button>(page->communityTableView(), 0, 0, QStringLiteral("followButton"))));
    ASSERT_TRUE(waitForTip(QStringLiteral("关注成功")));
    // The data and the table are checked separately, since a table that was not reloaded would
    // still show two rows.
    EXPECT_EQ(shown(page), QStringList{QStringLiteral("川菜馆子")});
    EXPECT_EQ(page->communityTableView()->numberOfRows(0), 1);
    tipGone();

    // No wait follows this tap: the other region's rows must be there at once.
    ASSERT_TRUE(test::tap(cellAt(page->cityTableView(), 0, 1)));
    EXPECT_EQ(page->chosenRegion(), 1);
    EXPECT_EQ(shown(page), (QStringList{QStringLiteral("上海新移民"), QStringLiteral("姑苏老乡会")}));
    EXPECT_EQ(cellAt(page->cityTableView(), 0, 1)->backgroundColor(), QColor(Qt::white));

    ASSERT_TRUE(test::tap(cellAt(page->communityTableView(), 0, 0)));
    settle();
    auto *community = topAs<JQXCommunityInfoViewController>();
    ASSERT_TRUE(community);
    // The opened page is that of the tapped row, the first of the second region. It starts as not
    // followed, because the list leaves followed communities out.
    EXPECT_EQ(community->attentModel().name, QStringLiteral("上海新移民"));
    EXPECT_FALSE(community->isAttention());
    EXPECT_FALSE(community->postedButton()) << "no compose button from the list";
}

TEST_F(CommunityListRoad, ARefusedFollowShowsTheServicesWordsAndKeepsTheRow) {
    logIn();
    auto *page = open();
    // The refusal carries its own text and code, and the tip must repeat that text rather than a
    // general one.
    server().setFault(QStringLiteral("community/attention/add"),
                      server::Fault{server::FaultKind::Refusal, QStringLiteral("您已关注过该社区"), 20001});
    ASSERT_TRUE(test::tap(inCell<ui::Button>(page->communityTableView(), 0, 0, QStringLiteral("followButton"))));
    ASSERT_TRUE(waitForTip(QStringLiteral("您已关注过该社区")));
    EXPECT_EQ(page->dataSource().size(), 2);
}

// A follow the service did, whose answer was lost on the way: the caller's communities
// show it done, so the page says so and drops the row, as after a plain answer.
struct LostFollow {
    // Names the way the answer gets lost, and the name also ends up in the test's name.
    const char *name;
    server::FaultKind kind;
};

class LostFollowRoad : public CommunityListRoad, public ::testing::WithParamInterface<LostFollow> {};

TEST_P(LostFollowRoad, IsShownDone) {
    logIn();
    auto *page = open();
    server::Fault fault{GetParam().kind};
    // The answer would come 5 seconds after the request has given up, so the timeout is what the
    // page sees.
    fault.delayMs = 15'000; // past the request's 10 seconds
    server().setFault(QStringLiteral("community/attention/add"), fault);
    ASSERT_TRUE(test::tap(inCell<ui::Button>(page->communityTableView(), 0, 0, QStringLiteral("followButton"))));
    test::processEvents();
    // The late answer needs the clock moved, and only after the server holds the request. A
    // truncated answer fails by itself, so that row skips this step.
    if (GetParam().kind == server::FaultKind::Late) {
        ASSERT_TRUE(test::waitUntil([this] { return server().heldAnswerCount() == 1; }));
        advance(10'000);
    }
    // Waits twice because two rounds follow each other: the follow that fails, then the look at
    // the caller's communities that settles whether it was done.
    awaitAnswers();
    awaitAnswers();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("关注成功"));
    EXPECT_EQ(shown(page), QStringList{QStringLiteral("川菜馆子")});
    server().clearFaults();
}

INSTANTIATE_TEST_SUITE_P(Faults, LostFollowRoad,
                         ::testing::Values(LostFollow{"TimedOut", server::FaultKind::Late},
                                           LostFollow{"Truncated", server::FaultKind::Truncated}),
                         [](const auto &info) { return std::string(info.param.name); });

// A follow the service never did (an error page in its place) stays undone, with the tip.
TEST_F(CommunityListRoad, AFollowTheServiceNeverDidKeepsTheRowAndTheTip) {
    // The same two rounds as for a lost answer, but here the look at the caller's communities does
    // not find the follow, so both rows stay and the network tip is shown.
    logIn();
    auto *page = open();
    server().setFault(QStringLiteral("community/attention/add"), server::Fault{server::FaultKind::ErrorStatus});
    ASSERT_TRUE(test::tap(inCell<ui::Button>(page->communityTableView(), 0, 0, QStringLiteral("followButton"))));
    awaitAnswers();
    awaitAnswers();
    EXPECT_EQ(test::currentTipText(), kNetworkTip);
    EXPECT_EQ(page->dataSource().size(), 2);
}

} // namespace
} // namespace community_test
