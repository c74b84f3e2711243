// What the wallet's pages draw, for the demo account, a new account and long values:
// the change and its records, the withdrawal, the peaches, selling and giving them.
#include "../app/PageDrawing.h"

#include "app/JQXTableBarController.h"
#include "core/nav/Pages.h"
#include "wallet/JQXBalanceViewController.h"
#include "wallet/JQXMyPeachViewController.h"

using namespace drawing_test;

namespace {

constexpr int kMine = JQXTableBarController::kMineTab;

class WalletDrawingTest : public PageDrawingTest {};

TEST_P(WalletDrawingTest, DrawsWithoutFaults) {
    expectDrawnWell();
}

bool balance(PageDrawingTest &t) {
    return t.push(kMine, nav::makePage(pages::Balance));
}

bool fromBalance(PageDrawingTest &t, QWidget *(*control)(JQXBalanceViewController *)) {
    if (!balance(t))
        return false;
    auto *page = t.pageOn<JQXBalanceViewController>(kMine);
    return page && t.tapThrough(control(page));
}

bool sellPeaches(PageDrawingTest &t) {
    if (!t.push(kMine, nav::makePage(pages::MyPeach)))
        return false;
    auto *page = t.pageOn<JQXMyPeachViewController>(kMine);
    return page && t.tapThrough(page->sellButton());
}

INSTANTIATE_TEST_SUITE_P(
    Pages, WalletDrawingTest,
    ::testing::ValuesIn(forEveryAccount({
        {"Balance", balance},
        {"Records",
         [](PageDrawingTest &t) {
             return fromBalance(t, [](JQXBalanceViewController *p) -> QWidget * { return p->recordView(); });
         }},
        {"Withdrawal",
         [](PageDrawingTest &t) {
             return fromBalance(t, [](JQXBalanceViewController *p) -> QWidget * { return p->drawButton(); });
         }},
        {"MyPeach", [](PageDrawingTest &t) { return t.push(kMine, nav::makePage(pages::MyPeach)); }},
        {"SellPeaches", sellPeaches},
        {"SendPeach",
         [](PageDrawingTest &t) {
             return t.push(JQXTableBarController::kDizTab,
                           nav::makePage(pages::SendPeach, QStringLiteral("13900139000"), [](const QString &) {}));
         }},
    })),
    rowName);

} // namespace
