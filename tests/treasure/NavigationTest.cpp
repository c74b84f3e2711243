// "到这里" on the fake kits: the own position and the merchant's, the fifteen-second
// wait on the clock, the route, the guidance with its prompts and the music.
#include "TreasureFixture.h"

#include "platform/ui/ProgressHUD.h"
#include "treasure/JQXBoxNavigator.h"

namespace treasure_test {
namespace {

// Plays one guidance run at a time: a tap on the box page asks for the own position, the
// destination comes from the box or from a geocoding search, and only when both are in does the
// navi manager plan a route. The fakes answer only when a test tells them to, so each test picks
// the order in which position and address arrive. The manager logs its calls in one list, which
// shows how far a run got, while the music player and the progress overlay show the state around
// it. A test calls go() first, then locate() or a failing answer, because there is no request to
// answer before the tap.
class NavigationTest : public TreasureTest {
protected:
    void SetUp() override {
        TreasureTest::SetUp();
        logIn();
    }
    JQXNewBoxInfoViewController *go(const QString &packetId) {
        auto *page = openBox(packetId, QStringLiteral("1"));
        EXPECT_TRUE(test::tap(page->locationView()));
        return page;
    }
    // An ASSERT here leaves only this helper, so the test goes on after a failure. The event turn
    // afterwards lets queued work run before the test looks at the manager.
    void locate() {
        ASSERT_FALSE(fakes.location->requests.isEmpty());
        EXPECT_FALSE(fakes.location->requests.last().withReGeocode);
        fakes.location->answerLast(kits::FakeLocationKit::success(38.0423, 114.5149, QString(), QString(), QString()));
        test::processEvents();
    }
    kits::FakeNaviManager *manager() { return fakes.navi->manager; }
    // The overlay is looked up on the navigation controller's view, not on the page's own view,
    // where a search would find nothing.
    bool calculating(JQXNewBoxInfoViewController *page) {
        return ui::ProgressHUD::hudFor(page->navigationController()->view()) != nullptr;
    }
};

TEST_F(NavigationTest, ABoxWithCoordinatesIsNotGeocodedAndGuidanceTakesOverTheMusic) {
    auto *page = go(QStringLiteral("101"));
    EXPECT_TRUE(calculating(page));
    ASSERT_TRUE(music.players.front()->playing);
    locate();
    EXPECT_TRUE(fakes.search->requests.isEmpty());
    ASSERT_TRUE(manager());
    // The whole list is compared, so an extra call or a changed order fails. Later tests rely on
    // these being exactly three calls.
    EXPECT_EQ(manager()->calls, (QStringList{"calculateDriveRoute", "presentNaviViewController", "startGPSNavi"}));
    ASSERT_EQ(manager()->startPoints.size(), 1);
    EXPECT_NEAR(manager()->startPoints[0].latitude, 38.0423, 1e-4);
    ASSERT_EQ(manager()->endPoints.size(), 1);
    // The box lies 0.0057 degrees north of the own position, far more than the tolerance of
    // 0.0001, so swapped start and end points would fail here.
    EXPECT_NEAR(manager()->endPoints[0].latitude, 38.0480, 1e-4);
    EXPECT_NEAR(manager()->endPoints[0].longitude, 114.5220, 1e-4);
    EXPECT_EQ(manager()->wayPointCount, 0);
    EXPECT_EQ(manager()->drivingStrategy, 0);
    EXPECT_FALSE(calculating(page));
    EXPECT_FALSE(music.players.front()->playing);

    manager()->speak(QStringLiteral("前方路口左转"));
    EXPECT_EQ(fakes.speech->synthesizer.spoken, QStringList{QStringLiteral("前方路口左转")});
}

TEST_F(NavigationTest, AnAddressWithoutCoordinatesIsGeocoded) {
    go(QStringLiteral("108"));
    locate();
    ASSERT_EQ(fakes.search->requests.size(), 1);
    EXPECT_EQ(fakes.search->requests[0].address, QStringLiteral("石家庄市长安区育才街58号"));
    EXPECT_TRUE(manager()->calls.isEmpty());
    // Two matches come back and the first must win: the end point's longitude has to be 114.5301,
    // not the 1 of the second.
    fakes.search->answerLast({{kits::Geocode{QString(), {38.0445, 114.5301}}, kits::Geocode{QString(), {1, 1}}}});
    test::processEvents();
    ASSERT_EQ(manager()->endPoints.size(), 1);
    EXPECT_NEAR(manager()->endPoints[0].longitude, 114.5301, 1e-4);
}

TEST_F(NavigationTest, AnUnknownAddressFailsOnceTheOwnPositionIsIn) {
    auto *page = go(QStringLiteral("108"));
    // The search can be answered before the position is known, so both requests run side by side.
    // The empty answer alone does not end the wait; the failure shows once the position is in.
    fakes.search->answerLast({});
    test::processEvents();
    EXPECT_TRUE(calculating(page));
    locate();
    EXPECT_EQ(test::currentTipText(), JQXBoxNavigator::kFailedTip);
    EXPECT_TRUE(manager()->calls.isEmpty());
}

TEST_F(NavigationTest, LocatingThatFailsEndsInTheTipAfterFifteenSeconds) {
    auto *page = go(QStringLiteral("101"));
    fakes.location->answerLast(kits::FakeLocationKit::failed());
    test::processEvents();
    // One millisecond short of the limit, 14999 of 15000, nothing may have changed yet; the single
    // millisecond below then ends the wait.
    advance(JQXBoxNavigator::kWaitSeconds * 1000 - 1);
    EXPECT_TRUE(calculating(page));
    EXPECT_TRUE(test::currentTipText().isEmpty());
    advance(1);
    EXPECT_FALSE(calculating(page));
    EXPECT_EQ(test::currentTipText(), JQXBoxNavigator::kFailedTip);
    EXPECT_TRUE(manager()->calls.isEmpty());
}

TEST_F(NavigationTest, AnErrorWithoutALocationIsNoRouteFromNowhere) {
    go(QStringLiteral("101"));
    // Unlike the plain failure above, this error ends the wait at once: the tip is expected
    // without moving the clock.
    fakes.location->answerLast(kits::FakeLocationKit::error(4));
    test::processEvents();
    EXPECT_EQ(test::currentTipText(), JQXBoxNavigator::kFailedTip);
    EXPECT_TRUE(manager()->calls.isEmpty());
}

TEST_F(NavigationTest, ClosingAsksFirstThenStopsSpeechAndGuidanceAndResumesTheMusic) {
    go(QStringLiteral("101"));
    locate();
    ASSERT_TRUE(fakes.navi->view);
    fakes.navi->view->tapClose();
    const auto alert = test::currentAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, QStringLiteral("提示"));
    EXPECT_EQ(alert->message, QStringLiteral("是否关闭导航"));
    EXPECT_EQ(alert->buttons, (QStringList{"取消", "关闭"}));
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("取消")));
    test::processEvents();
    // Cancelling must leave guidance running and the music paused, so the close button can be
    // tapped again below.
    EXPECT_FALSE(manager()->calls.contains(QStringLiteral("stopNavi")));
    EXPECT_FALSE(music.players.front()->playing);

    fakes.navi->view->tapClose();
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("关闭")));
    test::processEvents();
    // At least one stop is asked for, since stopping speech more than once does no harm to the
    // result.
    EXPECT_GE(fakes.speech->synthesizer.stopCalls, 1);
    EXPECT_TRUE(music.players.front()->playing);
    // The first three entries are the calls that started guidance, so mid(3) leaves what closing
    // added, in order: stop first, then dismiss.
    EXPECT_EQ(manager()->calls.mid(3), (QStringList{"stopNavi", "dismissNaviViewController"}));
}

