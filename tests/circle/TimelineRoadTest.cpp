// The friend circle over the stand-in: paging, reloads, the empty list, and what its
// rows offer (the same actions a personal space offers).
#include "CircleUiTest.h"

#include "account/JQXStartLoginViewController.h"
#include "community/JQXCommunityInfoCell.h"
#include "community/JQXCommunityInfoViewModel.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/views/JQXPostShare.h"
#include "core/ui/views/JQXShareBottomView.h"
#include "friends/JQXPersonMaterialViewController.h"
#include "kits/im/FakeIMService.h"
#include "me/JQXRPViewController.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/RefreshFooter.h"
#include "posts/JQXCommunityDetailViewController.h"
#include "posts/JQXCommunityDetailsViewController.h"
#include "posts/JQXSendFlowerViewController.h"
#include "server/Database.h"

namespace circle_test {
namespace {

// Used both to filter the recorded requests and to set faults, so the tests fail and count the
// very route the circle asks.
const QString kCircleRoute = QStringLiteral("community/topic/friendTopics");

// The helpers use one number both as an index into the view model's dataArray and as a row of
// table section 0, and the tests rely on the two agreeing. A row number goes stale when the list
// reloads or moves, so tests that change the list keep the post's aid and look the row up again.
class CircleRoad : public CircleUiTest {
protected:
    // Null when the table gives no JQXCommunityInfoCell for the row, since qobject_cast passes
    // null through; tapTool and tapMore check this before they tap.
    JQXCommunityInfoCell *row(int r) {
        return qobject_cast<JQXCommunityInfoCell *>(cellAt(m_circle->tableView(), 0, r));
    }
    // The tests read -1 as "not in the loaded list".
    int rowOf(const QString &aid) const { return m_circle->viewModel()->indexOfPost(aid); }
    // Gives a reference into the live list, so r must be a valid index, and a value that has to
    // outlast a reload must be copied first.
    const JQXCommunityInfoModel &post(int r) const { return m_circle->viewModel()->dataArray().at(r); }
    // The first row written by the demo account, and the first by someone else.
    int ownRow() const {
        for (int r = 0; r < m_circle->viewModel()->dataArray().size(); ++r)
            if (post(r).accountId == community_test::kDemoAccount)
                return r;
        // Only loaded pages are searched, so -1 means no such post so far; callers assert on it
        // before using it as an index.
        return -1;
    }
    int othersRow() const {
        for (int r = 0; r < m_circle->viewModel()->dataArray().size(); ++r)
            if (post(r).accountId != community_test::kDemoAccount)
                return r;
        return -1;
    }
    void tapTool(int r, int tag) {
        JQXCommunityInfoCell *cell = row(r);
        // A fatal assertion in a helper leaves only the helper: the test is marked failed but runs
        // on after the call.
        ASSERT_TRUE(cell);
        tapAndWait(cell->toolButton(tag));
    }
    void tapMore(int r) {
        JQXCommunityInfoCell *cell = row(r);
        ASSERT_TRUE(cell);
        ASSERT_TRUE(test::tap(cell->moreBtn()));
        // Handles pending events only, without waiting for the service. The tests that pick an
        // alert button call awaitAnswers themselves afterwards.
        test::processEvents();
    }
};

// Follows the list through 10, 20, 10, 20 and 10 rows: opened, paged, pulled down, paged again,
// and reloaded on return from a pushed page.
TEST_F(CircleRoad, PagesTenAtATimeAndReloadsPageOneOnEveryAppearance) {
    logIn();
    openCircle();
    const auto first = requestsTo(kCircleRoute);
    // Opening must ask exactly once; the assertion also guards the first[0] reads below.
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(field(first[0], "pageNumber"), "1");
    EXPECT_EQ(field(first[0], "pageSize"), "10");
    EXPECT_EQ(field(first[0], "accountId"), community_test::kDemoAccount);
    EXPECT_EQ(field(first[0], "source"), "IOS");
    ASSERT_EQ(m_circle->viewModel()->dataArray().size(), 10);
    EXPECT_EQ(post(0).aid, "212");
    EXPECT_FALSE(m_circle->tableView()->refreshFooter()->isHidden());
    // A copy taken before paging, to show below that page 2 is added behind these rows and does
    // not replace or reorder them.
    const QStringList pageOne = ids(m_circle);

    m_circle->nextPage();
    awaitAnswers();
    EXPECT_EQ(field(requestsTo(kCircleRoute).last(), "pageNumber"), "2");
    ASSERT_EQ(m_circle->viewModel()->dataArray().size(), 20) << "appended";
    EXPECT_EQ(ids(m_circle).mid(0, 10), pageOne) << "page 1 stays first";

    m_circle->refreshHttp();
    awaitAnswers();
    // The page counter has to go back to 1 together with the rows, or the next pull-up would skip
    // a page.
    EXPECT_EQ(field(requestsTo(kCircleRoute).last(), "pageNumber"), "1");
    EXPECT_EQ(m_circle->viewModel()->dataArray().size(), 10) << "pull-down replaces";

    // Page 2 is loaded again so that the reload on return shows as a drop from 20 rows to 10;
    // starting from 10, the size check would prove nothing.
    m_circle->nextPage();
    awaitAnswers();
    ASSERT_EQ(m_circle->viewModel()->dataArray().size(), 20);
    // Back from a pushed page the circle starts again at page 1.
    tapAndWait(cellAt(m_circle->tableView(), 0, 0));
    ASSERT_TRUE(topAs<JQXCommunityDetailsViewController>());
    nav->popViewController(false);
    // The page's return to the top is what sends the next request, so the pop is settled before
    // the answers are awaited.
    settle();
    awaitAnswers();
    EXPECT_EQ(field(requestsTo(kCircleRoute).last(), "pageNumber"), "1");
    EXPECT_EQ(m_circle->viewModel()->dataArray().size(), 10);
}

// The page number may advance only with a good answer: after the failure the next pull-up asks for
// page 2 again. Had it moved on to 3, the posts of page 2 would never be shown.
TEST_F(CircleRoad, AFailedPullUpKeepsTheListAndAsksForTheSamePageAgain) {
    logIn();
    openCircle();
    // With earlier tips gone, the text read below can only come from the failed request.
    tipGone();
    server().setFault(kCircleRoute, server::Fault{server::FaultKind::Html500});
    m_circle->nextPage();
    awaitAnswers();
    EXPECT_EQ(test::currentTipText(), community_test::kNetworkTip);
    EXPECT_EQ(m_circle->viewModel()->dataArray().size(), 10);
    // The footer has to leave its refreshing state on a failure too, not just when rows arrive.
    EXPECT_FALSE(m_circle->tableView()->refreshFooter()->isRefreshing());
    tipGone();
    // The fault goes before the retry, so the same request now gets its normal answer.
    server().clearFaults();
    m_circle->nextPage();
    awaitAnswers();
    EXPECT_EQ(field(requestsTo(kCircleRoute).last(), "pageNumber"), "2");
    EXPECT_EQ(m_circle->viewModel()->dataArray().size(), 20);
}

TEST_F(CircleRoad, PushedItDarkensTheBarUntilItGoes) {
    // The bar belongs to the navigation controller and is shared by its pages, so the colour is
    // read before the push and must be back after the pop.
    const QColor before = nav->navigationBar()->barTintColor();
    openOwnCircle();
    EXPECT_EQ(nav->navigationBar()->barTintColor(), QColor("#37363b"));
    EXPECT_EQ(m_circle->title(), QStringLiteral("朋友圈"));
    nav->popViewController(false);
    settle();
    EXPECT_EQ(nav->navigationBar()->barTintColor(), before);
}

TEST_F(CircleRoad, AnEmptyCircleSaysSoAndHidesTheFooter) {
    // The session gets a token issued for another number instead of going through logIn(), so the
    // circle opens for an account whose list has no posts.
    JQXUserInfoManagerShared::writeEncrypted(session_key::kAccessToken,
                                             server().issueTokenForTesting(QStringLiteral("15800158000")));
    openCircle();
    EXPECT_TRUE(m_circle->viewModel()->dataArray().isEmpty());
    EXPECT_EQ(test::currentTipText(), QStringLiteral("暂无帖子"));
    EXPECT_TRUE(m_circle->tableView()->refreshFooter()->isHidden());
}

TEST_F(CircleRoad, ARefusalKeepsTheListAndShowsTheServersWords) {
    logIn();
    openCircle();
    tipGone();
    // Unlike Html500, a refusal is a readable answer with a message of its own, and that message
    // takes the place of the network tip.
    server().setFault(kCircleRoute, server::Fault{server::FaultKind::Refusal, QStringLiteral("服务繁忙"), 20001});
    m_circle->refreshHttp();
    awaitAnswers();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("服务繁忙"));
    // The pull-down may replace the rows only once good data has arrived; a refused one leaves the
    // ten old rows standing.
    EXPECT_EQ(m_circle->viewModel()->dataArray().size(), 10);

