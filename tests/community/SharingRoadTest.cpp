// Sharing from a community's page: each sheet index reaches the sharing kit's double
// with its channel, text, picture, link and titles; the invitation; adding a friend.
#include "CommunityUiTest.h"

#include "community/JQXCommunityInfoCell.h"
#include "community/JQXCommunityInfoViewController.h"
#include "community/JQXCommunityInfoViewModel.h"
#include "core/ui/views/HMPopMenu.h"
#include "core/ui/views/JQXShareBottomView.h"
#include "kits/im/FakeIMService.h"
#include "kits/share/FakeShareKit.h"
#include "messaging/SPSearchContactViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "posts/JQXCommunityDetailViewController.h"
#include "posts/JQXSendFlowerViewController.h"
#include "tests/core/TableRows.h"

namespace community_test {
namespace {

using Data = std::map<QString, kits::SharePlatformData>;

// Each test starts logged in, with the community page pushed over a bare root controller. Post and
// person sheets are read from page->bottomView(), invitation sheets from page->shareView(), so a
// test has to look at the accessor that fits the sheet it opened.
class SharingRoad : public CommunityUiTest {
protected:
    void SetUp() override {
        CommunityUiTest::SetUp();
        logIn();
        showRoot(new ui::ViewController);
        page = new JQXCommunityInfoViewController;
        page->setViewModel(new JQXCommunityInfoViewModel);
        JQXHomeFeelAttentionModel community;
        community.aid = QStringLiteral("1");
        community.name = QStringLiteral("山城老乡会");
        // The view model and the community go in before the push, so the page has both by the time
        // it is shown.
        page->setAttentModel(community);
        push(page);
    }
    JQXCommunityInfoCell *cell(const QString &aid) {
        // The id must belong to a loaded post: indexOfPost answers -1 for an unknown one, and the
        // callers use the returned cell without checking it.
        return qobject_cast<JQXCommunityInfoCell *>(cellAt(page->tableView(), 0, page->viewModel()->indexOfPost(aid)));
    }
    JQXShareBottomView *sharePost(const QString &aid) {
        EXPECT_TRUE(test::tap(cell(aid)->toolButton(JQXCommunityInfoCell::kShareTag)));
        return page->bottomView();
    }
    // Opens the pop menu with the navigation bar's right button and taps its invitation label. The
    // checks are EXPECT because the ASSERT macros return void and cannot stand in a function that
    // returns a value; the && keeps a missing label from being tapped.
    JQXShareBottomView *invite() {
        page->rightButtonClick();
        test::processEvents();
        EXPECT_TRUE(page->popView());
        auto *item = test::find<ui::Label>(page->popView(), QStringLiteral("inviteFriendLabel"));
        EXPECT_TRUE(item && test::tap(item));
        test::processEvents();
        return page->shareView();
    }
    // A failed ASSERT here leaves only this helper, not the test that called it. The cancel button
    // lies outside itemButtons() and has an index constant of its own; value() yields a null
    // button for an index the sheet lacks.
    void choose(JQXShareBottomView *sheet, int index) {
        ASSERT_TRUE(sheet);
        ui::Button *button =
            index == JQXShareBottomView::kCancelIndex ? sheet->cancelButton() : sheet->itemButtons().value(index);
        ASSERT_TRUE(test::tap(button));
        test::processEvents();
    }
    QString outurl(const QString &aid) {
        return page->viewModel()->dataArray().at(page->viewModel()->indexOfPost(aid)).outurl;
    }

    JQXCommunityInfoViewController *page = nullptr;
};

struct ShareRow {
    std::string name;
    // Picks the sheet to open, and with it the expected tag, link, text and the accessor that must
    // still hold the sheet.
    bool invitation;
    // Position on that sheet, not a channel number: the post sheet starts with the community
    // entry, so WeChat is 1 there but 0 on the invitation sheet.
    int index;
    QString channel;
    bool picture;
    // Expected link and title per platform; "<link>" stands for the post's or the
    // invitation's link.
    std::vector<std::tuple<QString, QString, QString>> data;
    // googletest finds this through argument lookup and prints the row's name in failures instead
    // of its raw bytes.
    friend void PrintTo(const ShareRow &row, std::ostream *os) { *os << row.name; }
};

class ShareChannels : public SharingRoad, public ::testing::WithParamInterface<ShareRow> {};

// Opens one sheet, chooses one entry and compares what the fake kit received with the row. The
// answer is held back until the end, so the sheet is checked while the share is still open.
TEST_P(ShareChannels, ReachTheKitWithTheirChannelTextPictureLinkAndTitles) {
    const ShareRow &row = GetParam();
    // Without this the QQ rows would end in the "not installed" alert and nothing would reach the
    // kit.
    fakes.share->qqInstalled = true;
    JQXShareBottomView *sheet = row.invitation ? invite() : sharePost(QStringLiteral("28"));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->tag(), row.invitation ? JQXCommunityInfoViewController::kInviteSheet
                                           : JQXCommunityInfoViewController::kPostShareSheet);
    const QString link = row.invitation ? JQXCommunityInfoViewController::invitationLink() : outurl("28");
    choose(sheet, row.index);

