// What the detail page's action bar leads to, over the stand-in: giving peaches,
// forwarding into another community, and the share sheet's channels.
#include "PostsUiTest.h"

#include "account/JQXStartLoginViewController.h"
#include "community/JQXShareCell.h"
#include "core/ui/views/JQXPostShare.h"
#include "kits/share/FakeShareKit.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "posts/JQXCommunityDetailViewController.h"
#include "posts/JQXSendFlowerViewController.h"
#include "posts/JQXSendFlowerViewModel.h"
#include "tests/core/TableRows.h"

#include <QFontMetricsF>
#include <QJsonArray>
#include <QPlainTextEdit>

namespace posts_test {
namespace {

// Each test starts logged in with the detail page of post 28 on top. The helpers walk on from
// there by tapping what a user would tap, and the tests then compare the page, the tip and the
// requests the service received.
class ActionsRoad : public PostsUiTest {
protected:
    void SetUp() override {
        PostsUiTest::SetUp();
        logIn();
        openPost();
        // A failed assertion in SetUp() keeps gtest from running the test body, so the tests can
        // use detail() without checking it.
        ASSERT_TRUE(detail());
    }
    void tapBar(JQXPraiseView::Action action) { tapAndWait(detail()->praiseView()->button(action)); }
    // Opens the sheet through the bar. Callers check the result, since it is null when no sheet is
    // up.
    JQXShareBottomView *shareSheet() {
        tapBar(JQXPraiseView::kForward);
        return detail()->share()->bottomView();
    }
    JQXSendFlowerViewController *givePeaches() {
        tapBar(JQXPraiseView::kFlower);
        return topAs<JQXSendFlowerViewController>();
    }
    // Takes two taps: the bar's forward button opens the sheet, and the sheet's own forward item
    // opens the community page. The two kForward values belong to different enums and are not
    // interchangeable.
    JQXCommunityDetailViewController *forwardPage() {
        JQXShareBottomView *sheet = shareSheet();
        // EXPECT and a plain return, because gtest's ASSERT macros work only in functions that
        // return void.
        EXPECT_TRUE(sheet);
        if (!sheet)
            return nullptr;
        tapAndWait(sheet->itemButtons().value(JQXPostShare::kForward));
        return topAs<JQXCommunityDetailViewController>();
    }
    // Taps the button inside the row, not the row itself. An assertion that fails here leaves this
    // helper but does not stop the calling test.
    void choose(JQXCommunityDetailViewController *page, int row) {
        auto *cell = qobject_cast<JQXShareCell *>(cellAt(page->communityTableView(), 0, row));
        ASSERT_TRUE(cell);
        ASSERT_TRUE(test::tap(cell->shareBtn()));
        test::processEvents();
    }
    // A row that has no share cell counts as not marked.
    bool marked(JQXCommunityDetailViewController *page, int row) {
        auto *cell = qobject_cast<JQXShareCell *>(cellAt(page->communityTableView(), 0, row));
        return cell && cell->showsSelected();
    }
    void confirm() { tapAndWait(test::find<ui::Button>(nav->navigationBar(), QStringLiteral("confirmButton"))); }
    // The demo account's forwards listed in a community.
    int forwardsIn(const QString &community) {
        const QJsonArray topics =
            askService(QStringLiteral("community/community/detail"),
                       {{QStringLiteral("id"), community},
                        {QStringLiteral("pageSize"), QStringLiteral("100")},
                        {QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken()}})
                .value(QStringLiteral("resultCode"))
                .toObject()
                .value(QStringLiteral("topics"))
                .toArray();
        int n = 0;
        // Adds 1 for each topic that is a forward and belongs to user 10001. Both fields are
        // compared as text, and an answer without topics gives 0.
        for (const QJsonValue &t : topics)
            n += t.toObject().value(QStringLiteral("isshare")).toString() == "1" &&
                 t.toObject().value(QStringLiteral("uid")).toString() == "10001";
        return n;
    }
};

TEST_F(ActionsRoad, GivingPeachesLowersTheBalanceUpdatesThisPostOnlyAndClosesAfterTwoSeconds) {
    // Read before the gift, so the later check does not depend on the account's starting balance.
    const qint64 before = peachesOfDemoAccount();
    JQXSendFlowerViewController *page = givePeaches();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->topicid(), "28");
    EXPECT_EQ(page->navColor(), "1") << "the detail page hands on its own";
    EXPECT_EQ(page->contentView()->placeholder(), JQXSendFlowerViewController::kMessagePlaceholder);
    EXPECT_EQ(page->contentView()->textEdit()->palette().color(QPalette::PlaceholderText), QColor("#353535"))
        << "the prompt reads like the message";
    auto *notice = test::find<ui::Label>(page->view(), QStringLiteral("noticeLabel"));
    ASSERT_TRUE(notice);
    EXPECT_LE(QFontMetricsF(notice->font()).horizontalAdvance(notice->text()), notice->width())
        << "the notice shows whole";
    // The letter is dropped while typing and the leading zero stays, so the field shows "05". The
    // request further down carries the number parsed from it, "5".
    ASSERT_TRUE(test::typeText(page->sendFlowerField(), QStringLiteral("a05")));
    EXPECT_EQ(page->sendFlowerField()->text(), "05") << "digits only";
    ASSERT_TRUE(test::typeText(page->contentView(), QStringLiteral("好帖")));
    ASSERT_TRUE(test::tap(test::find<ui::Button>(page->view(), QStringLiteral("sendFlowerButton"))));
    awaitAnswers();