    tipGone();
    // The token is changed under an open page, so the next refresh still goes out and the refusal
    // comes back from the service.
    JQXUserInfoManagerShared::writeEncrypted(session_key::kAccessToken, QString());
    server().clearFaults();
    m_circle->refreshHttp();
    awaitAnswers();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("请先登录")) << "logged out: the service decides";
}

TEST_F(CircleRoad, LoggedOutTheServicesWordsShowAndTheLoginGateOpensOnce) {
    openCircle();
    awaitAnswers();
    settle();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("请先登录"));
    // The refusal does two things at once: its words show as a tip and the login page is
    // presented.
    auto *gate = qobject_cast<JQXStartLoginViewController *>(presentedTop());
    ASSERT_TRUE(gate) << "the page leads to the login";

    // Closed without a login: the next refusal only says why.
    tabs->dismissViewController(false);
    settle();
    tipGone();
    m_circle->refreshHttp();
    awaitAnswers();
    settle();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("请先登录"));
    // The same refusal with the same words, but this time nothing is presented, so dismissing the
    // login does not trap the user in a loop.
    EXPECT_FALSE(presentedTop());

    // Logged in, a refusal shows the service's words and opens nothing.
    tipGone();
    logIn();
    openCircle();
    awaitAnswers();
    server().setFault(kCircleRoute, server::Fault{server::FaultKind::Refusal, QStringLiteral("服务繁忙"), 20001});
    m_circle->refreshHttp();
    awaitAnswers();
    settle();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("服务繁忙"));
    EXPECT_FALSE(presentedTop());
}