    ASSERT_EQ(fakes.share->posts.size(), 1);
    const auto &post = fakes.share->posts.first();
    EXPECT_EQ(post.platformName, row.channel);
    // The link is part of the text itself, after a fixed phrase that differs between the two
    // sheets. Weibo and SMS rows have no platform data, so for them this is the one place where
    // the link is checked.
    EXPECT_EQ(post.content.text, row.invitation ? QStringLiteral("rez，家乡味，亲友团，同城抢蟠桃！") + link
                                                : QStringLiteral("快来一起玩\n") + link);
    EXPECT_EQ(!post.content.image.isNull(), row.picture);
    Data expected;
    for (const auto &[platform, url, title] : row.data)
        expected[platform] = kits::SharePlatformData{url == QLatin1String("<link>") ? link : url, title};
    // The loop below visits just the expected platforms, so the size check is what catches an
    // extra one. For rows with an empty list it demands that no platform data was set.
    ASSERT_EQ(fakes.share->platformData.size(), expected.size());
    for (const auto &[platform, data] : expected) {
        EXPECT_EQ(fakes.share->platformData[platform].url, data.url) << platform.toStdString();
        EXPECT_EQ(fakes.share->platformData[platform].title, data.title) << platform.toStdString();
    }
    EXPECT_TRUE(row.invitation ? bool(page->shareView()) : bool(page->bottomView())) << "choosing keeps the sheet";

    // The success tip belongs to the kit's answer, not to the tap; 0 is the first recorded post.
    fakes.share->answerPost(0, kits::kShareResponseSuccess);
    test::processEvents();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("分享成功"));
}

const QString kSession = kits::kSharePlatformWechatSession;
const QString kMoments = kits::kSharePlatformWechatTimeline;
const QString kQQ = kits::kSharePlatformQQ;
const QString kZone = kits::kSharePlatformQzone;

// Channels come in pairs: choosing either WeChat channel fills in both with the link, while
// choosing QQ or Qzone gives the link to the chosen one and leaves the other's empty. For example,
// post_qq expects the link for QQ and "" for Qzone. Posts title the session and QQ entries
// differently from the other two; invitations use one title throughout.
INSTANTIATE_TEST_SUITE_P(
    Sheets, ShareChannels,
    ::testing::Values(
        ShareRow{
            "post_wechat", false, 1, kSession, true, {{kSession, "<link>", "rez社区"}, {kMoments, "<link>", "云朵狸"}}},
        ShareRow{"post_moments",
                 false,
                 2,
                 kMoments,
                 true,
                 {{kSession, "<link>", "rez社区"}, {kMoments, "<link>", "云朵狸"}}},
        ShareRow{"post_weibo", false, 3, kits::kSharePlatformSina, true, {}},
        ShareRow{"post_qq", false, 4, kQQ, true, {{kQQ, "<link>", "rez社区"}, {kZone, "", "云朵狸"}}},
        ShareRow{"post_sms", false, 5, kits::kSharePlatformSms, false, {}},
        ShareRow{
            "invite_wechat", true, 0, kSession, true, {{kSession, "<link>", "云朵狸"}, {kMoments, "<link>", "云朵狸"}}},
        ShareRow{"invite_moments",
                 true,
                 1,
                 kMoments,
                 true,
                 {{kSession, "<link>", "云朵狸"}, {kMoments, "<link>", "云朵狸"}}},
        ShareRow{"invite_weibo", true, 2, kits::kSharePlatformSina, true, {}},
        ShareRow{"invite_qq", true, 3, kQQ, true, {{kQQ, "<link>", "云朵狸"}, {kZone, "", "云朵狸"}}},
        ShareRow{"invite_qzone", true, 4, kZone, true, {{kQQ, "", "云朵狸"}, {kZone, "<link>", "云朵狸"}}},
        ShareRow{"invite_sms", true, 5, kits::kSharePlatformSms, false, {}}),
    test::RowName());

