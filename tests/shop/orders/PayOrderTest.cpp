// Paying an existing order by balance against the stand-in: the service's total taken
// exactly once, the order confirmed paid by its detail; a short balance is known before
// anything is sent.
#include "ServerTest.h"
#include "UiTest.h"

#include "core/net/NetworkCall.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "server/Database.h"
#include "server/ServerState.h"
#include "shop/orders/JQXPayOrderViewModel.h"

#include <gtest/gtest.h>

namespace {

class PayOrder : public test::ServerTest {
protected:
    void logIn(const QString &phone) {
        JQXUserInfoManagerShared::writeEncrypted(session_key::kAccessToken, server().issueTokenForTesting(phone));
    }
    bool settled() {
        const bool done = test::waitUntil([] { return net::requestsInFlight() == 0; });
        test::processEvents();
        return done;
    }
};

TEST_F(PayOrder, ABalancePaymentIsConfirmedByTheOrdersDetail) {
    logIn(QStringLiteral("13800138000"));
    JQXPayOrderViewModel vm(1, QStringLiteral("1"), QStringLiteral("20261201000001"), 0);
    vm.requestPayOrder();
    ASSERT_TRUE(settled());
    EXPECT_EQ(vm.dataModel().member.money, "128.50");
    EXPECT_TRUE(vm.isExtraPay());
    vm.requestTraderPay(QStringLiteral("01"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(vm.paySuccessModel().message, "支付成功");
    vm.checkPaid();
    ASSERT_TRUE(settled());
    EXPECT_TRUE(vm.orderPaid());
    vm.requestPayOrder();
    ASSERT_TRUE(settled());
    EXPECT_EQ(vm.dataModel().member.money, "48.70");
    vm.requestTraderPay(QStringLiteral("01"));
    ASSERT_TRUE(settled());
    EXPECT_FALSE(vm.paySuccessModel().isSuccess());
}

TEST_F(PayOrder, AShortBalanceIsKnownAndAnUnpaidOrderIsNotTakenForPaid) {
    logIn(QStringLiteral("13900139000"));
    JQXPayOrderViewModel vm(1, QStringLiteral("2"), QStringLiteral("20261205000013"), 0);
    vm.requestPayOrder();
    ASSERT_TRUE(settled());
    EXPECT_EQ(vm.dataModel().member.money, "6.80");
    EXPECT_FALSE(vm.isExtraPay());
    vm.checkPaid();
    ASSERT_TRUE(settled());
    EXPECT_FALSE(vm.orderPaid());
}

} // namespace

namespace {

// Whether the balance covers the order decides between the balance row and the payment
// services: counted in cents, an equal balance covers, one cent less does not, however
// large the amounts.
struct CoverCase {
    const char *name;
    qint64 payType; // 0 group buy, 1 single purchase
    qint64 priceCents;
    qint64 balanceCents;
    bool covers;
};

class BalanceCover : public PayOrder, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(BalanceCover, IsExactToTheCent) {
    const CoverCase &c = GetParam();
    server::Database &db = server().stateForTesting().db;
    EXPECT_GE(db.exec(c.payType == 0 ? "UPDATE goods SET group_price_cents = ? WHERE id = 2"
                                     : "UPDATE goods SET pref_price_cents = ? WHERE id = 2",
                      {c.priceCents}),
              0);
    EXPECT_GE(db.exec("UPDATE wallets SET money_cents = ? WHERE user_id = 10002", {c.balanceCents}), 0);
    logIn(QStringLiteral("13900139000"));
    JQXPayOrderViewModel vm(c.payType, QStringLiteral("2"), QString(), 1);
    vm.requestPayOrder();
    ASSERT_TRUE(settled());
    EXPECT_EQ(vm.totalCents(), c.priceCents);
    EXPECT_EQ(vm.isExtraPay(), c.covers);
}

INSTANTIATE_TEST_SUITE_P(Balances, BalanceCover,
                         ::testing::Values(CoverCase{"Equal", 1, 4580, 4580, true},
                                           CoverCase{"OneCentShort", 1, 4580, 4579, false},
                                           CoverCase{"LargeEqual", 1, 123456789, 123456789, true},
                                           CoverCase{"LargeOneCentShort", 1, 123456789, 123456788, false},
                                           CoverCase{"GroupPriceEqual", 0, 3680, 3680, true},
                                           CoverCase{"GroupPriceOneCentShort", 0, 3680, 3679, false}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

namespace {

// An existing order is shown as paying it charges: its own pieces at the price it was
// made at, whatever the goods cost today, so the balance check agrees with the charge.
struct ExistingOrderCase {
    const char *name;
    const char *productId;
    const char *orderId;
    const char *number;
    qint64 totalCents;
    bool covers; // by the first demo account's 128.50
};

class ExistingOrderShown : public PayOrder, public ::testing::WithParamInterface<ExistingOrderCase> {};

TEST_P(ExistingOrderShown, AsItIsCharged) {
    const ExistingOrderCase &c = GetParam();
    logIn(QStringLiteral("13800138000"));
    JQXPayOrderViewModel vm(1, QLatin1String(c.productId), QLatin1String(c.orderId), 0);
    vm.requestPayOrder();
    ASSERT_TRUE(settled());
    EXPECT_EQ(vm.dataModel().number, QLatin1String(c.number));
    EXPECT_EQ(vm.totalCents(), c.totalCents);
    EXPECT_EQ(vm.isExtraPay(), c.covers);
    vm.requestTraderPay(QStringLiteral("01"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(vm.paySuccessModel().isSuccess(), c.covers) << "the charge is the amount shown";
}

INSTANTIATE_TEST_SUITE_P(
    Orders, ExistingOrderShown,
    ::testing::Values(ExistingOrderCase{"TwoPiecesBeyondTheBalance", "10", "20261206000008", "2", 15600, false},
                      ExistingOrderCase{"ThreePieces", "7", "20261205000006", "3", 2970, true},
                      ExistingOrderCase{"MadeAtAnOlderPrice", "7", "20261210000014", "1", 800, true}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
