// The handlers no control of the two timelines calls, tried directly.
#include "CircleUiTest.h"

#include "account/JQXStartLoginViewController.h"
#include "core/ui/pages/JQXMyInfoHTML5ViewController.h"
#include "core/ui/views/JQXShareBottomView.h"
#include "kits/im/IMKit.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "posts/JQXFlowerDetailViewcontroller.h"
#include "posts/JQXSendFlowerViewController.h"

namespace circle_test {
namespace {

// Calls page handlers directly on an open circle or space and checks what comes of it: alerts,
// tips, opened pages and the requests sent. The set-up opens the user's own circle and makes its
// first post the current one, which the sheet handlers then act on without being passed a post.
// Pages that a step pushes are popped again, and old tips cleared, before the next step reads the
// screen.
class Dormant : public CircleUiTest {
protected:
    void SetUp() override {
        CircleUiTest::SetUp();
        openOwnCircle();
        // The list must already be filled by openOwnCircle() here, because first() needs at least
        // one element.
        m_circle->setCellModel(m_circle->viewModel()->dataArray().first());
    }
    // Handed out by reference, so a handler set through it answers the add requests the pages
    // make.
    kits::IMContactService &contacts() { return SPKitFacade::sharedInstance().imKit()->contactService(); }
};

TEST_F(Dormant, TheManagerSheetOffersReportDeleteEssenceAndTop) {
    m_circle->setupSheetAction();
    ASSERT_TRUE(test::currentAlert());
    EXPECT_TRUE(test::currentAlert()->actionSheet);
    EXPECT_EQ(test::currentAlert()->buttons, QStringList({"取消", "举报", "删贴", "加精", "置顶"}));
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("删贴")));
    awaitAnswers();
    const auto sent = requestsTo(QStringLiteral("community/op/topic/deltopic"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(field(sent[0], "topicid"), "212");
    EXPECT_EQ(field(sent[0], "source"), "ios");
    EXPECT_EQ(test::currentTipText(), QStringLiteral("无权操作")) << "a friend-circle post has no managers";
    // The deletion was refused, so the post must still stand first in the list.
    EXPECT_EQ(m_circle->viewModel()->dataArray().first().aid, "212");
}

TEST_F(Dormant, TheFollowButtonAsksForALoginOrRecoloursAndWaits) {
    // The title decides the colour: 已关注 leads to white and, after the change below, 关注 leads to
    // #586b95.
    ui::Button button(QStringLiteral("已关注"), m_circle->view());
    m_circle->focusBtnClick(&button);
    EXPECT_EQ(button.titleColor(), QColor(Qt::white));
    EXPECT_TRUE(test::isHudShowing(m_circle->view()));
    button.setTitle(QStringLiteral("关注"));
    m_circle->focusBtnClick(&button);
    EXPECT_EQ(button.titleColor(), QColor("#586b95"));

    // Button and title stay as they were, so only the emptied token can account for the login
    // page.
    JQXUserInfoManagerShared::writeEncrypted(session_key::kAccessToken, QString());
    m_circle->focusBtnClick(&button);
    settle();
    EXPECT_TRUE(qobject_cast<JQXStartLoginViewController *>(presentedTop()));
}

TEST_F(Dormant, ThePersonSheetGivesPeachesReportsAfterAQuestionAndAddsTheAuthor) {
    JQXShareBottomView *sheet = m_circle->reportInfo();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->tag(), 2);
    ASSERT_EQ(sheet->itemButtons().size(), 3);
    tapAndWait(sheet->itemButtons().value(1));
    auto *peaches = topAs<JQXSendFlowerViewController>();
    ASSERT_TRUE(peaches);
    EXPECT_EQ(peaches->topicid(), "212");
    nav->popViewController(false);
    settle();
    awaitAnswers();
    tipGone();

    m_circle->reportInfo();
    // The choice is passed by its number, without a tap: 2 puts the report question and 0, further
    // down, adds the author. The tap on item 1 above opened the peaches.
    m_circle->personSheetChose(2);
    ASSERT_TRUE(test::currentAlert());
    EXPECT_EQ(test::currentAlert()->message, QStringLiteral("是否举报此条帖子？"));
    EXPECT_EQ(test::currentAlert()->buttons, QStringList({"否", "是"}));
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("是")));
    awaitAnswers();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("举报成功!"));
    tipGone();

    // Reply code 2 is the failure case here; the space's test below answers 1 for a request that
    // went out.
    contacts().setAddContactHandler(
        [](const QString &, const QString &, kits::IMContactService::AddReply answer) { answer(2, QString()); });
    m_circle->reportInfo();
    m_circle->personSheetChose(0);
    test::processEvents();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("添加失败!"));
}

TEST_F(Dormant, TheDeleteQuestionAsksTwiceThenDeletes) {
    m_circle->deleteInvitation(m_circle->viewModel()->dataArray().first());
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("删除帖子")));
    // Lets the confirmation take the place of the first question before its texts are read.
    test::processEvents();
    ASSERT_TRUE(test::currentAlert());
    EXPECT_EQ(test::currentAlert()->title, QStringLiteral("温馨提示"));
    EXPECT_EQ(test::currentAlert()->message, QStringLiteral("确认删除帖子？"));
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("确定")));
    awaitAnswers();
    // This route differs from the manager sheet's community/op/topic/deltopic, though both carry
    // the post's id as topicid.
    EXPECT_EQ(field(requestsTo(QStringLiteral("community/topic/deltopic")).last(), "topicid"), "212");
    EXPECT_EQ(test::currentTipText(), QStringLiteral("无权删除该帖子")) << "the service's words";
}

TEST_F(Dormant, TheSpacesHandlersAddTheUserAndOpenTheRulesAndRecords) {
    auto *space = openSpace(QStringLiteral("10002"));
    // addFriend() asks for the account id and not the uid, so the handler must receive yunduo10002
    // and not 10002.
    space->setAccountId(QStringLiteral("yunduo10002"));
    QString asked;
    contacts().setAddContactHandler(
        [&asked](const QString &person, const QString &, kits::IMContactService::AddReply answer) {
            asked = person;
            answer(1, QString());
        });
    tipGone();
    space->addFriend();
    test::processEvents();
    EXPECT_EQ(asked, "yunduo10002");
    EXPECT_EQ(test::currentTipText(), QStringLiteral("请求发送成功，等待对方验证"));

    space->gotoIntroduce();
    settle();
    auto *rules = topAs<JQXMyInfoHTML5ViewController>();
    ASSERT_TRUE(rules);
    EXPECT_TRUE(rules->urlString().endsWith(QStringLiteral("community/public/getscore")));
    EXPECT_EQ(rules->titleString(), QStringLiteral("等级规则"));
    nav->popViewController(false);
    settle();

    // Pairs each handler with the type its page must carry: 1 for peaches sent, 2 for peaches
    // received. Both run on the same space, so each turn pops its page first.
    const std::pair<std::function<void()>, int> records[] = {{[space] { space->intoSendFlowerlist(); }, 1},
                                                             {[space] { space->intoGetFlowerlist(); }, 2}};
    for (const auto &[open, type] : records) {
        open();
        settle();
        auto *page = topAs<JQXFlowerDetailViewcontroller>();
        ASSERT_TRUE(page);
        EXPECT_EQ(page->type(), type);
        EXPECT_EQ(page->uid(), "10002");
        nav->popViewController(false);
        settle();
    }
}

} // namespace
} // namespace circle_test
