// The my-orders page in the window: reached from "关于我", its cards by state, and a
// confirmed receipt that turns the card finished in place.
#include "OrderPagesTest.h"

#include "me/JQXMyAccountViewController.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/ProgressHUD.h"
#include "server/Database.h"
#include "server/ServerState.h"
#include "shop/goods/JQXHTTasteDetailViewController.h"
#include "shop/goods/JQXTasteDetailViewModel.h"
#include "shop/groupbuy/JQXMyGroupsDetailViewController.h"
#include "shop/groupbuy/JQXMyGroupsDetailViewModel.h"
#include "shop/orders/JQXLogisticViewController.h"
#include "shop/orders/JQXMyOrderCell.h"
#include "shop/orders/JQXMyOrderViewController.h"
#include "shop/orders/JQXOrderDetailViewController.h"
#include "shop/orders/JQXPayOrderCell.h"
#include "shop/orders/JQXPayOrderViewController.h"

namespace {

using order_test::bannerText;
using order_test::MyOrderPage;

// Skips the logInAs() that the other tests in this fixture start with, so the row is tapped while
// logged out. What appears instead of the order list is left open; the list itself must not.
TEST_F(MyOrderPage, TheOrderRowAsksForALoginFirst) {
    ASSERT_TRUE(test::tap(tabs()->tabBar()->itemView(JQXTableBarController::kMineTab)));
    settle();
    auto *mine = topPage<JQXMyAccountViewController>();
    ASSERT_TRUE(mine);
    ASSERT_TRUE(test::tap(mine->view()->findChild<ui::View *>(QStringLiteral("orderRowView"))));
    settle();
    // topPage() is used as a typed lookup: it gives null when the page on top is of another type,
    // so a false result means no order list was pushed.
    EXPECT_FALSE(topPage<JQXMyOrderViewController>());
}

TEST_F(MyOrderPage, ListsTheOrdersAndConfirmsAReceiptInPlace) {
    logInAs();
    JQXMyOrderViewController *page = openOrders();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->tableView()->numberOfSections(), 10);
    JQXMyOrderCell *card = cardOf(page, QStringLiteral("20261207000009"));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->orderStatusLabel()->text(), "待收货");
    EXPECT_EQ(card->rightBtn()->currentTitle(), "确认收货");
    ASSERT_TRUE(test::tap(card->rightBtn()));
    ASSERT_TRUE(ui::AlertController::isAlertShowing());
    // Action 1 of this alert is the confirming one; action 0 declines, as the declined cancel
    // further down uses it.
    ui::AlertController::current()->pressAction(1);
    awaitAnswers();
    hudGone();
    // The card is looked up again after the answer, so the labels are read from the cell now on
    // screen and not through a pointer taken before the list changed.
    card = cardOf(page, QStringLiteral("20261207000009"));
    ASSERT_TRUE(card);
    // After the receipt, "确认收货" moves from the button to the status label, and the button takes
    // "已完成". A check for that text alone would therefore not tell the two states apart.
    EXPECT_EQ(card->orderStatusLabel()->text(), "确认收货");
    EXPECT_EQ(card->rightBtn()->currentTitle(), "已完成");
}

// Answers that are no JSON object end the wait with the network tip and change nothing.
TEST_F(MyOrderPage, ACancelOrReceiptAnswerThatIsNotAnObjectEndsTheWaitWithTheNetworkTip) {
    logInAs();
    JQXMyOrderViewController *page = openOrders();
    ASSERT_TRUE(page);
    // Set only after the list has opened, so the orders themselves load as usual. "[]" is
    // well-formed JSON but an array, which makes this the wrong-shape case and not a parse error.
    answerMainWith({{"order/cancel", "[]"}, {"order/update", "[]"}});
    // The two orders take the two paths: the right button of the unpaid one cancels it, that of
    // the shipped one confirms its receipt.
    for (const QString &orderId : {QStringLiteral("20261209000012"), QStringLiteral("20261207000009")}) {
        JQXMyOrderCell *card = cardOf(page, orderId);
        ASSERT_TRUE(card);
        ASSERT_TRUE(test::tap(card->rightBtn())); // "取消", "确认收货"
        ASSERT_TRUE(ui::AlertController::isAlertShowing());
        ui::AlertController::current()->pressAction(1);
        ASSERT_TRUE(awaitAnswers());
        EXPECT_EQ(test::currentTipText(), "请检查您的网络,稍后再试") << orderId.toStdString();
        EXPECT_FALSE(test::isHudShowing(page->view()));
        // The index is searched for after the answer: a result of 0 or more shows that the order
        // was not dropped from the list by the failed cancel.
        const qsizetype index = page->viewModel()->indexOfOrder(orderId);
        ASSERT_GE(index, 0);
        // "4" is the received state, so a receipt applied in spite of the bad answer would show
        // here.
        EXPECT_NE(page->viewModel()->dataArray().at(index).status, "4");
        // Clears the tip before the next pass; otherwise the second order could pass on the tip
        // left by the first.
        tipGone();
    }
}