TEST_F(SharingRoad, TheInvitationLinkCarriesTheUsersId) {
    EXPECT_EQ(JQXCommunityInfoViewController::invitationLink(),
              mainHost() + QStringLiteral("share/register?fromId=10001"));
}

// In a fresh test the unchosen QQ channel has an empty link, as the rows above show. Here QQ (3)
// is chosen first and Qzone (4) second, and both must end with the link: the second choice may not
// blank what the first one set.
TEST_F(SharingRoad, SharingToOneQQChannelKeepsTheOthersLink) {
    fakes.share->qqInstalled = true;
    const QString link = JQXCommunityInfoViewController::invitationLink();
    choose(invite(), 3);
    // Finishes the first share before the menu is opened again for the second.
    fakes.share->answerPost(0, kits::kShareResponseSuccess);
    test::processEvents();
    choose(invite(), 4);
    EXPECT_EQ(fakes.share->platformData[kits::kSharePlatformQQ].url, link);
    EXPECT_EQ(fakes.share->platformData[kits::kSharePlatformQzone].url, link);
}

// Index 4 is QQ on the post sheet. The check has to come before the kit is asked, so no post is
// recorded, and the sheet survives the alert so that another channel can be chosen.
TEST_F(SharingRoad, WithoutQQTheAlertShowsAndTheSheetStays) {
    fakes.share->qqInstalled = false;
    JQXShareBottomView *sheet = sharePost(QStringLiteral("28"));
    choose(sheet, 4);
    const auto alert = test::currentAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, QStringLiteral("温馨提示"));
    EXPECT_EQ(alert->message, QStringLiteral("您的设备没有安装QQ"));
    EXPECT_EQ(alert->buttons, QStringList{QStringLiteral("确定")});
    EXPECT_TRUE(fakes.share->posts.isEmpty());
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("确定")));
    EXPECT_TRUE(page->bottomView());
}

TEST_F(SharingRoad, AFailedShareShowsNothingAndTheCommunityEntryForwards) {
    JQXShareBottomView *sheet = sharePost(QStringLiteral("27"));
    choose(sheet, 3);
    fakes.share->answerPost(0, kits::kShareResponseCancel);
    test::processEvents();
    EXPECT_TRUE(test::currentTipText().isEmpty());

    // The same sheet pointer is used again, which relies on a channel choice leaving the sheet
    // open. Index 0 is the community entry: it closes the sheet and pushes a detail page with the
    // shared post as its source model.
    choose(sheet, 0);
    settle();
    EXPECT_FALSE(page->bottomView()) << "the community entry closes the sheet";
    auto *forward = topAs<JQXCommunityDetailViewController>();
    ASSERT_TRUE(forward);
    EXPECT_EQ(forward->sourcemodel().aid, "27");
    EXPECT_TRUE(forward->viewModel());
}

TEST_F(SharingRoad, CancelAndATapBesideTheButtonsClose) {
    choose(sharePost(QStringLiteral("28")), JQXShareBottomView::kCancelIndex);
    test::processEvents();
    EXPECT_FALSE(page->bottomView());
    JQXShareBottomView *sheet = invite();
    ASSERT_TRUE(sheet);
    auto *dim = test::find<ui::View>(sheet, QStringLiteral("shareDimView"));
    ASSERT_TRUE(dim);
    // The point is centred across the dimmed area and 20 below its top edge, clear of the buttons.
    ASSERT_TRUE(test::tapAt(dim, QPointF(dim->width() / 2, 20)));
    test::processEvents();
    EXPECT_FALSE(page->shareView());
}

// The search page is told its purpose through mark and title, and the pop menu must be gone once
// it is on top.
TEST_F(SharingRoad, AddFellowOpensTheContactSearch) {
    page->rightButtonClick();
    test::processEvents();
    ASSERT_TRUE(test::tap(test::find<ui::Label>(page->popView(), QStringLiteral("addFellowLabel"))));
    settle();
    auto *search = topAs<SPSearchContactViewController>();
    ASSERT_TRUE(search);
    EXPECT_EQ(search->mark(), "YES");
    EXPECT_EQ(search->title(), QStringLiteral("添加老乡"));
    EXPECT_FALSE(page->popView());
}

// --- the person sheet (no control opens it; a caller may) ---------------------------------

struct FriendRow {
    std::string name;
    // Chooses whose account is asked about: post 27 leads to yunduo10005, while post 26 must fail
    // without any request to the kit.
    QString post;
    bool alreadyFriends;
    std::optional<int> result; // the kit's answer, when asked
    QString tip;
    friend void PrintTo(const FriendRow &row, std::ostream *os) { *os << row.name; }
};

