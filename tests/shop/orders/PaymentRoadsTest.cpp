// Paying in the window against the stand-in service: the pay-order page from my orders
// through the local payment kits' windows, a new order from a product, the confirmation
// page in both modes and the pay-way page.
#include "OrderPagesTest.h"

#include "core/nav/Pages.h"
#include "kits/common/AnswerLater.h"
#include "kits/common/KitSettings.h"
#include "kits/pay/AlipayKit.h"
#include "kits/pay/PaymentWindow.h"
#include "kits/pay/WeChatPayKit.h"
#include "kits/system/SystemEvents.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Label.h"
#include "server/Database.h"
#include "shop/address/JQXMyAddressCell.h"
#include "shop/goods/JQXBackControllerController.h"
#include "shop/goods/JQXHTTasteDetailHeaaderView.h"
#include "shop/goods/JQXHTTasteDetailViewController.h"
#include "shop/goods/JQXHTTasteViewController.h"
#include "shop/goods/JQXHometasteController.h"
#include "shop/goods/JQXTasteDetailViewController.h"
#include "shop/groupbuy/GroupBuyPages.h"
#include "shop/groupbuy/JQXMyGroupsDetailViewController.h"
#include "shop/groupbuy/JQXMyGroupsDetailViewModel.h"
#include "shop/groupbuy/JQXPlayIntroduce.h"
#include "shop/orders/JQXOrderDetailViewController.h"
#include "shop/orders/JQXPay.h"
#include "shop/orders/JQXPayOrderCell.h"
#include "shop/orders/JQXPayOrderViewController.h"
#include "shop/orders/JQXPayWayViewController.h"
#include "shop/orders/JQXSureOrderCell.h"
#include "shop/orders/JQXSureOrderViewController.h"

#include <QLabel>
#include <QPushButton>

namespace {

using address_test::fieldOf;
using order_test::bannerText;

// The program's URL road: what the payment apps' return URLs reach.
struct PayReturns : kits::ApplicationEvents {
    bool openURL(const QUrl &url, const QString &) override {
        // Hands the URL to the shared JQXPay, the entry point the app itself uses for a payment
        // app's answer, so the tests cover that parsing too. The source application is ignored,
        // and true is returned whatever JQXPay makes of the URL.
        JQXPay::defaultPay().callBackUrl(url);
        return true;
    }
    // The remaining events are empty because the payment tests depend on the URL road alone.
    void didReceiveRemoteNotification(const QVariantMap &) override {}
    void didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray &) override {}
    void willEnterForeground() override {}
    void didBecomeActive() override {}
};

// Fixture for paying in the window. SetUp puts in the local payment kits, the helpers open a page
// that can pay, and chooseInWindow plays the user inside the kit's window. The helpers that open a
// page return null when a step on the way fails, so a test checks the result with ASSERT_TRUE
// before using it.
class PaymentRoads : public order_test::MyOrderPage {
protected:
    // The base set-up goes first, so the kits set here are the ones in force when the test body
    // starts. The WeChat kit must be installed before registerApp, since the registration goes to
    // whichever kit weChatPay() returns at that moment.
    void SetUp() override {
        MyOrderPage::SetUp();
        kits::Kits::instance().setWeChatPay(std::make_unique<kits::LocalWeChatPayKit>());
        kits::Kits::instance().weChatPay().registerApp(kits::KitSettings::load().weChatAppId);
        kits::Kits::instance().setAlipay(std::make_unique<kits::LocalAlipayKit>());
        // The delegate is a plain pointer to a member of this fixture. It has to be in place
        // before a kit's window sends its return URL, or JQXPay would not hear of the outcome by
        // that road.
        kits::SystemEvents::instance().setDelegate(&returns);
    }
    void TearDown() override {
        // Cleared first, while the member it points to still exists: SystemEvents is a singleton
        // and outlives the fixture, so it would otherwise keep a pointer to a destroyed object.
        kits::SystemEvents::instance().setDelegate(nullptr);
        MyOrderPage::TearDown();
    }
    // Waits for the outstanding answers, then for the loading indicator to go. One call covers one
    // round: where an answer sets off a further request, such as order, payment and paid check in
    // a row, the tests call it twice so that the later requests are waited for as well.
    void answered() {
        awaitAnswers();
        hudGone();
    }
    // The second demo account's unpaid 45.80 order, which its 6.80 cannot pay.
    JQXPayOrderViewController *openShortOrder() {
        // The login comes before the list is opened because the list shows the orders of the
        // account in the session. The order's card then leads to the pay page through its left
        // button, the same way a user gets there.
        logInAs(QStringLiteral("13900139000"));
        JQXMyOrderViewController *list = openOrders();
        if (!list)
            return nullptr;
        JQXMyOrderCell *card = cardOf(list, QStringLiteral("20261205000013"));
        if (!card || !test::tap(card->leftBtn()))
            return nullptr;
        settle();
        answered();
        return topPage<JQXPayOrderViewController>();
    }
    bool chooseWay(JQXPayOrderViewController *pay, int row) {
        // Section 3 of the pay-order table holds the payment services, row 0 for Alipay and row 1
        // for WeChat Pay. Section 2 is the balance row, which has no rows when the balance is
        // short.
        return test::tap(test::cellAt(pay->tableView(), 3, row));
    }
    // Waits for the kit's window, as the payment app opens.
    kits::PaymentWindow *paymentWindow() {
        // The result of the wait is dropped on purpose of the next line: after a timeout current()
        // is still null, and that null is what callers test for.
        test::waitUntil([] { return kits::PaymentWindow::current() != nullptr; });
        return kits::PaymentWindow::current();
    }
    // Taps "pay", "cancel" or "fail" in the kit's window once it opens, and comes back.
    bool chooseInWindow(const QString &choice) {
        // Returns false when no window opens or the button cannot be tapped, and true once the way
        // back has been played through. A choice other than "pay" and "cancel" falls through to
        // the fail button, so a misspelt word in a case table counts as a failed payment.
        kits::PaymentWindow *window = paymentWindow();
        if (!window)
            return false;
        if (!test::tap(choice == "pay"      ? window->payButton()
                       : choice == "cancel" ? window->cancelButton()
                                            : window->failButton()))
            return false;
        returnFromKit();
        return true;
    }
    // After a choice in the window: the notification (when paying), the return URL and
    // the paid check.
    void returnFromKit() {
        // The order matters: the window has closed, then queued events have run, and then the
        // clock moves. A delay that starts with the user's choice must already be running when the
        // clock is advanced past it; moving the clock earlier would leave the kit's answer
        // pending.
        test::waitUntil([] { return kits::PaymentWindow::current() == nullptr; });
        test::processEvents();
        advance(kits::kLocalKitLatencyMs);
        answered();
    }
    // The pay-order page of a new purchase of a product, as the goods pages open it.
    JQXPayOrderViewController *openNewPurchase(int payType, const QString &productId,
                                               const QString &phone = address_test::kDemoPhone) {
        // Logging in precedes the page, since the pay information it asks for (address, balance)
        // belongs to the account. The "关于我" tab is brought up because the page is pushed on that
        // tab's navigation controller.
        logInAs(phone);
        if (!test::tap(tabs()->tabBar()->itemView(JQXTableBarController::kMineTab)))
            return nullptr;
        settle();
        auto *pay = new JQXPayOrderViewController;
        // The empty order id makes this a new purchase, so paying first has to create an order
        // through main/order/add. Pages for an existing order carry its id instead and skip that
        // request. The view model is set before the push, so the page has its product when it
        // appears.
        pay->setViewModel(new JQXPayOrderViewModel(payType, productId, QString(), 1));
        pay->setHidesBottomBarWhenPushed(true);
        mineNav()->pushViewController(pay, false);
        answered();
        return pay;
    }
    // A new purchase of a product by the first demo account, paid by balance at once.
    JQXPayOrderViewController *payNewPurchase(int payType, const QString &productId) {
        // No way of paying is chosen here: the balance covers the price, so the page pays by
        // balance without a tap on a row. Use it for products the first demo account can afford;
        // with a short balance the page would ask for a way to be chosen and send nothing.
        JQXPayOrderViewController *pay = openNewPurchase(payType, productId);
        if (!pay || !pay->payButton() || !test::tap(pay->payButton()))
            return nullptr;
        // Two rounds: creating the order leads to the payment request, and the payment in turn to
        // the paid check. With a single wait the banner could be read before the outcome is known.
        answered();
        answered();
        return pay;
    }
    // The pay-way page on the first demo account's unpaid 79.80 order, as the
    // confirmation page opens it.
    JQXPayWayViewController *openPayWay() {
        logInAs();
        if (!test::tap(tabs()->tabBar()->itemView(JQXTableBarController::kMineTab)))
            return nullptr;
        settle();
        // This page gets the order id and the amount as properties, and its view model is built
        // without arguments. The amount is a text in yuan. 79.80 is below the account's 128.50, so
        // the balance is the ticked way when the page opens.
        auto *way = new JQXPayWayViewController;
        way->setOrderId(QStringLiteral("20261201000001"));
        way->setAllprice(QStringLiteral("79.80"));
        way->setViewModel(new JQXPayOrderViewModel);
        way->setHidesBottomBarWhenPushed(true);
        mineNav()->pushViewController(way, false);
        answered();
        return way;
    }
    // Referenced by SystemEvents from SetUp to TearDown, hence a member and not a local of SetUp.
    PayReturns returns;
};