    EXPECT_EQ(test::currentTipText(), QStringLiteral("送桃成功!"));
    // The newest request to this path, which is the one the tap caused.
    const auto sent = requestsTo(QStringLiteral("community/flowers/add")).last();
    EXPECT_EQ(field(sent, "flowersnum"), "5") << "the parsed count";
    EXPECT_EQ(field(sent, "type"), "1");
    EXPECT_EQ(field(sent, "topicId"), "28");
    EXPECT_EQ(field(sent, "content"), QStringLiteral("好帖"));
    // The service's balance and the count on the page below it are separate results: one was
    // booked by the service, the other updated on the detail page underneath.
    EXPECT_EQ(peachesOfDemoAccount(), before - 5);
    EXPECT_EQ(detail()->praiseView()->flowerLabel()->text(), "25") << "20 before";

    // The two steps add up to the full delay: half a second short of it the page must still be on
    // top, and after the rest it must be gone.
    advance(JQXSendFlowerViewController::kCloseDelayMs - 500);
    EXPECT_EQ(top(), page) << "not before two seconds";
    advance(500);
    settle();
    EXPECT_EQ(top(), detail());
}

// Posts the notification by hand to test the receiving side alone. It carries the new count as its
// object and the post's id in the user info, and the detail page must compare that id with its
// own.
TEST_F(ActionsRoad, APeachCountForAnotherPostLeavesThisPageAlone) {
    platform::NotificationCenter::defaultCenter().post(JQXSendFlowerViewController::kNotification, QStringLiteral("99"),
                                                       {{QStringLiteral("topicId"), QStringLiteral("27")}});
    // Still the starting count, as 27 is not the post shown.
    EXPECT_EQ(detail()->praiseView()->flowerLabel()->text(), "20");
    platform::NotificationCenter::defaultCenter().post(JQXSendFlowerViewController::kNotification, QStringLiteral("99"),
                                                       {{QStringLiteral("topicId"), QStringLiteral("28")}});
    EXPECT_EQ(detail()->praiseView()->flowerLabel()->text(), "99");
}

TEST_F(ActionsRoad, ARefusedGiftShowsTheServicesWordsAndStays) {
    JQXSendFlowerViewController *page = givePeaches();
    ASSERT_TRUE(page);
    // More than the account owns, so the refusal comes from the service's own rule and no fault
    // has to be set.
    ASSERT_TRUE(test::typeText(page->sendFlowerField(), QStringLiteral("9999")));
    tapAndWait(test::find<ui::Button>(page->view(), QStringLiteral("sendFlowerButton")));
    EXPECT_EQ(test::currentTipText(), QStringLiteral("您的桃子不足"));
    // Longer than the delay after which a successful gift closes the page, so a close started by
    // mistake would show.
    advance(3000);
    settle();
    EXPECT_EQ(top(), page);
    // The number stays in the field, so the user can correct it and send again.
    EXPECT_EQ(page->sendFlowerField()->text(), "9999");
    EXPECT_FALSE(test::isHudShowing(page->view()));
}

TEST_F(ActionsRoad, ABrokenAnswerEndsTheGiftWithTheNetworkTip) {
    JQXSendFlowerViewController *page = givePeaches();
    ASSERT_TRUE(page);
    // Set before the tap, because the fault has to be in place when the request arrives.
    server().setFault(QStringLiteral("community/flowers/add"), server::Fault{server::FaultKind::BrokenBody});
    ASSERT_TRUE(test::typeText(page->sendFlowerField(), QStringLiteral("3")));
    tapAndWait(test::find<ui::Button>(page->view(), QStringLiteral("sendFlowerButton")));
    EXPECT_EQ(test::currentTipText(), community_test::kNetworkTip);
    // An unreadable answer must end the waiting state too, or the page would stay covered by the
    // progress display.
    EXPECT_FALSE(test::isHudShowing(page->view()));
}

TEST_F(ActionsRoad, ForwardingSendsExactlyTheMarkedCommunityAndListsThePostThere) {
    JQXCommunityDetailViewController *page = forwardPage();
    ASSERT_TRUE(page);
    ASSERT_EQ(page->citycommunity().size(), 4);
    EXPECT_EQ(page->contentTextView()->textEdit()->palette().color(QPalette::PlaceholderText), QColor("#888888"));
    const auto targets = requestsTo(QStringLiteral("community/topic/sharetopic")).last();
    EXPECT_EQ(field(targets, "topicId"), "28");
    EXPECT_EQ(field(targets, "source"), "IOS");
    // The post already belongs to one community of this region, and that one is not offered as a
    // target.
    ASSERT_EQ(page->dataSource().size(), 3) << "川渝 without the post's own community";
    // The quoted post's name and text each get a whole line inside the strip.
    auto *strip = test::find<ui::View>(page->view(), QStringLiteral("quotedPostView"));
    ASSERT_TRUE(strip);
    for (const char *name : {"quotedAuthorLabel", "quotedTextLabel"}) {
        auto *label = test::find<ui::Label>(strip, QLatin1String(name));
        ASSERT_TRUE(label) << name;
        // Font heights can be fractions while a label's height is a whole number, so half a pixel
        // of rounding is allowed.
        EXPECT_GE(label->height(), QFontMetricsF(label->font()).height() - 0.5) << name;
        EXPECT_LE(label->geometry().bottom(), strip->height()) << name;
    }

    choose(page, 0);
    // The second choice replaces the first: one community at a time can be marked.
    choose(page, 1);
    EXPECT_FALSE(marked(page, 0));
    EXPECT_TRUE(marked(page, 1));
    // Read while the first region's rows are listed. The request is compared with this id later,
    // after the region has been changed and changed back.
    const QString chosen = page->dataSource().at(1).aid;
    // Another region shows nothing marked; the choice stays.
    ASSERT_TRUE(test::tap(cellAt(page->cityTableView(), 0, 1)));
    test::processEvents();
    EXPECT_FALSE(marked(page, 0));
    // Back in the first region the mark shows again, so the choice is kept apart from the rows on
    // display.
    ASSERT_TRUE(test::tap(cellAt(page->cityTableView(), 0, 0)));
    test::processEvents();
    EXPECT_TRUE(marked(page, 1));

    ASSERT_TRUE(test::typeText(page->contentTextView(), QStringLiteral("看看")));
    confirm();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("转发成功!"));
    const auto sent = requestsTo(QStringLiteral("community/topic/saveshare")).last();
    EXPECT_EQ(field(sent, "to_community_ids"), chosen);
    EXPECT_EQ(field(sent, "topicId"), "28");
    // The community the post comes from is sent along with the target, next to the post's own id.
    EXPECT_EQ(field(sent, "from_community_id"), "1");
    EXPECT_EQ(field(sent, "content"), QStringLiteral("看看"));
    // The service now lists one forward by this account there, so the success tip is backed by a
    // stored post.
    EXPECT_EQ(forwardsIn(chosen), 1);
    advance(JQXCommunityDetailViewController::kCloseDelayMs);
    settle();
    EXPECT_EQ(top(), detail());
}

