// A post's detail page over the stand-in: its header, the replies page by page,
// replying to the post and to repliers, praising the post and a reply, deleting.
#include "PostsUiTest.h"

#include "account/JQXStartLoginViewController.h"
#include "community/JQXCommunityInfoViewModel.h"
#include "core/ui/kit/ResourceImage.h"
#include "core/ui/pages/PhotoBrowserViewController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/TextField.h"
#include "posts/JQXCommunityDetailCell.h"
#include "posts/JQXCommunityReplayCell.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace posts_test {
namespace {

// Each test begins logged in with post 28 open and its first page of replies loaded. Replies are
// addressed by id and turned into a row at the moment of use, because sending, deleting and paging
// all move rows. Tests read the outcome in three places: the view model's list, the widgets built
// from it and the requests the server recorded.
class DetailRoad : public PostsUiTest {
protected:
    void SetUp() override {
        PostsUiTest::SetUp();
        logIn();
        openPost();
        ASSERT_TRUE(detail());
    }
    // A reference to the live list, not a snapshot. A test that compares before and after has to
    // copy it first.
    const QList<JQXCommentModel> &replies() { return detail()->viewModel()->dataArray(); }
    QList<server::RecordedRequest> replyRequests() { return requestsTo(QStringLiteral("community/reply/add")); }
    // A reply to the post and a reply to a reply are drawn by different cell classes. The cast
    // gives null when the row is of the other kind, so a non-null result also proves the kind.
    // answerRow() does the same for the other class.
    JQXCommunityDetailCell *postReplyRow(const QString &aid) {
        return qobject_cast<JQXCommunityDetailCell *>(replyRow(rowOfReply(aid)));
    }
    JQXCommunityReplayCell *answerRow(const QString &aid) {
        return qobject_cast<JQXCommunityReplayCell *>(replyRow(rowOfReply(aid)));
    }
    // A swipe on the reply's row, then its "删除".
    void swipeDelete(const QString &aid) {
        const ui::IndexPath path(0, rowOfReply(aid));
        ui::TableView *table = detail()->tableView();
        // The row is brought into view first, so that its buttons are on screen and can be tapped.
        table->scrollToRow(path);
        test::processEvents();
        table->showSwipeActions(path);
        test::processEvents();
        QPushButton *remove = nullptr;
        // Swipe buttons of other rows may still exist in the table, so both visibility and text
        // have to match.
        for (QPushButton *b : table->findChildren<QPushButton *>(QStringLiteral("swipeActionButton")))
            if (b->isVisible() && b->text() == QStringLiteral("删除"))
                remove = b;
        ASSERT_TRUE(remove) << "every reply offers 删除";
        ASSERT_TRUE(test::tap(remove));
        awaitAnswers();
    }
};

TEST_F(DetailRoad, OpensWithThePostThePraisersAndTheFirstTenReplies) {
    EXPECT_EQ(detail()->cellModel().aid, "28");
    auto *name = test::find<ui::Label>(detail()->scrollView(), QStringLiteral("authorNameLabel"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), QStringLiteral("蓉城阿妹"));
    EXPECT_EQ(test::find<ui::Label>(detail()->scrollView(), QStringLiteral("postContentLabel"))->text(),
              QStringLiteral("山城老乡会三周年快乐！"));
    ASSERT_TRUE(detail()->labeltext());
    EXPECT_EQ(detail()->labeltext()->text(), QStringLiteral("蓉城阿妹,西湖边的风,云朵狸小助手"));
    ASSERT_TRUE(detail()->countLabel());
    // The count is the post's total, 25, although just ten replies are loaded. Counting the list
    // would show 10 here.
    EXPECT_EQ(detail()->countLabel()->text(), QStringLiteral("   全部评论  25")) << "the post's total";
    // The header's height is worked out from its last row. One pixel is allowed for rounding.
    EXPECT_NEAR(detail()->scrollView()->height(), detail()->countLabel()->y() + detail()->countLabel()->height(), 1)
        << "the header ends with the count row";
    EXPECT_FALSE(test::isHudShowing(detail()->view()));

    const auto praisers = requestsTo(QStringLiteral("community/praise/praisenicknames"));
    ASSERT_EQ(praisers.size(), 1);
    EXPECT_EQ(field(praisers.last(), "id"), "28");
    // Who praised is asked without the token even though the user is logged in.
    EXPECT_EQ(field(praisers.last(), "token"), "<absent>");
    const auto pages = requestsTo(QStringLiteral("community/reply/getreplies"));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(field(pages.last(), "pageNumber"), "1");
    EXPECT_EQ(field(pages.last(), "pageSize"), "10");
    EXPECT_EQ(replies().size(), 10);
    EXPECT_EQ(detail()->tableView()->numberOfRows(0), 10);
    EXPECT_TRUE(postReplyRow("75")) << "a reply to the post";
    EXPECT_TRUE(answerRow("77")) << "a reply to a reply";
    EXPECT_EQ(answerRow("77")->nameButton()->currentTitle(), QStringLiteral("蓉城阿妹 :"));
}

TEST_F(DetailRoad, WithoutThePraisersTheCountRowAndTheHeaderStillStand) {
    // The post opened by SetUp has its praisers already. It is closed and opened again after the
    // fault is set, so that the fault meets the first request of a fresh page.
    nav->popViewController(false);
    settle();
    // Two ways to fail are covered: an error page that is no usable answer, and further down a
    // proper answer that says no. In both the names stay empty, and the count row, which does not
    // depend on them, must still be laid out.
    server().setFault(QStringLiteral("community/praise/praisenicknames"), server::Fault{server::FaultKind::Html500});
    openPost();
    ASSERT_TRUE(detail());
    ASSERT_TRUE(detail()->countLabel());
    EXPECT_EQ(detail()->countLabel()->text(), QStringLiteral("   全部评论  25"));
    ASSERT_TRUE(detail()->labeltext());
    EXPECT_TRUE(detail()->labeltext()->text().isEmpty());
    EXPECT_GT(detail()->scrollView()->height(), detail()->praiseView()->y());
    EXPECT_FALSE(test::isHudShowing(detail()->view()));

    nav->popViewController(false);
    settle();
    server().setFault(QStringLiteral("community/praise/praisenicknames"), server::Fault{server::FaultKind::Refusal});
    openPost();
    ASSERT_TRUE(detail() && detail()->labeltext());
    EXPECT_TRUE(detail()->labeltext()->text().isEmpty()) << "a refusal names nobody";
    EXPECT_TRUE(detail()->countLabel());
}

// Pages of ten are added to the end of the list: 10, then 20, then 25. The third page is short,
// which tells the footer that nothing is left. The last reply's text names floor 25, so the pages
// also arrived in order.
TEST_F(DetailRoad, PullingUpBringsTheRestPageByPage) {
    ui::RefreshFooter *footer = detail()->tableView()->refreshFooter();
    ASSERT_TRUE(footer);
    EXPECT_FALSE(detail()->tableView()->refreshHeader()) << "no pulling down here";
    footer->beginLoadingMore();
    awaitAnswers();
    EXPECT_EQ(replies().size(), 20);
    footer->beginLoadingMore();
    awaitAnswers();
    EXPECT_EQ(replies().size(), 25);
    EXPECT_TRUE(replies().last().content.endsWith(QStringLiteral("（25楼）")));
    EXPECT_TRUE(footer->hasNoMoreData());
    EXPECT_EQ(field(requestsTo(QStringLiteral("community/reply/getreplies")).last(), "pageNumber"), "3");
    EXPECT_EQ(detail()->countLabel()->text(), QStringLiteral("   全部评论  25"));
}

TEST_F(DetailRoad, AFailedPageKeepsTheRepliesAndItsNumber) {
    server().setFault(QStringLiteral("community/reply/getreplies"), server::Fault{server::FaultKind::Html500});
    detail()->tableView()->refreshFooter()->beginLoadingMore();
    awaitAnswers();
    EXPECT_EQ(test::currentTipText(), community_test::kNetworkTip);
    EXPECT_EQ(replies().size(), 10);
    // The page number moves on only when a page has arrived. Had the failed try raised it to 2,
    // the next pull would ask for page 3 and replies 11 to 20 would be skipped.
    EXPECT_EQ(detail()->viewModel()->pageNO(), 1);
    server().clearFaults();
    tipGone();
    detail()->tableView()->refreshFooter()->beginLoadingMore();
    awaitAnswers();
    EXPECT_EQ(field(requestsTo(QStringLiteral("community/reply/getreplies")).last(), "pageNumber"), "2");
    EXPECT_EQ(replies().size(), 20);
}

TEST_F(DetailRoad, AReplyToThePostThenToARepliersNameKeepsItsAddressee) {
    // %41 is the percent form of "A". Text put into the request without escaping would reach the
    // server as "生日快乐 A", so the check below proves that it is encoded once and decoded once.
    reply(QStringLiteral("生日快乐 %41"));
    EXPECT_EQ(test::currentTipText(), QStringLiteral("评论成功!"));
    ASSERT_EQ(replyRequests().size(), 1);
    // A touid of 0 addresses the post itself; any other value is the account being answered.
    EXPECT_EQ(field(replyRequests().last(), "touid"), "0");
    EXPECT_EQ(field(replyRequests().last(), "topicid"), "28");
    EXPECT_EQ(field(replyRequests().last(), "content"), QStringLiteral("生日快乐 %41")) << "sent as typed";
    // The answer to a sent reply brings the full list, which replaces the ten loaded so far: 25 +
    // 1 = 26. The footer must then stop, or the next pull would add replies that are already
    // shown.
    EXPECT_EQ(replies().size(), 26) << "the whole list the answer carried";
    EXPECT_EQ(detail()->countLabel()->text(), QStringLiteral("   全部评论  26"));
    EXPECT_TRUE(detail()->field()->text().isEmpty());
    EXPECT_TRUE(detail()->tableView()->refreshFooter()->hasNoMoreData()) << "nothing is left to page in";
    // Clears the tip, so that the next one read belongs to the next send.
    tipGone();

    // The answered name inside a reply to a reply: 西湖边的风's reply 77 answers 蓉城阿妹.
    JQXCommunityReplayCell *row = answerRow("77");
    ASSERT_TRUE(row);
    ASSERT_TRUE(test::tap(row->nameButton()));
    EXPECT_EQ(detail()->field()->placeholder(), QStringLiteral("回复蓉城阿妹"));
    EXPECT_EQ(detail()->touid(), "10002");
    reply(QStringLiteral("一"));
    // The wording depends on the addressee: 评论成功 for the post, 回复成功 for a person.
    EXPECT_EQ(test::currentTipText(), QStringLiteral("回复成功!"));
    tipGone();
    // Nothing is tapped between the two sends, so the second shows that a successful reply empties
    // the text but leaves the addressee as it was.
    reply(QStringLiteral("二"));
    ASSERT_EQ(replyRequests().size(), 3);
    EXPECT_EQ(field(replyRequests().at(1), "touid"), "10002");
    EXPECT_EQ(field(replyRequests().at(2), "touid"), "10002") << "kept over two sends";
    EXPECT_EQ(detail()->field()->placeholder(), QStringLiteral("回复蓉城阿妹"));
    EXPECT_EQ(replies().last().to_nickname, QStringLiteral("蓉城阿妹"));

    // "回复" on a reply to the post answers its writer; the bar's reply goes back to the post.
    tipGone();
    // Row 75 answers the post, so its button addresses the reply's writer, 老街坊, account 10005. It
    // replaces the addressee chosen before.
    ASSERT_TRUE(test::tap(postReplyRow("75")->replayBtn()));
    EXPECT_EQ(detail()->field()->placeholder(), QStringLiteral("回复老街坊"));
    EXPECT_EQ(detail()->touid(), "10005");
    // The dimming view lies over the page while someone is writing, so it has to go before the bar
    // beneath can be tapped.
    ASSERT_TRUE(test::tap(test::find<ui::View>(detail()->view(), QStringLiteral("dimView")))) << "ends the writing";
    test::processEvents();
    ASSERT_TRUE(test::tap(detail()->praiseView()->button(JQXPraiseView::kReply)));
    // Both the addressee and the prompt go back. If just one did, the writer would see one
    // addressee and answer another.
    EXPECT_EQ(detail()->touid(), "0");
    EXPECT_EQ(detail()->field()->placeholder(), JQXCommunityDetailsViewController::kReplyPlaceholder);
}

TEST_F(DetailRoad, ARefusedReplyKeepsTheListAndTheTextAndSaysWhy) {
    // 501 characters are too long to be accepted. The text must stay in the field so that it can
    // be shortened and sent again.
    ASSERT_TRUE(test::typeText(detail()->field(), QString(501, QChar(0x8bf4))));
    tapAndWait(test::find<ui::Button>(detail()->view(), QStringLiteral("sendCommentButton")));
    EXPECT_EQ(test::currentTipText(), QStringLiteral("评论内容过长"));
    EXPECT_EQ(replies().size(), 10);
    EXPECT_EQ(detail()->field()->text().size(), 501);
    EXPECT_FALSE(test::isHudShowing(detail()->view()));
}

TEST_F(DetailRoad, WritingDimsThePageAndReturnOnlyEndsIt) {
    detail()->field()->becomeFirstResponder();
    test::processEvents();
    auto *dim = test::find<ui::View>(detail()->view(), QStringLiteral("dimView"));
    ASSERT_TRUE(dim);
    EXPECT_EQ(dim->property("tag").toInt(), JQXCommunityDetailsViewController::kDimViewTag);
    ASSERT_TRUE(test::typeText(detail()->field(), QStringLiteral("a")));
    // The key goes to the line edit inside the field, which is the widget that takes the typing.
    // Return closes the writing; sending is left to the button.
    QTest::keyClick(detail()->field()->lineEdit(), Qt::Key_Return);
    test::processEvents();
    EXPECT_TRUE(requestsTo(QStringLiteral("community/reply/add")).isEmpty());
    EXPECT_FALSE(test::find<ui::View>(detail()->view(), QStringLiteral("dimView")));
}

// One tap has to show in three places: the bar's count, 3 + 1 = 4, the names under the post, and
// the row in the community page's list, which is still there beneath this page.
TEST_F(DetailRoad, PraisingThePostUpdatesTheBarTheNamesAndTheOpenersRow) {
    ASSERT_TRUE(test::tap(detail()->praiseView()->button(JQXPraiseView::kPraise)));
    awaitAnswers();
    EXPECT_EQ(detail()->praiseView()->praiseLabel()->text(), "4");
    EXPECT_TRUE(detail()->labeltext()->text().contains(QStringLiteral("山城小桃")));
    const auto praise = requestsTo(QStringLiteral("community/topic/praise")).last();
    // Type 1 praises a post and type 2 a reply; both use the same route, so a wrong type would
    // praise something else with the same id.
    EXPECT_EQ(field(praise, "type"), "1");
    EXPECT_EQ(field(praise, "id"), "28");
    const auto &posts = m_community->viewModel()->dataArray();
    // Found by id, since the post's place in the opener's list is not fixed.
    EXPECT_EQ(posts.at(m_community->viewModel()->indexOfPost("28")).praise_num, "4") << "through praiseClick";

    // The second praise is turned down, and neither the number nor the tip may suggest that it
    // counted.
    ASSERT_TRUE(test::tap(detail()->praiseView()->button(JQXPraiseView::kPraise)));
    awaitAnswers();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("您已点过赞"));
    EXPECT_EQ(detail()->praiseView()->praiseLabel()->text(), "4");
}

