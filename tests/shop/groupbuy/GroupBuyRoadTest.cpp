// A group purchase reached by taps alone: "关于我" → my orders → "去支付" → the steps strip
// of the pay-order page → the goods web page → its group purchase, paid by balance → one
// clock second later the new group's detail with the buyer in it.
#include "../orders/OrderPagesTest.h"

#include "platform/web/WebView.h"
#include "shop/goods/JQXTasteDetailViewController.h"
#include "shop/groupbuy/JQXMyGroupsCell.h"
#include "shop/groupbuy/JQXMyGroupsDetailViewController.h"
#include "shop/groupbuy/JQXMyGroupsDetailViewModel.h"
#include "shop/groupbuy/JQXPlayIntroduce.h"
#include "shop/orders/JQXPayOrderViewController.h"

namespace {

constexpr int kWebLimitMs = 30000;

using order_test::bannerText;

class GroupBuyRoad : public order_test::MyOrderPage {
protected:
    void answered() {
        awaitAnswers();
        hudGone();
    }
    // Clicks an element of the goods web page once its document has that title.
    bool click(JQXTasteDetailViewController *page, const QString &title, const QString &id) {
        if (!test::waitUntil([&] { return page->webView() && page->webView()->title() == title; }, kWebLimitMs))
            return false;
        bool done = false;
        page->webView()->runJavaScript(QStringLiteral("document.getElementById('%1').click(); 1").arg(id),
                                       [&](const QVariant &) { done = true; });
        return test::waitUntil([&] { return done; }, kWebLimitMs);
    }
};

TEST_F(GroupBuyRoad, FromMyOrdersThroughTheGoodsWebPageToTheNewGroup) {
    logInAs();
    JQXMyOrderViewController *list = openOrders();
    ASSERT_TRUE(list);
    auto *existing = openFromCard<JQXPayOrderViewController>(list, QStringLiteral("20261209000012")); // 甘洛黄果柑
    ASSERT_TRUE(existing);
    auto *steps = existing->view()->findChild<JQXPlayIntroduce *>();
    ASSERT_TRUE(steps);
    ASSERT_TRUE(test::tap(steps->detailButton()));
    settle();
    auto *web = topPage<JQXTasteDetailViewController>();
    ASSERT_TRUE(web);
    ASSERT_TRUE(click(web, QStringLiteral("甘洛黄果柑"), QStringLiteral("group")));
    ASSERT_TRUE(test::waitUntil([&] { return topPage<JQXPayOrderViewController>() != nullptr; }, kWebLimitMs));
    settle();
    answered();
    auto *pay = topPage<JQXPayOrderViewController>();
    ASSERT_TRUE(pay);
    ASSERT_NE(pay, existing);
    EXPECT_EQ(pay->viewModel()->payType(), JQXPayOrderViewModel::kGroupPurchase);

    ASSERT_TRUE(test::tap(pay->payButton()));
    answered();
    answered();
    EXPECT_EQ(bannerText(pay), "支付成功");
    const auto adds = requestsTo(QStringLiteral("main/order/add"));
    ASSERT_EQ(adds.size(), 1);
    EXPECT_EQ(address_test::fieldOf(adds[0], QStringLiteral("buyType")), "0");
    EXPECT_EQ(address_test::fieldOf(adds[0], QStringLiteral("orderSumPrice")), "29.80");
    auto *group = pageAfterPayment<JQXMyGroupsDetailViewController>();
    ASSERT_TRUE(group);
    EXPECT_EQ(group->viewModel()->groupID(), pay->viewModel()->model_orderAdd().groupId);
    ASSERT_EQ(group->dataArr().size(), 1);
    EXPECT_EQ(group->dataArr().first().uname, "山城小桃");
    auto *members = qobject_cast<JQXMyGroupsCell *>(test::cellAt(group->tableView(), 2, 0));
    ASSERT_TRUE(members);
    EXPECT_EQ(members->noteLabel()->text(), "还差2人,盼你如南方人暖暖气~");
    // Opened a moment before: counting to its end, a day after it opened.
    const QString left = members->countDownText();
    EXPECT_TRUE(left.startsWith("23 : 59 : 5") && left != "23 : 59 : 59") << left.toStdString();
}

} // namespace