// Logged out, what a row's buttons do.
struct Gate {
    // Becomes the suffix of the generated test's name, so it must be unique and made of letters
    // and digits.
    const char *name;
    int tool; // 0: the more button
    // True where the tap must present the login page, false where it must push the peaches page
    // instead.
    bool gate;
};

// WithParamInterface adds the parameter to a fixture that is already a test class; TestWithParam
// would bring in a second Test base.
class LoggedOut : public CircleRoad, public ::testing::WithParamInterface<Gate> {};

TEST_P(LoggedOut, ShareAndPraiseAndMoreAskForALoginPeachesDoNot) {
    // The list is loaded while logged in and the token is taken away afterwards, so there are rows
    // to tap and only the tap meets the logged-out session.
    logIn();
    openCircle();
    tipGone();
    JQXUserInfoManagerShared::writeEncrypted(session_key::kAccessToken, QString());
    // Counted before the tap, because the check below is that no further praise is sent.
    const qsizetype praises = requestsTo(QStringLiteral("community/topic/praise")).size();
    if (GetParam().tool)
        tapTool(0, GetParam().tool);
    else
        tapMore(0);
    settle();
    // Compared in both directions: a gated button must present the login, and the other must not.
    EXPECT_EQ(qobject_cast<JQXStartLoginViewController *>(presentedTop()) != nullptr, GetParam().gate);
    // Praise has to be stopped on the page itself, not sent and then refused by the service.
    EXPECT_EQ(requestsTo(QStringLiteral("community/topic/praise")).size(), praises);
    if (!GetParam().gate) {
        auto *peaches = topAs<JQXSendFlowerViewController>();
        ASSERT_TRUE(peaches);
        EXPECT_EQ(peaches->navColor(), "2");
        // 212 is the aid of row 0, the row that was tapped.
        EXPECT_EQ(peaches->topicid(), "212");
    }
}