TEST_F(DetailRoad, PraisingAReplyCountsOnItsRowOnce) {
    JQXCommunityDetailCell *row = postReplyRow("76");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->flowerCountLabel()->text(), "0");
    ASSERT_TRUE(test::tap(row->clickBtn()));
    awaitAnswers();
    // The model and the label are both checked, because a row can show a new number that the next
    // reload would take back. The row is fetched again, as a reload may have put another cell in
    // its place.
    EXPECT_EQ(replies().at(rowOfReply("76")).praise_num, "1");
    EXPECT_EQ(postReplyRow("76")->flowerCountLabel()->text(), "1");
    const auto praise = requestsTo(QStringLiteral("community/topic/praise")).last();
    EXPECT_EQ(field(praise, "type"), "2");
    EXPECT_EQ(field(praise, "id"), "76");

    ASSERT_TRUE(test::tap(postReplyRow("76")->clickBtn()));
    awaitAnswers();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("您已点过赞"));
    EXPECT_EQ(replies().at(rowOfReply("76")).praise_num, "1");
}

TEST_F(DetailRoad, OnesOwnReplyGoesAnothersIsRefused) {
    // Reply 77 belongs to someone else. The button is offered all the same, and after the refusal
    // the row must still be there.
    swipeDelete("77");
    EXPECT_EQ(test::currentTipText(), QStringLiteral("无权删除该评论"));
    EXPECT_GE(rowOfReply("77"), 0);
    tipGone();

    swipeDelete("76");
    EXPECT_EQ(test::currentTipText(), QStringLiteral("删除成功"));
    // rowOfReply() gives -1 for a reply that is not in the list.
    EXPECT_EQ(rowOfReply("76"), -1);
    // Ten rows less one. The total falls along with them, from 25 to 24, without the list being
    // complete.
    EXPECT_EQ(detail()->tableView()->numberOfRows(0), 9);
    EXPECT_EQ(detail()->countLabel()->text(), QStringLiteral("   全部评论  24"));
}

