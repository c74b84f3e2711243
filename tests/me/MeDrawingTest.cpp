// What the personal centre's pages draw, for the demo account, a new account and long
// values: the profile and account pages, the information pages and both settings.
#include "../app/PageDrawing.h"

#include "UiTest.h"
#include "app/JQXTableBarController.h"
#include "core/nav/Pages.h"
#include "me/JQXMyAccountViewController.h"
#include "me/JQXMyInfoViewController.h"
#include "platform/ui/TableView.h"

using namespace drawing_test;

namespace {

constexpr int kMine = JQXTableBarController::kMineTab;

class MeDrawingTest : public PageDrawingTest {};

TEST_P(MeDrawingTest, DrawsWithoutFaults) {
    expectDrawnWell();
}

bool tapMineRow(PageDrawingTest &t, int section, int row) {
    if (!t.showTab(kMine))
        return false;
    auto *mine = t.pageOn<JQXMyAccountViewController>(kMine);
    return mine && t.tapThrough(test::cellAt(mine->tableView(), section, row));
}

bool myInfo(PageDrawingTest &t) {
    if (!t.showTab(kMine))
        return false;
    auto *mine = t.pageOn<JQXMyAccountViewController>(kMine);
    if (!mine)
        return false;
    mine->headerViewClick();
    t.settle();
    return t.answered() && t.pageOn<JQXMyInfoViewController>(kMine);
}

bool accountPage(PageDrawingTest &t) {
    if (!myInfo(t))
        return false;
    auto *info = t.pageOn<JQXMyInfoViewController>(kMine);
    return t.tapThrough(test::cellAt(info->tableView(), 0, 2));
}

INSTANTIATE_TEST_SUITE_P(Pages, MeDrawingTest,
                         ::testing::ValuesIn(forEveryAccount({
                             {"MyInfo", myInfo},
                             {"Account", accountPage},
                             {"About", [](PageDrawingTest &t) { return tapMineRow(t, 2, 1); }},
                             {"ShakeSettings",
                              [](PageDrawingTest &t) {
                                  return t.push(
                                      JQXTableBarController::kZodTab,
                                      nav::makePage(pages::Settings,
                                                    pages::SettingsArgs{.from = pages::SettingsArgs::From::Shake}));
                              }},
                             {"MessagingSettings",
                              [](PageDrawingTest &t) {
                                  return t.push(
                                      JQXTableBarController::kDizTab,
                                      nav::makePage(pages::Settings,
                                                    pages::SettingsArgs{.from = pages::SettingsArgs::From::Messaging}));
                              }},
                         })),
                         rowName);

} // namespace