// One way of paying combined with one answer in the kit's window. The notified field is the number
// of calls the payment provider should receive: 1 when the user pays, 0 when the window is
// cancelled or fails, because then no money moves.
struct KitCase {
    const char *name;
    int wayRow; // 0 Alipay, 1 WeChat Pay
    const char *choice;
    const char *banner;
    int notified;
    bool paid;
};

class PaymentOutcomes : public PaymentRoads, public ::testing::WithParamInterface<KitCase> {};

// Follows a payment through its whole length: the trade request, the kit's window, the return URL
// and the order check. The short order is used because its balance cannot pay, which leaves the
// two payment services as the ways to choose from.
TEST_P(PaymentOutcomes, ShowTheBannerOfTheKitsOutcome) {
    JQXPayOrderViewController *pay = openShortOrder();
    ASSERT_TRUE(pay);
    EXPECT_EQ(pay->tableView()->numberOfRows(2), 0) << "no balance row for a short balance";
    ASSERT_EQ(pay->tableView()->numberOfRows(3), 2);
    ASSERT_TRUE(chooseWay(pay, GetParam().wayRow));
    ASSERT_TRUE(test::tap(pay->payButton()));
    answered();
    ASSERT_TRUE(chooseInWindow(QLatin1String(GetParam().choice)));
    EXPECT_EQ(bannerText(pay), QString::fromUtf8(GetParam().banner));
    // The trade request goes out before the window opens, as the kit needs its answer to know what
    // to pay. That is why one request is expected even when the user then cancels.
    const auto trades = requestsTo(QStringLiteral("shop/trade/pay"));
    ASSERT_EQ(trades.size(), 1);
    // The pay type codes do not follow the row order: row 0 (Alipay) sends "03" and row 1 (WeChat
    // Pay) sends "02". The code "01" is the balance.
    EXPECT_EQ(fieldOf(trades[0], QStringLiteral("payType")), GetParam().wayRow == 0 ? "03" : "02");
    EXPECT_EQ(fieldOf(trades[0], QStringLiteral("orderId")), "20261205000013");
    // Counts what reached the payment provider, not the shop. Together with orderPaid() this shows
    // that the success banner rests on a real payment, and that a cancelled or failed window
    // leaves the order unpaid.
    EXPECT_EQ(requestsTo(QStringLiteral("pay/gateway/pay")).size(), GetParam().notified);
    EXPECT_EQ(pay->viewModel()->orderPaid(), GetParam().paid);
}

