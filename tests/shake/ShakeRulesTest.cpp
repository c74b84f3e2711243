#include "ShakeFixture.h"

#include "../core/OpensslCli.h"

#include "account/JQXStartLoginViewController.h"
#include "core/Notifications.h"
#include "core/ui/pages/JQXMyInfoHTML5ViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PopupPresenter.h"

#include <QFontMetricsF>
#include <QJsonDocument>

namespace shake_test {
namespace {

// Badge and city tables

struct BadgeCase {
    // Becomes the last part of the test's name, so it must be unique within its table and hold
    // just letters, digits or underscores.
    const char *name;
    qint64 count;
    const char *text;
};
// GoogleTest finds this by argument lookup when it prints a parameter. Without it the struct would
// be dumped as raw bytes, pointers included.
void PrintTo(const BadgeCase &c, std::ostream *os) {
    *os << c.name;
}
class BadgeTest : public ::testing::TestWithParam<BadgeCase> {};
// Zero and below give an empty text. Above 99 the text stays "99" with no plus sign, so 100 and
// 1000 read the same.
TEST_P(BadgeTest, CountsUpToNinetyNine) {
    EXPECT_EQ(JQXShakeViewController::badgeText(GetParam().count), QString::fromUtf8(GetParam().text));
}
INSTANTIATE_TEST_SUITE_P(Counts, BadgeTest,
                         ::testing::Values(BadgeCase{"Negative", -1, ""}, BadgeCase{"Zero", 0, ""},
                                           BadgeCase{"NinetyEight", 98, "98"}, BadgeCase{"NinetyNine", 99, "99"},
                                           BadgeCase{"Hundred", 100, "99"}, BadgeCase{"Thousand", 1000, "99"}),
                         [](const auto &info) { return std::string(info.param.name); });

struct CityCase {
    const char *name;
    const char *city;
    const char *cut;
};
void PrintTo(const CityCase &c, std::ostream *os) {
    *os << c.name;
}
class CityCutTest : public ::testing::TestWithParam<CityCase> {};
// A mark at the very start is passed over, since cutting there would leave nothing: "市中区" stays
// whole, while "北京市" loses its last character. A name without a known mark, such as the one ending
// in "自治州", also comes back unchanged.
TEST_P(CityCutTest, CutsBeforeAMarkThatIsNotTheFirstCharacter) {
    EXPECT_EQ(JQXShakeViewController::cutCity(QString::fromUtf8(GetParam().city)), QString::fromUtf8(GetParam().cut));
}
INSTANTIATE_TEST_SUITE_P(Cities, CityCutTest,
                         ::testing::Values(CityCase{"Municipality", "北京市", "北京"},
                                           CityCase{"Prefecture", "阿里地区", "阿里"},
                                           CityCase{"MarkFirst", "市中区", "市中区"},
                                           CityCase{"Autonomous", "湘西土家族苗族自治州", "湘西土家族苗族自治州"}),
                         [](const auto &info) { return std::string(info.param.name); });

// Signing and the gate

TEST_F(ShakeTest, SignedShakeDecryptsWithOpensslAndAReplayIsRefused) {
    // The signature is decrypted by an outside tool rather than the program's own cipher code, so
    // a mistake shared by both directions cannot hide. Where the command is not installed the test
    // is skipped, not failed.
    if (!test::opensslAvailable())
        GTEST_SKIP() << "no openssl command";
    openTabIn(QStringLiteral("长安区"));
    page->adShakeClick();
    shakeAndAwaitAnswer();
    const auto request = requestsTo(QStringLiteral("main/packet/getbox")).first();
    // The setting holds the key as Base64. AES-128 takes 16 bytes, hence the left(16) below, and
    // ECB needs no initialisation vector beside it.
    const QByteArray key =
        QByteArray::fromBase64(platform::Settings::instance().value(QStringLiteral("crypto/signingKey")).toLatin1());
    const auto plain =
        test::opensslEnc(test::opensslCipherArgs("aes-128-ecb", key.left(16), true),
                         // The form carries the escaped Base64: unescaped once.
                         QByteArray::fromPercentEncoding(field(request, QStringLiteral("sign")).toLatin1()));
    ASSERT_TRUE(plain.has_value());
    const QJsonObject fields = QJsonDocument::fromJson(*plain).object();
    // QJsonObject returns its keys sorted, so this list is alphabetical whatever order the page
    // wrote them in. Comparing the whole list also catches a field too many.
    EXPECT_EQ(fields.keys(), (QStringList{"nonce", "regionId", "token", "type"}));
    EXPECT_EQ(fields.value("type").toInt(), 2);
    EXPECT_EQ(fields.value("regionId").toInteger(), 130102);
    EXPECT_EQ(fields.value("token").toString(), token);
    EXPECT_FALSE(fields.value("nonce").toString().isEmpty());

    // The same body again: its nonce is spent, so nothing is found or missed.
    const QJsonObject replay =
        call(Httphelper::AFPOST(mainHost() + QStringLiteral("packet/getbox"), {{"sign", field(request, "sign")}}));
    EXPECT_EQ(json::int64(replay, QLatin1String("code")), 20001);
}

// The second shake comes while the first attempt is still open and must be dropped. Settling after
// the first box request gives a second one time to arrive before the counting.
TEST_F(ShakeTest, TwoQuickShakesSendOneNonce) {
    openTabIn(QStringLiteral("长安区"));
    shake();
    shake();
    ASSERT_TRUE(waitForRequests(QStringLiteral("main/packet/getbox"), 1));
    settleNetwork();
    EXPECT_EQ(requestsTo(QStringLiteral("main/public/getnonce")).size(), 1);
    EXPECT_EQ(requestsTo(QStringLiteral("main/packet/getbox")).size(), 1);
}

TEST_F(ShakeTest, ShakesOnTheClassifiedsPagesPostNothing) {
    openTabIn(QStringLiteral("长安区"));
    // Declared before the bag, so it is destroyed after it: the observer writes to this variable
    // by reference and must not outlive it.
    int posted = 0;
    rx::DisposeBag bag;
    bag << platform::NotificationCenter::defaultCenter().addObserver(notifications::kShake,
                                                                     [&](const platform::Notification &) { ++posted; });
    // Pages 1 to 3 are the classifieds; page 0 is the one that shakes.
    for (int index = 1; index < 4; ++index) {
        tab->choose(index);
        shake();
    }
    EXPECT_EQ(posted, 0);
    // Leaves and comes back, so that the offset of 0 is the result of a switch. The single post
    // that follows also proves that the observer was working while the count stayed at 0 above.
    tab->choose(2);
    tab->choose(0);
    EXPECT_EQ(tab->switchScrollView()->contentOffset().x(), 0);
    shake();
    EXPECT_EQ(posted, 1);
}

TEST_F(ShakeTest, SegmentsInTheBarSwitchThePagesAtOnce) {
    openTabIn(QStringLiteral("长安区"));
    EXPECT_FALSE(tab->navigationController()->isNavigationBarHidden());
    auto *segments = tab->segmentedControl();
    ASSERT_TRUE(segments && segments->isVisible());
    EXPECT_EQ(segments->items(), (QStringList{"抢优惠", "找工作", "淘二手", "租房子"}));
    // Nothing advances the clock between this tap and the offset check, so a switch that slid over
    // gradually would fail here. Segment 3 must land at three page widths.
    ASSERT_TRUE(test::tapAt(segments, segments->segmentRect(3).center()));
    EXPECT_EQ(tab->switchScrollView()->contentOffset().x(), 3 * tab->switchScrollView()->width());
    EXPECT_EQ(tab->pages().value(3)->title(), QStringLiteral("租房子"));
}

// Refusals: each ends the attempt with its tip, and the next shake goes ahead.
struct RefusalCase {
    const char *name;
    const char *tip;
    // Sets up the refusal just before the shake. It receives both the server and the location kit
    // because one case switches location services off and the others put a fault on a route.
    std::function<void(server::StandInServer &, kits::FakeLocationKit &)> arrange;
};
void PrintTo(const RefusalCase &c, std::ostream *os) {
    *os << c.name;
}

// The parameter comes through WithParamInterface because ShakeTest already brings in the
// GoogleTest base class; TestWithParam would bring in a second one.
class ShakeRefusalTest : public ShakeTest, public ::testing::WithParamInterface<RefusalCase> {};

// Builds an arrange step for one route. The closure keeps the bare pointer, not a copy of the
// text, so the route must be a string literal or something else that lasts as long as the table.
auto fault(const char *route, server::Fault f) {
    return [route, f](server::StandInServer &s, kits::FakeLocationKit &) { s.setFault(QString::fromLatin1(route), f); };
}

TEST_P(ShakeRefusalTest, EndsTheAttemptAndTheNextShakeGoesAhead) {
    openTabIn(QStringLiteral("长安区"));
    // Comes after the tab has opened and located, so the refusal hits the shake itself and not the
    // opening.
    GetParam().arrange(server(), *location);
    shake();
    ASSERT_TRUE(test::waitUntil([] { return !test::currentTipText().isEmpty(); })) << "no tip";
    EXPECT_EQ(test::currentTipText(), QString::fromUtf8(GetParam().tip));
    settleNetwork();
    EXPECT_TRUE(page->isShare());
    EXPECT_EQ(ui::PopupPresenter::popupView(page), nullptr);
    advance(4000);

    // Undoes both kinds of arrangement, whichever one this case used.
    server().clearFaults();
    location->servicesEnabled = true;
    // The count is relative because some cases have already asked for a nonce: after NonceRefused
    // the first shake's request is in the list, so the second shake has to add one more.
    const int before = int(requestsTo(QStringLiteral("main/public/getnonce")).size());
    shake();
    EXPECT_TRUE(waitForRequests(QStringLiteral("main/public/getnonce"), before + 1));
    settleNetwork();
}

// Tips are compared whole, which tells a failed nonce call from a failed box call: the latter's
// tip goes on with "稍后再试". In OtherCode the page shows its own text, "活动未开始", and not the
// service's message "未开放".
INSTANTIATE_TEST_SUITE_P(
    Refusals, ShakeRefusalTest,
    ::testing::Values(
        RefusalCase{"ServicesOff", "定位服务当前可能尚未打开，请在(设置>隐私>定位)中打开！",
                    [](server::StandInServer &, kits::FakeLocationKit &l) { l.servicesEnabled = false; }},
        RefusalCase{"NonceRefused", "请检查您的网络", fault("main/public/getnonce", {server::FaultKind::Refusal})},
        RefusalCase{"NonceFailsInTransport", "请检查您的网络",
                    fault("main/public/getnonce", {server::FaultKind::Html500})},
        RefusalCase{"ShakeFailsInTransport", "请检查您的网络,稍后再试",
                    fault("main/packet/getbox", {server::FaultKind::Html500})},
        RefusalCase{"OtherCode", "活动未开始",
                    fault("main/packet/getbox", {server::FaultKind::Refusal, QStringLiteral("未开放"), 20002})}),
    [](const auto &info) { return std::string(info.param.name); });

// A slow network must not leave a shake hanging: a nonce that comes late (its call waits
// a minute) ends the attempt with the tip in its time, and what comes later opens nothing.
struct SlowCase {
    const char *name;
    const char *route;
    server::FaultKind fault;
};

class SlowShakeTest : public ShakeTest, public ::testing::WithParamInterface<SlowCase> {};

TEST_P(SlowShakeTest, EndsWithTheTipInItsTime) {
    openTabIn(QStringLiteral("长安区"));
    server::Fault slow{GetParam().fault};
    slow.delayMs = 30'000;
    server().setFault(QString::fromLatin1(GetParam().route), slow);
    shake();
    // The request must have reached the server before the clock moves, so that the time passes
    // while the page is really waiting for the answer.
    ASSERT_TRUE(waitForRequests(QString::fromLatin1(GetParam().route), 1));
    // Stops one millisecond short of the limit and then adds it, which pins the moment the attempt
    // ends from both sides.
    advance(JQXShakeViewController::kAttemptLimitMs - 1);
    test::processEvents();
    EXPECT_FALSE(page->isShare()) << "still waiting";
    advance(1);
    ASSERT_TRUE(test::waitUntil([] { return !test::currentTipText().isEmpty(); })) << "no tip";
    EXPECT_EQ(test::currentTipText(), "请检查您的网络");
    EXPECT_TRUE(page->isShare()) << "the next shake may go";
    // Longer than the 30 seconds of delay set above and as long as the nonce call itself waits, so
    // both an answer and a timeout have had their chance.
    advance(60'000); // the late answers
    settleNetwork();
    // A result opens its popup only after this delay. Without the step the missing popup would
    // prove nothing.
    advance(JQXShakeViewController::kResultDelayMs);
    test::processEvents();
    EXPECT_EQ(ui::PopupPresenter::popupView(page), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Calls, SlowShakeTest,
                         ::testing::Values(SlowCase{"SlowNonce", "main/public/getnonce", server::FaultKind::Late},
                                           SlowCase{"NonceNeverAnswered", "main/public/getnonce",
                                                    server::FaultKind::Slow}),
                         [](const auto &info) { return std::string(info.param.name); });

// A box the service found for a shake whose answers came after the tip is shown all the
// same: the service keeps it as found.
TEST_F(ShakeTest, ABoxFoundAfterTheTipIsShownAllTheSame) {
    openTabIn(QStringLiteral("长安区"));
    // The nonce arrives at 5000 ms and the box request leaves then, so its answer is due at 13000
    // ms. The attempt limit has to fall between the two for this test to mean anything.
    server::Fault nonceLate{server::FaultKind::Late};
    nonceLate.delayMs = 5'000;
    server().setFault(QStringLiteral("main/public/getnonce"), nonceLate);
    server::Fault boxLate{server::FaultKind::Late};
    boxLate.delayMs = 8'000;
    server().setFault(QStringLiteral("main/packet/getbox"), boxLate);
    shake();
    ASSERT_TRUE(waitForRequests(QStringLiteral("main/public/getnonce"), 1));
    advance(nonceLate.delayMs);
    ASSERT_TRUE(waitForRequests(QStringLiteral("main/packet/getbox"), 1));
    advance(JQXShakeViewController::kAttemptLimitMs - nonceLate.delayMs);
    ASSERT_TRUE(test::waitUntil([] { return !test::currentTipText().isEmpty(); })) << "the tip in its time";
    // What is left of the box's delay once the tip is up. With a limit of 10000 ms, for example,
    // 5000 of the 8000 would have passed and 3000 would remain.
    advance(boxLate.delayMs - (JQXShakeViewController::kAttemptLimitMs - nonceLate.delayMs));
    settleNetwork();
    server().clearFaults();
    advance(JQXShakeViewController::kResultDelayMs + ui::PopupPresenter::kAnimationMs);
    test::processEvents();
    EXPECT_TRUE(page->popView()) << "the box found is shown";
}

TEST_F(ShakeTest, AShakeInADistrictTheServiceDoesNotHoldSaysSoAndLocatesAgain) {
    openTabIn(QStringLiteral("长安区"));
    // Since then the account reported another district (another phone, or a move).
    const QJsonObject moved = call(Httphelper::AFPOST(mainHost() + QStringLiteral("user/location"),
                                                      {{QStringLiteral("cityname"), QStringLiteral("石家庄")},
                                                       {QStringLiteral("county"), QStringLiteral("裕华区")},
                                                       {QStringLiteral("longitude"), QStringLiteral("114.531")},
                                                       {QStringLiteral("latitude"), QStringLiteral("38.006")},
                                                       {QStringLiteral("token"), token}}));
    ASSERT_EQ(moved.value(QStringLiteral("code")).toInt(), 10000);
    // Both counts are taken after the direct report above, so what is added later comes from the
    // page.
    const qsizetype located = location->requests.size();
    const int reports = int(requestsTo(QStringLiteral("main/user/location")).size());

    shakeAndAwaitAnswer();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("请先定位您所在的地区再摇一摇"));
    EXPECT_EQ(location->requests.size(), located + 1) << "the page locates again";
    EXPECT_EQ(page->areaLabel()->text(), QStringLiteral("正在定位中"));

    // Answers the request that the refused shake started. The page then has to report the district
    // itself, and the service must have taken that in before the next shake can count.
    locateIn(QStringLiteral("长安区"));
    ASSERT_TRUE(waitForRequests(QStringLiteral("main/user/location"), reports + 1));
    settleNetwork();
    advance(4000);
    shakeAndAwaitAnswer();
    // Covers the wait before a result, which RedBoxTest pins at 700 ms, as well as the popup's
    // animation.
    advance(2000 + ui::PopupPresenter::kAnimationMs);
    EXPECT_TRUE(page->popView()) << "the next shake counts where the phone is";
}

TEST_F(ShakeTest, WithoutAUserAShakeOpensTheLoginGate) {
    openTab();
    shake();
    settle();
    // The login page is presented inside a navigation controller of its own. The cast yields null
    // both when nothing was presented and when something else was, so one assertion covers the
    // two.
    auto *nav = qobject_cast<ui::NavigationController *>(tab->presentedViewController());
    ASSERT_TRUE(nav);
    EXPECT_TRUE(qobject_cast<JQXStartLoginViewController *>(nav->topViewController()));
}

TEST_F(ShakeTest, AShakeBeforeTheServiceAcceptedAPlaceOnlyLocates) {
    logIn();
    openTab();
    // Opening the tab has already asked for a location, and that request is left unanswered. The
    // shake asks again, and since it starts no attempt, isShare stays true and no nonce is
    // fetched.
    ASSERT_EQ(location->requests.size(), 1);
    shake();
    EXPECT_EQ(location->requests.size(), 2);
    EXPECT_TRUE(page->isShare());
    EXPECT_TRUE(requestsTo(QStringLiteral("main/public/getnonce")).isEmpty());
}

TEST_F(ShakeTest, ALocationErrorWithoutALocationIsAFailure) {
    logIn();
    openTab();
    location->answerLast(kits::FakeLocationKit::error(5));
    test::processEvents();
    EXPECT_EQ(page->areaLabel()->text(), QStringLiteral("定位失败"));
    EXPECT_FALSE(page->isLocationResult());
    // Gives a wrongly sent report time to reach the server before the list is found empty.
    settleNetwork();
    EXPECT_TRUE(requestsTo(QStringLiteral("main/user/location")).isEmpty());
}

// The pin stands 10 points before the place's first character, whatever its length.
struct PinCase {
    const char *name;
    int answer; // 0: still locating, 1: a place, 2: locating failed
    // Read only when answer is 1; the other cases leave it empty.
    const char *district;
    const char *text;
};
void PrintTo(const PinCase &c, std::ostream *os) {
    *os << c.name;
}
class PinTest : public ShakeTest, public ::testing::WithParamInterface<PinCase> {};
TEST_P(PinTest, StandsBeforeTheText) {
    logIn();
    openTab();
    if (GetParam().answer == 1)
        locateIn(QString::fromUtf8(GetParam().district));
    else if (GetParam().answer == 2)
        location->answerLast(kits::FakeLocationKit::error(kits::kLocationErrorLocateFailed));
    test::processEvents();
    ui::Label *area = page->areaLabel();
    ASSERT_EQ(area->text(), QString::fromUtf8(GetParam().text));
    const qreal textWidth = QFontMetricsF(area->font()).horizontalAdvance(area->text());
    // The text is centred in its label, so its left edge lies half its width left of the centre:
    // with a centre at 160 and a width of 90 it starts at 115, and the pin should end at 105.
    const qreal textLeft = area->geometry().center().x() - textWidth / 2;
    const QRect pin = page->pinImageView()->geometry();
    // QRect::right() is the last column inside the rectangle, hence the added 1 to reach the real
    // edge. The tolerance takes up the rounding to whole pixels.
    EXPECT_NEAR(pin.right() + 1 + 10, textLeft, 1.5);
    EXPECT_NEAR(pin.center().y(), area->geometry().center().y(), 1.5);
    // A longer place pushes the pin further left, and it must not leave its parent.
    EXPECT_GE(pin.left(), 0);
}
INSTANTIATE_TEST_SUITE_P(Texts, PinTest,
                         ::testing::Values(PinCase{"Locating", 0, "", "正在定位中"},
                                           PinCase{"ShortPlace", 1, "桥西区", "石家庄桥西区"},
                                           PinCase{"LongPlace", 1, "井陉矿区郊外", "石家庄井陉矿区郊外"},
                                           PinCase{"Failed", 2, "", "定位失败"}),
                         [](const auto &info) { return std::string(info.param.name); });

// Red boxes come only through the fault switch.
struct RedCase {
    const char *name;
    int code;
    // Whether the rule button is shown, which also decides the button that the test taps.
    bool rule;
};
void PrintTo(const RedCase &c, std::ostream *os) {
    *os << c.name;
}
class RedBoxTest : public ShakeTest, public ::testing::WithParamInterface<RedCase> {};

TEST_P(RedBoxTest, ShowsItsKindSevenTenthsOfASecondLater) {
    openTabIn(QStringLiteral("长安区"));
    server().setFault(QStringLiteral("main/packet/getbox"),
                      {server::FaultKind::Refusal, QStringLiteral("红包"), GetParam().code});
    shakeAndAwaitAnswer();
    // 699 and then 1 pin the delay at exactly 700 ms. The animation gets its own step because it
    // starts only when the popup opens.
    advance(699);
    EXPECT_EQ(ui::PopupPresenter::popupView(page), nullptr);
    advance(1);
    advance(ui::PopupPresenter::kAnimationMs);
    ASSERT_TRUE(page->redpaperView());
    EXPECT_EQ(ui::PopupPresenter::popupView(page), page->redpaperView());
    EXPECT_EQ(page->redpaperView()->ruleBtn()->isVisible(), GetParam().rule);
    // The reward's rule button pushes the web page with the level rules on the tab's navigation.
    // The emptied box has no such button, so its other button is tapped, which must close the
    // popup and free the next shake.
    if (GetParam().rule) {
        ASSERT_TRUE(test::tap(page->redpaperView()->ruleBtn()));
        settle();
        auto *rules = qobject_cast<JQXMyInfoHTML5ViewController *>(tab->navigationController()->topViewController());
        ASSERT_TRUE(rules);
        EXPECT_EQ(rules->titleString(), QStringLiteral("等级规则"));
        EXPECT_EQ(rules->urlString(), communityHost() + QStringLiteral("public/getscore"));
    } else {
        ASSERT_TRUE(test::tap(page->redpaperView()->fuelBtn()));
        settle();
        EXPECT_TRUE(page->isShare());
        EXPECT_EQ(ui::PopupPresenter::popupView(page), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, RedBoxTest,
                         ::testing::Values(RedCase{"Reward", 60000, true}, RedCase{"Emptied", 30001, false}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace shake_test