TEST_F(DetailRoad, ALateAnswerForAReplyThatWentChangesNothing) {
    // The praise goes out, then the list is replaced without that reply before it answers.
    const JQXCommentModel target = replies().at(rowOfReply("76"));
    detail()->viewModel()->requestListPraise(
        {{"token", JQXUserInfoManagerShared::sharedInstance().readToken()}, {"id", target.aid}, {"type", "2"}});
    // Removed while the praise is under way, so the row number it had now belongs to the reply
    // after it. An answer applied by row would raise the wrong reply's count.
    detail()->viewModel()->dataArray().removeAt(rowOfReply("76"));
    detail()->tableView()->reloadData();
    // Copied before the answer arrives; replies() itself would change along with the list and the
    // comparison could not fail.
    const QList<JQXCommentModel> before = replies();
    awaitAnswers();
    ASSERT_EQ(replies().size(), before.size());
    for (int i = 0; i < before.size(); ++i)
        EXPECT_EQ(replies().at(i).praise_num, before.at(i).praise_num) << i;
}

TEST_F(DetailRoad, WithoutASessionActionsAskForALogin) {
    // The session ends after the page has opened, so what is tested is the check made at the tap,
    // not the one on the way in.
    JQXUserInfoManagerShared::sharedInstance().removeAllLoginData();
    ASSERT_TRUE(test::tap(detail()->praiseView()->button(JQXPraiseView::kPraise)));
    settle();
    EXPECT_TRUE(qobject_cast<JQXStartLoginViewController *>(presentedTop()));
    // The praise is held back, not sent without a token and refused.
    EXPECT_TRUE(requestsTo(QStringLiteral("community/topic/praise")).isEmpty());
}