// The lambda turns the name field into the test's suffix, so names must be unique within the table
// and made of letters, digits or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Kits, PaymentOutcomes,
                         ::testing::Values(KitCase{"WeChatPaid", 1, "pay", "支付成功", 1, true},
                                           KitCase{"WeChatCancelled", 1, "cancel", "支付取消", 0, false},
                                           KitCase{"WeChatFailed", 1, "fail", "支付失败", 0, false},
                                           KitCase{"AlipayPaid", 0, "pay", "支付成功", 1, true},
                                           KitCase{"AlipayCancelled", 0, "cancel", "支付取消", 0, false},
                                           KitCase{"AlipayFailed", 0, "fail", "支付失败", 0, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// A payment app's word that is no readable refusal (the provider's answer spoiled after
// it paid) is checked against the order; an order that cannot be read as it stands
// leaves the payment unknown, never "支付失败".
struct UnsureCase {
    // The route is the service path whose answer is spoiled, fault the manner of spoiling it, and
    // choice the button tapped in the kit's window. The banner is the one expected after the order
    // has been asked.
    const char *name;
    const char *route;
    server::FaultKind fault;
    const char *choice;
    const char *banner;
};

class UnsurePayments : public PaymentRoads, public ::testing::WithParamInterface<UnsureCase> {};

// In the two provider cases the payment goes through and its answer is lost, so the order check
// finds the order paid. In the third the window reports a failure but the check itself is refused,
// so neither success nor failure can be shown.
TEST_P(UnsurePayments, AreCheckedAgainstTheOrder) {
    JQXPayOrderViewController *pay = openShortOrder();
    ASSERT_TRUE(pay);
    ASSERT_TRUE(chooseWay(pay, 1));
    // Set after the page has loaded and before the payment starts, so the opening of the page runs
    // undisturbed and the fault meets the requests of the payment.
    server().setFault(QLatin1String(GetParam().route), server::Fault{GetParam().fault});
    ASSERT_TRUE(test::tap(pay->payButton()));
    answered();
    ASSERT_TRUE(chooseInWindow(QLatin1String(GetParam().choice)));
    // chooseInWindow has already waited one round; this second one is for the order check that
    // follows an unclear result.
    answered();
    EXPECT_EQ(bannerText(pay), QString::fromUtf8(GetParam().banner));
    server().clearFaults();
}

INSTANTIATE_TEST_SUITE_P(
    Answers, UnsurePayments,
    ::testing::Values(UnsureCase{"ProviderAnswerCut", "pay/gateway/pay", server::FaultKind::Truncated, "pay",
                                 "支付成功"},
                      UnsureCase{"ProviderLineReset", "pay/gateway/pay", server::FaultKind::Reset, "pay", "支付成功"},
                      UnsureCase{"OrderCheckRefused", "main/order/detail", server::FaultKind::Refusal, "fail",
                                 "支付结果确认中，请稍后在我的订单中查看"}),
    [](const auto &info) { return std::string(info.param.name); });

// Either payment app shows the amount it is asked to pay, WeChat's though its request
// names none.
class PaymentWindowAmount : public PaymentRoads, public ::testing::WithParamInterface<int> {};

// The parameter is the row in section 3: 0 for Alipay, 1 for WeChat Pay. Both must show 45.80, the
// total of the order being paid.
TEST_P(PaymentWindowAmount, ShowsTheOrdersAmount) {
    JQXPayOrderViewController *pay = openShortOrder();
    ASSERT_TRUE(pay);
    ASSERT_TRUE(chooseWay(pay, GetParam()));
    ASSERT_TRUE(test::tap(pay->payButton()));
    answered();
    kits::PaymentWindow *window = paymentWindow();
    ASSERT_TRUE(window);
    auto *trade = window->findChild<QLabel *>(QStringLiteral("tradeLabel"));
    ASSERT_TRUE(trade);
    // Polled instead of compared once, because the window can be up before its label carries the
    // amount. On a timeout the label's actual text is printed.
    EXPECT_TRUE(test::waitUntil([trade] { return trade->text().contains(QStringLiteral("￥45.80")); }))
        << trade->text().toStdString();
    // Closes the window so that PaymentWindow::current(), which is shared by the whole process,
    // does not go on pointing to this one when the next test looks for its own.
    ASSERT_TRUE(chooseInWindow(QStringLiteral("cancel")));
}

INSTANTIATE_TEST_SUITE_P(Ways, PaymentWindowAmount, ::testing::Values(0, 1),
                         [](const auto &info) { return std::string(info.param == 0 ? "Alipay" : "WeChatPay"); });

// A cancelled payment leaves the order as it was. The second attempt must send a new trade request
// for the same order id and must not create another order, which the empty list of main/order/add
// requests shows.
TEST_F(PaymentRoads, ACancelledPaymentIsPaidAgainForTheSameOrder) {
    JQXPayOrderViewController *pay = openShortOrder();
    ASSERT_TRUE(pay);
    ASSERT_TRUE(chooseWay(pay, 1));
    ASSERT_TRUE(test::tap(pay->payButton()));
    answered();
    ASSERT_TRUE(chooseInWindow(QStringLiteral("cancel")));
    EXPECT_EQ(bannerText(pay), "支付取消");
    // Lets the "支付取消" banner run its full time and fade out. bannerText reads a banner still
    // present over the navigation controller, so the old one has to be gone before the second
    // outcome is read.
    advance(JQXBaseViewController::kMessageMs + ui::ProgressHUD::kFadeMs);

    // The way is not chosen again: the WeChat Pay row picked before the first attempt still holds
    // after the cancellation.
    ASSERT_TRUE(test::tap(pay->payButton()));
    answered();
    ASSERT_TRUE(chooseInWindow(QStringLiteral("pay")));
    EXPECT_EQ(bannerText(pay), "支付成功");
    const auto trades = requestsTo(QStringLiteral("shop/trade/pay"));
    ASSERT_EQ(trades.size(), 2);
    EXPECT_EQ(fieldOf(trades[1], QStringLiteral("orderId")), "20261205000013");
    EXPECT_TRUE(requestsTo(QStringLiteral("main/order/add")).isEmpty());
    EXPECT_TRUE(pay->viewModel()->orderPaid());
}

// ---- a new order from a product ----

TEST_F(PaymentRoads, ANewOrderTakesTheAddressChosenInTheListEvenAfterAVisitToItsGoods) {
    // The test watches one page object through two detours, the address list and the goods page.
    // The count of main/product/topay requests tells them apart: it stays at 1 after the list and
    // grows to 2 after the goods.
    JQXPayOrderViewController *pay = openNewPurchase(JQXPayOrderViewModel::kSinglePurchase, QStringLiteral("1"));
    ASSERT_TRUE(pay);
    ASSERT_FALSE(pay->isNullAddress());
    // Drops line breaks so that the two labels are compared by their words and spacing, not by
    // where each one wraps. The text is taken by value, so the label's own string is untouched.
    const auto oneLine = [](QString text) { return text.remove(QLatin1Char('\n')); };
    const QString shownDefault =
        oneLine(test::find<ui::Label>(test::cellAt(pay->tableView(), 0, 0), QStringLiteral("addressLabel"))->text());
    ASSERT_TRUE(test::tap(test::cellAt(pay->tableView(), 0, 0)));
    settle();
    answered();
    auto *list = topPage<JQXMyAddressViewController>();
    ASSERT_TRUE(list);
    ASSERT_TRUE(cellAt(list, 1));
    // The default address reads in the list as it read on the order: one order, one spacing.
    QStringList inList;
    for (int row = 0; row < list->tableView()->numberOfRows(0); ++row)
        inList << oneLine(cellAt(list, row)->addressLabel()->text());
    EXPECT_TRUE(inList.contains(shownDefault)) << shownDefault.toStdString();
    // Read before the tap, since tapping the row leaves the list and its cells need not exist
    // afterwards.
    const QString listed = cellAt(list, 1)->addressLabel()->text();
    ASSERT_TRUE(tapRow(list, 1));
    settle();
    answered();
    // Compared by pointer: the same page must come back, not a new one, because the chosen address
    // lives in its view model.
    ASSERT_EQ(topPage<JQXPayOrderViewController>(), pay);
    EXPECT_TRUE(mineNav()->isNavigationBarHidden()) << "the page's own bar only";
    // The chosen address shows whole, as the list and the default address show it.
    auto *chosenCell = qobject_cast<JQXPayOrderCell *>(test::cellAt(pay->tableView(), 0, 0));
    ASSERT_TRUE(chosenCell);
    EXPECT_EQ(test::find<ui::Label>(chosenCell, QStringLiteral("addressLabel"))->text(), listed);
    EXPECT_EQ(requestsTo(QStringLiteral("main/product/topay")).size(), 1) << "the chosen address stays";
    const QString chosenId = pay->viewModel()->dataModel().address.aid;
    EXPECT_EQ(chosenId, "2");
    auto *addressCell = qobject_cast<JQXPayOrderCell *>(test::cellAt(pay->tableView(), 0, 0));
    ASSERT_TRUE(addressCell);
    EXPECT_FALSE(addressCell->editImageView()->isHidden()) << "a new order's address may change";

    // A look at the goods and back: the pay information is asked again, the chosen
    // address stays the order's.
    ASSERT_TRUE(test::tap(test::cellAt(pay->tableView(), 1, 0)));
    settle();
    answered();
    ASSERT_TRUE(topPage<JQXHTTasteDetailViewController>());
    mineNav()->popViewController(false);
    settle();
    answered();
    ASSERT_EQ(topPage<JQXPayOrderViewController>(), pay);
    // Coming back from the goods asks for the pay information again, and that answer carries the
    // account's default address, id 1. The check below it shows that the answer does not overwrite
    // the chosen address, id 2.
    EXPECT_EQ(requestsTo(QStringLiteral("main/product/topay")).size(), 2) << "asked again on coming back";
    EXPECT_EQ(pay->viewModel()->dataModel().address.aid, chosenId);

    ASSERT_TRUE(test::tap(pay->payButton()));
    answered();
    answered();
    // The order must carry the address seen on the page and the single purchase price. buyType "1"
    // is the single purchase; the group buy sends "0". The payment that follows uses the id the
    // order request brought back, compared here with the view model's orderID().
    const auto adds = requestsTo(QStringLiteral("main/order/add"));
    ASSERT_EQ(adds.size(), 1);
    EXPECT_EQ(fieldOf(adds[0], QStringLiteral("buyType")), "1");
    EXPECT_EQ(fieldOf(adds[0], QStringLiteral("orderSumPrice")), "39.90");
    EXPECT_EQ(fieldOf(adds[0], QStringLiteral("addressId")), chosenId);
    const auto trades = requestsTo(QStringLiteral("shop/trade/pay"));
    ASSERT_EQ(trades.size(), 1);
    EXPECT_EQ(fieldOf(trades[0], QStringLiteral("payType")), "01");
    EXPECT_EQ(fieldOf(trades[0], QStringLiteral("orderId")), pay->viewModel()->orderID());
    EXPECT_EQ(bannerText(pay), "支付成功");
}

// The add-address page hands a saved address to the pay-order page directly below it,
// which orders to it without asking for the pay information again.
TEST_F(PaymentRoads, AnAddressSavedOnTheAddPageServesTheNewOrder) {
    // Called after SetUp, so it acts on the kits installed there. The test follows the purchase as
    // far as the order request and waits for no payment window.
    kits::Kits::instance().useFakes();
    JQXPayOrderViewController *pay = openNewPurchase(JQXPayOrderViewModel::kSinglePurchase, QStringLiteral("3"),
                                                     QStringLiteral("13700137000")); // no address yet
    ASSERT_TRUE(pay);
    ASSERT_TRUE(pay->isNullAddress());
    ASSERT_TRUE(test::tap(test::cellAt(pay->tableView(), 0, 0)));
    settle();
    auto *add = topPage<JQXAddAddressViewController>();
    ASSERT_TRUE(add);
    fillForm(add, "李四", "13612345678", "重庆市", "重庆市", "渝北区", "个人", "金开大道 99 号", "收货时间不限");
    ASSERT_TRUE(tapInForm(add, add->sureBtn()));
    // Two steps: the save is answered first, and the page goes back by itself only after
    // kBackDelayMs. Without the advance the add page would still be on top at the next check.
    awaitAnswers();
    advance(JQXAddAddressViewController::kBackDelayMs);
    settle();
    answered();
    ASSERT_EQ(topPage<JQXPayOrderViewController>(), pay);
    EXPECT_TRUE(mineNav()->isNavigationBarHidden()) << "the page's own bar only";
    EXPECT_FALSE(pay->isNullAddress());
    // A second request here would mean that the page had loaded the address from the service again
    // instead of taking the one handed over.
    EXPECT_EQ(requestsTo(QStringLiteral("main/product/topay")).size(), 1) << "the saved address stays";
    const QString saved = pay->viewModel()->dataModel().address.aid;
    EXPECT_FALSE(saved.isEmpty());
    EXPECT_EQ(pay->viewModel()->dataModel().address.name, "李四");

    ASSERT_TRUE(chooseWay(pay, 1));
    ASSERT_TRUE(test::tap(pay->payButton()));
    answered();
    const auto adds = requestsTo(QStringLiteral("main/order/add"));
    ASSERT_EQ(adds.size(), 1);
    EXPECT_EQ(fieldOf(adds[0], QStringLiteral("addressId")), saved);
}

// ---- refusals before anything is sent ----

struct RefusalCase {
    // The phone picks the account, and with it the reason for the refusal: one account has no
    // address, the other has an address but a balance of 6.80 and no payment service chosen.
    const char *name;
    const char *phone;
    const char *banner;
};

class PayRefusals : public PaymentRoads, public ::testing::WithParamInterface<RefusalCase> {};

// The refusal has to come from the page itself. Both request lists must be empty: an order created
// before the check would remain behind unpaid.
TEST_P(PayRefusals, AreShownAndSendNothing) {
    JQXPayOrderViewController *pay =
        openNewPurchase(JQXPayOrderViewModel::kSinglePurchase, QStringLiteral("2"), QLatin1String(GetParam().phone));
    ASSERT_TRUE(pay);
    ASSERT_TRUE(pay->payButton());
    ASSERT_TRUE(test::tap(pay->payButton()));
    answered();
    EXPECT_EQ(bannerText(pay), QString::fromUtf8(GetParam().banner));
    EXPECT_TRUE(requestsTo(QStringLiteral("main/order/add")).isEmpty());
    EXPECT_TRUE(requestsTo(QStringLiteral("shop/trade/pay")).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Pay, PayRefusals,
                         ::testing::Values(RefusalCase{"NoAddress", "13700137000", "请添加地址"},
                                           RefusalCase{"ShortBalanceNoWay", "13900139000", "请选择支付方式"}),
                         [](const auto &info) { return std::string(info.param.name); });

// The alert comes up on both clicks, so staying once does not count as an answer for later. The
// back action is called directly on the page; the two answers are pressed in the alert itself.
TEST_F(PaymentRoads, LeavingAsksFirstAndOnlyTheFirmAnswerLeaves) {
    JQXPayOrderViewController *pay = openShortOrder();
    ASSERT_TRUE(pay);
    pay->leftButtonClick();
    auto alert = test::currentAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message, "便宜不等人，请三思而行~");
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("我再想想")));
    settle();
    EXPECT_EQ(topPage<JQXPayOrderViewController>(), pay);
    pay->leftButtonClick();
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("去意已决")));
    settle();
    EXPECT_TRUE(topPage<JQXMyOrderViewController>());
    EXPECT_TRUE(mineNav()->isNavigationBarHidden()) << "my orders draw their own bar";
}