// The tool value 0 selects tapMore, so this table works only with button tags other than 0.
INSTANTIATE_TEST_SUITE_P(Circle, LoggedOut,
                         ::testing::Values(Gate{"Share", JQXCommunityInfoCell::kShareTag, true},
                                           Gate{"Praise", JQXCommunityInfoCell::kPraiseTag, true},
                                           Gate{"More", 0, true},
                                           Gate{"Peaches", JQXCommunityInfoCell::kFlowerTag, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(CircleRoad, TheMoreSheetFollowsWhosePostItIs) {
    logIn();
    openCircle();
    tipGone();
    const int own = ownRow();
    const int other = othersRow();
    // Both kinds of post must be on page 1; a -1 here would otherwise be used as an index.
    ASSERT_GE(own, 0);
    ASSERT_GE(other, 0);
    tapMore(own);
    ASSERT_TRUE(test::currentAlert());
    EXPECT_EQ(test::currentAlert()->buttons, QStringList({"取消", "删贴"}));
    // Cancelled first, so that the next alert read is the one of the other row.
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("取消")));
    tapMore(other);
    ASSERT_TRUE(test::currentAlert());
    EXPECT_EQ(test::currentAlert()->buttons, QStringList({"取消", "举报"}));

    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("举报")));
    awaitAnswers();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("举报成功!"));
    // The first report's tip has to go, or the check after the second could read the old text.
    tipGone();
    tapMore(other);
    // The sheet offers the report again for a post already reported; the second attempt is refused
    // in the answer, not on the page.
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("举报")));
    awaitAnswers();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("您已举报过该帖子")) << "the service's words";
}

TEST_F(CircleRoad, DeletingOnesOwnPostReloadsPageOne) {
    logIn();
    openCircle();
    tipGone();
    // With two pages loaded a reload of page 1 is visible: 20 rows become 10, while merely taking
    // out the deleted row would leave 19.
    m_circle->nextPage();
    awaitAnswers();
    const int own = ownRow();
    ASSERT_GE(own, 0);
    // Copied before the tap, since after the reload the same row number stands for another post or
    // for none.
    const QString aid = post(own).aid;
    tapMore(own);
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("删贴")));
    awaitAnswers();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("删除成功!"));
    EXPECT_EQ(field(requestsTo(QStringLiteral("community/topic/deltopic")).last(), "topicid"), aid);
    EXPECT_EQ(field(requestsTo(kCircleRoute).last(), "pageNumber"), "1");
    EXPECT_EQ(m_circle->viewModel()->dataArray().size(), 10);
    EXPECT_FALSE(ids(m_circle).contains(aid));
}

TEST_F(CircleRoad, PraiseChangesOnlyItsOwnRowAndASecondIsRefused) {
    logIn();
    openCircle();
    tipGone();
    // The counts are kept as text, so the expected value is worked out through toInt and turned
    // back: "5" must become "6".
    const QString firstCount = post(0).praise_num;
    const QString secondCount = post(1).praise_num;
    tapTool(0, JQXCommunityInfoCell::kPraiseTag);
    EXPECT_EQ(post(0).praise_num, QString::number(firstCount.toInt() + 1));
    EXPECT_EQ(post(1).praise_num, secondCount);
    tipGone();
    tapTool(0, JQXCommunityInfoCell::kPraiseTag);
    EXPECT_EQ(test::currentTipText(), QStringLiteral("您已点过赞"));
    // Still measured from firstCount: one more than at the start, not two, as the refused praise
    // must not count.
    EXPECT_EQ(post(0).praise_num, QString::number(firstCount.toInt() + 1));
}

