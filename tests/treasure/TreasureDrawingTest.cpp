// What the treasure boxes' pages draw, for the demo account, a new account and long
// values: the collected offers, the boxes found and a box's page.
#include "../app/PageDrawing.h"

#include "app/JQXTableBarController.h"
#include "core/nav/Pages.h"

using namespace drawing_test;

namespace {

class TreasureDrawingTest : public PageDrawingTest {};

TEST_P(TreasureDrawingTest, DrawsWithoutFaults) {
    expectDrawnWell();
}

INSTANTIATE_TEST_SUITE_P(
    Pages, TreasureDrawingTest,
    ::testing::ValuesIn(forEveryAccount({
        // Scrolled to its end, the top row's date lies under the pinned "最近30天" header.
        {"Collected",
         [](PageDrawingTest &t) { return t.push(JQXTableBarController::kMineTab, nav::makePage(pages::Collected)); },
         {QStringLiteral("JQXCollectTableViewCell/dateLabel")}},
        {"TreasureList",
         [](PageDrawingTest &t) { return t.push(JQXTableBarController::kZodTab, nav::makePage(pages::TreasureList)); }},
        {"NewBox",
         [](PageDrawingTest &t) {
             return t.push(JQXTableBarController::kZodTab, nav::makePage(pages::NewBox, QStringLiteral("3")));
         }},
    })),
    rowName);

} // namespace