// ---- the confirmation page ----

JQXTasteDetailModel goods(const QString &id, const QString &price) {
    // The list price is fixed at 59 and differs from the preferential price passed in. A total
    // worked out from the wrong field therefore shows: three pieces at 19.90 make 59.70, at the
    // list price they would make 177.
    JQXTasteDetailModel m;
    m.product.aid = id;
    m.product.title = QStringLiteral("桑葚");
    m.product.pref_price = price;
    m.product.price = QStringLiteral("59");
    return m;
}

// Adds the opening of the confirmation page. A test fills in the page's goods, counts and totals
// first and then calls open(), which pushes it and waits for the address it asks for.
class Confirmation : public PaymentRoads {
protected:
    JQXSureOrderViewController *open(JQXSureOrderViewController *page) {
        EXPECT_TRUE(test::tap(tabs()->tabBar()->itemView(JQXTableBarController::kMineTab)));
        settle();
        page->setHidesBottomBarWhenPushed(true);
        mineNav()->pushViewController(page, false);
        answered();
        return page;
    }
};

TEST_F(Confirmation, BuyNowSendsTheCountAndTheExactTotalToThePayWayPage) {
    logInAs();
    auto *page = new JQXSureOrderViewController;
    // With carpush false the page orders one product straight from its detail: it takes the count
    // from setNum and the goods from setTasteArray, and submits to shop/order/addNowOrder. Cart
    // orders use other setters and another route.
    page->setCarpush(false);
    page->setNum(QStringLiteral("3"));
    page->setTasteArray({goods(QStringLiteral("1"), QStringLiteral("19.90"))});
    open(page);
    EXPECT_EQ(page->addressId(), "1") << "the default address";
    EXPECT_EQ(page->userLabel()->text(), "陈小桃  13800138000");
    // 3 × 19.90 = 59.70, compared as text so that a rounding error or a dropped trailing zero
    // would be noticed. The same text is expected in the request and on the pay-way page.
    EXPECT_EQ(page->allprice()->text(), "59.70");
    auto *row = qobject_cast<JQXSureOrderCell *>(test::cellAt(page->tableView(), 0, 0));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->finalPriceLabel()->text(), "¥ 19.90");
    EXPECT_EQ(row->numLabel()->text(), "X3");
    ASSERT_TRUE(test::tap(page->submitButton()));
    answered();
    settle();
    const auto adds = requestsTo(QStringLiteral("shop/order/addNowOrder"));
    ASSERT_EQ(adds.size(), 1);
    EXPECT_EQ(fieldOf(adds[0], QStringLiteral("num")), "3");
    EXPECT_EQ(fieldOf(adds[0], QStringLiteral("orderSumPrice")), "59.70");
    EXPECT_EQ(fieldOf(adds[0], QStringLiteral("productId")), "1");
    auto *way = topPage<JQXPayWayViewController>();
    ASSERT_TRUE(way);
    EXPECT_EQ(way->allprice(), "59.70");
    EXPECT_EQ(way->orderId(), page->orderId());
    EXPECT_FALSE(way->orderId().isEmpty());

    // A second submit pays the order already made.
    mineNav()->popViewController(false);
    settle();
    // The confirmation page is still alive under the pay-way page and remembers the order id from
    // the first submit. It therefore opens the pay-way page directly, and the number of
    // addNowOrder requests stays at 1.
    ASSERT_TRUE(test::tap(page->submitButton()));
    answered();
    settle();
    EXPECT_EQ(requestsTo(QStringLiteral("shop/order/addNowOrder")).size(), 1);
    ASSERT_TRUE(topPage<JQXPayWayViewController>());
    EXPECT_EQ(topPage<JQXPayWayViewController>()->orderId(), page->orderId());
}