TEST_F(NavigationTest, MoreSwitchesTheModeAndTheTurnIndicatorRepeatsTheGuidance) {
    go(QStringLiteral("101"));
    locate();
    auto *view = fakes.navi->view;
    // A mode that is neither 0 nor 1 goes to 1 on the first tap; from there the taps alternate,
    // giving 7, 1, 0, 1.
    view->setShowMode(7);
    view->tapMore();
    EXPECT_EQ(view->showMode(), 1);
    view->tapMore();
    EXPECT_EQ(view->showMode(), 0);
    view->tapMore();
    EXPECT_EQ(view->showMode(), 1);
    view->tapTurnIndicator();
    EXPECT_EQ(manager()->calls.last(), QStringLiteral("readNaviInfoManual"));
}

TEST_F(NavigationTest, ARouteTheKitCannotPlanShowsNothingFurther) {
    // A failed plan ends quietly: the manager is asked once, no tip appears and the music is never
    // paused, unlike a missing position or address, which brings the tip.
    fakes.navi->plansRoutes = false;
    go(QStringLiteral("101"));
    locate();
    EXPECT_EQ(manager()->calls, QStringList{"calculateDriveRoute"});
    EXPECT_TRUE(test::currentTipText().isEmpty());
    EXPECT_TRUE(music.players.front()->playing);
}

TEST_F(NavigationTest, MusicTheSwitchKeptSilentStaysSilentAfterGuidance) {
    // The value comes first and the key second. It is set before the box opens, so the player is
    // already silent when guidance starts and closing has nothing to resume.
    platform::UserDefaults::standard().setString(QStringLiteral("off"), QStringLiteral("Sound"));
    go(QStringLiteral("101"));
    locate();
    fakes.navi->view->tapClose();
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("关闭")));
    test::processEvents();
    EXPECT_FALSE(music.players.front()->playing);
}

} // namespace
} // namespace treasure_test
