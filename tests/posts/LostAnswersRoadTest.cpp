// Writes whose answer is lost on the way: the service stored them, but no answer came in
// time, or the one that came cannot be read. The page shows what the service holds, and
// a second try never stores the write twice.
#include "PostsUiTest.h"

#include "community/JQXShareCell.h"
#include "core/ui/views/JQXPostShare.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "posts/JQXCommunityDetailViewController.h"
#include "posts/JQXCommunityDetailViewModel.h"
#include "posts/JQXSendFlowerViewController.h"
#include "posts/JQXSendFlowerViewModel.h"
#include "posts/JQXSendPostViewController.h"
#include "posts/JQXSendPostViewModel.h"
#include "server/Database.h"

namespace posts_test {
namespace {

// One row of the fault table. The name becomes the last part of the test's name, and fault() turns
// the other two fields into the server's fault.
struct LostCase {
    const char *name;
    server::FaultKind kind;
    // Copied into the fault for each row. Only the NoResult row names its own value, the others
    // carry this default along.
    server::Mistype mistype = server::Mistype::NumbersAsText;
};

// Both suites below run each of their TEST_P bodies once per row, so a body must hold for all four
// ways of losing an answer or skip the row it does not fit.
const auto kLostCases = ::testing::Values(LostCase{"TimedOut", server::FaultKind::Late},
                                          LostCase{"Truncated", server::FaultKind::Truncated},
                                          LostCase{"NoResult", server::FaultKind::Mistyped, server::Mistype::NoResult},
                                          // The line cut once the work is done: QtNetwork sends the write again.
                                          LostCase{"Reset", server::FaultKind::Reset});

// GoogleTest takes only letters, digits and underscores here and wants each name once per suite,
// so a new row needs a name of that form.
std::string lostCaseName(const ::testing::TestParamInfo<LostCase> &info) {
    return info.param.name;
}

// The lost answer of each row, and letting it run out.
class LostFault : public PostsUiTest, public ::testing::WithParamInterface<LostCase> {
protected:
    static constexpr qint64 kTimeoutMs = 10'000;

    // The faults go first, so that the base class tears down against a service that answers
    // normally.
    void TearDown() override {
        server().clearFaults();
        PostsUiTest::TearDown();
    }
    // The write's answer comes after the request's time (10 seconds for most).
    server::Fault fault(qint64 timeoutMs = kTimeoutMs) const {
        server::Fault f{GetParam().kind};
        // Due 5 seconds after the request has given up: with the default of 10'000 the answer is
        // held for 15'000 ms, while lose() lets only 10'000 pass. Pass the same time to both, or a
        // late answer may arrive after all.
        f.delayMs = timeoutMs + 5'000;
        f.mistype = GetParam().mistype;
        return f;
    }
    // Lets the faulted write end: a late answer runs out the request's time first.
    void lose(qint64 timeoutMs = kTimeoutMs) {
        if (GetParam().kind == server::FaultKind::Late) {
            // Time may move only once the service holds the answer. Moved earlier, the request
            // could run out before the write was stored, and the test would be about a write that
            // never arrived. A failed ASSERT leaves lose() only, the test body goes on.
            ASSERT_TRUE(test::waitUntil([this] { return server().heldAnswerCount() == 1; }));
            advance(timeoutMs);
        }
        // Two waits: one for the write to end, the other for the read that may follow it, when the
        // page looks up what the service holds.
        awaitAnswers();
        awaitAnswers();
    }
    // The writes sent to the route: QtNetwork's own resends of one carry its key again.
    qsizetype writesSent(const QString &route) const {
        // A set of keys, so one write that went over the line twice counts once, while a second
        // try under a new key makes it 2.
        QSet<QByteArray> keys;
        for (const server::RecordedRequest &request : requestsTo(route))
            keys.insert(request.headers.value(QByteArrayLiteral("idempotency-key")));
        return keys.size();
    }
    // The rows of the demo account's own posts that match.
    qint64 storedPosts(const QString &where, const QVariantList &args) {
        // Only args are bound. The condition is joined to the statement as it stands, so pass
        // fixed text with a ? for each value.
        const auto row = server().databaseForTesting().selectOne(
            QStringLiteral("SELECT COUNT(*) AS n FROM topics WHERE user_id = 10001 AND deleted = 0 AND ") + where,
            args);
        // COUNT(*) gives a row even when nothing matches, so no row means the query itself failed.
        // The -1 keeps that apart from a true 0.
        return row ? row->value(QStringLiteral("n")).toLongLong() : -1;
    }
    // An answer of 10000 without its payload is read as the service's yes: in that row the
    // write's fate is never in doubt.
    bool answerIsRead() const { return GetParam().kind == server::FaultKind::Mistyped; }
};

// Replies, gifts, praises and forwards, all on the one post that SetUp() opens. The queries name
// it as topic 28 and its user as 10001, so they hold only for that post and the demo account.
class LostAnswers : public LostFault {
protected:
    // The forward has no time of its own: the request layer's.
    static inline const qint64 kForwardTimeoutMs = net::RequestSpec().timeoutMs;