TEST_F(Confirmation, CartLinesTravelAsIdAndCount) {
    logInAs();
    JQXShopCarModel first;
    first.aid = QStringLiteral("1");
    first.name = QStringLiteral("桑葚");
    first.price = QStringLiteral("39.90");
    JQXShopCarModel second;
    second.aid = QStringLiteral("2");
    second.name = QStringLiteral("土豆");
    second.price = QStringLiteral("12.50");
    auto *page = new JQXSureOrderViewController;
    page->setCarpush(true);
    page->setCarpushArray({first, second});
    // The counts match the cart lines by position: two of the first, one of the second. The total
    // count, 3, and the total price are handed over separately and must agree with them.
    page->setGoodsCounts({QStringLiteral("2"), QStringLiteral("1")});
    page->setTotalnum(3);
    // The total is in cents: 2 × 39.90 + 1 × 12.50 = 92.30, so 9230. The page shows it and sends
    // it in yuan with two decimals.
    page->setTotalprice(9230);
    open(page);
    EXPECT_EQ(page->all()->text(), "3");
    EXPECT_EQ(page->allprice()->text(), "92.30");
    EXPECT_EQ(page->tableView()->numberOfRows(0), 2);
    ASSERT_TRUE(test::tap(page->submitButton()));
    answered();
    settle();
    const auto adds = requestsTo(QStringLiteral("shop/order/add"));
    ASSERT_EQ(adds.size(), 1);
    // Each cart line is written as id|count and the lines are joined by commas, so "1|2,2|1" reads
    // as two of product 1 and one of product 2. Swapping the halves would give "2|1,1|2".
    EXPECT_EQ(fieldOf(adds[0], QStringLiteral("cartIds")), "1|2,2|1");
    EXPECT_EQ(fieldOf(adds[0], QStringLiteral("orderSumPrice")), "92.30");
    ASSERT_TRUE(topPage<JQXPayWayViewController>());
}

TEST_F(Confirmation, WithoutAnAddressNothingIsOrdered) {
    logInAs(QStringLiteral("13700137000"));
    auto *page = new JQXSureOrderViewController;
    page->setNum(QStringLiteral("1"));
    page->setTasteArray({goods(QStringLiteral("1"), QStringLiteral("39.90"))});
    open(page);
    // The button belongs to the header shown when the account has no address, so its presence
    // proves that the page knows about the missing address before the submit.
    ASSERT_TRUE(page->addAddressButton()) << "the no-address header";
    ASSERT_TRUE(test::tap(page->submitButton()));
    answered();
    // This page reports the refusal as a tip, not as the banner over the navigation controller,
    // hence currentTipText() here where the pay-order tests use bannerText().
    EXPECT_EQ(test::currentTipText(), "请添加地址");
    EXPECT_TRUE(requestsTo(QStringLiteral("shop/order/addNowOrder")).isEmpty());
}

TEST_F(Confirmation, BackAsksFirst) {
    logInAs();
    auto *page = new JQXSureOrderViewController;
    page->setNum(QStringLiteral("1"));
    page->setTasteArray({goods(QStringLiteral("1"), QStringLiteral("39.90"))});
    open(page);
    page->leftButtonClick();
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("我再想想")));
    settle();
    EXPECT_EQ(topPage<JQXSureOrderViewController>(), page);
    // The second click must raise the alert again; only after "去意已决" is the page no longer on top.
    page->leftButtonClick();
    ASSERT_TRUE(test::pressAlertButton(QStringLiteral("去意已决")));
    settle();
    EXPECT_FALSE(topPage<JQXSureOrderViewController>());
}

// ---- the pay-way page ----

struct MarkCase {
    // A sequence of taps on the three marks and the pay type that should be sent afterwards. A
    // null sent field means that no way is left chosen and the page must refuse.
    const char *name;
    std::vector<int> taps; // mark tags: 1 balance, 2 Alipay, 3 WeChat Pay
    const char *sent;      // "payType", or none: nothing sent
};

class PayWayMarks : public PaymentRoads, public ::testing::WithParamInterface<MarkCase> {};

// The balance, 128.50 against 79.80, is ticked when the page opens, so paying untouched sends
// "01". A tap on a ticked mark clears it, which is how the case {1} ends with nothing chosen.
// Ticking one mark clears the others: after 2, 3, 2 Alipay alone is ticked and "03" goes out.
TEST_P(PayWayMarks, PickThePayTypeSent) {
    // The test looks at the request sent and not at what a payment app answers, so it plays no kit
    // window.
    kits::Kits::instance().useFakes();
    JQXPayWayViewController *way = openPayWay();
    ASSERT_TRUE(way);
    EXPECT_EQ(way->balanceLabel()->text(), "¥128.50");
    EXPECT_EQ(way->priceLabel()->text(), "¥79.80");
    for (int tag : GetParam().taps) {
        ui::Button *mark = tag == 1 ? way->selectedBtn1() : tag == 2 ? way->selectedBtn2() : way->selectedBtn3();
        ASSERT_TRUE(test::tap(mark));
    }
    ASSERT_TRUE(test::tap(way->payButton()));
    answered();
    const auto trades = requestsTo(QStringLiteral("shop/trade/pay"));
    // The refusal is handled first and returns, because trades is empty then and trades[0] below
    // would have nothing to read.
    if (!GetParam().sent) {
        EXPECT_TRUE(trades.isEmpty());
        EXPECT_EQ(bannerText(way), "请选择支付方式");
        return;
    }
    ASSERT_EQ(trades.size(), 1);
    EXPECT_EQ(fieldOf(trades[0], QStringLiteral("payType")), QLatin1String(GetParam().sent));
    EXPECT_EQ(fieldOf(trades[0], QStringLiteral("orderId")), "20261201000001");
    // isNull() and not isEmpty(): the field must be absent from the request, and an amount sent as
    // an empty text would not pass.
    EXPECT_TRUE(fieldOf(trades[0], QStringLiteral("money")).isNull()) << "the pay-way page sends no amount";
}

INSTANTIATE_TEST_SUITE_P(Marks, PayWayMarks,
                         ::testing::Values(MarkCase{"Untouched", {}, "01"}, MarkCase{"WeChatPay", {3}, "02"},
                                           MarkCase{"Alipay", {2}, "03"},
                                           MarkCase{"AlipayWeChatAlipay", {2, 3, 2}, "03"},
                                           MarkCase{"BalanceCleared", {1}, nullptr}),
                         [](const auto &info) { return std::string(info.param.name); });

// The pay-way page hands the same payments to the kits' windows.
struct WayCase {
    // The mark to tick, the button to tap in the kit's window, and what the page should show and
    // know afterwards.
    const char *name;
    int markTag; // 2 Alipay, 3 WeChat Pay
    const char *choice;
    const char *banner;
    bool paid;
};

class PayWayOutcomes : public PaymentRoads, public ::testing::WithParamInterface<WayCase> {};

// The balance is ticked at first, so the tap on a mark moves the choice to a payment service. The
// page is checked while the banner is still up; a paid order leaves the page later, after
// kLeaveAfterMs, which this test does not let pass.
TEST_P(PayWayOutcomes, ShowTheBannerOfTheKitsOutcomeAndStay) {
    JQXPayWayViewController *way = openPayWay();
    ASSERT_TRUE(way);
    ASSERT_TRUE(test::tap(GetParam().markTag == 2 ? way->selectedBtn2() : way->selectedBtn3()));
    ASSERT_TRUE(test::tap(way->payButton()));
    answered();
    ASSERT_TRUE(chooseInWindow(QLatin1String(GetParam().choice)));
    EXPECT_EQ(bannerText(way), QString::fromUtf8(GetParam().banner));
    EXPECT_EQ(way->viewModel()->orderPaid(), GetParam().paid);
    EXPECT_EQ(topPage<JQXPayWayViewController>(), way);
}

