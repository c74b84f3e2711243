// What the treasure boxes' pages draw, for the demo account, a new account and long
// values: the collected offers, the boxes found, a box's page and the map's guidance
// its address opens.
#include "../app/PageDrawing.h"

#include "UiTest.h"
#include "app/JQXTableBarController.h"
#include "core/nav/Pages.h"
#include "kits/Kits.h"
#include "kits/map/LocalLocationKit.h"
#include "kits/map/LocalNaviKit.h"
#include "kits/map/SearchKit.h"
#include "treasure/JQXBoxNavigator.h"
#include "treasure/JQXNewBoxInfoViewController.h"

using namespace drawing_test;

namespace {

class TreasureDrawingTest : public PageDrawingTest {};

bool openNewBox(PageDrawingTest &t) {
    return t.push(JQXTableBarController::kZodTab, nav::makePage(pages::NewBox, QStringLiteral("3")));
}

// The map's guidance, as the box's address opens it: once the position and the route
// are found on the clock, the guidance page is presented over the box.
bool guidance(PageDrawingTest &t) {
    kits::Kits::instance().setLocation(std::make_unique<kits::LocalLocationKit>());
    kits::Kits::instance().setSearch(std::make_unique<kits::LocalSearchKit>());
    kits::Kits::instance().setNavi(std::make_unique<kits::LocalNaviKit>());
    if (!openNewBox(t))
        return false;
    auto *box = qobject_cast<JQXNewBoxInfoViewController *>(t.shownPage());
    if (!box || !box->locationView() || !test::tap(box->locationView()))
        return false;
    for (int second = 0; second <= JQXBoxNavigator::kWaitSeconds; ++second) {
        t.advance(1000);
        t.settle();
        if (t.shownPage() != box)
            break;
    }
    t.answered();
    return t.shownPage() != box;
}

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
        {"NewBox", openNewBox},
        {"Guidance", guidance},
    })),
    rowName);

} // namespace
