/*
 * Follows the shake page from end to end: locating and reporting, a found box up to its own page,
 * and a miss up to the credited peaches. The district decides the outcome, since 长安区 holds a box
 * to find and 裕华区 gives a miss without an advert. Delays are checked on both sides, one
 * millisecond before they end and at their end. Where an answer matters, it is let in before the
 * clock moves.
 */
#include "ShakeFixture.h"

#include "core/Notifications.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PopupPresenter.h"
#include "shake/JQXPeach.h"
#include "shake/JQXPeachOverlay.h"
#include "shake/JQXShakeAdvViewController.h"
#include "treasure/JQXNewBoxInfoViewController.h"

namespace shake_test {
namespace {

TEST_F(ShakeTest, LocatesReportsAndCountsAndLocatesAgainAfterTheForeground) {
    logIn();
    openTab();
    ASSERT_EQ(location->requests.size(), 1);
    EXPECT_EQ(page->areaLabel()->text(), QStringLiteral("正在定位中"));
    locateIn(QStringLiteral("长安区"));
    // The located names are 石家庄市 and 长安区; the page drops the "市" of the city, here and in what it
    // stores and reports.
    EXPECT_EQ(page->areaLabel()->text(), QStringLiteral("石家庄长安区"));
    EXPECT_EQ(platform::UserDefaults::standard().stringForKey(QStringLiteral("city")), QStringLiteral("石家庄"));

    ASSERT_TRUE(waitForRequests(QStringLiteral("main/user/location"), 1));
    const auto report = requestsTo(QStringLiteral("main/user/location")).first();
    EXPECT_EQ(field(report, QStringLiteral("cityname")), QStringLiteral("石家庄"));
    EXPECT_EQ(field(report, QStringLiteral("county")), QStringLiteral("长安区"));
    // 38.0423 is sent with six decimals, so the text is compared and not the number.
    EXPECT_EQ(field(report, QStringLiteral("latitude")), QStringLiteral("38.042300"));
    ASSERT_TRUE(waitForRequests(QStringLiteral("main/packet/packetcount"), 1));
    settleNetwork();
    // The location gave only names; by the time of the count the district has been turned into its
    // region id.
    EXPECT_EQ(field(requestsTo(QStringLiteral("main/packet/packetcount")).first(), QStringLiteral("regionId")),
              QStringLiteral("130102"));
    EXPECT_EQ(page->areaID(), 130102);
    EXPECT_FALSE(page->isLocation());
    // Five boxes of both kinds lie in the district.
    EXPECT_TRUE(page->merchantNumLb()->isVisible());
    EXPECT_EQ(page->merchantNumLb()->text(), QStringLiteral("5"));

    platform::NotificationCenter::defaultCenter().post(notifications::kLocation);
    // The new request comes a full second after the notification: none at 999 ms, one at 1000.
    advance(999);
    EXPECT_EQ(location->requests.size(), 1);
    advance(1);
    EXPECT_EQ(location->requests.size(), 2);
}

TEST_F(ShakeTest, FoundBoxOpensItsPageTwoSecondsLater) {
    openTabIn(QStringLiteral("长安区"));
    shakeAndAwaitAnswer();
    EXPECT_EQ(sounds.count(QStringLiteral("dance.mp3")), 1);
    const auto box = requestsTo(QStringLiteral("main/packet/getbox")).first();
    const QJsonObject fields = signedFields(box);
    // QJsonObject returns its keys sorted, so the expected list has to be in alphabetical order.
    EXPECT_EQ(fields.keys(), (QStringList{"nonce", "regionId", "token", "type"}));
    EXPECT_EQ(fields.value("type").toInt(), 1);
    EXPECT_EQ(fields.value("regionId").toInteger(), 130102);
    // The id is known as soon as the answer is in, two seconds before anything is shown.
    EXPECT_EQ(page->packetId(), QStringLiteral("101"));

    advance(1999);
    EXPECT_EQ(ui::PopupPresenter::popupView(page), nullptr);
    EXPECT_EQ(sounds.count(QStringLiteral("result.mp3")), 0);
    advance(1);
    // A separate step, because the pop-up's animation only begins once the two seconds are over.
    advance(ui::PopupPresenter::kAnimationMs);
    ASSERT_TRUE(page->popView());
    EXPECT_EQ(sounds.count(QStringLiteral("result.mp3")), 1);
    ASSERT_TRUE(waitForRequests(QStringLiteral("main/packet/newpacket"), 1));
    settleNetwork();

    auto *look = test::find<ui::Button>(page->popView(), QStringLiteral("boxViewButton"));
    ASSERT_TRUE(test::tap(look));
    settle();
    auto *nav = tab->navigationController();
    auto *boxPage = qobject_cast<JQXNewBoxInfoViewController *>(nav->topViewController());
    ASSERT_TRUE(boxPage);
    // The box page must get the id that came with the shake's answer.
    EXPECT_EQ(boxPage->packetId(), QStringLiteral("101"));
    EXPECT_EQ(boxPage->status(), QStringLiteral("0"));
    EXPECT_TRUE(boxPage->viewModel());
}

TEST_F(ShakeTest, ResultSoundKeepsQuietWithTheSoundSwitchOff) {
    // Overrides the "on" from SetUp, and does so before the page is opened.
    platform::UserDefaults::standard().setString(QStringLiteral("off"), QStringLiteral("Sound"));
    openTabIn(QStringLiteral("长安区"));
    shakeAndAwaitAnswer();
    advance(2000 + ui::PopupPresenter::kAnimationMs);
    ASSERT_TRUE(page->popView());
    // Nothing at all was played, so the switch silences the sound of the shake itself as well as
    // that of the result.
    EXPECT_TRUE(sounds.played.isEmpty());
}

TEST_F(ShakeTest, MissWithoutAdvertCreditsOnceAndTheTapEndsThePage) {
    openTabIn(QStringLiteral("裕华区"));
    shakeAndAwaitAnswer();
    advance(2000);
    ASSERT_TRUE(page->popViewNo());
    EXPECT_TRUE(page->blackBackView()->isVisible());
    // The shake has already used a nonce, so the claim's is recognised by a rise above this
    // number.
    const int nonces = int(requestsTo(QStringLiteral("main/public/getnonce")).size());
    ASSERT_TRUE(test::tap(page->popViewNo()->continueBtn()));
    // Disabled after the first tap, so a second one cannot open another reward page.
    EXPECT_FALSE(page->popViewNo()->continueBtn()->isEnabled());
    auto *reward = qobject_cast<JQXShakeAdvViewController *>(tabs->presentedViewController());
    ASSERT_TRUE(reward);
    EXPECT_TRUE(page->isOnScreen()); // over the current context: the tab stays beneath

    advance(1999);
    // The claim begins with its nonce; at 1999 ms not even that has been asked for.
    EXPECT_EQ(requestsTo(QStringLiteral("main/public/getnonce")).size(), nonces);
    advance(1);
    ASSERT_TRUE(waitForRequests(QStringLiteral("main/packet/getpeach"), 1));
    settleNetwork();
    const QJsonObject fields = signedFields(requestsTo(QStringLiteral("main/packet/getpeach")).first());
    EXPECT_EQ(fields.keys(), (QStringList{"codeStr", "nonce", "token"}));
    // Without an advert there is no code to send, but the field must still be among the signed
    // ones.
    EXPECT_EQ(fields.value("codeStr").toString(), QString());
    ASSERT_TRUE(reward->peachOverlay());
    EXPECT_EQ(reward->peachOverlay()->peachView()->moneyLable()->text(), QStringLiteral("+6"));
    EXPECT_EQ(sounds.count(QStringLiteral("get.mp3")), 1);

    ASSERT_TRUE(test::tap(reward->peachOverlay()->closeBtn()));
    // The tap only starts the dismissal; the page counts as presented until its transition has
    // run.
    settle();
    test::processEvents();
    EXPECT_EQ(tabs->presentedViewController(), nullptr);
    EXPECT_FALSE(page->popViewNo());
    EXPECT_TRUE(page->isShare());
    EXPECT_FALSE(page->blackBackView()->isVisible());

    // The miss is paid: asking again gives nothing.
    const QJsonObject again = claimReward();
    // A repeated claim is answered with the success code as well, so only the amount shows that
    // nothing was paid.
    EXPECT_EQ(json::int64(again, QLatin1String("code")), 10000);
    EXPECT_EQ(json::text(again, u"resultCode.money"), QStringLiteral("0"));
}

} // namespace
} // namespace shake_test
