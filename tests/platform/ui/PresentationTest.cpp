/*
 * Drives pages through being presented, dismissed, replaced and deleted, and checks the order of
 * their appearance callbacks through a shared log. A test acts on a page, reads the log with
 * takeLog(), which also empties it, then lets time pass with advance() for animated transitions.
 * processEvents() comes last because completions and the deletion of dismissed pages wait for the
 * event loop. The page pointers are guarded, so a null entry in pages proves that a controller is
 * gone. Later tests apply the same steps to the window itself: its root, alerts above it, work
 * held for its first frame and the key window.
 */
#include "UiFixture.h"

#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"

using ui::NavigationController;
using ui::ViewController;

namespace test {
namespace {

class PresentationTest : public UiFixture {
protected:
    // A window whose root is a navigation controller around page A.
    NavigationController *showNavigation() {
        auto *nav = new NavigationController(page("A"));
        nav->setObjectName(QStringLiteral("Nav"));
        // show() leaves the log empty: the first expectations after it start with the presented
        // page, not with A loading.
        show(nav);
        return nav;
    }
};

TEST_F(PresentationTest, PresentedPageCoversThePresenterUntilDismissed) {
    NavigationController *nav = showNavigation();
    int presentedDone = 0;
    pages["A"]->presentViewController(page("P"), true, [&] { ++presentedDone; });

    // Loading and both "will" callbacks run inside the call itself; the "did" half waits until the
    // transition time has passed.
    EXPECT_EQ(takeLog(), "P.didLoad, A.willDisappear, P.willAppear");
    advance(ViewController::kTransitionMs);
    EXPECT_EQ(takeLog(), "A.didDisappear, P.didAppear");
    EXPECT_EQ(presentedDone, 1);
    EXPECT_EQ(pages["A"]->presentedViewController(), pages["P"].data());
    // The two links are not mirror images. A reports P as presented, yet P names the navigation
    // controller around A as its presenter, because the outermost container is what gets covered.
    EXPECT_EQ(pages["P"]->presentingViewController(), nav);
    EXPECT_EQ(pages["P"]->view()->geometry(), window->rect());

    // The page dismisses itself and still hears its completion.
    int dismissedDone = 0;
    pages["P"]->dismissViewController(true, [&] { ++dismissedDone; });
    EXPECT_EQ(takeLog(), "P.willDisappear, A.willAppear");
    advance(ViewController::kTransitionMs);
    EXPECT_EQ(takeLog(), "P.didDisappear, A.didAppear");
    EXPECT_EQ(dismissedDone, 1);
    EXPECT_EQ(pages["A"]->presentedViewController(), nullptr);
    // Dismissal gives up the page, but it is only expected to be gone after the event loop has
    // run.
    processEvents();
    EXPECT_TRUE(pages["P"].isNull());
}

TEST_F(PresentationTest, CompletionWaitsForTheMainQueue) {
    showNavigation();
    int done = 0;
    pages["A"]->presentViewController(page("P"), false, [&] { ++done; });
    // Without animation the "did" callbacks follow in the same call, with no need to advance time.
    // The completion is still queued, so a caller must not count on it when
    // presentViewController() returns.
    EXPECT_EQ(takeLog(), "P.didLoad, A.willDisappear, P.willAppear, A.didDisappear, P.didAppear");
    EXPECT_EQ(done, 0);
    processEvents();
    EXPECT_EQ(done, 1);
}

TEST_F(PresentationTest, PresentedNavigationControllerGivesItsPageBothLinks) {
    NavigationController *nav = showNavigation();
    auto *gate = new NavigationController(page("Login"));
    pages["A"]->presentViewController(gate, false);

    // Login sits inside gate, so navigationController() stops at gate while
    // presentingViewController() looks past it to the controller that was covered.
    EXPECT_EQ(pages["Login"]->navigationController(), gate);
    EXPECT_EQ(pages["Login"]->presentingViewController(), nav);
    EXPECT_EQ(takeLog(), "Login.didLoad, A.willDisappear, Login.willAppear, A.didDisappear, Login.didAppear");

    // The inner page asks, and the whole gate around it goes; A then reappears.
    pages["Login"]->dismissViewController(false);
    EXPECT_EQ(takeLog(), "Login.willDisappear, A.willAppear, Login.didDisappear, A.didAppear");
}

TEST_F(PresentationTest, SecondPresentationOverTheSamePresenterIsRefused) {
    showNavigation();
    pages["A"]->presentViewController(page("P"), false);
    pages["A"]->presentViewController(page("Q"), false);
    processEvents();

    EXPECT_EQ(pages["A"]->presentedViewController(), pages["P"].data());
    // The refused page is deleted too, so presentViewController() takes ownership even when it
    // does not present. The caller must not use Q afterwards.
    EXPECT_TRUE(pages["Q"].isNull());
    // Not even didLoad may be logged: the refusal comes before Q's view is loaded.
    EXPECT_FALSE(takeLog().find("Q.") != std::string::npos);
}

TEST_F(PresentationTest, DismissingAPresenterTakesWhatItPresentsAlong) {
    showNavigation();
    pages["A"]->presentViewController(page("P1"), false);
    pages["P1"]->presentViewController(page("P2"), false);
    // Drops the callbacks of the two presentations, so that the next expectation covers the
    // dismissal alone.
    log.clear();

    // Called on a page that presents another, dismissal removes everything above that page and
    // leaves the page itself in place.
    pages["A"]->dismissViewController(false);
    // P1 lay hidden under P2 already: only the page on top and the one uncovered hear it.
    EXPECT_EQ(takeLog(), "P2.willDisappear, P2.didDisappear, A.willAppear, A.didAppear");
    processEvents();
    EXPECT_TRUE(pages["P1"].isNull());
    EXPECT_TRUE(pages["P2"].isNull());
}

TEST_F(PresentationTest, PageThatDismissesItselfWhileAppearingLeavesThePresenterShown) {
    showNavigation();
    auto *gate = page("Gate");
    // The dismissal starts from within the presentation, before that has finished. The controller
    // has to unwind both, or A would stay marked as covered by a page that no longer exists.
    gate->onWillAppear = [gate] { gate->dismissViewController(true); };
    int done = 0;
    pages["A"]->presentViewController(gate, true, [&] { ++done; });
    advance(ViewController::kTransitionMs);
    processEvents();

    EXPECT_TRUE(pages["Gate"].isNull());
    EXPECT_EQ(pages["A"]->presentedViewController(), nullptr);
    EXPECT_EQ(pages["A"]->appearance(), ViewController::Appearance::Appeared);
}

// Deleting one of the parties while an animated presentation or dismissal is still
// running: nothing crashes, and nothing runs for the party that is gone.
enum class Victim { Presenter, Presented, Window };
// One row per moment and deleted party; completions is how often the completion callback may run
// in total.
struct DeletionCase {
    const char *name;
    bool dismissing;
    Victim victim;
    int completions;
};
// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const DeletionCase &c, std::ostream *os) {
    *os << c.name;
}

class PendingTransitionTest : public PresentationTest, public ::testing::WithParamInterface<DeletionCase> {};

TEST_P(PendingTransitionTest, DeletionBeforeTheEndIsHarmless) {
    const DeletionCase c = GetParam();
    auto *nav = showNavigation();
    // Turns null when the navigation controller dies, whether deleted directly or along with the
    // window, so the last check can tell if it may be used.
    QPointer<NavigationController> presenter(nav);
    int completions = 0;
    if (c.dismissing) {
        // Presented without animation and without a completion, then settled, so that the
        // dismissal is the only transition pending and the count starts from zero.
        nav->presentViewController(page("P"), false);
        processEvents();
        pages["P"]->dismissViewController(true, [&] { ++completions; });
    } else {
        nav->presentViewController(page("P"), true, [&] { ++completions; });
    }

    // No time has been advanced yet, so the deletion lands in the middle of the animated
    // transition.
    switch (c.victim) {
    case Victim::Presenter:
        delete nav;
        break;
    case Victim::Presented:
        delete pages["P"].data();
        break;
    case Victim::Window:
        window.reset();
        break;
    }
    // Runs past the moment when the transition would have ended; a leftover timer or queued call
    // to the deleted object would fire here.
    advance(ViewController::kTransitionMs);
    processEvents();
    EXPECT_EQ(completions, c.completions);
    // A surviving presenter must have let go of the deleted page, or its next presentation would
    // meet a dangling pointer.
    if (c.victim == Victim::Presented && presenter) {
        EXPECT_EQ(presenter->presentedViewController(), nullptr);
    }
}

// The single 1 is the page deleted while being presented: the presenter that asked is still alive
// and hears its completion. In the dismissal rows the request went through P, so deleting P drops
// the callback, and the other deletions drop it as well.
INSTANTIATE_TEST_SUITE_P(Presentation, PendingTransitionTest,
                         ::testing::Values(DeletionCase{"PresenterDuringPresent", false, Victim::Presenter, 0},
                                           DeletionCase{"PresentedDuringPresent", false, Victim::Presented, 1},
                                           DeletionCase{"WindowDuringPresent", false, Victim::Window, 0},
                                           DeletionCase{"PresenterDuringDismiss", true, Victim::Presenter, 0},
                                           DeletionCase{"PresentedDuringDismiss", true, Victim::Presented, 0},
                                           DeletionCase{"WindowDuringDismiss", true, Victim::Window, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

class WindowTest : public UiFixture {};

TEST_F(WindowTest, NewRootReplacesTheOldOneAndWhatItPresented) {
    show(page("Start"));
    pages["Start"]->presentViewController(page("Guide"), false);
    log.clear();

    window->setRootViewController(page("Tabs"));
    // Start hears nothing, being hidden under Guide already. The old stack finishes disappearing
    // before the new root is even loaded.
    EXPECT_EQ(takeLog(), "Guide.willDisappear, Guide.didDisappear, Tabs.didLoad, Tabs.willAppear, Tabs.didAppear");
    EXPECT_EQ(window->rootViewController(), pages["Tabs"].data());
    processEvents();
    EXPECT_TRUE(pages["Start"].isNull());
    EXPECT_TRUE(pages["Guide"].isNull());
}

TEST_F(WindowTest, AlertStaysAboveANewRootAndAPresentedPage) {
    show(page("Start"));
    auto *alert = new ui::AlertController(QStringLiteral("发现新版本"), QStringLiteral("修复问题"));
    bool later = false;
    alert->addAction(QStringLiteral("稍后再说"), ui::AlertController::ActionStyle::Cancel, [&] { later = true; });
    alert->present(window.get());

    // Both steps put new views into the window after the alert, which would cover it if stacking
    // simply followed the order of insertion.
    window->setRootViewController(page("Tabs"));
    pages["Tabs"]->presentViewController(page("Login"), false);

    // The helper taps where a finger would: the alert's button must be on top.
    EXPECT_TRUE(pressAlertButton(QStringLiteral("稍后再说")));
    EXPECT_TRUE(later);
}

// Work put after the first frame must neither hold that frame back nor be lost.
TEST_F(WindowTest, WorkAfterTheFirstFrameRunsOnceTheWindowHasDrawn) {
    QStringList order;
    struct PaintLog : QObject {
        QStringList *order;
        bool eventFilter(QObject *, QEvent *event) override {
            // Only the first paint is noted, and returning false lets the window go on to draw as
            // usual.
            if (event->type() == QEvent::Paint && !order->contains(QStringLiteral("paint")))
                order->append(QStringLiteral("paint"));
            return false;
        }
    } paints;
    paints.order = &order;
    // Installed before show() so the first paint cannot be missed. Qt drops a filter object that
    // is destroyed, so paints may die before the fixture's window.
    window->installEventFilter(&paints);

    show(page("Tabs"));
    ui::Window::afterFirstFrame([&] { order.append(QStringLiteral("first")); });
    EXPECT_TRUE(order.isEmpty()) << "ran before the window drew";
    // A real paint is needed here, so the test waits for it instead of running the queue once.
    ASSERT_TRUE(waitUntil([&] { return order.contains(QStringLiteral("first")); }));
    EXPECT_EQ(order.join(QLatin1Char(' ')), QStringLiteral("paint first"));

    // Once drawn, later work is only posted.
    ui::Window::afterFirstFrame([&] { order.append(QStringLiteral("later")); });
    EXPECT_FALSE(order.contains(QStringLiteral("later")));
    processEvents();
    EXPECT_TRUE(order.contains(QStringLiteral("later")));
}

// With no window shown there is no frame to wait for, and the work must not be held for one that
// may never come. It still runs from the event loop, not inside the call.
TEST_F(WindowTest, WorkAfterTheFirstFrameWithoutAShownWindowIsOnlyPosted) {
    bool ran = false;
    ui::Window::afterFirstFrame([&] { ran = true; });
    EXPECT_FALSE(ran);
    processEvents();
    EXPECT_TRUE(ran);
}

TEST_F(WindowTest, KeyWindowIsTheOneMadeKeyLast) {
    ui::Window second;
    window->makeKeyAndVisible();
    EXPECT_EQ(ui::Window::keyWindow(), window.get());
    second.makeKeyAndVisible();
    EXPECT_EQ(ui::Window::keyWindow(), &second);
    // Becoming key leaves the size alone.
    EXPECT_EQ(window->size(), QSize(320, 568));
}

} // namespace
} // namespace test