INSTANTIATE_TEST_SUITE_P(Kits, PayWayOutcomes,
                         ::testing::Values(WayCase{"WeChatPaid", 3, "pay", "支付成功", true},
                                           WayCase{"WeChatCancelled", 3, "cancel", "支付取消", false},
                                           WayCase{"AlipayPaid", 2, "pay", "支付成功", true},
                                           WayCase{"AlipayFailed", 2, "fail", "支付失败", false}),
                         [](const auto &info) { return std::string(info.param.name); });

// After "支付成功" the paid order's detail takes the place of the pay-way page and of
// the confirmation below it: nothing is paid twice, and no page asks the user to stay.
TEST_F(Confirmation, APaidOrderLeadsToItsDetailInPlaceOfTheConfirmationAndThePayWayPage) {
    logInAs();
    auto *page = new JQXSureOrderViewController;
    page->setCarpush(false);
    page->setNum(QStringLiteral("1"));
    page->setTasteArray({goods(QStringLiteral("1"), QStringLiteral("19.90"))});
    open(page);
    // The number of pages under the confirmation. At the end the stack must hold these plus the
    // order's detail, so below + 1; if the confirmation or the pay-way page stayed, the count
    // would be higher.
    const int below = int(mineNav()->viewControllers().size()) - 1;
    ASSERT_TRUE(test::tap(page->submitButton()));
    answered();
    settle();
    auto *way = topPage<JQXPayWayViewController>();
    ASSERT_TRUE(way);
    answered();
    // Kept before paying, because the pay-way page is taken off the stack when the detail replaces
    // it.
    const QString orderId = way->orderId();
    ASSERT_TRUE(way->selectedBtn1()->isSelected()) << "128.50 covers 19.90";
    ASSERT_TRUE(test::tap(way->payButton()));
    answered();
    // The second round is for the paid check: isPaid() turns true once the order has been asked,
    // not with the answer to the payment alone.
    answered();
    EXPECT_EQ(bannerText(way), "支付成功");
    EXPECT_TRUE(way->isPaid());
    // The clock is moved by hand, so the page stays put until here and the banner above can be
    // read without a race.
    advance(JQXPayWayViewController::kLeaveAfterMs);
    settle();
    answered();
    auto *detail = topPage<JQXOrderDetailViewController>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->viewModel()->orderID(), orderId);
    EXPECT_TRUE(mineNav()->isNavigationBarHidden()) << "the detail draws its own bar, and only that one";
    EXPECT_EQ(int(mineNav()->viewControllers().size()), below + 1) << "neither the confirmation nor the pay way stays";
    EXPECT_FALSE(test::currentAlert());
    EXPECT_EQ(requestsTo(QStringLiteral("shop/trade/pay")).size(), 1);
}

// A balance that cannot pay is not the default; chosen anyway, the service's reason shows.
TEST_F(PaymentRoads, AShortBalanceIsNotTickedAndItsRefusalSaysWhy) {
    // The wallet is emptied before the page opens, since the page picks its default way from the
    // balance it loads. The user is found by mobile number, which keeps the test free of a fixed
    // user id.
    EXPECT_GE(server().databaseForTesting().exec(
                  QStringLiteral(
                      "UPDATE wallets SET money_cents = 0 WHERE user_id = (SELECT id FROM users WHERE mobile = ?)"),
                  {QStringLiteral("13800138000")}),
              0);
    JQXPayWayViewController *way = openPayWay();
    ASSERT_TRUE(way);
    EXPECT_EQ(way->balanceLabel()->text(), "¥0.00");
    EXPECT_FALSE(way->selectedBtn1()->isSelected());
    EXPECT_TRUE(way->selectedBtn2()->isSelected()) << "a way that can pay is ticked";
    // An unticked balance can still be chosen. The request is then sent and the service refuses
    // it, so the text below comes from the service's answer and the order stays unpaid.
    ASSERT_TRUE(test::tap(way->selectedBtn1()));
    ASSERT_TRUE(test::tap(way->payButton()));
    answered();
    EXPECT_EQ(bannerText(way), "余额不足");
    EXPECT_FALSE(way->isPaid());
}

// An answer to the payment that does not come in time, or cannot be read, says nothing
// about the payment: the order does, and here the service took the money.
struct LostAnswerCase {
    // The ways an answer can get lost: held back past the timeout, cut off, or the connection
    // reset. In each the service has already booked the payment.
    const char *name;
    server::FaultKind fault;
};

class PayWithALostAnswer : public PaymentRoads, public ::testing::WithParamInterface<LostAnswerCase> {};

// The page pays by balance, its default here. When the answer is lost it asks for the order, finds
// it paid and shows success; taking the lost answer for a failure would invite the user to pay
// again.
TEST_P(PayWithALostAnswer, AsksTheOrderAndShowsItPaid) {
    JQXPayWayViewController *way = openPayWay();
    ASSERT_TRUE(way);
    server::Fault fault{GetParam().fault};
    fault.delayMs = 15'000; // past the request's 10 seconds
    server().setFault(QStringLiteral("shop/trade/pay"), fault);
    ASSERT_TRUE(test::tap(way->payButton()));
    if (GetParam().fault == server::FaultKind::Late) {
        // Waits until the service is holding its answer, which proves that the request arrived.
        // Moving the clock earlier could time the request out before the service had seen it. The
        // advance of 10 seconds then reaches the request's limit while the answer, due after 15,
        // is still held.
        ASSERT_TRUE(test::waitUntil([this] { return server().heldAnswerCount() == 1; }));
        advance(10'000);
    }
    answered();
    // The first round ends the failed payment request, the second covers the order check that
    // follows it.
    answered();
    EXPECT_EQ(bannerText(way), "支付成功");
    EXPECT_TRUE(way->viewModel()->orderPaid());
    // QtNetwork sends a request again by itself when its connection closes before the
    // answer; the service takes the money once all the same.
    const auto wallet = server().databaseForTesting().selectOne(
        QStringLiteral("SELECT money_cents FROM wallets WHERE user_id = (SELECT id FROM users WHERE mobile = ?)"),
        {QStringLiteral("13800138000")});
    ASSERT_TRUE(wallet);
    EXPECT_EQ(wallet->value(QStringLiteral("money_cents")).toLongLong(), 12850 - 7980) << "nothing is paid twice";
    server().clearFaults();
}

INSTANTIATE_TEST_SUITE_P(Faults, PayWithALostAnswer,
                         ::testing::Values(LostAnswerCase{"TimedOut", server::FaultKind::Late},
                                           LostAnswerCase{"Truncated", server::FaultKind::Truncated},
                                           LostAnswerCase{"Reset", server::FaultKind::Reset}),
                         [](const auto &info) { return std::string(info.param.name); });

// A paid order's pay-order page leaves without the alert, and pays nothing again.
TEST_F(PaymentRoads, APaidOrderLeavesWithoutAskingAndIsNotPaidAgain) {
    JQXPayOrderViewController *pay = payNewPurchase(JQXPayOrderViewModel::kSinglePurchase, QStringLiteral("1"));
    ASSERT_TRUE(pay);
    ASSERT_EQ(bannerText(pay), "支付成功");
    // Called while the success banner is still up and before kLeaveAfterMs has passed, so it is
    // the user's own click that leaves the page and not its timer.
    pay->leftButtonClick();
    EXPECT_FALSE(test::currentAlert()) << "nothing to think over";
    settle();
    answered();
    EXPECT_EQ(requestsTo(QStringLiteral("shop/trade/pay")).size(), 1);
    EXPECT_FALSE(topPage<JQXPayOrderViewController>());
}

// A purchase made from a product has no order list below it: its detail shows it paid.
TEST_F(PaymentRoads, ASinglePurchaseMadeHereLeadsToItsOrder) {
    JQXPayOrderViewController *pay = payNewPurchase(JQXPayOrderViewModel::kSinglePurchase, QStringLiteral("1"));
    ASSERT_TRUE(pay);
    // Taken while the pay page is still showing, to be compared with the detail that opens after
    // it.
    const QString orderId = pay->viewModel()->orderID();
    auto *detail = pageAfterPayment<JQXOrderDetailViewController>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->viewModel()->orderID(), orderId);
    EXPECT_TRUE(detail->navigationController()->isNavigationBarHidden()) << "the detail draws its own bar";
}

} // namespace

