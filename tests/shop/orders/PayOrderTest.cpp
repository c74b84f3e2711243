// Paying an existing order by balance against the stand-in: the service's total taken
// exactly once, the order confirmed paid by its detail; a short balance is known before
// anything is sent.
#include "ServerTest.h"
#include "UiTest.h"

#include "core/net/NetworkCall.h"
#include "core/session/JQXUserInfoManagerShared.h"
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
