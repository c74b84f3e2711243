// The order detail's view model against the stand-in: the finished flag by state, and
// receipt confirmed only for an order awaiting it; its words by state, as a table.
#include "ServerTest.h"
#include "UiTest.h"

#include "core/net/NetworkCall.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "shop/orders/JQXOrderDetailViewModel.h"

#include <gtest/gtest.h>

namespace {

class OrderDetail : public test::ServerTest {
protected:
    void SetUp() override {
        test::ServerTest::SetUp();
        JQXUserInfoManagerShared::writeEncrypted(session_key::kAccessToken,
                                                 server().issueTokenForTesting(QStringLiteral("13800138000")));
    }
    bool settled() {
        const bool done = test::waitUntil([] { return net::requestsInFlight() == 0; });
        test::processEvents();
        return done;
    }
};

TEST_F(OrderDetail, AShippedOrderIsConfirmedAndThenFinished) {
    JQXOrderDetailViewModel vm(0, QStringLiteral("20261203000003"));
    vm.requestOrderDetail();
    ASSERT_TRUE(settled());
    EXPECT_EQ(vm.eType(), 0);
    EXPECT_EQ(vm.dataModel().logisticsId, "YT7300001234567");
    EXPECT_EQ(JQXOrderDetailViewModel::totalText(vm.dataModel()), "￥12.50(微信支付)");
    ASSERT_TRUE(vm.requestReceipt());
    ASSERT_TRUE(settled());
    EXPECT_TRUE(vm.orderUpdateModel().isSuccess());
    vm.requestOrderDetail();
    ASSERT_TRUE(settled());
    EXPECT_EQ(vm.dataModel().status, "4");
    EXPECT_EQ(vm.eType(), 1);
    EXPECT_FALSE(vm.requestReceipt());
}

TEST_F(OrderDetail, ReceiptIsNotAskedForAnOrderNotShipped) {
    JQXOrderDetailViewModel vm(0, QStringLiteral("20261202000002"));
    EXPECT_FALSE(vm.requestReceipt()); // nothing loaded yet
    vm.requestOrderDetail();
    ASSERT_TRUE(settled());
    EXPECT_EQ(vm.dataModel().status, "2");
    EXPECT_FALSE(vm.requestReceipt());
}

TEST_F(OrderDetail, AnotherUsersOrderIsRefused) {
    JQXOrderDetailViewModel vm(0, QStringLiteral("20261205000013"));
    vm.requestOrderDetail();
    ASSERT_TRUE(settled());
    EXPECT_NE(vm.dataModel().code.toLongLong(), 10000);
    EXPECT_TRUE(vm.dataModel().orderId.isEmpty());
}

struct StateCase {
    const char *name;
    const char *status;
    const char *word;
    bool awaitsReceipt;
};

class OrderDetailWords : public ::testing::TestWithParam<StateCase> {};

TEST_P(OrderDetailWords, FollowTheState) {
    EXPECT_EQ(JQXOrderDetailViewModel::statusWord(QString::fromUtf8(GetParam().status)),
              QString::fromUtf8(GetParam().word));
    EXPECT_EQ(JQXOrderDetailViewModel::awaitsReceipt(QString::fromUtf8(GetParam().status)), GetParam().awaitsReceipt);
}

INSTANTIATE_TEST_SUITE_P(States, OrderDetailWords,
                         ::testing::Values(StateCase{"None", "", "全部订单 ", false},
                                           StateCase{"Unpaid", "1", "待支付", false},
                                           StateCase{"Paid", "2", "待发货", false},
                                           StateCase{"Shipped", "3", "待收货", true},
                                           StateCase{"Received", "4", "完成", false},
                                           StateCase{"Closed", "5", "关闭", false},
                                           StateCase{"OutOfRange", "9", "未知", false},
                                           StateCase{"Negative", "-1", "未知", false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(OrderDetailTotal, CountsInCentsAndLeavesOutAMissingWay) {
    JQXOrderDetailModel order;
    order.price = QStringLiteral("19.90");
    order.quantity = QStringLiteral("3");
    EXPECT_EQ(JQXOrderDetailViewModel::totalText(order), "￥59.70");
    order.supportmethod = QStringLiteral("<null>");
    EXPECT_EQ(JQXOrderDetailViewModel::totalText(order), "￥59.70");
    order.supportmethod = QStringLiteral("微信");
    EXPECT_EQ(JQXOrderDetailViewModel::totalText(order), "￥59.70(微信)");
    EXPECT_TRUE(JQXOrderDetailViewModel::belongsToGroup(QStringLiteral("12")));
    EXPECT_FALSE(JQXOrderDetailViewModel::belongsToGroup(QStringLiteral("0")));
    EXPECT_FALSE(JQXOrderDetailViewModel::belongsToGroup(QString()));
}

} // namespace
