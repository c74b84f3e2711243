// The balance page: the money, the pass code of an unbound payout channel, the
// withdrawal page of a bound one.
#include "WalletTest.h"

#include "DrawingCheck.h"
#include "Recorder.h"

#include "core/net/ClientMapping.h"
#include "core/net/Httphelper.h"
#include "core/net/JsonMap.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "wallet/JQXBalanceViewController.h"
#include "wallet/JQXDrawMoneyViewController.h"
#include "wallet/JQXDrawRecordViewController.h"

#include <QJsonDocument>

using namespace wallet_test;

namespace {

class BalanceTest : public WalletTest {
protected:
    // Uses EXPECT because the ASSERT macros return void and cannot stand in a function with a
    // result. A failed step therefore runs on, and callers have to ASSERT the returned page before
    // using it.
    JQXBalanceViewController *openBalance(const Account &account) {
        logIn(account);
        EXPECT_TRUE(tapMeRow(0));
        EXPECT_TRUE(waitIdle());
        return top<JQXBalanceViewController>();
    }
    // Asks the service directly, past the page, so the expected amounts do not come from the
    // labels under test.
    QJsonObject money() { return mainGet(QStringLiteral("user/money")); }
};

TEST_F(BalanceTest, ShowsTheMoneyAsTheServiceHasIt) {
    JQXBalanceViewController *page = openBalance(kUnbound);
    ASSERT_TRUE(page);
    const QJsonObject held = money();
    EXPECT_EQ(page->balanceMoneyView()->rightTitleLabel()->text(), json::text(held, u"resultCode.money"));
    EXPECT_EQ(page->frozenMoneyView()->rightTitleLabel()->text(), json::text(held, u"resultCode.frozenMoney"));
    EXPECT_FALSE(page->bgView()->isVisible());
}

TEST_F(BalanceTest, AnUnboundChannelShowsThePassCodeUntilATouch) {
    JQXBalanceViewController *page = openBalance(kUnbound);
    ASSERT_TRUE(page);
    ASSERT_TRUE(test::tap(page->drawButton()));
    // Checked before any wait: the button is locked from the tap until the answer, which keeps a
    // second tap from asking again.
    EXPECT_FALSE(page->drawButton()->isEnabled());
    ASSERT_TRUE(waitIdle());
    EXPECT_TRUE(page->drawButton()->isEnabled());
    ASSERT_TRUE(page->bgView()->isVisible());
    EXPECT_EQ(topPage(), page);

    // The key lives half an hour: asking again gives the one on the panel.
    test::Recorder<QJsonValue> again(Httphelper::AFPOST(mainHost() + QStringLiteral("trade/withdraw/getbindkey"),
                                                        {{QStringLiteral("token"), token()}}));
    ASSERT_TRUE(test::waitUntil([&] { return again.finished(); }));
    const QString key = json::text(again.last(), u"resultCode.key");
    // With an empty key the comparison below would be satisfied by a label that shows its prefix
    // and nothing else.
    ASSERT_FALSE(key.isEmpty());
    EXPECT_EQ(page->commandLabel()->text(), QStringLiteral("口令号：") + key);
    EXPECT_TRUE(test::findByText(page->bgView(), QStringLiteral("30分钟内有效")));
    // The page's rows and button do not show through the panel.
    const test::DrawingCheck check{{QStringLiteral("NavigatonBarView/navgationBarLeftButton")}};
    const QStringList faults = check.faults(page->view());
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();

    ASSERT_TRUE(test::tap(page->bgView()));
    EXPECT_FALSE(page->bgView()->isVisible());
    EXPECT_TRUE(page->drawButton()->isVisible());
    EXPECT_TRUE(page->balanceMoneyView()->isVisible());
}

TEST_F(BalanceTest, TheBackButtonLeavesWhileThePassCodeShows) {
    JQXBalanceViewController *page = openBalance(kUnbound);
    ASSERT_TRUE(page);
    ASSERT_TRUE(test::tap(page->drawButton()));
    ASSERT_TRUE(waitIdle());
    ASSERT_TRUE(page->bgView()->isVisible());
    // The panel is up but must leave the navigation bar reachable; the tap pops the page without
    // closing the panel first.
    ASSERT_TRUE(test::tap(page->navigationBarView()->leftButton()));
    settle();
    EXPECT_EQ(topPage(), me.data());
}

TEST_F(BalanceTest, ARefusedKeyAnswerIsATipAndNothingOpens) {
    // kRich has a bound channel, so an answered key request would open the withdrawal page. That
    // nothing opens is therefore the refusal's doing.
    JQXBalanceViewController *page = openBalance(kRich);
    ASSERT_TRUE(page);
    server().setFault(QStringLiteral("main/trade/withdraw/getbindkey"),
                      server::Fault{server::FaultKind::Refusal, QStringLiteral("提现通道维护中"), 20001});
    ASSERT_TRUE(test::tap(page->drawButton()));
    ASSERT_TRUE(waitIdle());
    settle();
    EXPECT_EQ(test::currentTipText(), QStringLiteral("提现通道维护中"));
    EXPECT_FALSE(page->bgView()->isVisible());
    EXPECT_EQ(topPage(), page);
}

// ---- answers whose amounts are mistyped ----

struct BalanceAnswerCase {
    const char *name;
    const char *answer;
    // The balance read; null when the answer cannot be read.
    const char *money;
};

class BalanceAnswer : public ::testing::TestWithParam<BalanceAnswerCase> {};

TEST_P(BalanceAnswer, AmountsAsTextReadAndUnreadableAmountsFail) {
    const BalanceAnswerCase &c = GetParam();
    test::Recorder<JQXBalanceMoney> rec(mapping::objectReadOnSuccess<JQXBalanceMoney>(
        rx::Observable<QJsonValue>::just(QJsonDocument::fromJson(c.answer).object())));
    ASSERT_TRUE(rec.finished());
    // A null money expects an error, while "" expects a delivered model whose money is empty, so
    // the two must not be swapped.
    if (c.money) {
        ASSERT_TRUE(rec.errors.empty());
        ASSERT_FALSE(rec.values.empty());
        EXPECT_EQ(rec.last().money, QString::fromUtf8(c.money));
    } else {
        EXPECT_FALSE(rec.errors.empty()) << "an unreadable balance is no balance of 0.00";
    }
}

// Amounts are kept as text, not parsed: "12.50" keeps its zero, the number 12.5 reads as "12.5",
// and even "abc" passes. An object, null or array in an amount's place fails the whole answer, so
// frozenMoney as [0] fails although money is readable. frozenMoney may be left out, money may not.
// With code 40001 the amounts are not demanded, and the answer is delivered with an empty money.
INSTANTIATE_TEST_SUITE_P(
    Answers, BalanceAnswer,
    ::testing::Values(
        BalanceAnswerCase{"Numbers", R"({"code":10000,"resultCode":{"money":12.5,"frozenMoney":0}})", "12.5"},
        BalanceAnswerCase{"NumbersAsText", R"({"code":10000,"resultCode":{"money":"12.50","frozenMoney":"1"}})",
                          "12.50"},
        BalanceAnswerCase{"FrozenLeftOut", R"({"code":10000,"resultCode":{"money":"3.00"}})", "3.00"},
        BalanceAnswerCase{"RefusalWithoutAmounts", R"({"code":40001,"message":"x"})", ""},
        BalanceAnswerCase{"MoneyAsObject", R"({"code":10000,"resultCode":{"money":{"text":"12.50"}}})", nullptr},
        BalanceAnswerCase{"MoneyNull", R"({"code":10000,"resultCode":{"money":null}})", nullptr},
        BalanceAnswerCase{"MoneyAsOtherText", R"({"code":10000,"resultCode":{"money":"abc"}})", "abc"},
        BalanceAnswerCase{"FrozenAsArray", R"({"code":10000,"resultCode":{"money":"1","frozenMoney":[0]}})", nullptr},
        BalanceAnswerCase{"NoResult", R"({"code":10000})", nullptr},
        BalanceAnswerCase{"ResultNull", R"({"code":10000,"resultCode":null})", nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(BalanceTest, AnUnreadableBalanceIsTheNetworkTipAndTheLastBalanceStays) {
    JQXBalanceViewController *page = openBalance(kRich);
    ASSERT_TRUE(page);
    const QString shown = page->balanceMoneyView()->rightTitleLabel()->text();
    // An empty label would make the later comparison pass without showing that the balance was
    // kept.
    ASSERT_FALSE(shown.isEmpty());
    server::Fault fault{server::FaultKind::Mistyped};
    fault.mistype = server::Mistype::NoResult;
    server().setFault(QStringLiteral("main/user/money"), fault);
    // Called on the view model directly, so the second answer meets a page that already shows a
    // balance.
    page->viewModel()->requestSurplusMoney({{QStringLiteral("token"), token()}});
    ASSERT_TRUE(waitIdle());
    settle();
    EXPECT_EQ(test::currentTipText(), kNetworkTip);
    EXPECT_EQ(page->balanceMoneyView()->rightTitleLabel()->text(), shown);
    ASSERT_TRUE(page->viewModel()->balanceModel());
    EXPECT_EQ(page->viewModel()->balanceModel()->money, shown);
}

TEST_F(BalanceTest, ABoundChannelOpensTheWithdrawalPageOnceWithTheBalance) {
    JQXBalanceViewController *page = openBalance(kRich);
    ASSERT_TRUE(page);
    const QString shown = page->balanceMoneyView()->rightTitleLabel()->text();
    ASSERT_TRUE(test::tap(page->drawButton()));
    // The tap has disabled the button, so the handler is called directly to stand for a second
    // press before the answer. One request and one new page must come of the two.
    page->drawMoneyButton();
    ASSERT_TRUE(waitIdle());
    settle();
    EXPECT_EQ(requestsTo(QStringLiteral("main/trade/withdraw/getbindkey")).size(), 1);
    auto *draw = top<JQXDrawMoneyViewController>();
    ASSERT_TRUE(draw);
    // The me page, the balance page and one withdrawal page; a double opening would make it 4.
    EXPECT_EQ(navigation()->viewControllers().size(), 3);
    EXPECT_EQ(draw->moneyView()->rightTitleLabel()->text(), shown);
    EXPECT_TRUE(navigation()->hidesBottomBar());
}

TEST_F(BalanceTest, TheRecordsOpenFromTheRowAndTheBarButton) {
    JQXBalanceViewController *page = openBalance(kRich);
    ASSERT_TRUE(page);
    ASSERT_TRUE(test::tap(page->recordView()));
    settle();
    ASSERT_TRUE(top<JQXDrawRecordViewController>());
    navigation()->popViewController(false);
    settle();
    ASSERT_TRUE(test::tap(page->navigationBarView()->rightButton()));
    settle();
    EXPECT_TRUE(top<JQXDrawRecordViewController>());
}

// The records page once the "暂无信息" tip has passed: the rows, or with none the
// empty-list look saying so, never a blank page.
struct RecordsCase {
    const char *name;
    Account account;
    bool none;
    WALLET_ROW_NAME(RecordsCase)
};

// BalanceTest is a plain fixture without parameters, so WithParamInterface is mixed in to give
// GetParam() beside its helpers.
class RecordsTest : public BalanceTest, public ::testing::WithParamInterface<RecordsCase> {};

TEST_P(RecordsTest, ShowTheRowsOrSayThereAreNone) {
    JQXBalanceViewController *balance = openBalance(GetParam().account);
    ASSERT_TRUE(balance);
    ASSERT_TRUE(test::tap(balance->recordView()));
    settle();
    ASSERT_TRUE(waitIdle());
    letTipGo();
    auto *page = top<JQXDrawRecordViewController>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->tableView()->numberOfRows(0) == 0, GetParam().none);
    auto *empty = qobject_cast<ui::Label *>(test::findWidget(page->view(), QStringLiteral("noDataLabel")));
    // A label that is missing and one that is hidden count the same, so the page is free to create
    // it when needed.
    EXPECT_EQ(empty && empty->isVisible(), GetParam().none);
    if (GetParam().none && empty) {
        EXPECT_EQ(empty->text(), QStringLiteral("暂无信息"));
    }
}

INSTANTIATE_TEST_SUITE_P(Accounts, RecordsTest,
                         ::testing::Values(RecordsCase{"WithRecords", kRich, false},
                                           RecordsCase{"None", kUnbound, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// No account is logged in here. The gate is presented over the me page, not pushed, so topPage()
// stays the same and presentedViewController() has to be asked. It is dismissed before the next
// row is tapped, and no money request may have gone out.
TEST_F(BalanceTest, WithoutASessionTheWalletRowsOpenTheLoginGate) {
    for (int row : {0, 1}) {
        ASSERT_TRUE(tapMeRow(row));
        EXPECT_EQ(topPage(), me.data());
        ASSERT_TRUE(me->presentedViewController()) << row;
        me->dismissViewController(false);
        settle();
    }
    EXPECT_TRUE(requestsTo(QStringLiteral("main/user/money")).isEmpty());
}

} // namespace
