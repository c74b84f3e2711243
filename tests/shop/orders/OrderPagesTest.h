#pragma once

// The order pages in the window: the "关于我" tab, its order row and the cards of the
// my-orders list, with the pages' timed banners.
#include "../address/AddressTest.h"

#include "me/JQXMyAccountViewController.h"
#include "platform/ui/ProgressHUD.h"
#include "shop/orders/JQXMyOrderCell.h"
#include "shop/orders/JQXMyOrderViewController.h"
#include "shop/orders/JQXPayOrderViewController.h"

namespace order_test {

// The page's timed banner (showMsg), over its navigation controller.
inline QString bannerText(ui::ViewController *page) {
    if (!page->navigationController())
        return QString();
    const auto huds = page->navigationController()->view()->findChildren<ui::ProgressHUD *>();
    return huds.isEmpty() ? QString() : huds.last()->title();
}

class MyOrderPage : public address_test::AddressTest {
protected:
    JQXMyOrderViewController *openOrders() {
        EXPECT_TRUE(test::tap(tabs()->tabBar()->itemView(JQXTableBarController::kMineTab)));
        settle();
        auto *mine = topPage<JQXMyAccountViewController>();
        EXPECT_TRUE(mine);
        if (!mine)
            return nullptr;
        EXPECT_TRUE(test::tap(mine->view()->findChild<ui::View *>(QStringLiteral("orderRowView"))));
        settle();
        awaitAnswers();
        hudGone();
        return topPage<JQXMyOrderViewController>();
    }
    JQXMyOrderCell *cardOf(JQXMyOrderViewController *page, const QString &orderId) {
        const qsizetype index = page->viewModel()->indexOfOrder(orderId);
        if (index < 0)
            return nullptr;
        page->tableView()->scrollToRow(ui::IndexPath{int(index), 0}, ui::TableView::ScrollPosition::Top, false);
        test::processEvents();
        return qobject_cast<JQXMyOrderCell *>(page->tableView()->cellForRow(ui::IndexPath{int(index), 0}));
    }
    // The page a paid purchase leads to one clock second after "支付成功", with its answers.
    template <typename Page> Page *pageAfterPayment() {
        advance(JQXPayOrderViewController::kLeaveAfterMs);
        settle();
        awaitAnswers();
        hudGone();
        return topPage<Page>();
    }
    // The page a card's left button ("去支付", "查看订单详情") opens, once it has its answers.
    template <typename Page> Page *openFromCard(JQXMyOrderViewController *list, const QString &orderId) {
        JQXMyOrderCell *card = cardOf(list, orderId);
        if (!card || !test::tap(card->leftBtn()))
            return nullptr;
        settle();
        awaitAnswers();
        hudGone();
        return topPage<Page>();
    }
};

} // namespace order_test