// A praise whose answer was lost (the service counted it, the answer went astray) is
// looked up: it shows done with the post's count, and no network tip says otherwise.
class LostPraise : public CircleRoad, public ::testing::WithParamInterface<server::FaultKind> {};

TEST_P(LostPraise, ShowsDoneWhenTheServiceCountedIt) {
    logIn();
    // The nick name is read from the service's own users table and put into the session before the
    // circle opens, so both sides know the account by the same name.
    const auto me = server().databaseForTesting().selectOne(
        QStringLiteral("SELECT nick_name FROM users WHERE mobile = ?"), {community_test::kDemoPhone});
    // The query may find no row, and me is dereferenced on the next line.
    ASSERT_TRUE(me);
    JQXUserInfoManagerShared::writeEncrypted(session_key::kNickName, me->value(QStringLiteral("nick_name")).toString());
    openCircle();
    tipGone();
    const int count = post(0).praise_num.toInt();
    // Only the praise route is faulty; the other routes still answer, which the look-up needs.
    server().setFault(QStringLiteral("community/topic/praise"), server::Fault{GetParam()});
    tapTool(0, JQXCommunityInfoCell::kPraiseTag);
    EXPECT_EQ(post(0).praise_num, QString::number(count + 1));
    // Rules out the network tip alone; another tip, or none, would pass.
    EXPECT_NE(test::currentTipText(), community_test::kNetworkTip);
    server().clearFaults();
}

INSTANTIATE_TEST_SUITE_P(Faults, LostPraise, ::testing::Values(server::FaultKind::Reset, server::FaultKind::Truncated),
                         [](const auto &info) {
                             // Everything but Reset is named "Truncated", so a third kind added to
                             // the values needs its own name here: gtest does not accept
                             // duplicates.
                             return std::string(info.param == server::FaultKind::Reset ? "Reset" : "Truncated");
                         });

// The list may change while a praise is on its way: the answer goes to its post
// wherever that is now, and to nothing once the post has left the list.
TEST_F(CircleRoad, APraiseAnswerFindsItsPostWhereverItIsNow) {
    logIn();
    openCircle();
    tipGone();
    // A reference, not a copy: the move and the removal below change the page's own list.
    auto &posts = m_circle->viewModel()->dataArray();
    // Both posts are remembered by aid, because their row numbers are about to change.
    const QString moved = post(0).aid;
    const QString gone = post(1).aid;
    const int movedCount = post(0).praise_num.toInt();
    // Tapped directly and not through tapTool, which would wait for the answer; here the list must
    // change while both praises are still on their way.
    ASSERT_TRUE(test::tap(row(0)->toolButton(JQXCommunityInfoCell::kPraiseTag)));
    ASSERT_TRUE(test::tap(row(1)->toolButton(JQXCommunityInfoCell::kPraiseTag)));
    // With ten rows the tapped post goes from index 0 to 9 and the other slides from 1 to 0, which
    // is why the removal looks its row up again. Nine rows remain, with the moved post at index 8.
    posts.move(0, int(posts.size()) - 1);
    posts.removeAt(rowOf(gone));
    // The list was changed behind the table's back, so the table has to be told before it deals
    // with rows again.
    m_circle->tableView()->reloadData();
    // Taken after the list was rearranged and before the answers, so its indexes match the rows
    // compared at the end.
    QStringList before;
    for (const JQXCommunityInfoModel &p : posts)
        before << p.praise_num;
    awaitAnswers();
    // Both praises were sent, so the answer for the removed post did arrive and had to be dropped.
    ASSERT_EQ(requestsTo(QStringLiteral("community/topic/praise")).size(), 2);
    EXPECT_EQ(rowOf(gone), -1);
    ASSERT_EQ(rowOf(moved), int(posts.size()) - 1);
    EXPECT_EQ(post(rowOf(moved)).praise_num, QString::number(movedCount + 1));
    // The moved post is last, so this loop covers all the other rows, including the one now
    // standing where the tap was made.
    for (int r = 0; r < rowOf(moved); ++r)
        EXPECT_EQ(post(r).praise_num, before.at(r)) << "row " << r;
}

