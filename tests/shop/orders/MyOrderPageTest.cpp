// The my-orders page in the window: reached from "关于我", its cards by state, and a
// confirmed receipt that turns the card finished in place.
#include "OrderPagesTest.h"

#include "me/JQXMyAccountViewController.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/ProgressHUD.h"
#include "shop/orders/JQXMyOrderCell.h"
#include "shop/orders/JQXMyOrderViewController.h"
#include "shop/orders/JQXLogisticViewController.h"
#include "shop/orders/JQXOrderDetailViewController.h"
#include "shop/orders/JQXPayOrderCell.h"
#include "shop/orders/JQXPayOrderViewController.h"

namespace {

using order_test::bannerText;
using order_test::MyOrderPage;

TEST_F(MyOrderPage, TheOrderRowAsksForALoginFirst) {
    ASSERT_TRUE(test::tap(tabs()->tabBar()->itemView(JQXTableBarController::kMineTab)));
    settle();
    auto *mine = topPage<JQXMyAccountViewController>();
    ASSERT_TRUE(mine);
    ASSERT_TRUE(test::tap(mine->view()->findChild<ui::View *>(QStringLiteral("orderRowView"))));
    settle();
    EXPECT_FALSE(topPage<JQXMyOrderViewController>());
}

TEST_F(MyOrderPage, ListsTheOrdersAndConfirmsAReceiptInPlace) {
    logInAs();
    JQXMyOrderViewController *page = openOrders();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->tableView()->numberOfSections(), 10);
    JQXMyOrderCell *card = cardOf(page, QStringLiteral("20261203000003"));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->orderStatusLabel()->text(), "待收货");
    EXPECT_EQ(card->rightBtn()->currentTitle(), "确认收货");
    ASSERT_TRUE(test::tap(card->rightBtn()));
    ASSERT_TRUE(ui::AlertController::isAlertShowing());
    ui::AlertController::current()->pressAction(1);
    awaitAnswers();
    hudGone();
    card = cardOf(page, QStringLiteral("20261203000003"));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->orderStatusLabel()->text(), "确认收货");
    EXPECT_EQ(card->rightBtn()->currentTitle(), "已完成");
}

TEST_F(MyOrderPage, CancellingAskedThenDeclinedSendsNothing) {
    logInAs();
    JQXMyOrderViewController *page = openOrders();
    ASSERT_TRUE(page);
    JQXMyOrderCell *card = cardOf(page, QStringLiteral("20261209000012"));
    ASSERT_TRUE(card);
    ASSERT_TRUE(test::tap(card->rightBtn()));
    ASSERT_TRUE(ui::AlertController::isAlertShowing());
    ui::AlertController::current()->pressAction(0);
    awaitAnswers();
    EXPECT_GE(page->viewModel()->indexOfOrder(QStringLiteral("20261209000012")), 0);
}

} // namespace

namespace {

TEST_F(MyOrderPage, TheDetailConfirmsAShippedOrderAndTheListShowsItFinished) {
    logInAs();
    JQXMyOrderViewController *list = openOrders();
    ASSERT_TRUE(list);
    JQXMyOrderCell *card = cardOf(list, QStringLiteral("20261203000003"));
    ASSERT_TRUE(card);
    ASSERT_TRUE(test::tap(card->leftBtn())); // "查看订单详情"
    settle();
    awaitAnswers();
    hudGone();
    auto *detail = topPage<JQXOrderDetailViewController>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->title(), "待收货");
    ASSERT_TRUE(detail->statusLabel());
    EXPECT_EQ(detail->statusLabel()->text(), "待收货");
    ASSERT_TRUE(test::tap(detail->confirmReceiptButton()));
    ASSERT_TRUE(ui::AlertController::isAlertShowing());
    ui::AlertController::current()->pressAction(1);
    awaitAnswers();
    settle();
    awaitAnswers();
    hudGone();
    ASSERT_EQ(topPage<JQXMyOrderViewController>(), list);
    card = cardOf(list, QStringLiteral("20261203000003"));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->orderStatusLabel()->text(), "确认收货");
}

TEST_F(MyOrderPage, AFinishedOrdersDetailHasNoReceiptToConfirm) {
    logInAs();
    JQXMyOrderViewController *list = openOrders();
    ASSERT_TRUE(list);
    list->orderDetailWithOrderID(QStringLiteral("20261201000004"));
    settle();
    awaitAnswers();
    hudGone();
    auto *detail = topPage<JQXOrderDetailViewController>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->title(), "已完成");
    EXPECT_EQ(detail->statusLabel()->text(), "完成");
    EXPECT_FALSE(detail->confirmReceiptButton()->isEnabled());
}

} // namespace

namespace {

TEST_F(MyOrderPage, TheDetailOpensTheShipmentsTrace) {
    logInAs();
    JQXMyOrderViewController *list = openOrders();
    ASSERT_TRUE(list);
    list->orderDetailWithOrderID(QStringLiteral("20261203000003"));
    settle();
    awaitAnswers();
    hudGone();
    auto *detail = topPage<JQXOrderDetailViewController>();
    ASSERT_TRUE(detail);
    ASSERT_TRUE(test::tap(detail->logisticsButton()));
    settle();
    awaitAnswers();
    hudGone();
    auto *trace = topPage<JQXLogisticViewController>();
    ASSERT_TRUE(trace);
    EXPECT_EQ(trace->title(), "物流详情");
    ASSERT_TRUE(trace->stateLabel());
    EXPECT_EQ(trace->stateLabel()->text(), "在途中");
    EXPECT_EQ(trace->tableView()->numberOfRows(1), 3);
}

} // namespace

namespace {

TEST_F(MyOrderPage, AnUnpaidOrderIsPaidByBalanceAndThePageGoesBackASecondLater) {
    logInAs();
    JQXMyOrderViewController *list = openOrders();
    ASSERT_TRUE(list);
    JQXMyOrderCell *card = cardOf(list, QStringLiteral("20261209000012")); // 36.80
    ASSERT_TRUE(card);
    ASSERT_TRUE(test::tap(card->leftBtn())); // "去支付"
    settle();
    awaitAnswers();
    hudGone();
    auto *pay = topPage<JQXPayOrderViewController>();
    ASSERT_TRUE(pay);
    auto *balance = qobject_cast<JQXPayOrderCell *>(pay->tableView()->cellForRow(ui::IndexPath{2, 0}));
    ASSERT_TRUE(balance);
    EXPECT_EQ(balance->nameLabel()->text(), "我的零钱128.50元");
    ASSERT_TRUE(test::tap(pay->payButton()));
    awaitAnswers();
    awaitAnswers();
    EXPECT_EQ(bannerText(pay), "支付成功");
    EXPECT_EQ(topPage<JQXPayOrderViewController>(), pay);
    advance(JQXPayOrderViewController::kLeaveAfterMs);
    settle();
    awaitAnswers();
    hudGone();
    ASSERT_EQ(topPage<JQXMyOrderViewController>(), list);
    card = cardOf(list, QStringLiteral("20261209000012"));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->orderStatusLabel()->text(), "卖家正在发货");
}

} // namespace