// Compares two failures that end differently. A refusal with a reason shows that reason and keeps
// the page open, while an answer that is a server error page shows the general failure tip and
// closes after the usual delay.
TEST_F(ActionsRoad, AForwardTheServiceRefusesSaysWhyAndStays) {
    JQXCommunityDetailViewController *page = forwardPage();
    ASSERT_TRUE(page);
    choose(page, 0);
    server().setFault(QStringLiteral("community/topic/saveshare"),
                      server::Fault{server::FaultKind::Refusal, QStringLiteral("社区不存在")});
    confirm();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("社区不存在"));
    advance(3000);
    settle();
    EXPECT_EQ(top(), page);

    server().setFault(QStringLiteral("community/topic/saveshare"), server::Fault{server::FaultKind::Html500});
    // No new choice is made: the community marked before the refusal is still marked.
    confirm();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("转发失败!"));
    advance(JQXCommunityDetailViewController::kCloseDelayMs);
    settle();
    // Closing is right here although the forward failed, in contrast to the refusal above.
    EXPECT_EQ(top(), detail());
}

TEST_F(ActionsRoad, AForwardsAnswerIsReadAsTheRequestLayerReadsAnswers) {
    JQXCommunityDetailViewController *page = forwardPage();
    ASSERT_TRUE(page);
    choose(page, 0);
    // The request layer takes JSON as "application/json", "text/json", "text/javascript"
    // or "text/html", not as plain text: the answer is not read, and the forward the
    // service did is found among the writer's own posts instead.
    server().setFault(QStringLiteral("community/topic/saveshare"), server::Fault{server::FaultKind::JsonAsTextPlain});
    // Counted beforehand, because the check is on the increase. One look at the writer's posts
    // before the forward gives the state to compare with, and a second one after the unread answer
    // shows whether a new forward has appeared.
    const qsizetype looks = requestsTo(QStringLiteral("community/community/usercommunity")).size();
    confirm();
    EXPECT_EQ(requestsTo(QStringLiteral("community/community/usercommunity")).size(), looks + 2)
        << "before the forward, and after its answer was not taken";
    EXPECT_EQ(test::currentTipText(), QStringLiteral("转发成功!"));
}

