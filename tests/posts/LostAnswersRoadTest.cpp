// Writes whose answer is lost on the way: the service stored them, but no answer came in
// time, or the one that came cannot be read. The page shows what the service holds, and
// a second try never stores the write twice.
#include "PostsUiTest.h"

#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "posts/JQXCommunityDetailViewModel.h"
#include "posts/JQXSendFlowerViewController.h"
#include "posts/JQXSendFlowerViewModel.h"
#include "server/Database.h"

namespace posts_test {
namespace {

struct LostCase {
    const char *name;
    server::FaultKind kind;
    server::Mistype mistype = server::Mistype::NumbersAsText;
};

class LostAnswers : public PostsUiTest, public ::testing::WithParamInterface<LostCase> {
protected:
    void SetUp() override {
        PostsUiTest::SetUp();
        logIn();
        openPost();
        ASSERT_TRUE(detail());
    }
    void TearDown() override {
        server().clearFaults();
        PostsUiTest::TearDown();
    }
    server::Fault fault() const {
        server::Fault f{GetParam().kind};
        f.delayMs = 15'000; // past the request's 10 seconds
        f.mistype = GetParam().mistype;
        return f;
    }
    // Lets the faulted write end: a late answer runs out the request's time first.
    void lose() {
        if (GetParam().kind == server::FaultKind::Late) {
            ASSERT_TRUE(test::waitUntil([this] { return server().heldAnswerCount() == 1; }));
            advance(10'000);
        }
        awaitAnswers();
        awaitAnswers();
    }
    void sendReply(const QString &text) {
        ASSERT_TRUE(test::typeText(detail()->field(), text));
        ASSERT_TRUE(test::tap(test::find<ui::Button>(detail()->view(), QStringLiteral("sendCommentButton"))));
        test::processEvents();
    }
    void sendAgain() {
        tapAndWait(test::find<ui::Button>(detail()->view(), QStringLiteral("sendCommentButton")));
        awaitAnswers();
    }
    qint64 storedReplies(const QString &text) {
        const auto row = server().databaseForTesting().selectOne(
            QStringLiteral("SELECT COUNT(*) AS n FROM topic_replies WHERE topic_id = 28 AND user_id = 10001"
                           " AND content = ?"),
            {text});
        return row ? row->value(QStringLiteral("n")).toLongLong() : -1;
    }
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
    void give(JQXSendFlowerViewController *page, const QString &count) {
        page->sendFlowerField()->setText(QString());
        ASSERT_TRUE(test::typeText(page->sendFlowerField(), count));
        ASSERT_TRUE(test::tap(test::find<ui::Button>(page->view(), QStringLiteral("sendFlowerButton"))));
        test::processEvents();
    }
};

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

TEST_P(LostAnswers, AReplyWhoseFateCouldNotBeReadIsLookedForBeforeItIsSentAgain) {
    server().setFault(QStringLiteral("community/reply/add"), fault());
    server().setFault(QStringLiteral("community/reply/getreplies"), server::Fault{server::FaultKind::ErrorStatus});
    sendReply(QStringLiteral("再试一次"));
    lose();
    EXPECT_EQ(test::currentTipText(), community_test::kNetworkTip);
    EXPECT_EQ(detail()->field()->text(), QStringLiteral("再试一次")) << "kept for another try";
    EXPECT_TRUE(detail()->viewModel()->replyUnsettled());

    server().clearFaults();
    tipGone();
    sendAgain();
    EXPECT_EQ(requestsTo(QStringLiteral("community/reply/add")).size(), 1) << "the first one arrived";
    EXPECT_EQ(storedReplies(QStringLiteral("再试一次")), 1);
    EXPECT_EQ(test::currentTipText(), QStringLiteral("评论成功!"));
    EXPECT_TRUE(shown(QStringLiteral("再试一次")));
    EXPECT_TRUE(detail()->field()->text().isEmpty());
}

TEST_P(LostAnswers, AGiftTheServiceTookIsShownAsGivenAndNotGivenAgain) {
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
    if (GetParam().kind == server::FaultKind::Mistyped)
        GTEST_SKIP() << "an answer of 10000 without its payload is the service's yes";
    const qint64 before = peachesOfDemoAccount();
    JQXSendFlowerViewController *page = givePeaches();
    ASSERT_TRUE(page);
    // A refused gift first: the page has read the post's gifts before the one that is lost.
    give(page, QStringLiteral("99999"));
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
    tapAndWait(test::find<ui::Button>(page->view(), QStringLiteral("sendFlowerButton")));
    awaitAnswers();
    EXPECT_EQ(requestsTo(QStringLiteral("community/flowers/add")).size(), 2) << "the refused one and the lost one";
    EXPECT_EQ(peachesOfDemoAccount(), before - 2) << "given once";
    EXPECT_EQ(test::currentTipText(), QStringLiteral("送桃成功!"));
}

TEST_P(LostAnswers, APraiseTheServiceCountedShowsTheStoredCount) {
    const auto me =
        server().databaseForTesting().selectOne(QStringLiteral("SELECT nick_name FROM users WHERE id = 10001"), {});
    ASSERT_TRUE(me);
    JQXUserInfoManagerShared::sharedInstance().saveNickName(me->value(QStringLiteral("nick_name")).toString());
    server().setFault(QStringLiteral("community/topic/praise"), fault());
    ASSERT_TRUE(test::tap(detail()->praiseView()->button(JQXPraiseView::kPraise)));
    test::processEvents();
    lose();

    const auto stored =
        server().databaseForTesting().selectOne(QStringLiteral("SELECT praise_num FROM topics WHERE id = 28"), {});
    ASSERT_TRUE(stored);
    EXPECT_EQ(detail()->praiseView()->praiseLabel()->text(), stored->value(QStringLiteral("praise_num")).toString());
    EXPECT_EQ(detail()->praiseView()->praiseLabel()->text(), "4") << "three before";
    EXPECT_NE(test::currentTipText(), community_test::kNetworkTip) << "the praise counted";
}

INSTANTIATE_TEST_SUITE_P(Faults, LostAnswers,
                         ::testing::Values(LostCase{"TimedOut", server::FaultKind::Late},
                                           LostCase{"Truncated", server::FaultKind::Truncated},
                                           LostCase{"NoResult", server::FaultKind::Mistyped,
                                                    server::Mistype::NoResult}),
                         [](const auto &info) { return std::string(info.param.name); });

// A write the service never did (an error page in place of the service) is sent again
// when the user tries again, once the post shows it is not there.
TEST_F(PostsUiTest, AReplyTheServiceNeverStoredGoesOutAgain) {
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
    tapAndWait(detail()->praiseView()->button(JQXPraiseView::kPraise));
    awaitAnswers();
    EXPECT_EQ(detail()->praiseView()->praiseLabel()->text(), "3");
    EXPECT_EQ(test::currentTipText(), community_test::kNetworkTip);
    server().clearFaults();
}

} // namespace
} // namespace posts_test
