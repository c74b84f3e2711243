// What the tab bar's five first pages draw, for the demo account, a new account and
// long values.
#include "PageDrawing.h"

#include "app/JQXTableBarController.h"

using namespace drawing_test;

namespace {

class TabsDrawingTest : public PageDrawingTest {};

TEST_P(TabsDrawingTest, DrawsWithoutFaults) {
    expectDrawnWell();
}

bool openTab(PageDrawingTest &t, int tab) {
    return t.showTab(tab);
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
    })),
    rowName);

} // namespace