// The tap goes to the cell itself and not to one of its buttons, and has to lead to the product of
// the order, here 15, with the tab bar hidden.
TEST_F(MyOrderPage, TappingACardBesideItsButtonsOpensItsGoods) {
    logInAs();
    JQXMyOrderViewController *page = openOrders();
    ASSERT_TRUE(page);
    JQXMyOrderCell *card = cardOf(page, QStringLiteral("20261209000012"));
    ASSERT_TRUE(card);
    ASSERT_TRUE(test::tap(card));
    settle();
    auto *goods = topPage<JQXHTTasteDetailViewController>();
    ASSERT_TRUE(goods);
    EXPECT_EQ(goods->viewModel()->productID(), "15");
    EXPECT_TRUE(goods->hidesBottomBarWhenPushed());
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
    // Leaves time for an answer to arrive, so a cancel sent by mistake could still reach the list
    // before the order is looked for.
    awaitAnswers();
    EXPECT_GE(page->viewModel()->indexOfOrder(QStringLiteral("20261209000012")), 0);
}

} // namespace

namespace {

// Takes the same shipped order through the detail page instead of the card's own button; the list
// underneath has to end up with the same label as after a receipt confirmed in place.
TEST_F(MyOrderPage, TheDetailConfirmsAShippedOrderAndTheListShowsItFinished) {
    logInAs();
    JQXMyOrderViewController *list = openOrders();
    ASSERT_TRUE(list);
    auto *detail = openFromCard<JQXOrderDetailViewController>(list, QStringLiteral("20261207000009"));
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->title(), "待收货");
    ASSERT_TRUE(detail->statusLabel());
    EXPECT_EQ(detail->statusLabel()->text(), "待收货");
    ASSERT_TRUE(test::tap(detail->confirmReceiptButton()));
    ASSERT_TRUE(ui::AlertController::isAlertShowing());
    ui::AlertController::current()->pressAction(1);
    // The order of waits follows the flow: the receipt's answer first, then the move back to the
    // list, then whatever requests that move set off.
    awaitAnswers();
    settle();
    awaitAnswers();
    hudGone();
    // Compares pointers, so the very list the detail was opened from must be on top again, not a
    // new one.
    ASSERT_EQ(topPage<JQXMyOrderViewController>(), list);
    JQXMyOrderCell *card = cardOf(list, QStringLiteral("20261207000009"));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->orderStatusLabel()->text(), "确认收货");
}

TEST_F(MyOrderPage, AFinishedOrdersDetailHasNoReceiptToConfirm) {
    logInAs();
    JQXMyOrderViewController *list = openOrders();
    ASSERT_TRUE(list);
    // Calls the list's opener directly, so the test does not depend on the card being on screen or
    // on which buttons it offers.
    list->orderDetailWithOrderID(QStringLiteral("20261201000004"));
    settle();
    awaitAnswers();
    hudGone();
    auto *detail = topPage<JQXOrderDetailViewController>();
    ASSERT_TRUE(detail);
    // For a received order the title and the status label use different words, "已完成" and "完成",
    // while a shipped one has "待收货" in both.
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
    // Section 1 holds the shipment's events, one per row, newest in row 0. The rail checks below
    // rely on row 2 being the last.
    EXPECT_EQ(trace->tableView()->numberOfRows(1), 3);
    // The time line is drawn from the first dot down to the last and no further.
    const auto greyRail = [&](int row, bool above) {
        ui::TableViewCell *line = test::cellAt(trace->tableView(), 1, row);
        // A missing cell counts as having a rail, so the EXPECT_FALSE checks on rows 0 and 2 fail
        // instead of passing over a row that was never drawn.
        if (!line)
            return true;
        // The dot sits a third of the way down the row: in a row 90 high it would be at 30, so a
        // piece ending by 30 lies above it and one starting from 30 on lies below.
        const qreal dotY = trace->heightForRow(trace->tableView(), ui::IndexPath(1, row)) / 3;
        for (ui::View *part : line->contentView()->findChildren<ui::View *>(Qt::FindDirectChildrenOnly)) {
            // The rail has no accessor, so its pieces are known by their width of 3 and their
            // grey; a change of either in the cell must be made here too.
            if (part->frame().width() != 3 || part->backgroundColor() != QColor("#cecece"))
                continue;
            if (above ? part->frame().bottom() <= dotY : part->frame().top() >= dotY)
                return true;
        }
        return false;
    };
    EXPECT_FALSE(greyRail(0, true)) << "nothing above the newest event";
    EXPECT_TRUE(greyRail(0, false));
    EXPECT_TRUE(greyRail(2, true));
    EXPECT_FALSE(greyRail(2, false)) << "nothing below the oldest event";
}

} // namespace