TEST_F(CircleRoad, TheFoldButtonOpensALongPostAndItsRowIsMeasuredAgain) {
    logIn();
    openCircle();
    tipGone();
    // A long community post of a friend, further down the circle.
    for (int page = 0; page < 3 && rowOf("7") < 0; ++page) {
        // At most three more pages are loaded, and paging stops as soon as the post is in the
        // list.
        m_circle->nextPage();
        awaitAnswers();
    }
    const int r = rowOf("7");
    ASSERT_GE(r, 0);
    const ui::IndexPath path(0, r);
    // The row is scrolled into view first, so that the table has a cell for it whose button can be
    // tapped.
    m_circle->tableView()->scrollToRow(path);
    test::processEvents();
    JQXCommunityInfoCell *cell = row(r);
    ASSERT_TRUE(cell);
    ASSERT_FALSE(cell->foldButton()->isHidden()) << "a long text folds";
    // Measured while folded; the opened row must be taller, which shows the table asked for the
    // height again and did not keep the old one.
    const qreal folded = m_circle->tableView()->rectForRow(path).height();
    const int before = int(m_circle->viewModel()->dataArray().size());
    ASSERT_TRUE(test::tap(cell->foldButton()));
    test::processEvents();
    EXPECT_TRUE(post(r).isOpen);
    EXPECT_GT(m_circle->tableView()->rectForRow(path).height(), folded);
    // A reload would go back to page 1 and its ten rows, so the unchanged size speaks for a change
    // made in place.
    EXPECT_EQ(m_circle->viewModel()->dataArray().size(), before) << "nothing reloaded from the service";
}

TEST_F(CircleRoad, AnAuthorsAvatarOpensTheirPageAsAFriendFromTheCircle) {
    logIn();
    openCircle();
    tipGone();
    // A copy, because the list is loaded again on the way back from the author's page.
    const JQXCommunityInfoModel first = post(0);
    ASSERT_FALSE(first.accountId.isEmpty());
    // The friendship comes from the contact service of the fake; it is set before the tap so that
    // the opened page can show it as true.
    fakes.im->kitForApp()->contactService().setFriends({first.accountId});
    tapAndWait(row(0)->personBtn());
    auto *person = topAs<JQXPersonMaterialViewController>();
    ASSERT_TRUE(person);
    EXPECT_EQ(person->accountId(), first.accountId);
    EXPECT_EQ(person->type(), "2") << "the circle's entry kind";
    EXPECT_TRUE(person->isfriend());
    nav->popViewController(false);
    settle();
    awaitAnswers();

    // A post whose author has no account opens nothing.
    JQXCommunityInfoModel nobody = post(0);
    // Only the copy loses its account; the list is untouched, so the model is handed straight to
    // the page instead of tapping a row.
    nobody.accountId.clear();
    m_circle->gotoPersonarea(nobody);
    EXPECT_EQ(test::currentTipText(), QStringLiteral("该用户不存在"));
    EXPECT_EQ(top(), m_circle.data());
}

TEST_F(CircleRoad, CreditFoldAndForwardOpenTheirPages) {
    logIn();
    openCircle();
    tipGone();
    // Fold: the post comes back open and its row is measured again.
    JQXCommunityInfoModel open = post(1);
    open.isOpen = true;
    // The page gets a changed copy and must carry its state over to the matching post in the list:
    // row 1 opens, row 0 stays folded.
    m_circle->openTapped(open);
    EXPECT_TRUE(post(1).isOpen);
    EXPECT_FALSE(post(0).isOpen);

    tapTool(0, JQXCommunityInfoCell::kShareTag);
    JQXShareBottomView *sheet = m_circle->bottomView();
    ASSERT_TRUE(sheet);
    tapAndWait(sheet->itemButtons().value(JQXPostShare::kForward));
    auto *forward = topAs<JQXCommunityDetailViewController>();
    ASSERT_TRUE(forward);
    // The forward page must receive the post whose share button was tapped, which is row 0.
    EXPECT_EQ(forward->sourcemodel().aid, "212");
    // Back to the circle, as the credit badge below is on one of its rows. The return reloads the
    // list, so ownRow() is looked up after it.
    nav->popViewController(false);
    settle();
    awaitAnswers();

    // The demo account's posts carry a credit badge.
    ASSERT_GE(ownRow(), 0);
    tapAndWait(row(ownRow())->creditButton());
    EXPECT_TRUE(topAs<JQXRPViewController>());
}

