// The order detail's view model against the stand-in: the finished flag by state, and
// receipt confirmed only for an order awaiting it; its words by state, as a table.
#include "ServerTest.h"
#include "UiTest.h"

#include "core/net/NetworkCall.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "shop/orders/JQXLogisticViewModel.h"
#include "shop/orders/JQXOrderDetailViewModel.h"

#include <gtest/gtest.h>

namespace {

// Runs the view models against the test server without opening a page, so the session has to be
// put in place by hand.
class OrderDetail : public test::ServerTest {
protected:
    // The base comes first, since the token is issued by its server. Writing it to the session
    // store takes the place of a login as this user.
    void SetUp() override {
        test::ServerTest::SetUp();
        JQXUserInfoManagerShared::writeEncrypted(session_key::kAccessToken,
                                                 server().issueTokenForTesting(QStringLiteral("13800138000")));
    }
    // Call it after a request has been started: with nothing in flight it is true at once. False
    // means the wait ran out. Events are handled once more afterwards, so work queued by the
    // answer is done before the test reads the model.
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
    // True says only that the request was sent; its outcome is in orderUpdateModel() once settled.
    ASSERT_TRUE(vm.requestReceipt());
    ASSERT_TRUE(settled());
    EXPECT_TRUE(vm.orderUpdateModel().isSuccess());
    // The order is loaded again so that state and type are checked as the server now holds them:
    // "4", type 1, and no second receipt.
    vm.requestOrderDetail();
    ASSERT_TRUE(settled());
    EXPECT_EQ(vm.dataModel().status, "4");
    EXPECT_EQ(vm.eType(), 1);
    EXPECT_FALSE(vm.requestReceipt());
}

TEST_F(OrderDetail, ReceiptIsNotAskedForAnOrderNotShipped) {
    JQXOrderDetailViewModel vm(0, QStringLiteral("20261202000002"));
    // With no order loaded the state is empty, which does not await a receipt, so nothing is sent.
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
    // 10000 is the success code, as in the canned answers of the page tests. Both checks matter:
    // the answer must be a refusal, and no part of the order may come with it.
    EXPECT_NE(vm.dataModel().code.toLongLong(), 10000);
    EXPECT_TRUE(vm.dataModel().orderId.isEmpty());
}

struct StateCase {
    const char *name;
    const char *status;
    const char *word;
    // True for state "3" alone; requestReceipt() refuses orders in the other states tested above.
    bool awaitsReceipt;
};

class OrderDetailWords : public ::testing::TestWithParam<StateCase> {};

TEST_P(OrderDetailWords, FollowTheState) {
    EXPECT_EQ(JQXOrderDetailViewModel::statusWord(QString::fromUtf8(GetParam().status)),
              QString::fromUtf8(GetParam().word));
    EXPECT_EQ(JQXOrderDetailViewModel::awaitsReceipt(QString::fromUtf8(GetParam().status)), GetParam().awaitsReceipt);
}

// An empty state has words of their own, with a trailing space that belongs to the text; numbers
// outside 1 to 5, on either side, give "未知".
INSTANTIATE_TEST_SUITE_P(
    States, OrderDetailWords,
    ::testing::Values(StateCase{"None", "", "全部订单 ", false}, StateCase{"Unpaid", "1", "待支付", false},
                      StateCase{"Paid", "2", "待发货", false}, StateCase{"Shipped", "3", "待收货", true},
                      StateCase{"Received", "4", "完成", false}, StateCase{"Closed", "5", "关闭", false},
                      StateCase{"OutOfRange", "9", "未知", false}, StateCase{"Negative", "-1", "未知", false}),
    [](const auto &info) { return std::string(info.param.name); });

struct TitleCase {
    const char *name;
    const char *status;
    // Changes the result only for a paid order: state "2" with an open group "1" is "拼团中", while
    // with a formed group "2" it is "待发货". An unpaid order reads the same with or without an open
    // group.
    const char *groupState;
    const char *title;
    // stateWord() looks at the group as well as the status. Among these cases it departs from
    // statusWord() only for the paid order in an open group.
    const char *stateWord;
};

class OrderDetailTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(OrderDetailTitle, SaysWhereTheOrderStands) {
    JQXOrderDetailModel order;
    order.status = QString::fromUtf8(GetParam().status);
    order.groupState = QString::fromUtf8(GetParam().groupState);
    EXPECT_EQ(JQXOrderDetailViewModel::title(order), QString::fromUtf8(GetParam().title));
    EXPECT_EQ(JQXOrderDetailViewModel::stateWord(order), QString::fromUtf8(GetParam().stateWord));
}

// An unknown status falls back to the general title "订单详情", the same as an order not yet loaded,
// but the two differ in their state word.
INSTANTIATE_TEST_SUITE_P(States, OrderDetailTitle,
                         ::testing::Values(TitleCase{"NotYetKnown", "", "", "订单详情", "全部订单 "},
                                           TitleCase{"Unpaid", "1", "", "待付款", "待支付"},
                                           TitleCase{"UnpaidOfAnOpenGroup", "1", "1", "待付款", "待支付"},
                                           TitleCase{"Paid", "2", "", "待发货", "待发货"},
                                           TitleCase{"PaidInAnOpenGroup", "2", "1", "拼团中", "拼团中"},
                                           TitleCase{"PaidInAFormedGroup", "2", "2", "待发货", "待发货"},
                                           TitleCase{"Shipped", "3", "2", "待收货", "待收货"},
                                           TitleCase{"Received", "4", "", "已完成", "完成"},
                                           TitleCase{"Closed", "5", "-2", "已关闭", "关闭"},
                                           TitleCase{"OutOfRange", "9", "", "订单详情", "未知"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(OrderDetailTotal, CountsInCentsAndLeavesOutAMissingWay) {
    JQXOrderDetailModel order;
    order.price = QStringLiteral("19.90");
    order.quantity = QStringLiteral("3");
    // 1990 cents x 3 is 5970, shown as 59.70, with no rounding through floating point.
    EXPECT_EQ(JQXOrderDetailViewModel::totalText(order), "￥59.70");
    order.supportmethod = QStringLiteral("<null>");
    // The text "<null>" is treated like a way of payment that was never set, so no brackets are
    // added.
    EXPECT_EQ(JQXOrderDetailViewModel::totalText(order), "￥59.70");
    order.supportmethod = QStringLiteral("微信");
    EXPECT_EQ(JQXOrderDetailViewModel::totalText(order), "￥59.70(微信)");
    EXPECT_TRUE(JQXOrderDetailViewModel::belongsToGroup(QStringLiteral("12")));
    // "0" stands for no group, just as an empty id does.
    EXPECT_FALSE(JQXOrderDetailViewModel::belongsToGroup(QStringLiteral("0")));
    EXPECT_FALSE(JQXOrderDetailViewModel::belongsToGroup(QString()));
}

} // namespace

namespace {

struct WordCase {
    const char *name;
    // The shipment's own state, numbered apart from the order's: "3" is signed for here but
    // awaiting receipt in an order.
    const char *state;
    const char *word;
};

class LogisticWords : public ::testing::TestWithParam<WordCase> {};

TEST_P(LogisticWords, FollowTheShipmentsState) {
    EXPECT_EQ(JQXLogisticViewModel::stateWord(QString::fromUtf8(GetParam().state)), QString::fromUtf8(GetParam().word));
}

// Only "2", "3" and "4" have words. The values next to them, 1 and 5, are listed to pin both ends
// of that range.
INSTANTIATE_TEST_SUITE_P(States, LogisticWords,
                         ::testing::Values(WordCase{"Missing", "", "未知"}, WordCase{"Zero", "0", "未知"},
                                           WordCase{"One", "1", "未知"}, WordCase{"InTransit", "2", "在途中"},
                                           WordCase{"Signed", "3", "签收"}, WordCase{"Problem", "4", "问题件"},
                                           WordCase{"Above", "5", "未知"}, WordCase{"Below", "-1", "未知"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(OrderDetail, TheTraceOfAShippedOrderComesNewestFirst) {
    JQXOrderDetailViewModel detail(0, QStringLiteral("20261203000003"));
    detail.requestOrderDetail();
    ASSERT_TRUE(settled());
    // Must come after the detail has loaded, since the trace takes its waybill from the order
    // handed over here.
    JQXLogisticViewModel vm(detail.dataModel());
    ASSERT_TRUE(vm.requestOrderLogistic());
    ASSERT_TRUE(settled());
    EXPECT_EQ(vm.dataModel().expressName, "圆通速递");
    // Asserted and not just expected, because first() below must not be called on an empty list.
    ASSERT_EQ(vm.dataModel().data.size(), 3);
    EXPECT_TRUE(vm.dataModel().data.first().context.contains("派件"));
}

TEST_F(OrderDetail, NoTraceIsAskedForAnOrderWithoutAWaybill) {
    JQXOrderDetailViewModel detail(0, QStringLiteral("20261202000002"));
    detail.requestOrderDetail();
    ASSERT_TRUE(settled());
    JQXLogisticViewModel vm(detail.dataModel());
    // This order is paid but not shipped, so it has no waybill; false means that no request went
    // out, and there is nothing to wait for.
    EXPECT_FALSE(vm.requestOrderLogistic());
}

} // namespace