// The page is opened while logged in and the login data is removed afterwards, so the check must
// happen at the moment of choosing and not just when the page opens.
TEST_F(ActionsRoad, LoggedOutAChoiceAsksForALoginAndMarksNothing) {
    JQXCommunityDetailViewController *page = forwardPage();
    ASSERT_TRUE(page);
    JQXUserInfoManagerShared::sharedInstance().removeAllLoginData();
    choose(page, 0);
    settle();
    // The login page is presented over the forward page, which remains below with its row
    // unmarked.
    EXPECT_TRUE(qobject_cast<JQXStartLoginViewController *>(presentedTop()));
    EXPECT_FALSE(marked(page, 0));
}

// Post 21 is itself a forward of post 101. Forwarding it must name 101 in both requests, the one
// for possible targets and the one that sends, so that forwards point to the first post and do not
// form a chain.
TEST_F(ActionsRoad, AForwardOfAForwardGoesOutAsItsSource) {
    auto *page = new JQXCommunityDetailViewController;
    JQXCommunityInfoModel post;
    post.aid = "21";
    post.isshare = "1";
    post.source_topic_id = "101";
    post.community_id = "1";
    post.source_uid = "10002";
    page->setSourcemodel(post);
    push(page);
    EXPECT_EQ(field(requestsTo(QStringLiteral("community/topic/sharetopic")).last(), "topicId"), "101");
    EXPECT_EQ(test::find<ui::Label>(page->view(), QStringLiteral("quotedAuthorLabel"))->text(), "10002")
        << "no nickname: the source author's id";
    choose(page, 0);
    confirm();
    const auto sent = requestsTo(QStringLiteral("community/topic/saveshare")).last();
    EXPECT_EQ(field(sent, "topicId"), "101");
    EXPECT_EQ(field(sent, "from_community_id"), "1");
    // Nothing was typed, so the prompt shown in the text view must not be taken for the user's
    // words.
    EXPECT_EQ(field(sent, "content"), "") << "the placeholder is no comment";
}