TEST_F(DetailRoad, APictureOpensTheBrowserAtItsPlace) {
    nav->popViewController(false);
    settle();
    // Post 27 has four pictures, which SetUp's post cannot offer for this test.
    openPost(QStringLiteral("27"));
    ASSERT_TRUE(detail()) << (top() ? top()->metaObject()->className() : "none");
    ASSERT_EQ(detail()->imageArray().size(), 4);
    auto pictures = detail()->scrollView()->findChildren<ui::ImageView *>(QStringLiteral("postPictureImageView"));
    ASSERT_EQ(pictures.size(), 4);
    EXPECT_NEAR(pictures.at(1)->y() - (pictures.at(0)->y() + pictures.at(0)->height()), 10, 1) << "between pictures";
    // The pictures stand one below another and may reach past the screen. The third is scrolled
    // into view so that the tap lands on it.
    detail()->tableView()->setContentOffset(QPointF(0, pictures.at(2)->y()));
    test::processEvents();
    ASSERT_TRUE(test::tap(pictures.at(2)));
    settle();
    // The browser may be presented from either place, so the tab page is asked when presentedTop()
    // has nothing.
    auto *browser =
        qobject_cast<PhotoBrowserViewController *>(presentedTop() ? presentedTop() : tabs->presentedViewController());
    ASSERT_TRUE(browser);
    // Indexes start at 0, so the third picture is number 2.
    EXPECT_EQ(browser->currentPhotoIndex(), 2);
    EXPECT_EQ(browser->photoCount(), 4);
}