namespace {

TEST_F(MyOrderPage, AnUnpaidOrderIsPaidByBalanceAndThePageGoesBackASecondLater) {
    logInAs();
    JQXMyOrderViewController *list = openOrders();
    ASSERT_TRUE(list);
    auto *pay = openFromCard<JQXPayOrderViewController>(list, QStringLiteral("20261209000012")); // 36.80
    ASSERT_TRUE(pay);
    auto *balance = qobject_cast<JQXPayOrderCell *>(pay->tableView()->cellForRow(ui::IndexPath{2, 0}));
    ASSERT_TRUE(balance);
    // The starting balance, 128.50, is the 12850 cents that the wallet check below subtracts from.
    EXPECT_EQ(balance->nameLabel()->text(), "我的零钱128.50元");
    ASSERT_TRUE(test::tap(pay->payButton()));
    awaitAnswers();
    // A second wait, for requests that go out only once the first have been answered.
    awaitAnswers();
    EXPECT_EQ(bannerText(pay), "支付成功");
    // The success banner shows while the pay page is still on top; going back comes later and is
    // awaited by pageAfterPayment().
    EXPECT_EQ(topPage<JQXPayOrderViewController>(), pay);
    const auto trades = requestsTo(QStringLiteral("shop/trade/pay"));
    // Exactly one trade may go out for one tap, or the order could be charged twice.
    ASSERT_EQ(trades.size(), 1);
    // No payment row is tapped in this test, so "01" is what the page sends by its own choice.
    EXPECT_EQ(address_test::fieldOf(trades[0], QStringLiteral("payType")), "01");
    // Reads the wallet from the server's database, so the amount does not rest on what a page
    // displays: 12850 - 3680 leaves 9170 cents.
    const auto wallet = server().stateForTesting().db.selectOne(
        QStringLiteral("SELECT money_cents FROM wallets WHERE user_id = 10001"));
    ASSERT_TRUE(wallet);
    EXPECT_EQ(wallet->value("money_cents").toLongLong(), 12850 - 3680) << "exactly the total taken";
    ASSERT_EQ(pageAfterPayment<JQXMyOrderViewController>(), list);
    JQXMyOrderCell *card = cardOf(list, QStringLiteral("20261209000012"));
    ASSERT_TRUE(card);
    // The list was never reopened, so the paid state must have reached the card that was already
    // there.
    EXPECT_EQ(card->orderStatusLabel()->text(), "卖家正在发货");
}

} // namespace

namespace {

// An unpaid group order costs its group price and, once paid, shows the group it fills.
TEST_F(MyOrderPage, AnUnpaidGroupOrderIsPaidAtTheGroupPriceAndOpensItsGroup) {
    logInAs();
    JQXMyOrderViewController *list = openOrders();
    ASSERT_TRUE(list);
    auto *pay = openFromCard<JQXPayOrderViewController>(list, QStringLiteral("20261210000014"));
    ASSERT_TRUE(pay);
    EXPECT_EQ(pay->viewModel()->payType(), JQXPayOrderViewModel::kGroupPurchase);
    // In cents: the group price comes to 8.00.
    EXPECT_EQ(pay->viewModel()->totalCents(), 800);
    ASSERT_TRUE(test::tap(pay->payButton()));
    awaitAnswers();
    awaitAnswers();
    EXPECT_EQ(bannerText(pay), "支付成功");
    // A group order does not return to the list as a single purchase does; the page after payment
    // is that of its group.
    auto *group = pageAfterPayment<JQXMyGroupsDetailViewController>();
    ASSERT_TRUE(group);
    EXPECT_EQ(group->viewModel()->groupID(), "4");
}

} // namespace