namespace {

// A group buy paid by balance opens the detail of the group its order opened; the
// group-buying pages provide that page.
TEST_F(PaymentRoads, APaidGroupBuyOpensItsGroupAndASinglePurchaseGoesBack) {
    QStringList opened;
    // Registers a maker that notes each group id it is asked for and returns a bare page known by
    // its title. This shows which id the pay page passes on, without loading a real group.
    nav::addPage(pages::GroupDetail, [&](const QString &groupID) -> ui::ViewController * {
        opened << groupID;
        auto *page = new ui::ViewController;
        page->setTitle(QStringLiteral("拼团详情"));
        return page;
    });
    JQXPayOrderViewController *pay = payNewPurchase(JQXPayOrderViewModel::kGroupPurchase, QStringLiteral("3"));
    ASSERT_TRUE(pay);
    const auto adds = requestsTo(QStringLiteral("main/order/add"));
    ASSERT_EQ(adds.size(), 1);
    EXPECT_EQ(fieldOf(adds[0], QStringLiteral("buyType")), "0");
    EXPECT_EQ(fieldOf(adds[0], QStringLiteral("orderSumPrice")), "9.90") << "the group price";
    EXPECT_EQ(bannerText(pay), "支付成功");
    // The steps are written out instead of using pageAfterPayment, as the page opened here is a
    // plain one that sends no requests and has no type of its own to look for.
    advance(JQXPayOrderViewController::kLeaveAfterMs);
    settle();
    ::GroupBuyPages::install(); // the installed page again, for the cases after
    ASSERT_EQ(opened.size(), 1);
    // The group id comes from the answer to main/order/add. The check for an empty id matters on
    // its own: two empty ids would compare equal.
    EXPECT_EQ(opened.first(), pay->viewModel()->model_orderAdd().groupId);
    EXPECT_FALSE(opened.first().isEmpty());
    ASSERT_TRUE(mineNav()->topViewController());
    EXPECT_EQ(mineNav()->topViewController()->title(), "拼团详情");
}

} // namespace

namespace {

// My orders and an order's detail opened over a pay-order page go back past it.
TEST_F(PaymentRoads, OrderPagesOverAPayOrderPageGoBackPastIt) {
    JQXPayOrderViewController *pay = openShortOrder();
    ASSERT_TRUE(pay);
    // Builds the stack by hand: the first list, the pay page, a second list, the order's detail.
    // Going back from the detail removes one page; going back from the second list skips the pay
    // page and lands on the first list.
    auto *list = new JQXMyOrderViewController;
    list->setViewModel(new JQXMyOrderViewModel(0));
    mineNav()->pushViewController(list, false);
    answered();
    auto *detail = new JQXOrderDetailViewController;
    detail->setViewModel(new JQXOrderDetailViewModel(0, QStringLiteral("20261205000013")));
    mineNav()->pushViewController(detail, false);
    answered();
    detail->leftButtonClick();
    settle();
    EXPECT_EQ(topPage<JQXMyOrderViewController>(), list) << "one page back";
    list->leftButtonClick();
    settle();
    answered();
    EXPECT_TRUE(topPage<JQXMyOrderViewController>()) << "the list under the pay page";
    // Both lists have the same type, so the pointers have to differ to show that the lower one is
    // on top. The last check shows that the pay page was removed and not merely covered.
    EXPECT_NE(topPage<JQXMyOrderViewController>(), list);
    EXPECT_FALSE(mineNav()->viewControllers().contains(pay));
}

} // namespace

namespace {

// Without another maker the group's own page opens, on the group the new order joined.
TEST_F(PaymentRoads, APaidGroupBuyOpensTheGroupBuyDetailPage) {
    JQXPayOrderViewController *pay = payNewPurchase(JQXPayOrderViewModel::kGroupPurchase, QStringLiteral("3"));
    ASSERT_TRUE(pay);
    auto *group = pageAfterPayment<JQXMyGroupsDetailViewController>();
    ASSERT_TRUE(group);
    // The order's answer names the group, and the page opened must show that one. The maker in use
    // is the one GroupBuyPages installs.
    EXPECT_EQ(group->viewModel()->groupID(), pay->viewModel()->model_orderAdd().groupId);
}

} // namespace

namespace {

// From my orders' "去支付": the goods row opens the goods' page; the existing order's
// address row stays as it is.
TEST_F(PaymentRoads, AnExistingOrdersPayPageOpensItsGoodsButKeepsItsAddress) {
    JQXPayOrderViewController *pay = openShortOrder();
    ASSERT_TRUE(pay);
    auto *address = qobject_cast<JQXPayOrderCell *>(test::cellAt(pay->tableView(), 0, 0));
    ASSERT_TRUE(address);
    EXPECT_TRUE(address->editImageView()->isHidden());
    // Calls the table's selection handler directly, so the check holds for the handler itself and
    // not just for a cell that takes no taps. The page must stay on top.
    pay->didSelectRow(pay->tableView(), ui::IndexPath{0, 0});
    settle();
    EXPECT_EQ(topPage<JQXPayOrderViewController>(), pay);
    ASSERT_TRUE(test::tap(test::cellAt(pay->tableView(), 1, 0)));
    settle();
    answered();
    auto *goods = topPage<JQXHTTasteDetailViewController>();
    ASSERT_TRUE(goods);
    EXPECT_EQ(goods->viewModel()->productID(), "2");
}

} // namespace

namespace {

// Without orders, the list of all orders offers the goods grid.
TEST_F(PaymentRoads, NoOrdersOfferTheGoodsGrid) {
    logInAs(QStringLiteral("13700137000"));
    JQXMyOrderViewController *list = openOrders();
    ASSERT_TRUE(list);
    // The button is looked up by its object name in the list's view and is there because this
    // account has no orders.
    auto *buy = test::find<ui::Button>(list->view(), QStringLiteral("noDataBuyButton"));
    ASSERT_TRUE(buy);
    ASSERT_TRUE(test::tap(buy));
    settle();
    EXPECT_TRUE(topPage<JQXHTTasteViewController>());
}

} // namespace

