/*
 * Takes a missed shake on to the reward page and checks which advert events lead to a payment,
 * when the peaches appear and what closes the page; a second group checks the platform and content
 * of an invitation share. The district chosen decides the course: a click pays in 桥西区, earns
 * nothing in 新华区, and 裕华区 has no advert. The fake advert does nothing by itself, so the tests fire
 * its events by hand. Network answers are let in before the clock is moved, which keeps the delays
 * exact to the millisecond.
 */
#include "ShakeFixture.h"

#include "core/ui/views/JQXShareBottomView.h"
#include "kits/ads/AdsKit.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PopupPresenter.h"
#include "shake/JQXPeach.h"
#include "shake/JQXPeachOverlay.h"
#include "shake/JQXShakeAdvViewController.h"

namespace shake_test {
namespace {

// A "联盟" shake misses at once where no such box lies; the district's settings say
// whether an advert shows and whether its click pays.
class RewardAdvertTest : public ShakeTest {
protected:
    // Gives null when the "nothing found" pop-up did not come or another page was presented, so
    // callers assert the result before using it.
    JQXShakeAdvViewController *missAndContinue(const QString &district) {
        openTabIn(district);
        // Has to come before the shake, since it decides which kind of box is asked for.
        page->adShakeClick();
        shakeAndAwaitAnswer();
        // The answer is already in, but the page shows it only two seconds after the shake.
        advance(2000);
        if (!page->popViewNo())
            return nullptr;
        test::tap(page->popViewNo()->continueBtn());
        return qobject_cast<JQXShakeAdvViewController *>(tabs->presentedViewController());
    }
    kits::FakeInterstitial *advert() const { return fakes.ads->lastInterstitial(); }
    int rewardRequests() { return int(requestsTo(QStringLiteral("main/packet/getpeach")).size()); }
};

TEST_F(RewardAdvertTest, TwoClicksPayOnceAndThePeachesShowEightSecondsLater) {
    auto *reward = missAndContinue(QStringLiteral("桥西区"));
    ASSERT_TRUE(reward);
    ASSERT_TRUE(advert());
    EXPECT_EQ(advert()->loadAndShowCalls, 1);
    EXPECT_EQ(advert()->slotId().size(), 8);
    advert()->fireRequestSucceeded();
    advert()->fireDidPresent();
    advert()->fireClicked();
    advert()->fireClicked();
    ASSERT_TRUE(waitForRequests(QStringLiteral("main/packet/getpeach"), 1));
    settleNetwork();
    // Time for a second claim to go out if the second click had started one; the count below must
    // still be 1.
    advance(3000);
    EXPECT_EQ(rewardRequests(), 1);
    EXPECT_FALSE(reward->peachOverlay());
    // 3000 + 4999 = 7999 ms since the click, the last moment without peaches. The next millisecond
    // makes it 8000.
    advance(7999 - 3000);
    EXPECT_FALSE(reward->peachOverlay());
    advance(1);
    ASSERT_TRUE(reward->peachOverlay());
    EXPECT_EQ(reward->peachOverlay()->peachView()->moneyLable()->text(), QStringLiteral("+8"));
    // A tap on the peaches leaves the page and its advert.
    ASSERT_TRUE(test::tap(reward->peachOverlay()->closeBtn()));
    EXPECT_EQ(tabs->presentedViewController(), reward);
    // The advert must still be held here, because closing the peaches is not meant to end it.
    EXPECT_TRUE(reward->mInterstitials());
}

TEST_F(RewardAdvertTest, AdvertClosedWithinEightSecondsShowsNoPeachesAndEndsThePage) {
    auto *reward = missAndContinue(QStringLiteral("桥西区"));
    ASSERT_TRUE(reward && advert());
    // The page is deleted in the course of this test, so the last check may not go through the raw
    // pointer.
    QPointer<JQXShakeAdvViewController> weak(reward);
    advert()->fireClicked();
    ASSERT_TRUE(waitForRequests(QStringLiteral("main/packet/getpeach"), 1));
    settleNetwork();
    // Half of the eight seconds: the reward is already claimed, but its peaches are still to come.
    advance(4000);
    advert()->fireDidDismiss();
    advert()->fireViewClosed();
    settle();
    // Runs well past the moment the peaches were due, to show that closing the advert called them
    // off.
    advance(8000);
    // Carries out pending deletions, so that the pop-up and the page are really gone when they are
    // looked up.
    flushDeletes();
    EXPECT_EQ(tabs->presentedViewController(), nullptr);
    EXPECT_FALSE(page->popViewNo());
    EXPECT_TRUE(page->isShare());
    EXPECT_FALSE(weak && weak->peachOverlay());
}

TEST_F(RewardAdvertTest, AdvertThatFailsToLoadEndsThePage) {
    auto *reward = missAndContinue(QStringLiteral("桥西区"));
    ASSERT_TRUE(reward && advert());
    advert()->fireRequestFailed();
    settle();
    EXPECT_EQ(tabs->presentedViewController(), nullptr);
    EXPECT_TRUE(page->isShare());
    // No click was fired, so a failed load ends the page without claiming anything.
    EXPECT_EQ(rewardRequests(), 0);
}

TEST_F(RewardAdvertTest, ClicksEarnNothingWithFlagZero) {
    auto *reward = missAndContinue(QStringLiteral("新华区"));
    ASSERT_TRUE(reward && advert());
    advert()->fireClicked();
    advert()->fireClicked();
    settleNetwork();
    // Longer than the eight seconds after which a paid click would show its peaches.
    advance(10000);
    EXPECT_EQ(rewardRequests(), 0);
    // A claim fetches a nonce of its own before getpeach, so a second request here would betray a
    // claim that had been started.
    EXPECT_EQ(requestsTo(QStringLiteral("main/public/getnonce")).size(), 1); // the shake's own
}

TEST_F(RewardAdvertTest, RefusedRewardWithoutAdvertEndsThePageWithTheMessage) {
    auto *reward = missAndContinue(QStringLiteral("裕华区"));
    ASSERT_TRUE(reward);
    // Set before the clock moves, because without an advert the claim leaves by itself two seconds
    // after the page appears.
    server().setFault(QStringLiteral("main/packet/getpeach"),
                      {server::FaultKind::Refusal, QStringLiteral("今日奖励已领完"), 20001});
    advance(2000);
    ASSERT_TRUE(waitForRequests(QStringLiteral("main/packet/getpeach"), 1));
    // First the refusal arrives and starts the dismissal, then settle() lets the transition run to
    // its end.
    settleNetwork();
    settle();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("今日奖励已领完"));
    EXPECT_EQ(tabs->presentedViewController(), nullptr);
    EXPECT_TRUE(page->isShare());
}

TEST_F(RewardAdvertTest, FoundBoxDueWhileThePageIsAwayWaitsForItsReturn) {
    openTabIn(QStringLiteral("长安区"));
    shakeAndAwaitAnswer();
    // Covers the shake page after the answer has arrived but before its two seconds are over,
    // without an animation to wait for.
    tab->navigationController()->pushViewController(new ui::ViewController, false);
    advance(2000);
    EXPECT_FALSE(page->popView());
    tab->navigationController()->popViewController(false);
    test::processEvents();
    // The pop-up is only presented on the return, so its animation starts now.
    advance(ui::PopupPresenter::kAnimationMs);
    ASSERT_TRUE(page->popView());
    EXPECT_EQ(page->packetId(), QStringLiteral("101"));
}

// The invitation share from the pull menu.
struct ShareCase {
    const char *name;
    int index;
    const char *platform; // empty: nothing posted
    bool qqInstalled;
    // Empty: no alert text is compared.
    const char *alert;
};
void PrintTo(const ShareCase &c, std::ostream *os) {
    *os << c.name;
}
class InviteShareTest : public ShakeTest, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(InviteShareTest, PostsTheLinkToTheChosenPlatform) {
    openTabIn(QStringLiteral("长安区"));
    // Set before the share is sent, as the same index 3 posts to "qq" or raises the alert
    // depending on it.
    fakes.share->qqInstalled = GetParam().qqInstalled;
    page->showPullView();
    ASSERT_TRUE(page->pullView());
    auto *invite = test::find(page->pullView(), QStringLiteral("inviteLabel"));
    ASSERT_TRUE(test::tap(invite));
    ASSERT_TRUE(page->shareView());
    EXPECT_EQ(page->shareView()->itemButtons().size(), 6);
    // Hands over the index directly instead of tapping an item, so that values without a button,
    // such as 42, can be tried too.
    page->sendShareBtnWithView(page->shareView(), GetParam().index);
    test::processEvents();
    const QString platform = QString::fromUtf8(GetParam().platform);
    if (platform.isEmpty()) {
        EXPECT_TRUE(fakes.share->posts.isEmpty());
    } else {
        ASSERT_EQ(fakes.share->posts.size(), 1);
        const auto &post = fakes.share->posts.first();
        EXPECT_EQ(post.platformName, platform);
        EXPECT_TRUE(post.content.text.endsWith(QStringLiteral("share/register?fromId=") + kDemoUid));
        // A text message goes out without a picture; the other platforms must carry one.
        EXPECT_EQ(post.content.image.isNull(), platform == QLatin1String("sms"));
        // The success tip depends on the platform's answer, so the one post made, at position 0,
        // is answered first.
        fakes.share->answerPost(0, 200);
        test::processEvents();
        EXPECT_EQ(test::currentTipText(), QStringLiteral("分享成功"));
    }
    const auto alert = test::currentAlert();
    if (*GetParam().alert) {
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title, QStringLiteral("温馨提示"));
        EXPECT_EQ(alert->message, QString::fromUtf8(GetParam().alert));
    }
    if (GetParam().index == JQXShareBottomView::kCancelIndex) {
        // The share view is removed with deleteLater and would otherwise still be there.
        flushDeletes();
        EXPECT_FALSE(page->shareView());
    }
}

INSTANTIATE_TEST_SUITE_P(Platforms, InviteShareTest,
                         ::testing::Values(ShareCase{"WeChat", 0, "wxsession", false, ""},
                                           ShareCase{"Moments", 1, "wxtimeline", false, ""},
                                           ShareCase{"Weibo", 2, "sina", false, ""}, ShareCase{"QQ", 3, "qq", true, ""},
                                           ShareCase{"QzoneWithoutQQ", 4, "", false, "您的设备没有安装QQ"},
                                           ShareCase{"QQWithoutQQ", 3, "", false, "您的设备没有安装QQ"},
                                           ShareCase{"Sms", 5, "sms", false, ""},
                                           ShareCase{"Cancel", 100, "", false, ""},
                                           ShareCase{"Unknown", 42, "", false, ""}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace shake_test
