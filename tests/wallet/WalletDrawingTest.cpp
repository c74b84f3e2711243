// What the wallet's pages draw, for the demo account, a new account and long values:
// the change and its records, the withdrawal, the pass code, the identity pages, the
// peaches, selling and giving them.
#include "../app/PageDrawing.h"

#include "app/JQXTableBarController.h"
#include "core/nav/Pages.h"
#include "server/Database.h"
#include "server/StandInServer.h"
#include "wallet/JQXAuthenticationController.h"
#include "wallet/JQXBalanceViewController.h"
#include "wallet/JQXMyPeachViewController.h"
#include "wallet/JQXTakePhotoController.h"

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

// "我要提现" of an account whose payout channel is not bound yet: the pass code's sheet
// over the change. A new account has first sold a friend's 300 peaches, the least it
// may withdraw being 2.00.
bool passCode(PageDrawingTest &t) {
    server::Database &db = t.server().databaseForTesting();
    const bool fresh = t.GetParam().account == DrawnAccount::New;
    const QString wallet = QStringLiteral(" WHERE user_id = (SELECT id FROM users WHERE mobile = ?)");
    const QString mobile = fresh ? test::kNewMobile : test::kDemoMobile;
    if (db.exec(QStringLiteral("UPDATE wallets SET payout_bound = 0") + wallet, {mobile}) != 1 ||
        (fresh && db.exec(QStringLiteral("UPDATE wallets SET money_cents = 300") + wallet, {mobile}) != 1) ||
        !balance(t))
        return false;
    auto *page = t.pageOn<JQXBalanceViewController>(kMine);
    return page && t.tapThrough(page->drawButton()) && page->bgView()->isVisible();
}

// The identity notice, as the withdrawal's check leads to it without an identity card.
bool identity(PageDrawingTest &t) {
    return t.push(kMine, new JQXAuthenticationController);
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
        {"PassCode", passCode},
        {"Identity", identity},
        {"IdentityPhotos",
         [](PageDrawingTest &t) {
             auto *notice = identity(t) ? t.pageOn<JQXAuthenticationController>(kMine) : nullptr;
             return notice && t.tapThrough(notice->photoButton()) && t.pageOn<JQXTakePhotoController>(kMine);
         }},
    })),
    rowName);

} // namespace