TEST_F(ActionsRoad, WithoutThePostsIdsNothingIsSent) {
    auto *page = new JQXCommunityDetailViewController;
    JQXCommunityInfoModel post;
    // The id is the one field set; the community and source fields stay empty. A target is chosen
    // all the same, so the missing choice can't be the reason for the failure.
    post.aid = "28";
    page->setSourcemodel(post);
    push(page);
    choose(page, 0);
    confirm();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("转发失败!"));
    // The tip alone would also fit a request that failed, so the test makes sure that none went
    // out.
    EXPECT_TRUE(requestsTo(QStringLiteral("community/topic/saveshare")).isEmpty());
}

// One channel of the share sheet and what sharing through it must produce. The name becomes part
// of the test's name and the index is the button's place in the sheet. An empty linkChannel skips
// the check of link and title.
struct ShareRow {
    std::string name;
    int index;
    QString channel;
    bool image;
    QString linkChannel; // the channel whose link and title the share sets
    QString title;
};

class ShareChannels : public ActionsRoad, public ::testing::WithParamInterface<ShareRow> {};

TEST_P(ShareChannels, CarryTheLinkAndTellASuccess) {
    const ShareRow &row = GetParam();
    // Set for all rows, though it matters to the QQ one, so that the sheet is the same in each
    // case.
    fakes.share->qqInstalled = true;
    JQXShareBottomView *sheet = shareSheet();
    ASSERT_TRUE(sheet);
    // Six items, of which the table covers indexes 1 to 5.
    EXPECT_EQ(sheet->itemButtons().size(), 6);
    tapAndWait(sheet->itemButtons().value(row.index));
    ASSERT_EQ(fakes.share->posts.size(), 1);
    const auto &shared = fakes.share->posts.last();
    const QString link = detail()->cellModel().outurl;
    // An empty link would make the comparisons below pass without proving that a link was shared.
    ASSERT_FALSE(link.isEmpty());
    EXPECT_EQ(shared.platformName, row.channel);
    EXPECT_EQ(shared.content.text, QStringLiteral("快来一起玩\n") + link);
    // Works in both directions: a channel marked true must carry a picture and SMS, marked false,
    // must not.
    EXPECT_EQ(!shared.content.image.isNull(), row.image);
    if (!row.linkChannel.isEmpty()) {
        EXPECT_EQ(fakes.share->platformData[row.linkChannel].url, link);
        EXPECT_EQ(fakes.share->platformData[row.linkChannel].title, row.title);
    }
    // The fake share kit holds its answer back until told, so the checks above see the state
    // during sharing. The 0 picks the first recorded post, the one checked here.
    fakes.share->answerPost(0, kits::kShareResponseSuccess);
    test::processEvents();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("分享成功"));
    EXPECT_TRUE(detail()->share()->bottomView()) << "the sheet stays while sharing";
}

// The titles differ by channel: the WeChat session and QQ use one, the WeChat timeline the other.
// Weibo and SMS name no link channel, so for them the text, the picture rule and the success tip
// are checked.
INSTANTIATE_TEST_SUITE_P(Sheet, ShareChannels,
                         ::testing::Values(ShareRow{"wechat_friends", 1, kits::kSharePlatformWechatSession, true,
                                                    kits::kSharePlatformWechatSession, QStringLiteral("rez社区")},
                                           ShareRow{"wechat_moments", 2, kits::kSharePlatformWechatTimeline, true,
                                                    kits::kSharePlatformWechatTimeline, QStringLiteral("云朵狸")},
                                           ShareRow{"weibo", 3, kits::kSharePlatformSina, true, QString(), QString()},
                                           ShareRow{"qq", 4, kits::kSharePlatformQQ, true, kits::kSharePlatformQQ,
                                                    QStringLiteral("rez社区")},
                                           ShareRow{"sms", 5, kits::kSharePlatformSms, false, QString(), QString()}),
                         test::RowName());

