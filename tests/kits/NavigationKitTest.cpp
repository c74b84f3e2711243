// The map kit's search and navigation: the local geocoder's address table and the
// local guidance along a straight route.
#include "KitsFixture.h"

#include "UiTest.h"

#include "kits/map/LocalNaviKit.h"
#include "kits/map/SearchKit.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

using namespace kits;

namespace {

class SearchKitTest : public test::KitsTest {};

// A table holds entries separated by semicolons, each written as address|latitude|longitude.
// `found` is the number of matches expected; `latitude` is compared only when there is one, so it
// is 0 in the other cases.
struct LookUpCase {
    const char *name;
    const char *table;
    const char *address;
    int found;
    double latitude;
};
// googletest finds this by argument lookup and prints the case's name on failure instead of the
// raw bytes of the struct; it has to stay in the same namespace as LookUpCase.
void PrintTo(const LookUpCase &c, std::ostream *os) {
    *os << c.name;
}

class LookUpTest : public SearchKitTest, public ::testing::WithParamInterface<LookUpCase> {};

TEST_P(LookUpTest, FindsOnlyWholeAddressesOfTheTable) {
    const LookUpCase &c = GetParam();
    platform::Settings::instance().setOverride(QStringLiteral("map/geocodeAddresses"), QString::fromUtf8(c.table));
    // Called directly and not through SearchAPI, so the result is there at once and the clock need
    // not move.
    const GeocodeSearchResponse r = LocalSearchKit::lookUp(QString::fromUtf8(c.address));
    // Stops the test on a wrong count, so geocodes[0] below is read only when it exists.
    ASSERT_EQ(r.geocodes.size(), c.found);
    if (c.found) {
        EXPECT_DOUBLE_EQ(r.geocodes[0].location.latitude, c.latitude);
    }
}

// Listed asks for the second entry and must get 39, not the first one's 38.5. Spaces around the
// address are ignored, but a mere beginning of it does not match. An entry with a latitude that is
// no number or is beyond 90, or without a longitude, counts as absent.
INSTANTIATE_TEST_SUITE_P(Tables, LookUpTest,
                         ::testing::Values(LookUpCase{"Listed", "甲街1号|38.5|114.5;乙街2号|39|115", "乙街2号", 1, 39},
                                           LookUpCase{"Trimmed", "甲街1号|38.5|114.5", "  甲街1号 ", 1, 38.5},
                                           LookUpCase{"Unknown", "甲街1号|38.5|114.5", "丙街3号", 0, 0},
                                           LookUpCase{"PartOfAnAddress", "甲街1号|38.5|114.5", "甲街", 0, 0},
                                           LookUpCase{"Empty", "甲街1号|38.5|114.5", "", 0, 0},
                                           LookUpCase{"NotANumber", "甲街1号|x|114.5", "甲街1号", 0, 0},
                                           LookUpCase{"OutOfRange", "甲街1号|91|114.5", "甲街1号", 0, 0},
                                           LookUpCase{"MissingPart", "甲街1号|38.5", "甲街1号", 0, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SearchKitTest, TheBuiltInTableKnowsTheSeededAddressAndAnswersLater) {
    SearchAPI search;
    QList<GeocodeSearchResponse> answers;
    search.geocodeSearch(QStringLiteral("石家庄市长安区育才街58号"),
                         [&](const QString &, const GeocodeSearchResponse &r) { answers << r; });
    // Nothing may arrive one millisecond before the latency is over, and the answer must be there
    // on the next: callers can't count on getting it inside the call.
    advance(kLocalKitLatencyMs - 1);
    EXPECT_TRUE(answers.isEmpty());
    advance(1);
    ASSERT_EQ(answers.size(), 1);
    ASSERT_EQ(answers[0].geocodes.size(), 1);
    EXPECT_DOUBLE_EQ(answers[0].geocodes[0].location.longitude, 114.5301);
}

TEST_F(SearchKitTest, ASearchEndsWithItsSearchObject) {
    int answers = 0;
    {
        // The inner scope destroys the search before the clock moves, while `answers` lives on
        // outside it to count a callback that still came.
        SearchAPI search;
        search.geocodeSearch(QStringLiteral("石家庄市长安区育才街58号"),
                             [&](const QString &, const GeocodeSearchResponse &) { ++answers; });
    }
    advance(kLocalKitLatencyMs);
    EXPECT_EQ(answers, 0);
}

// The local guidance.

class Recorder : public NaviManagerDelegate, public NaviViewControllerDelegate {
public:
    // One object listens to both the manager and the view, so `events` shows their calls in a
    // single order. Spoken text goes to `prompts` instead, which lets tests compare events exactly
    // whatever has been said.
    void naviManagerOnCalculateRouteSuccess(NaviManager *) override { events << QStringLiteral("route"); }
    void naviManagerDidPresentNaviViewController(NaviManager *, NaviViewController *) override {
        events << QStringLiteral("presented");
    }
    void naviManagerPlayNaviSoundString(NaviManager *, const QString &text, int) override { prompts << text; }
    void naviViewControllerCloseButtonClicked(NaviViewController *) override { events << QStringLiteral("close"); }
    void naviViewControllerMoreButtonClicked(NaviViewController *) override { events << QStringLiteral("more"); }
    void naviViewControllerTurnIndicatorViewTapped(NaviViewController *) override { events << QStringLiteral("turn"); }
    QStringList events;
    QStringList prompts;
};

class LocalNaviTest : public test::KitsTest {
protected:
    void SetUp() override {
        KitsTest::SetUp();
        // Presenting needs a window with a root controller on screen, so this is ready before the
        // manager and view are made. Both of those report to `heard`.
        window = std::make_unique<ui::Window>();
        root = new ui::ViewController;
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        manager = Kits::instance().navi().createManager(&heard);
        view = Kits::instance().navi().createViewController(&heard);
    }
    void TearDown() override {
        // The manager and view go before the window they are shown in, and all three before the
        // base fixture is torn down.
        manager.reset();
        view.reset();
        window.reset();
        KitsTest::TearDown();
    }
    // 300 metres north of the start.
    void plan() {
        // Both points share a longitude, so the distance comes from latitude alone: at 111,195
        // metres a degree, 300 metres are about 0.0027 degrees.
        const NaviPoint start = NaviPoint::locationWithLatitude(38.0, 114.5);
        const NaviPoint end = NaviPoint::locationWithLatitude(38.0 + 300 / 111'195.0, 114.5);
        manager->calculateDriveRoute({start}, {end}, {}, kNaviDrivingStrategyDefault);
        // The route is answered after the kit's latency, so on return from plan() the "route"
        // event has been recorded.
        advance(kLocalKitLatencyMs);
    }

    // Declared before the manager and view, and so destroyed after them: they hold its address.
    Recorder heard;
    std::unique_ptr<ui::Window> window;
    QPointer<ui::ViewController> root;
    std::unique_ptr<NaviManager> manager;
    std::unique_ptr<NaviViewController> view;
};

TEST_F(LocalNaviTest, ARouteFromNowhereIsNeverPlanned) {
    // Three unusable starts: a point without coordinates, no point at all, and a latitude of 95,
    // beyond the limit of 90. None may report a route, even after the latency has passed.
    manager->calculateDriveRoute({NaviPoint{}}, {NaviPoint::locationWithLatitude(38, 114)}, {}, 0);
    manager->calculateDriveRoute({}, {NaviPoint::locationWithLatitude(38, 114)}, {}, 0);
    manager->calculateDriveRoute({NaviPoint::locationWithLatitude(95, 114)}, {NaviPoint::locationWithLatitude(38, 114)},
                                 {}, 0);
    advance(kLocalKitLatencyMs);
    EXPECT_TRUE(heard.events.isEmpty());
    // With no route planned, starting the guidance has to stay silent.
    manager->startGPSNavi();
    EXPECT_TRUE(heard.prompts.isEmpty());
}

TEST_F(LocalNaviTest, GuidesAlongAStraightRouteWithPromptsOnTheClock) {
    plan();
    EXPECT_EQ(heard.events, QStringList{"route"});
    manager->presentNaviViewController(view.get(), true);
    advance(ui::ViewController::kTransitionMs);
    test::processEvents();
    EXPECT_EQ(heard.events, (QStringList{"route", "presented"}));
    ui::ViewController *page = root->presentedViewController();
    ASSERT_TRUE(page);
    EXPECT_TRUE(root->isOnScreen()); // the page beneath stays

    manager->startGPSNavi();
    // The opening prompt is spoken inside startGPSNavi(), before the clock moves; the later ones
    // come at intervals of kPromptMs.
    EXPECT_EQ(heard.prompts, QStringList{QStringLiteral("开始导航，全程约300米")});
    advance(LocalNaviKit::kPromptMs);
    EXPECT_EQ(heard.prompts.last(), QStringLiteral("沿当前道路直行200米"));
    auto *guidance = test::find<ui::Label>(page->view(), QStringLiteral("naviGuidanceLabel"));
    ASSERT_TRUE(guidance);
    EXPECT_EQ(guidance->text(), QStringLiteral("沿当前道路直行200米"));
    // Reading on demand repeats the current instruction and does not move the guidance forward.
    manager->readNaviInfoManual();
    EXPECT_EQ(heard.prompts.last(), QStringLiteral("沿当前道路直行200米"));
    // Three intervals after the start the 300 metres are done: 200 were announced after the first,
    // and the arrival is the last prompt after the third.
    advance(2 * LocalNaviKit::kPromptMs);
    EXPECT_EQ(heard.prompts.last(), QStringLiteral("您已到达目的地附近，本次导航结束"));
    const auto spoken = heard.prompts.size();
    // Arrival ends the prompts, so three more intervals must leave the count unchanged.
    advance(3 * LocalNaviKit::kPromptMs);
    EXPECT_EQ(heard.prompts.size(), spoken);
}

TEST_F(LocalNaviTest, TheViewsControlsReachItsDelegateAndStoppingEndsThePrompts) {
    plan();
    manager->presentNaviViewController(view.get(), false);
    advance(ui::ViewController::kTransitionMs);
    ui::ViewController *page = root->presentedViewController();
    ASSERT_TRUE(page);
    for (const char *button : {"naviCloseButton", "naviMoreButton", "naviTurnIndicatorButton"})
        ASSERT_TRUE(test::tap(test::find<ui::Button>(page->view(), QLatin1String(button))));
    // The first two events are the route and the presentation; mid(2) leaves those of the three
    // taps, in the order tapped.
    EXPECT_EQ(heard.events.mid(2), (QStringList{"close", "more", "turn"}));
    view->setShowMode(kNaviShowModeOverview);
    EXPECT_EQ(test::find<ui::Label>(page->view(), QStringLiteral("naviModeLabel"))->text(), QStringLiteral("全览"));

    manager->startGPSNavi();
    manager->stopNavi();
    // Counted after the stop, because the opening prompt has already been spoken by then. Three
    // intervals would be enough to reach the destination if the guidance were still running.
    const auto spoken = heard.prompts.size();
    advance(3 * LocalNaviKit::kPromptMs);
    EXPECT_EQ(heard.prompts.size(), spoken);
    manager->dismissNaviViewController(false);
    // The page counts as presented until the transition time has passed, even though the dismissal
    // was asked for without animation, so the clock is moved before the check.
    advance(ui::ViewController::kTransitionMs);
    test::processEvents();
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

} // namespace