// The managers' calls nothing on these pages opens: only an accepted call changes the list.
TEST_F(CircleRoad, TheDormantManagerCallsChangeTheListOnlyWhenAccepted) {
    logIn();
    openCircle();
    // Page 2 is loaded to bring in a post of community 1.
    m_circle->nextPage();
    awaitAnswers();
    tipGone();
    // The demo account manages 山城老乡会 (1) with every right; the circle's own posts
    // belong to no community.
    int managed = -1;
    // The loop has no break, so the last match wins. Row 0 is left out: moving a post to the top
    // proves nothing if it is there already.
    for (int r = 0; r < m_circle->viewModel()->dataArray().size(); ++r)
        if (post(r).community_id == "1" && r > 0)
            managed = r;
    ASSERT_GT(managed, 0);
    const QString aid = post(managed).aid;
    // The manager calls take no argument and work on the model set here, so it has to be set
    // before each of them.
    m_circle->setCellModel(post(managed));
    m_circle->mgrTotopcommuntiy();
    awaitAnswers();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("置顶成功"));
    // After the accepted call the post itself stands at the top of the list, found by its aid.
    EXPECT_EQ(post(0).aid, aid);

    tipGone();
    // The whole order of ids is kept, so a refused delete must neither remove nor move a row.
    const QStringList before = ids(m_circle);
    m_circle->setCellModel(post(1));
    ASSERT_EQ(post(1).community_id, "") << "a friend-circle post";
    m_circle->mgrDeletcommuntiy();
    awaitAnswers();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("无权操作"));
    EXPECT_EQ(ids(m_circle), before);

    tipGone();
    JQXCommunityInfoModel forwarded = post(2);
    // Only the copy is marked as forwarded; the post in the list stays as the service sent it.
    forwarded.isshare = QStringLiteral("1");
    m_circle->setCellModel(forwarded);
    const qsizetype sent = requestsTo(QStringLiteral("community/op/topic/tobeLabel")).size();
    m_circle->mgrAddlabelcommuntiy();
    awaitAnswers();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("转发帖子不可加精"));
    // This refusal is made on the page: its words show although no request went out.
    EXPECT_EQ(requestsTo(QStringLiteral("community/op/topic/tobeLabel")).size(), sent);
    EXPECT_FALSE(post(2).isAdd);
}

TEST_F(CircleRoad, AManagerAnswerForAPostThatLeftTheListChangesNothing) {
    logIn();
    openCircle();
    m_circle->nextPage();
    awaitAnswers();
    tipGone();
    int managed = -1;
    for (int r = 0; r < m_circle->viewModel()->dataArray().size(); ++r)
        if (post(r).community_id == "1")
            managed = r;
    // Index 10 or higher means the post came with page 2, so a reload of page 1 drops it from the
    // list.
    ASSERT_GE(managed, 10);
    m_circle->setCellModel(post(managed));
    // Not awaited, so the delete is still open when the refresh is sent and both answers are
    // handled together below.
    m_circle->mgrDeletcommuntiy();
    m_circle->refreshHttp(); // the post is on page 2 only now
    awaitAnswers();
    // The list has indexes 0 to 9 again, while the deleted post stood at 10 or more. An answer
    // applied by its old row would reach past the end, and one applied to some other row would
    // leave nine.
    EXPECT_EQ(m_circle->viewModel()->dataArray().size(), 10);
}

} // namespace
} // namespace circle_test
