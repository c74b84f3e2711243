/*
 * Drives a navigation controller through pushes, pops and whole-stack replacements, and compares
 * the appearance calls, the pages left and the bar with what is expected. The pages write their
 * calls into one log, which takeLog() hands over as a single line. A table of stack changes runs
 * both animated and instant against the same log; the single tests cover handing over a popped
 * page, interrupted animations, deletion and the bar. advance() carries an animation to its end,
 * and processEvents() must run before a test looks for deleted pages or buttons.
 */
#include "UiFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"

#include <functional>

using ui::NavigationController;
using ui::ViewController;

namespace test {
namespace {

// One change to a stack and its full outcome. Stacks are listed from the root to the top page.
struct StackCase {
    const char *name;
    QStringList initial;
    // `page` finds a page by name. The cases depend on getting the page already in the stack:
    // popping to a fresh "B" would not find it.
    std::function<void(NavigationController &, const std::function<ViewController *(const char *)> &page,
                       bool animated)>
        change;
    QStringList stackAfter;
    // The whole log once the change has ended.
    const char *logAfter;
    // Pages that must be deleted once the events have run.
    QStringList released;
};
// GoogleTest finds this overload by the argument's type; without it a failure would print the
// struct's raw bytes.
void PrintTo(const StackCase &c, std::ostream *os) {
    *os << c.name;
}

// The bool is the `animated` flag, so each case runs twice and its `logAfter` has to hold for both
// runs.
class StackChangeTest : public UiFixture, public ::testing::WithParamInterface<std::tuple<StackCase, bool>> {};

TEST_P(StackChangeTest, CallsAppearanceInOrderAndReleasesWhatLeft) {
    const auto &[c, animated] = GetParam();
    auto *nav = new NavigationController;
    nav->setViewControllers(pagesNamed(c.initial));
    // The expected logs say nothing of the first page's own loading and appearing, so the log has
    // to be empty again when show() returns.
    show(nav);

    c.change(
        *nav, [this](const char *name) { return pagesNamed({QString::fromUtf8(name)}).first(); }, animated);
    if (animated) {
        // Only the "will" half has run; the rest waits for the animation's end.
        for (const QString &line : std::as_const(log))
            EXPECT_FALSE(line.endsWith(QLatin1String("Appear")) && line.contains(QLatin1String(".did")))
                << line.toStdString();
    }
    // Ends the animated run. In the instant run it must add nothing to the log, because the two
    // share one expected text.
    advance(ViewController::kTransitionMs);

    EXPECT_EQ(names(nav->viewControllers()), names(pagesNamed(c.stackAfter)));
    EXPECT_EQ(takeLog(), c.logAfter);
    // Pages that left are deleted from the event loop, not inside the change, so the null checks
    // below would come too early without this.
    processEvents();
    for (const QString &name : c.released)
        EXPECT_TRUE(pages[name].isNull()) << name.toStdString() << " should be deleted";
    for (const QString &name : c.stackAfter)
        EXPECT_FALSE(pages[name].isNull()) << name.toStdString() << " should live";
    EXPECT_FALSE(nav->isTransitioning());
}

// The logs also show that views load late. After {"A", "B"} is shown, A has not been loaded, so
// popping B starts with "A.didLoad"; popping from C to the root never mentions B, which is
// released without having loaded.
const StackCase kStackCases[] = {
    {"Push",
     {"A"},
     [](NavigationController &nav, const auto &page, bool animated) { nav.pushViewController(page("B"), animated); },
     {"A", "B"},
     "B.didLoad, A.willDisappear, B.willAppear, A.didDisappear, B.didAppear",
     {}},
    {"Pop",
     {"A", "B"},
     [](NavigationController &nav, const auto &, bool animated) { nav.popViewController(animated); },
     {"A"},
     "A.didLoad, B.willDisappear, A.willAppear, B.didDisappear, A.didAppear",
     {"B"}},
    {"PopToRootSkipsTheMiddle",
     {"A", "B", "C"},
     [](NavigationController &nav, const auto &, bool animated) { nav.popToRootViewController(animated); },
     {"A"},
     "A.didLoad, C.willDisappear, A.willAppear, C.didDisappear, A.didAppear",
     {"B", "C"}},
    {"PopToMiddle",
     {"A", "B", "C"},
     [](NavigationController &nav, const auto &page, bool animated) { nav.popToViewController(page("B"), animated); },
     {"A", "B"},
     "B.didLoad, C.willDisappear, B.willAppear, C.didDisappear, B.didAppear",
     {"C"}},
    {"ReplaceTop",
     {"A", "B"},
     [](NavigationController &nav, const auto &page, bool animated) {
         // A is handed in again and kept. Only the top differs, so B and C get calls and A gets
         // none.
         nav.setViewControllers({page("A"), page("C")}, animated);
     },
     {"A", "C"},
     "C.didLoad, B.willDisappear, C.willAppear, B.didDisappear, C.didAppear",
     {"B"}},
    {"ReplaceBelowTheTopKeepsItOnScreen",
     {"A", "B"},
     [](NavigationController &nav, const auto &page, bool animated) {
         // B is on top before and after, so nothing appears or disappears. C goes in beneath
         // without loading, and A is still released.
         nav.setViewControllers({page("C"), page("B")}, animated);
     },
     {"C", "B"},
     "",
     {"A"}},
    {"PushOfAPageInTheStackIsRefused",
     {"A", "B"},
     [](NavigationController &nav, const auto &page, bool animated) { nav.pushViewController(page("A"), animated); },
     {"A", "B"},
     "",
     {}},
    {"PopOfTheRootDoesNothing",
     {"A"},
     [](NavigationController &nav, const auto &, bool animated) {
         // With just the root left there is nothing to pop: the answer is null and the root stays.
         EXPECT_EQ(nav.popViewController(animated), nullptr);
     },
     {"A"},
     "",
     {}},
    {"EmptyStackIsRefused",
     {"A", "B"},
     [](NavigationController &nav, const auto &, bool animated) { nav.setViewControllers({}, animated); },
     {"A", "B"},
     "",
     {}},
};

// Bool() supplies false and true, which doubles the table.
INSTANTIATE_TEST_SUITE_P(Navigation, StackChangeTest,
                         ::testing::Combine(::testing::ValuesIn(kStackCases), ::testing::Bool()), [](const auto &info) {
                             // Gives names such as "PushInstant" and "PushAnimated". The suffix
                             // keeps the two runs of a case apart, as test names must be unique.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "Animated" : "Instant");
                         });

class NavigationTest : public UiFixture {};

TEST_F(NavigationTest, PoppedPageTakenByTheCallerSurvives) {
    auto *nav = new NavigationController(page("A"));
    nav->pushViewController(page("B"), false);
    show(nav);
    NavigationController other(page("C"));

    ViewController *popped = nav->popViewController(false);
    ASSERT_EQ(popped, pages["B"].data());
    // Must come before the events run: the new stack takes over the page while its deletion is
    // still pending, which is what keeps it alive.
    other.pushViewController(popped, false);
    processEvents();

    ASSERT_FALSE(pages["B"].isNull());
    EXPECT_EQ(pages["B"]->navigationController(), &other);
    EXPECT_EQ(names(other.viewControllers()), "C B");
}

TEST_F(NavigationTest, ChangeDuringAnAnimationFinishesTheRunningOneFirst) {
    auto *nav = new NavigationController(page("A"));
    show(nav);

    nav->pushViewController(page("B"), true);
    nav->pushViewController(page("C"), true);
    // The second push completes the first one at once, so "A.didDisappear, B.didAppear" come
    // before C even loads. Only the "will" half of C's push is there yet.
    EXPECT_EQ(takeLog(), "B.didLoad, A.willDisappear, B.willAppear, A.didDisappear, B.didAppear, "
                         "C.didLoad, B.willDisappear, C.willAppear");
    advance(ViewController::kTransitionMs);
    EXPECT_EQ(takeLog(), "B.didDisappear, C.didAppear");
    EXPECT_EQ(names(nav->viewControllers()), "A B C");
}

TEST_F(NavigationTest, TopPageDeletedDirectlyUncoversThePageBelow) {
    auto *nav = new NavigationController(page("A"));
    nav->pushViewController(page("B"), false);
    show(nav);

    // No pop is called. The stack has to notice the deletion itself, and A, never loaded so far,
    // must load and appear.
    delete pages["B"].data();

    EXPECT_EQ(names(nav->viewControllers()), "A");
    EXPECT_EQ(takeLog(), "A.didLoad, A.willAppear, A.didAppear");
    ASSERT_TRUE(pages["A"]->isViewLoaded());
    EXPECT_TRUE(pages["A"]->view()->isVisible());
}

TEST_F(NavigationTest, ControllerDeletedMidAnimationLeavesNothingBehind) {
    auto *nav = new NavigationController(page("A"));
    show(nav);
    QPointer<NavigationController> guard(nav);

    nav->pushViewController(page("B"), true);
    // Replacing the window's root deletes the navigation controller while B is still sliding in.
    window->setRootViewController(page("Root"));
    processEvents();
    ASSERT_TRUE(guard.isNull());
    // Drops what the replacement logged, so that anything found below could only come from the
    // abandoned animation.
    log.clear();

    advance(ViewController::kTransitionMs);
    EXPECT_EQ(takeLog(), "");
}

TEST_F(NavigationTest, BarShowsBackChevronAndTitleOfTheTopPage) {
    auto *nav = new NavigationController(page("A"));
    show(nav);
    ui::NavigationBar *bar = nav->navigationBar();
    EXPECT_EQ(find<ui::Button>(window.get(), "backButton"), nullptr);
    EXPECT_EQ(bar->title(), "A");

    nav->pushViewController(page("B"), false);
    // Set after the push, so the bar has to follow later changes to the item, not just read it
    // when the page arrives.
    pages["B"]->navigationItem()->setTitle(QStringLiteral("详情"));
    EXPECT_EQ(bar->title(), "详情");
    auto *back = find<ui::Button>(window.get(), "backButton");
    ASSERT_NE(back, nullptr);

    ASSERT_TRUE(tap(back));
    advance(ViewController::kTransitionMs);
    EXPECT_EQ(names(nav->viewControllers()), "A");
    EXPECT_EQ(bar->title(), "A");
    // The back button is removed from the event loop, so it is looked for only after this.
    processEvents();
    EXPECT_EQ(find<ui::Button>(window.get(), "backButton"), nullptr);
}

TEST_F(NavigationTest, PageItemsReplaceOrHideTheBackButton) {
    auto *nav = new NavigationController(page("A"));
    nav->pushViewController(page("B"), false);
    show(nav);
    int saved = 0;

    pages["B"]->navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withTitle(
        QStringLiteral("保存"), [&] { ++saved; }, QStringLiteral("saveButton")));
    ASSERT_TRUE(tap(find<ui::Button>(window.get(), "saveButton")));
    EXPECT_EQ(saved, 1);

    // Hiding the button changes the bar alone; B stays on the stack.
    pages["B"]->navigationItem()->setHidesBackButton(true);
    processEvents();
    EXPECT_EQ(find<ui::Button>(window.get(), "backButton"), nullptr);
    EXPECT_EQ(names(nav->viewControllers()), "A B");
}

TEST_F(NavigationTest, PagesLieBelowTheBarUnlessItIsHidden) {
    auto *nav = new NavigationController(page("A"));
    show(nav);
    ui::View *v = pages["A"]->view();

    // The window is 320 by 568. The bar takes the top 64, which leaves 568 - 64 = 504 for the
    // page; with the bar hidden the same view grows to the whole window.
    EXPECT_EQ(QRect(v->mapTo(window.get(), QPoint(0, 0)), v->size()), QRect(0, 64, 320, 504));
    nav->setNavigationBarHidden(true);
    EXPECT_EQ(QRect(v->mapTo(window.get(), QPoint(0, 0)), v->size()), QRect(0, 0, 320, 568));
    EXPECT_FALSE(nav->navigationBar()->isVisible());
}

} // namespace
} // namespace test
