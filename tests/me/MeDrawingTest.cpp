// What the personal centre's pages draw, for the demo account, a new account and long
// values: the profile and account pages, its sex sheet and region chooser, the share
// sheet, an alert, the information pages and both settings.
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

JQXMyAccountViewController *mine(PageDrawingTest &t) {
    return t.showTab(kMine) ? t.pageOn<JQXMyAccountViewController>(kMine) : nullptr;
}

bool myInfo(PageDrawingTest &t) {
    return t.actOn(mine(t), [](JQXMyAccountViewController *p) { p->headerViewClick(); }) &&
           t.pageOn<JQXMyInfoViewController>(kMine);
}

bool tapMineRow(PageDrawingTest &t, int section, int row) {
    JQXMyAccountViewController *page = mine(t);
    return page && t.tapThrough(test::cellAt(page->tableView(), section, row));
}

// A row of the profile page, tapped.
bool fromMyInfo(PageDrawingTest &t, int section, int row) {
    if (!myInfo(t))
        return false;
    auto *info = t.pageOn<JQXMyInfoViewController>(kMine);
    return t.tapThrough(test::cellAt(info->tableView(), section, row));
}

INSTANTIATE_TEST_SUITE_P(
    Pages, MeDrawingTest,
    ::testing::ValuesIn(forEveryAccount({
        {"MyInfo", myInfo},
        {"Account", [](PageDrawingTest &t) { return fromMyInfo(t, 0, 2); }},
        {"About", [](PageDrawingTest &t) { return tapMineRow(t, 2, 1); }},
        {"ShakeSettings",
         [](PageDrawingTest &t) {
             return t.push(
                 JQXTableBarController::kZodTab,
                 nav::makePage(pages::Settings, pages::SettingsArgs{.from = pages::SettingsArgs::From::Shake}));
         }},
        {"MessagingSettings",
         [](PageDrawingTest &t) {
             return t.push(
                 JQXTableBarController::kDizTab,
                 nav::makePage(pages::Settings, pages::SettingsArgs{.from = pages::SettingsArgs::From::Messaging}));
         }},
        {"SexSheet", [](PageDrawingTest &t) { return fromMyInfo(t, 1, 0); }},
        {"Region", [](PageDrawingTest &t) { return fromMyInfo(t, 1, 1); }},
        {"ShareSheet",
         [](PageDrawingTest &t) { return t.actOn(mine(t), [](JQXMyAccountViewController *p) { p->startShare(); }); },
         elidedNicknames()},
        // "清除缓存" asks first, in an alert over the page.
        {"ClearCacheAlert", [](PageDrawingTest &t) { return tapMineRow(t, 2, 0); }, elidedNicknames()},
    })),
    rowName);

} // namespace