namespace {

// The page places the steps strip below its table; its "查看详情" opens the goods web
// page of the order being paid, once the pay information is known.
TEST_F(PaymentRoads, TheStepsStripOpensTheGoodsWebPageOfThePayInformation) {
    JQXPayOrderViewController *pay = openShortOrder();
    ASSERT_TRUE(pay);
    // A copy, so the values compared at the end are those known before the tap, even if the page
    // loads its information again.
    const JQXPayOrderModel info = pay->viewModel()->dataModel();
    ASSERT_FALSE(info.url.isEmpty());
    auto *bottom = test::find<ui::View>(pay->view(), QStringLiteral("payOrderBottomView"));
    ASSERT_TRUE(bottom);
    EXPECT_TRUE(bottom->isVisible());
    // The bottom() of a QRect is its last row, top + height − 1, so two areas touch when one
    // starts at bottom + 1. A table from 0 with height 500 ends at 499 and the strip starts at
    // 500. The next line applies the same sum to the lower edge of the page.
    EXPECT_EQ(bottom->geometry().top(), pay->tableView()->geometry().bottom() + 1);
    EXPECT_EQ(bottom->geometry().bottom() + 1, pay->view()->height());
    auto *steps = bottom->findChild<JQXPlayIntroduce *>();
    ASSERT_TRUE(steps);
    EXPECT_EQ(steps->height(), int(JQXPlayIntroduce::kHeight));
    ASSERT_TRUE(test::tap(steps->detailButton()));
    settle();
    auto *web = topPage<JQXTasteDetailViewController>();
    ASSERT_TRUE(web);
    EXPECT_EQ(web->detailUrlString(), info.url);
    EXPECT_EQ(web->productID(), info.product.aid);
    EXPECT_TRUE(web->hidesBottomBarWhenPushed());
}

TEST_F(PaymentRoads, TheStepsStripOpensNothingBeforeThePayInformation) {
    logInAs();
    ASSERT_TRUE(test::tap(tabs()->tabBar()->itemView(JQXTableBarController::kMineTab)));
    settle();
    auto *pay = new JQXPayOrderViewController; // no product: nothing is asked
    pay->setViewModel(new JQXPayOrderViewModel(0, QString(), QString(), 1));
    mineNav()->pushViewController(pay, false);
    settle();
    auto *steps = pay->view()->findChild<JQXPlayIntroduce *>();
    ASSERT_TRUE(steps);
    // The strip is there and can be tapped even though no web address is known yet; the tap must
    // be ignored instead of opening an empty web page.
    ASSERT_TRUE(test::tap(steps->detailButton()));
    settle();
    EXPECT_EQ(topPage<JQXPayOrderViewController>(), pay);
}

// What a new user clicks through to buy: the "家乡味" tab, a region, the goods, "立即抢购",
// a first address, "提交订单", a payment window, then the order under "关于我".
TEST_F(PaymentRoads, AFreshAccountBuysFromTheGoodsPagesAndFindsItsOrder) {
    // A number registered within the test, so the account starts without address, orders or
    // balance, and each later check of an empty state rests on that.
    const QString phone = QStringLiteral("13600136001");
    ASSERT_TRUE(registerAccount(phone, QStringLiteral("peach_2026")));
    logInAs(phone);
    auto *taste =
        qobject_cast<ui::NavigationController *>(tabs()->viewControllers().value(JQXTableBarController::kHometasteTab));
    ASSERT_TRUE(taste);
    // Asks the navigation controller afresh at each call, since nearly each step below changes the
    // page on top. The casts that follow check the type of that page and give null for another
    // one.
    auto top = [taste] { return taste->topViewController(); };

    ASSERT_TRUE(test::tap(tabs()->tabBar()->itemView(JQXTableBarController::kHometasteTab)));
    settle();
    auto *root = qobject_cast<JQXHometasteController *>(top());
    ASSERT_TRUE(root);
    ASSERT_TRUE(test::tap(root->backController()->regionButton()));
    settle();
    answered();
    auto *grid = qobject_cast<JQXHTTasteViewController *>(top());
    ASSERT_TRUE(grid);
    // The first cell is brought into view and events are processed before it is looked up, because
    // a collection view keeps cells for the items it shows.
    grid->collectionView()->scrollToItem(ui::IndexPath{0, 0});
    test::processEvents();
    ASSERT_TRUE(test::tap(grid->collectionView()->cellForItem(ui::IndexPath{0, 0})));
    settle();
    answered();
    auto *detail = qobject_cast<JQXHTTasteDetailViewController *>(top());
    ASSERT_TRUE(detail);
    ASSERT_TRUE(detail->headerView());
    ui::Button *buy = detail->headerView()->buyButton();
    ASSERT_TRUE(buy);
    EXPECT_EQ(detail->headerView()->nowPriceLabel()->text(), "￥39.90");
    // Scrolls the table so that the button lies about 100 below its top edge. The header can be
    // taller than the window, and a tap needs the button in the visible part.
    detail->tableView()->setContentOffset(QPointF(0, buy->y() - 100));
    test::processEvents();
    ASSERT_TRUE(test::tap(buy));
    settle();
    answered();

    auto *confirm = qobject_cast<JQXSureOrderViewController *>(top());
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->num(), "1");
    EXPECT_EQ(confirm->allprice()->text(), "39.90");
    ASSERT_TRUE(confirm->addAddressButton()) << "a new account has no address yet";
    ASSERT_TRUE(test::tap(confirm->addAddressButton()));
    settle();
    answered();
    auto *list = qobject_cast<JQXMyAddressViewController *>(top());
    ASSERT_TRUE(list);
    ASSERT_TRUE(test::tap(list->addAddressButton()));
    settle();
    auto *add = qobject_cast<JQXAddAddressViewController *>(top());
    ASSERT_TRUE(add);
    fillForm(add, "王五", "19912345678", "四川省", "绵阳市", "游仙区", "个人", "科创园区 3 号楼", "收货时间不限");
    ASSERT_TRUE(tapInForm(add, add->sureBtn()));
    // awaitAnswers() alone and not answered(), which would also wait until the indicator is gone:
    // the "保存成功" tip has to be still showing on the next line.
    awaitAnswers();
    EXPECT_EQ(test::currentTipText(), "保存成功");
    advance(JQXAddAddressViewController::kBackDelayMs);
    settle();
    answered();
    // The add page returns to the address list, not to the confirmation. The new address is chosen
    // there with a tap on its row, and that leads back to the same confirmation page.
    ASSERT_EQ(top(), list);
    ASSERT_TRUE(tapRow(list, 0));
    settle();
    answered();
    ASSERT_EQ(top(), confirm);
    EXPECT_FALSE(confirm->addressId().isEmpty());

    ASSERT_TRUE(test::tap(confirm->submitButton()));
    answered();
    settle();
    auto *way = qobject_cast<JQXPayWayViewController *>(top());
    ASSERT_TRUE(way);
    EXPECT_EQ(way->allprice(), "39.90");
    EXPECT_EQ(way->balanceLabel()->text(), "¥0.00");
    EXPECT_TRUE(way->selectedBtn2()->isSelected()) << "the balance cannot pay: Alipay is ticked";
    // Kept now, as the confirmation page goes away once the order is paid, and needed at the end
    // to find the order's card.
    const QString orderId = confirm->orderId();
    ASSERT_FALSE(orderId.isEmpty());
    ASSERT_TRUE(test::tap(way->payButton()));
    answered();
    // Alipay was ticked by default, so its window opens without a tap on a mark, and paying there
    // goes through the return URL and the order check like the other kit payments.
    ASSERT_TRUE(chooseInWindow(QStringLiteral("pay")));
    EXPECT_EQ(bannerText(way), "支付成功");
    advance(JQXPayWayViewController::kMessageMs + ui::ProgressHUD::kFadeMs);
    settle();
    answered();
    ASSERT_TRUE(qobject_cast<JQXOrderDetailViewController *>(top())) << "the paid order shows";

    // Back to the tab bar, then "关于我" and its orders.
    taste->popToRootViewController(false);
    settle();
    JQXMyOrderViewController *orders = openOrders();
    ASSERT_TRUE(orders);
    JQXMyOrderCell *card = cardOf(orders, orderId);
    ASSERT_TRUE(card) << "the order is listed under 关于我";
    // The paid order is listed with the status for goods about to be sent, which shows that the
    // payment reached the order itself and not just the page that paid. The title confirms that it
    // is the product chosen from the grid.
    EXPECT_EQ(card->orderStatusLabel()->text(), "卖家正在发货");
    EXPECT_EQ(card->titleLabel()->text(), "盐源丑苹果");
}

} // namespace
