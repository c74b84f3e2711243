// What the tab bar's five first pages draw, for the demo account, a new account and
// long values; and the start page with the guide of a version's first run, in a window
// of its own as at launch.
#include "PageDrawing.h"

#include "app/JQXRootViewController.h"
#include "app/JQXRootViewModel.h"
#include "app/JQXTableBarController.h"
#include "app/NewFeatureGuide.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

using namespace drawing_test;

namespace {

class TabsDrawingTest : public PageDrawingTest {};

TEST_P(TabsDrawingTest, DrawsWithoutFaults) {
    expectDrawnWell();
}

bool openTab(PageDrawingTest &t, int tab) {
    return t.showTab(tab);
}

// The start page in a new window, as the program's launch shows it on a version's first
// run: it turns into the guide, whose last picture holds the enter button.
bool startWithGuide(PageDrawingTest &t) {
    platform::UserDefaults::standard().removeObjectForKey(NewFeatureGuide::kVersionKey);
    auto *window = new ui::Window;
    t.drawInFront(window);
    auto *start = new JQXRootViewController;
    start->setViewModel(new JQXRootViewModel);
    start->setWindow(window);
    auto *nav = new ui::NavigationController(start);
    nav->setNavigationBarHidden(true);
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    t.settle();
    t.answered();
    return qobject_cast<NewFeatureGuide *>(window->rootViewController()) != nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Pages, TabsDrawingTest,
    ::testing::ValuesIn(forEveryAccount({
        {"Community", [](PageDrawingTest &t) { return openTab(t, JQXTableBarController::kRezTab); }},
        {"Friends", [](PageDrawingTest &t) { return openTab(t, JQXTableBarController::kDizTab); }},
        {"Hometaste", [](PageDrawingTest &t) { return openTab(t, JQXTableBarController::kHometasteTab); }},
        // A job's company line is one line of fixed width that ends in "…" when longer.
        {"CityGroup",
         [](PageDrawingTest &t) { return openTab(t, JQXTableBarController::kZodTab); },
         {QStringLiteral("JQXSeekWorkCell/addressLabel")}},
        {"Mine", [](PageDrawingTest &t) { return openTab(t, JQXTableBarController::kMineTab); }, elidedNicknames()},
        {"StartGuide", startWithGuide},
    })),
    rowName);

} // namespace