// What the header shows for the kinds of post a list can open.
struct HeaderRow {
    std::string name;
    std::function<void(JQXCommunityInfoModel &, QString &type, QString &sourceType)> make;
    QString author;
    QString date;
    QColor colour;   // of the author's name and of the text
    QString content; // empty: no text block
    QString place;   // empty: no place row
};

// The parameter comes in through WithParamInterface because PostsUiTest is already a test fixture;
// TestWithParam would bring in a second Test base.
class DetailHeaders : public PostsUiTest, public ::testing::WithParamInterface<HeaderRow> {};

TEST_P(DetailHeaders, ShowTheRightAuthorColourAndBlocks) {
    const HeaderRow &row = GetParam();
    JQXCommunityInfoModel post;
    post.aid = QStringLiteral("28");
    post.nickname = QStringLiteral("转发的人");
    post.create_time = QStringLiteral("2026-03-02 08:00");
    post.praise_num = QStringLiteral("0");
    QString type;
    QString sourceType;
    // Runs after the common values are set, so a case can override them.
    row.make(post, type, sourceType);
    showRoot(new ui::ViewController);
    auto *page = new JQXCommunityDetailsViewController({}, {}, JQXHomeFeelAttentionModel(), post);
    page->setViewModel(new JQXCommunityDetailViewModel);
    // The kinds are given before the page is pushed, as the header's colours depend on them.
    page->setType(type);
    page->setSource_type(sourceType);
    push(page);
    awaitAnswers();
    QWidget *header = page->scrollView();
    auto *name = test::find<ui::Label>(header, QStringLiteral("authorNameLabel"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), row.author);
    EXPECT_EQ(name->textColor(), row.colour);
    EXPECT_EQ(test::find<ui::Label>(header, QStringLiteral("dateLabel"))->text(), row.date);
    // No picture: the figure that stands for a person in the lists too.
    auto *avatar = test::find<ui::ImageView>(header, QStringLiteral("authorImageView"));
    ASSERT_TRUE(avatar);
    // Compared as images, since QImage compares pixel by pixel and QPixmap offers no such
    // comparison.
    EXPECT_EQ(avatar->image().toImage(), avatarPlaceholder().toImage());
    auto *text = test::find<ui::Label>(header, QStringLiteral("postContentLabel"));
    // The label must exist exactly when there is text. An empty label left in place would take up
    // room in the header.
    EXPECT_EQ(text != nullptr, !row.content.isEmpty());
    if (text) {
        EXPECT_EQ(text->text(), row.content);
        // The name's usual blue does not carry over to the text, which is black then. The special
        // red #ed604f colours both name and text.
        EXPECT_EQ(text->textColor(), row.colour == QColor("#586b95") ? QColor(Qt::black) : row.colour);
    }
    auto *place = test::find<ui::Label>(header, QStringLiteral("locationLabel"));
    EXPECT_EQ(place != nullptr, !row.place.isEmpty());
    if (place) {
        EXPECT_EQ(place->text(), row.place);
        // The place label sits inside a row of its own, so its y counts from that row. It is
        // mapped to the header before being compared with the bar.
        EXPECT_GT(page->praiseView()->y(), place->mapTo(header, QPoint(0, 0)).y()) << "the bar under the place";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Posts, DetailHeaders,
    ::testing::Values(HeaderRow{"plain_with_place",
                                [](JQXCommunityInfoModel &p, QString &, QString &) {
                                    p.content = QStringLiteral("今天的小面真香！");
                                    p.location = QStringLiteral("重庆渝中区");
                                },
                                QStringLiteral("转发的人"), QStringLiteral("2026-03-02 08:00"), QColor("#586b95"),
                                QStringLiteral("今天的小面真香！"), QStringLiteral("重庆渝中区")},
                      HeaderRow{"forward_shows_its_source_author",
                                [](JQXCommunityInfoModel &p, QString &, QString &) {
                                    // A forward shows where the post came from: the source's name
                                    // and time replace 转发的人 and 2026-03-02 08:00, while the text
                                    // is still read from content.
                                    p.isshare = QStringLiteral("1");
                                    p.source_nickname = QStringLiteral("原作者");
                                    p.source_create_time = QStringLiteral("2026-01-02 09:41");
                                    p.content = QStringLiteral("原文");
                                },
                                QStringLiteral("原作者"), QStringLiteral("2026-01-02 09:41"), QColor("#586b95"),
                                QStringLiteral("原文"), QString()},
                      HeaderRow{"author_of_kind_110",
                                [](JQXCommunityInfoModel &p, QString &type, QString &) {
                                    // Kind 110 on the author turns name and text red and leaves
                                    // everything else as it was.
                                    type = QStringLiteral("110");
                                    p.content = QStringLiteral("公告");
                                },
                                QStringLiteral("转发的人"), QStringLiteral("2026-03-02 08:00"), QColor("#ed604f"),
                                QStringLiteral("公告"), QString()},
                      HeaderRow{"source_of_kind_110",
                                [](JQXCommunityInfoModel &p, QString &, QString &sourceType) {
                                    // The same red, reached through the source's kind alone.
                                    // isshare is not set, so the post's own author and date are
                                    // kept.
                                    sourceType = QStringLiteral("110");
                                    p.content = QStringLiteral("转发的公告");
                                },
                                QStringLiteral("转发的人"), QStringLiteral("2026-03-02 08:00"), QColor("#ed604f"),
                                QStringLiteral("转发的公告"), QString()},
                      HeaderRow{"no_text_no_place", [](JQXCommunityInfoModel &, QString &, QString &) {},
                                QStringLiteral("转发的人"), QStringLiteral("2026-03-02 08:00"), QColor("#586b95"),
                                QString(), QString()}),
    [](const auto &info) { return info.param.name; });

} // namespace
} // namespace posts_test