    // A failed ASSERT in SetUp() keeps GoogleTest from running the test body, so the tests use
    // detail() without checking it.
    void SetUp() override {
        LostFault::SetUp();
        logIn();
        openPost();
        ASSERT_TRUE(detail());
    }
    // Walks from the open post through the share sheet to the forward page, picks the first
    // community listed and types the comment. Nothing is sent yet, so a test can set its faults
    // between this and confirmForward(). A step that fails gives nullptr, which the caller asserts
    // on.
    JQXCommunityDetailViewController *forwardPage(const QString &comment) {
        tapAndWait(detail()->praiseView()->button(JQXPraiseView::kForward));
        JQXShareBottomView *sheet = detail()->share()->bottomView();
        if (!sheet)
            return nullptr;
        tapAndWait(sheet->itemButtons().value(JQXPostShare::kForward));
        auto *page = topAs<JQXCommunityDetailViewController>();
        if (!page)
            return nullptr;
        auto *cell = qobject_cast<JQXShareCell *>(cellAt(page->communityTableView(), 0, 0));
        if (!cell || !test::tap(cell->shareBtn()) || !test::typeText(page->contentTextView(), comment))
            return nullptr;
        test::processEvents();
        return page;
    }
    // Taps without waiting for the answer: in the TimedOut row it is held until lose() moves the
    // time on. The button is in the navigation bar, not in the page's own view.
    void confirmForward() {
        ASSERT_TRUE(test::tap(test::find<ui::Button>(nav->navigationBar(), QStringLiteral("confirmButton"))));
        test::processEvents();
    }
    // The community comes from the target chosen in forwardPage(), so call this while the page is
    // still open, before its close delay has passed.
    qint64 storedForwards(const JQXCommunityDetailViewController *page, const QString &comment) {
        return storedPosts(QStringLiteral("isshare = 1 AND source_topic_id = 28 AND community_id = ?"
                                          " AND share_content = ?"),
                           {page->target()->aid, comment});
    }
    // Unlike reply() of the base class this does not wait for answers, so that lose() can decide
    // how the write ends.
    void sendReply(const QString &text) {
        ASSERT_TRUE(test::typeText(detail()->field(), text));
        ASSERT_TRUE(test::tap(test::find<ui::Button>(detail()->view(), QStringLiteral("sendCommentButton"))));
        test::processEvents();
    }
    // Types nothing: what goes out is the text the page kept in the field. The second wait covers
    // a request that follows the first, such as a look at the replies before a write.
    void sendAgain() {
        tapAndWait(test::find<ui::Button>(detail()->view(), QStringLiteral("sendCommentButton")));
        awaitAnswers();
    }
    // Counts by exact text, so each test sends a text of its own.
    qint64 storedReplies(const QString &text) {
        const auto row = server().databaseForTesting().selectOne(
            QStringLiteral("SELECT COUNT(*) AS n FROM topic_replies WHERE topic_id = 28 AND user_id = 10001"
                           " AND content = ?"),
            {text});
        return row ? row->value(QStringLiteral("n")).toLongLong() : -1;
    }
    // Reads the view model's list, not the drawn cells, and wants the demo account as the writer,
    // so the same words from another user do not count.
    bool shown(const QString &text) {
        for (const JQXCommentModel &reply : detail()->viewModel()->dataArray())
            if (reply.content == text && reply.uid == community_test::kDemoUid)
                return true;
        return false;
    }
    JQXSendFlowerViewController *givePeaches() {
        tapAndWait(detail()->praiseView()->button(JQXPraiseView::kFlower));
        return topAs<JQXSendFlowerViewController>();
    }
    // The field is emptied first, so that a count left from an earlier gift is not part of this
    // one: after 99999, a gift of 2 must go out as 2.
    void give(JQXSendFlowerViewController *page, const QString &count) {
        page->sendFlowerField()->setText(QString());
        ASSERT_TRUE(test::typeText(page->sendFlowerField(), count));
        ASSERT_TRUE(test::tap(test::find<ui::Button>(page->view(), QStringLiteral("sendFlowerButton"))));
        test::processEvents();
    }
};

// Runs in all four rows without a skip: whether the answer is read as a yes or the reply has to be
// found in the list, the page must end up the same. The exact size of 26 also catches a reply
// listed twice.
TEST_P(LostAnswers, AReplyTheServiceStoredIsShownAsSent) {
    server().setFault(QStringLiteral("community/reply/add"), fault());
    sendReply(QStringLiteral("路上丢了回音"));
    lose();

    EXPECT_EQ(storedReplies(QStringLiteral("路上丢了回音")), 1);
    EXPECT_EQ(test::currentTipText(), QStringLiteral("评论成功!"));
    EXPECT_TRUE(shown(QStringLiteral("路上丢了回音"))) << "the list the service holds";
    EXPECT_EQ(detail()->viewModel()->dataArray().size(), 26);
    EXPECT_TRUE(detail()->field()->text().isEmpty()) << "nothing left to send again";
    EXPECT_FALSE(detail()->viewModel()->replyUnsettled());
}

// No row is skipped here, unlike the same test for gifts, forwards and posts: even in the NoResult
// row the reply stays unsettled while the list cannot be read.
TEST_P(LostAnswers, AReplyWhoseFateCouldNotBeReadIsLookedForBeforeItIsSentAgain) {
    server().setFault(QStringLiteral("community/reply/add"), fault());
    // The look-up has to fail as well, otherwise it would find the stored reply and settle the
    // matter at once.
    server().setFault(QStringLiteral("community/reply/getreplies"), server::Fault{server::FaultKind::ErrorStatus});
    sendReply(QStringLiteral("再试一次"));
    lose();
    EXPECT_EQ(test::currentTipText(), community_test::kNetworkTip);
    EXPECT_EQ(detail()->field()->text(), QStringLiteral("再试一次")) << "kept for another try";
    EXPECT_TRUE(detail()->viewModel()->replyUnsettled());

    server().clearFaults();
    // The first try's tip has to be gone, so that the tip checked below can only come from the
    // second.
    tipGone();
    sendAgain();
    EXPECT_EQ(writesSent(QStringLiteral("community/reply/add")), 1) << "the first one arrived";
    EXPECT_EQ(storedReplies(QStringLiteral("再试一次")), 1);
    EXPECT_EQ(test::currentTipText(), QStringLiteral("评论成功!"));
    EXPECT_TRUE(shown(QStringLiteral("再试一次")));
    EXPECT_TRUE(detail()->field()->text().isEmpty());
}

TEST_P(LostAnswers, AGiftTheServiceTookIsShownAsGivenAndNotGivenAgain) {
    // Asked of the service, not read from the page, and before the gift, so the difference is what
    // was really taken.
    const qint64 before = peachesOfDemoAccount();
    JQXSendFlowerViewController *page = givePeaches();
    ASSERT_TRUE(page);
    server().setFault(QStringLiteral("community/flowers/add"), fault());
    give(page, QStringLiteral("3"));
    lose();

    EXPECT_EQ(peachesOfDemoAccount(), before - 3);
    EXPECT_EQ(test::currentTipText(), QStringLiteral("送桃成功!"));
    EXPECT_FALSE(page->viewModel()->giftUnsettled());
    EXPECT_FALSE(detail()->praiseView()->flowerLabel()->text().isEmpty()) << "a count not read is not blanked";
}

TEST_P(LostAnswers, AGiftWhoseFateCouldNotBeReadIsLookedForBeforeItIsGivenAgain) {
    if (answerIsRead())
        GTEST_SKIP() << "the answer says yes";
    const qint64 before = peachesOfDemoAccount();
    JQXSendFlowerViewController *page = givePeaches();
    ASSERT_TRUE(page);
    // A refused gift first: the page has read the post's gifts before the one that is lost.
    give(page, QStringLiteral("99999"));
    // The refusal must be complete before the faults are set, or they would hit this gift in place
    // of the next.
    awaitAnswers();
    ASSERT_EQ(test::currentTipText(), QStringLiteral("您的桃子不足"));
    tipGone();

    server().setFault(QStringLiteral("community/flowers/add"), fault());
    server().setFault(QStringLiteral("community/flowers/getflowers"), server::Fault{server::FaultKind::Reset});
    give(page, QStringLiteral("2"));
    lose();
    EXPECT_EQ(test::currentTipText(), community_test::kNetworkTip);
    EXPECT_TRUE(page->viewModel()->giftUnsettled());

    server().clearFaults();
    tipGone();
    // Only the button is tapped, since the field still holds the 2 from the first try.
    tapAndWait(test::find<ui::Button>(page->view(), QStringLiteral("sendFlowerButton")));
    awaitAnswers();
    // One key for the refused 99999 and one for the lost 2. A gift sent anew would make it 3 and
    // take the peaches down to before - 4.
    EXPECT_EQ(writesSent(QStringLiteral("community/flowers/add")), 2) << "the refused one and the lost one";
    EXPECT_EQ(peachesOfDemoAccount(), before - 2) << "given once";
    EXPECT_EQ(test::currentTipText(), QStringLiteral("送桃成功!"));
}

TEST_P(LostAnswers, APraiseTheServiceCountedShowsTheStoredCount) {
    const auto me =
        server().databaseForTesting().selectOne(QStringLiteral("SELECT nick_name FROM users WHERE id = 10001"), {});
    ASSERT_TRUE(me);
    // The name is taken from the users table, so the app and the service hold the same one for
    // this account.
    JQXUserInfoManagerShared::sharedInstance().saveNickName(me->value(QStringLiteral("nick_name")).toString());
    server().setFault(QStringLiteral("community/topic/praise"), fault());
    ASSERT_TRUE(test::tap(detail()->praiseView()->button(JQXPraiseView::kPraise)));
    test::processEvents();
    lose();

    const auto stored =
        server().databaseForTesting().selectOne(QStringLiteral("SELECT praise_num FROM topics WHERE id = 28"), {});
    ASSERT_TRUE(stored);
    EXPECT_EQ(detail()->praiseView()->praiseLabel()->text(), stored->value(QStringLiteral("praise_num")).toString());
    // The check above only says that page and table agree. A praise counted twice would pass it
    // with 5 on both sides, the fixed 4 would not.
    EXPECT_EQ(detail()->praiseView()->praiseLabel()->text(), "4") << "three before";
    EXPECT_NE(test::currentTipText(), community_test::kNetworkTip) << "the praise counted";
}

TEST_P(LostAnswers, AForwardTheServiceStoredIsShownAsDone) {
    JQXCommunityDetailViewController *page = forwardPage(QStringLiteral("转走"));
    ASSERT_TRUE(page);
    // The forward's own time is used here and in lose(). With the default in one of them, the two
    // would no longer fit together.
    server().setFault(QStringLiteral("community/topic/saveshare"), fault(kForwardTimeoutMs));
    confirmForward();
    lose(kForwardTimeoutMs);

    // Checked before the time moves on, since the page closes after kCloseDelayMs and the query
    // needs its target.
    EXPECT_EQ(storedForwards(page, QStringLiteral("转走")), 1);
    EXPECT_EQ(test::currentTipText(), QStringLiteral("转发成功!"));
    advance(JQXCommunityDetailViewController::kCloseDelayMs);
    settle();
    EXPECT_EQ(top(), detail());
}

TEST_P(LostAnswers, AForwardWhoseFateCouldNotBeReadIsLookedForBeforeItGoesAgain) {
    if (answerIsRead())
        GTEST_SKIP() << "the answer says yes";
    JQXCommunityDetailViewController *page = forwardPage(QStringLiteral("再转"));
    ASSERT_TRUE(page);
    server().setFault(QStringLiteral("community/topic/saveshare"), fault(kForwardTimeoutMs));
    // The read that would find the forward fails too, which leaves its fate open.
    server().setFault(QStringLiteral("community/community/usercommunity"),
                      server::Fault{server::FaultKind::ErrorStatus});
    confirmForward();
    lose(kForwardTimeoutMs);
    EXPECT_EQ(test::currentTipText(), community_test::kNetworkTip);
    // The same delay that closes the page after a success passes here, so a page still on top
    // shows that no close was started.
    advance(JQXCommunityDetailViewController::kCloseDelayMs);
    settle();
    EXPECT_EQ(top(), page) << "left for another try";

    server().clearFaults();
    tipGone();
    confirmForward();
    awaitAnswers();
    EXPECT_EQ(writesSent(QStringLiteral("community/topic/saveshare")), 1) << "the first one arrived";
    EXPECT_EQ(storedForwards(page, QStringLiteral("再转")), 1);
    EXPECT_EQ(test::currentTipText(), QStringLiteral("转发成功!"));
}

INSTANTIATE_TEST_SUITE_P(Faults, LostAnswers, kLostCases, lostCaseName);

// A new post whose answer is lost: on the community's compose page, and into the
// friend circle through the composer's view model.
class LostPosts : public LostFault {
protected:
    // Opens the compose page from the community's own button, so the posts sent here belong to
    // community "1", the one openCommunity() sets up.
    void SetUp() override {
        LostFault::SetUp();
        logIn();
        openCommunity();
        tapAndWait(m_community->postedButton());
        page = topAs<JQXSendPostViewController>();
        ASSERT_TRUE(page);
    }
    // Types only when the text differs. On a second try the page has kept it, and typing it again
    // could change what is sent.
    void send(const QString &text) {
        if (page->contentTextView()->text() != text) {
            ASSERT_TRUE(test::typeText(page->contentTextView(), text));
        }
        ASSERT_TRUE(test::tap(page->sendBtn()));
        test::processEvents();
    }
    // A null community stands for a post in the friend circle. It is bound as NULL, which SQL's =
    // never matches, hence the IS in the condition.
    qint64 storedPosts(const QString &text, const char *community) {
        // The class name is needed: this method hides the one of the same name in the base class.
        return LostFault::storedPosts(QStringLiteral("isshare = 0 AND content = ? AND community_id IS ?"),
                                      {text, community ? QVariant(QString::fromLatin1(community)) : QVariant()});
    }