class AddFriend : public SharingRoad, public ::testing::WithParamInterface<FriendRow> {};

TEST_P(AddFriend, EndsInTheKitsAnswer) {
    const FriendRow &row = GetParam();
    auto &contacts = fakes.im->kitForApp()->contactService();
    // Has to be set before the choice, since an existing friendship ends the road without a
    // request.
    if (row.alreadyFriends)
        contacts.setFriends({QStringLiteral("yunduo10005")});
    // The person sheet is about the post whose "more" button was tapped last.
    ASSERT_TRUE(test::tap(cell(row.post)->moreBtn()));
    // The "more" button raises an alert that must be dismissed first; the tapped post stays
    // remembered for reportInfo().
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("取消")));
    page->reportInfo();
    JQXShareBottomView *sheet = page->bottomView();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->tag(), JQXCommunityInfoViewController::kPersonSheet);
    EXPECT_EQ(sheet->shareViewHeight(), 160);
    choose(sheet, 0);
    EXPECT_FALSE(page->bottomView());
    // Tests whether an answer is present, not its value: the "added" row holds 0 and still takes
    // this branch.
    if (row.result) {
        ASSERT_EQ(fakes.im->contactAdds().size(), 1);
        EXPECT_EQ(fakes.im->contactAdds().first().personId, "yunduo10005");
        EXPECT_TRUE(fakes.im->contactAdds().first().introduction.isEmpty());
        fakes.im->answerContactAdd(0, *row.result);
    } else {
        EXPECT_TRUE(fakes.im->contactAdds().isEmpty());
    }
    test::processEvents();
    EXPECT_EQ(test::currentTipText(), row.tip);
}

// The kit's answer 0 means added, 1 means sent and waiting for the other side, 2 means failed. The
// last two rows carry no answer because the tip must come without asking the kit.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, AddFriend,
    ::testing::Values(FriendRow{"added", "27", false, 0, QStringLiteral("添加好友成功!")},
                      FriendRow{"failed", "27", false, 2, QStringLiteral("添加失败!")},
                      FriendRow{"sent", "27", false, 1, QStringLiteral("请求发送成功，等待对方验证")},
                      FriendRow{"already_friends", "27", true, std::nullopt, QStringLiteral("你们已经是好友")},
                      FriendRow{"no_account", "26", false, std::nullopt, QStringLiteral("添加失败!")}),
    test::RowName());

// Index 2 reports and index 1 gives a gift. Both must act on post 27, the one whose "more" button
// was tapped.
TEST_F(SharingRoad, ThePersonSheetGivesPeachesAndReportsAfterAsking) {
    ASSERT_TRUE(test::tap(cell("27")->moreBtn()));
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("取消")));
    page->reportInfo();
    choose(page->bottomView(), 2);
    const auto ask = test::currentAlert();
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->title, QStringLiteral("提示"));
    EXPECT_EQ(ask->message, QStringLiteral("是否举报此条帖子？"));
    EXPECT_FALSE(page->bottomView()) << "the sheet closes at once";
    // The report request goes out after this confirmation; choosing the entry merely asks.
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("是")));
    awaitAnswers();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("举报成功!"));
    EXPECT_EQ(field(requestsTo(QStringLiteral("community/report/add")).last(), "topicId"), "27");
    tipGone();

    // No second tap on "more": the sheet opens again for the post remembered from the first one.
    page->reportInfo();
    choose(page->bottomView(), 1);
    settle();
    auto *gift = topAs<JQXSendFlowerViewController>();
    ASSERT_TRUE(gift);
    EXPECT_EQ(gift->topicid(), "27");
}

TEST_F(SharingRoad, WithoutASessionAddingAFriendAsksForALoginAndKeepsTheSheet) {
    ASSERT_TRUE(test::tap(cell("27")->moreBtn()));
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("取消")));
    page->reportInfo();
    // The session ends after the sheet is open, so it is the choice itself that must notice the
    // missing login. The login page comes up over the page, the sheet stays, and no friend request
    // leaves.
    JQXUserInfoManagerShared::sharedInstance().removeAllLoginData();
    choose(page->bottomView(), 0);
    settle();
    EXPECT_TRUE(presentedTop());
    EXPECT_TRUE(page->bottomView());
    EXPECT_TRUE(fakes.im->contactAdds().isEmpty());
}

} // namespace
} // namespace community_test