TEST_F(ActionsRoad, AQQShareRetitlesQzoneAndLeavesItsLink) {
    fakes.share->qqInstalled = true;
    // Filled in before sharing, so that a later difference shows what the share itself changed.
    // The title must be replaced and the address must survive.
    fakes.share->platformData[kits::kSharePlatformQzone] = {QStringLiteral("http://kept.example/space"),
                                                            QStringLiteral("旧标题")};
    JQXShareBottomView *sheet = shareSheet();
    ASSERT_TRUE(sheet);
    tapAndWait(sheet->itemButtons().value(JQXPostShare::kQQ));
    const auto &qzone = fakes.share->platformData[kits::kSharePlatformQzone];
    EXPECT_EQ(qzone.url, QStringLiteral("http://kept.example/space"));
    EXPECT_EQ(qzone.title, QStringLiteral("云朵狸"));
}

TEST_F(ActionsRoad, TheSheetGoesOnCancelOrATapBeside) {
    JQXShareBottomView *sheet = shareSheet();
    ASSERT_TRUE(sheet);
    tapAndWait(sheet->cancelButton());
    EXPECT_FALSE(detail()->share()->bottomView());
    // The first sheet is gone after the cancel, so the pointer is fetched again before the second
    // way out is tried.
    sheet = shareSheet();
    ASSERT_TRUE(sheet);
    // The dimmed area around the sheet, which closes it in the same way as the cancel button.
    ASSERT_TRUE(test::tap(test::find<ui::View>(sheet, QStringLiteral("shareDimView"))));
    test::processEvents();
    EXPECT_FALSE(detail()->share()->bottomView());
}

// The bar each page takes from its opener's navColor.
struct BarLookRow {
    std::string name;
    bool detail; // else the give-peaches page
    QString navColor;
    QColor title;
    QString leftTitle; // empty: the back picture
};

class BarLooks : public PostsUiTest, public ::testing::WithParamInterface<BarLookRow> {};

TEST_P(BarLooks, FollowTheOpenersNavColor) {
    const BarLookRow &row = GetParam();
    // An empty root controller, so the page under test is pushed on top of something and needs a
    // left button that leads back.
    showRoot(new ui::ViewController);
    ui::ViewController *page = nullptr;
    if (row.detail) {
        JQXCommunityInfoModel post;
        post.aid = QStringLiteral("28");
        auto *detail = new JQXCommunityDetailsViewController({}, {}, JQXHomeFeelAttentionModel(), post);
        // Model and colour are set before the push, so the page already has them when it is shown.
        detail->setViewModel(new JQXCommunityDetailViewModel);
        detail->setNavColor(row.navColor);
        page = detail;
    } else {
        auto *peaches = new JQXSendFlowerViewController;
        peaches->setViewModel(new JQXSendFlowerViewModel);
        peaches->setTopicid(QStringLiteral("28"));
        peaches->setNavColor(row.navColor);
        page = peaches;
    }
    push(page);
    awaitAnswers();
    ASSERT_TRUE(nav->navigationBar()->titleLabel());
    EXPECT_EQ(nav->navigationBar()->titleLabel()->textColor(), row.title);
    const QList<ui::BarButtonItem> left = page->navigationItem()->leftBarButtonItems();
    // Checked before first() is called, which must not be used on an empty list.
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.first().title, row.leftTitle);
    const QColor light = QColor(Qt::white);
    // White is expected when both conditions hold: a detail page with a black title. The light
    // give-peaches page has a black title too but keeps the grey background, so the colour does
    // not follow from the title alone.
    EXPECT_EQ(page->view()->backgroundColor(),
              row.detail && row.title == QColor(Qt::black) ? light : QColor("#f1f0f6"));
}

// "1" gives a black title on both pages, while a missing value and "2" give a white one. The light
// give-peaches page is also the one case with a worded left button.
INSTANTIATE_TEST_SUITE_P(Posts, BarLooks,
                         ::testing::Values(BarLookRow{"detail_light", true, "1", Qt::black, QString()},
                                           BarLookRow{"detail_default", true, QString(), Qt::white, QString()},
                                           BarLookRow{"peaches_light", false, "1", Qt::black, QStringLiteral("取消")},
                                           BarLookRow{"peaches_from_the_circle", false, "2", Qt::white, QString()}),
                         test::RowName());

} // namespace
} // namespace posts_test