    // Belongs to the navigation once it is shown, so do not use it after the close delay has
    // passed.
    JQXSendPostViewController *page = nullptr;
};

TEST_P(LostPosts, APostTheServiceStoredIsShownAsSent) {
    server().setFault(QStringLiteral("community/topic/add"), fault());
    send(QStringLiteral("丢了回音的帖子"));
    lose();

    EXPECT_EQ(storedPosts(QStringLiteral("丢了回音的帖子"), "1"), 1);
    EXPECT_EQ(test::currentTipText(), QStringLiteral("发布成功!"));
    // Asked before the delay below lets the page close.
    EXPECT_FALSE(page->viewModel()->postUnsettled());
    advance(JQXSendPostViewController::kCloseDelayMs);
    settle();
    EXPECT_EQ(top(), m_community.data());
}

TEST_P(LostPosts, APostWhoseFateCouldNotBeReadIsLookedForBeforeItIsSentAgain) {
    if (answerIsRead())
        GTEST_SKIP() << "the answer says yes";
    server().setFault(QStringLiteral("community/topic/add"), fault());
    server().setFault(QStringLiteral("community/community/usercommunity"), server::Fault{server::FaultKind::Reset});
    send(QStringLiteral("再发一次"));
    lose();
    EXPECT_EQ(test::currentTipText(), community_test::kNetworkTip);
    EXPECT_TRUE(page->viewModel()->postUnsettled());
    // A button left disabled after the failure would make the second send() below impossible.
    EXPECT_TRUE(page->sendBtn()->isEnabled()) << "ready for another try";

    server().clearFaults();
    tipGone();
    send(QStringLiteral("再发一次"));
    awaitAnswers();
    EXPECT_EQ(writesSent(QStringLiteral("community/topic/add")), 1) << "the first one arrived";
    EXPECT_EQ(storedPosts(QStringLiteral("再发一次"), "1"), 1);
    EXPECT_EQ(test::currentTipText(), QStringLiteral("发布成功!"));
}

// Works on a view model of its own, without the page. Two outcomes are allowed after the loss: the
// post is already taken, or exactly one error came and the same map is requested again. Either way
// one key and one stored row must remain.
TEST_P(LostPosts, ACirclePostTheServiceStoredCountsAsSentAndIsNotSentAgain) {
    JQXSendPostViewModel model;
    bool taken = false;
    int failures = 0;
    model.updatedContentSignal().subscribe([&](const QVariant &) { taken = model.sendPostModel().isSuccess(); });
    model.errorSignal().subscribe([&](const rx::Error &) { ++failures; });
    const QVariantMap post{{QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()},
                           {QStringLiteral("content"), QStringLiteral("圈里丢了回音")},
                           {QStringLiteral("type"), QStringLiteral("1")}};
    server().setFault(QStringLiteral("community/friends/publishtopic"), fault());
    server().setFault(QStringLiteral("community/community/usercommunity"), server::Fault{server::FaultKind::Reset});
    model.requestPosted(post);
    lose();
    server().clearFaults();
    if (!taken) {
        EXPECT_EQ(failures, 1) << "its fate could not be read";
        model.requestPosted(post);
        awaitAnswers();
    }
    EXPECT_TRUE(taken);
    EXPECT_EQ(writesSent(QStringLiteral("community/friends/publishtopic")), 1);
    EXPECT_EQ(storedPosts(QStringLiteral("圈里丢了回音"), nullptr), 1);
}

INSTANTIATE_TEST_SUITE_P(Faults, LostPosts, kLostCases, lostCaseName);

// A write the service never did (an error page in place of the service) is sent again
// when the user tries again, once the post shows it is not there.
TEST_F(PostsUiTest, AReplyTheServiceNeverStoredGoesOutAgain) {
    // The base fixture does not clear faults as LostFault does, so this test and the next clear
    // their own.
    logIn();
    ASSERT_TRUE(openPost());
    server().setFault(QStringLiteral("community/reply/add"), server::Fault{server::FaultKind::ErrorStatus});
    ASSERT_TRUE(test::typeText(detail()->field(), QStringLiteral("没到")));
    tapAndWait(test::find<ui::Button>(detail()->view(), QStringLiteral("sendCommentButton")));
    EXPECT_EQ(test::currentTipText(), community_test::kNetworkTip);
    EXPECT_EQ(detail()->field()->text(), QStringLiteral("没到"));

    server().clearFaults();
    tipGone();
    tapAndWait(test::find<ui::Button>(detail()->view(), QStringLiteral("sendCommentButton")));
    // Plain requests are counted here, not keys: the point is that the reply went out a second
    // time, whatever key it carried.
    EXPECT_EQ(requestsTo(QStringLiteral("community/reply/add")).size(), 2);
    EXPECT_EQ(test::currentTipText(), QStringLiteral("评论成功!"));
    EXPECT_TRUE(detail()->field()->text().isEmpty());
}

// A praise the service never counted keeps the stored count and says the network failed.
TEST_F(PostsUiTest, APraiseTheServiceNeverCountedKeepsTheCountAndTheTip) {
    logIn();
    ASSERT_TRUE(openPost());
    const auto me =
        server().databaseForTesting().selectOne(QStringLiteral("SELECT nick_name FROM users WHERE id = 10001"), {});
    ASSERT_TRUE(me);
    JQXUserInfoManagerShared::sharedInstance().saveNickName(me->value(QStringLiteral("nick_name")).toString());
    server().setFault(QStringLiteral("community/topic/praise"), server::Fault{server::FaultKind::ErrorStatus});
    // No answer is held back by this fault, so the plain wait is enough and no time has to be
    // moved.
    tapAndWait(detail()->praiseView()->button(JQXPraiseView::kPraise));
    awaitAnswers();
    EXPECT_EQ(detail()->praiseView()->praiseLabel()->text(), "3");
    EXPECT_EQ(test::currentTipText(), community_test::kNetworkTip);
    server().clearFaults();
}

} // namespace
} // namespace posts_test
