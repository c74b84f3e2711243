// What the shop's pages draw, for the demo account, a new account and long values: the
// goods grid and detail, the order confirmation, the pay-way page, pay-order,
// my-orders, order detail, logistics and group pages, the address list, form and its
// chooser, and either payment app's window. No text cut, none in the colour under it,
// nothing covered, no blank page, no warning from Qt; each page at its top and scrolled
// to its end.
#include "../app/PageDrawing.h"
#include "orders/OrderPagesTest.h"

#include "Recorder.h"
#include "app/JQXTableBarController.h"
#include "core/net/Httphelper.h"
#include "core/net/JsonMap.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "kits/Kits.h"
#include "kits/common/KitSettings.h"
#include "kits/pay/AlipayKit.h"
#include "kits/pay/PaymentWindow.h"
#include "kits/pay/WeChatPayKit.h"
#include "me/JQXMyAccountViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "shop/data/JQXTasteDetailModel.h"
#include "shop/goods/JQXBackControllerController.h"
#include "shop/goods/JQXHTTasteDetailViewController.h"
#include "shop/goods/JQXHometasteController.h"
#include "shop/groupbuy/JQXMyGroupsDetailViewController.h"
#include "shop/groupbuy/JQXMyGroupsDetailViewModel.h"
#include "shop/orders/JQXLogisticViewController.h"
#include "shop/orders/JQXOrderDetailViewController.h"
#include "shop/orders/JQXPayOrderViewController.h"
#include "shop/orders/JQXPayOrderViewModel.h"
#include "shop/orders/JQXPayWayViewController.h"
#include "shop/orders/JQXSureOrderViewController.h"

#include <QLabel>

using namespace drawing_test;

namespace {

constexpr int kMine = JQXTableBarController::kMineTab;

class ShopDrawingTest : public PageDrawingTest {
public:
    // The seed's orders of the demo account, each of its kind; a new account's first
    // orders stand in for them.
    enum class Order { Unpaid, Delivered, Group };
    QString order(Order kind) {
        if (GetParam().account != DrawnAccount::New) {
            switch (kind) {
            case Order::Unpaid:
                return QStringLiteral("20261210000014");
            case Order::Delivered:
                return QStringLiteral("20261201000001");
            case Order::Group:
                return QStringLiteral("20261204000005");
            }
        }
        return firstOrder(kind == Order::Group);
    }
    // A new account's first address, given as the address form gives it: its id.
    QString firstAddress() {
        const QJsonValue answer = post(mainHost() + QStringLiteral("address/add"),
                                       {{QStringLiteral("name"), QStringLiteral("张三")},
                                        {QStringLiteral("mobile"), test::kNewMobile},
                                        {QStringLiteral("provinceId"), QStringLiteral("500000")},
                                        {QStringLiteral("cityId"), QStringLiteral("500100")},
                                        {QStringLiteral("regionId"), QStringLiteral("500103")},
                                        {QStringLiteral("address"), QStringLiteral("解放碑民权路28号")},
                                        {QStringLiteral("type"), QStringLiteral("1")},
                                        {QStringLiteral("receiptgoodsTime"), QStringLiteral("2")}});
        return json::text(answer, u"resultCode.id");
    }
    // A new account's first order of the seed's first goods, placed as the goods pages
    // place it (a group buy or a single purchase), to its first address: its number.
    QString firstOrder(bool group) {
        const QString address = firstAddress();
        if (address.isEmpty())
            return {};
        const QJsonValue answer =
            post(mainHost() + QStringLiteral("order/add"),
                 {{QStringLiteral("productId"), QStringLiteral("1")},
                  {QStringLiteral("quantity"), QStringLiteral("1")},
                  {QStringLiteral("addressId"), address},
                  {QStringLiteral("buyType"), group ? QStringLiteral("0") : QStringLiteral("1")}});
        return json::text(answer, u"resultCode.orderId");
    }
    QJsonValue post(const QString &url, QVariantMap params) {
        params.insert(QStringLiteral("token"), JQXUserInfoManagerShared::sharedInstance().readToken());
        test::Recorder<QJsonValue> answer(Httphelper::AFPOST(url, params));
        return test::waitUntil([&] { return answer.finished(); }) && !answer.values.empty() ? answer.last()
                                                                                            : QJsonValue();
    }

    bool goodsGrid() {
        if (!showTab(JQXTableBarController::kHometasteTab))
            return false;
        auto *root = pageOn<JQXHometasteController>(JQXTableBarController::kHometasteTab);
        return root && tapThrough(root->backController()->regionButton());
    }
    bool goodsDetail() {
        auto *page = new JQXHTTasteDetailViewController;
        page->setViewModel(new JQXTasteDetailViewModel(QStringLiteral("1")));
        return push(kMine, page);
    }
    bool confirmation() {
        JQXTasteDetailModel goods;
        goods.product.aid = QStringLiteral("1");
        goods.product.title = QStringLiteral("盐源丑苹果");
        goods.product.pref_price = QStringLiteral("19.90");
        goods.product.price = QStringLiteral("29.90");
        auto *page = new JQXSureOrderViewController;
        page->setCarpush(false);
        page->setNum(QStringLiteral("2"));
        page->setTasteArray({goods});
        return push(kMine, page);
    }
    // The pay-order page of a new single purchase, as the goods pages open it.
    // The form's province field, tapped: its chooser over the form.
    bool provinceChooser() {
        if (!addressForm(false))
            return false;
        auto *form = pageOn<JQXAddAddressViewController>(kMine);
        return form && openSelect(form, JQXAddAddressViewController::kProvinceTag) && answered();
    }
    // The pay-way page the confirmation's submit opens, to the account's default address.
    bool payWay() {
        if (GetParam().account == DrawnAccount::New && firstAddress().isEmpty())
            return false;
        if (!confirmation())
            return false;
        auto *page = pageOn<JQXSureOrderViewController>(kMine);
        return page && tapThrough(page->submitButton()) && pageOn<JQXPayWayViewController>(kMine);
    }
    // The payment app's window, as 立即支付 on the pay-way page opens it for the way
    // marked; drawn in front of the program's once it shows the amount.
    bool paymentWindow(JQXPayWayViewController::PayWay way) {
        kits::Kits::instance().setWeChatPay(std::make_unique<kits::LocalWeChatPayKit>());
        kits::Kits::instance().weChatPay().registerApp(kits::KitSettings::load().weChatAppId);
        kits::Kits::instance().setAlipay(std::make_unique<kits::LocalAlipayKit>());
        if (!payWay())
            return false;
        auto *page = pageOn<JQXPayWayViewController>(kMine);
        ui::Button *mark = way == JQXPayWayViewController::kAlipay ? page->selectedBtn2() : page->selectedBtn3();
        if (!mark || (!mark->isSelected() && !tapThrough(mark)) || !tapThrough(page->payButton()))
            return false;
        test::waitUntil([] { return kits::PaymentWindow::current() != nullptr; });
        kits::PaymentWindow *window = kits::PaymentWindow::current();
        if (!window)
            return false;
        auto *trade = window->findChild<QLabel *>(QStringLiteral("tradeLabel"));
        test::waitUntil([trade] { return trade && trade->text().contains(QStringLiteral("￥")); });
        drawInFront(window);
        return true;
    }
    // The addresses to choose from, as the confirmation's address row opens them.
    bool chooseAddress() {
        if (!confirmation())
            return false;
        auto *page = pageOn<JQXSureOrderViewController>(kMine);
        if (!page)
            return false;
        QWidget *row = page->addAddressButton() && page->addAddressButton()->isVisible()
                           ? static_cast<QWidget *>(page->addAddressButton())
                           : page->headerView();
        return tapThrough(row) && pageOn<JQXMyAddressViewController>(kMine);
    }
    bool newPurchase() {
        auto *pay = new JQXPayOrderViewController;
        pay->setViewModel(
            new JQXPayOrderViewModel(JQXPayOrderViewModel::kSinglePurchase, QStringLiteral("1"), QString(), 1));
        return push(kMine, pay);
    }
    JQXMyOrderViewController *myOrders() {
        if (!showTab(kMine))
            return nullptr;
        auto *mine = pageOn<JQXMyAccountViewController>(kMine);
        if (!mine || !tapThrough(mine->view()->findChild<ui::View *>(QStringLiteral("orderRowView"))))
            return nullptr;
        return pageOn<JQXMyOrderViewController>(kMine);
    }
    // The page a card's left button ("去支付", "查看订单详情") opens.
    bool fromCard(const QString &orderId) {
        JQXMyOrderViewController *list = myOrders();
        if (!list)
            return false;
        const qsizetype index = list->viewModel()->indexOfOrder(orderId);
        if (index < 0)
            return false;
        list->tableView()->scrollToRow(ui::IndexPath{int(index), 0}, ui::TableView::ScrollPosition::Top, false);
        test::processEvents();
        auto *card = qobject_cast<JQXMyOrderCell *>(list->tableView()->cellForRow(ui::IndexPath{int(index), 0}));
        return card && tapThrough(card->leftBtn());
    }
    bool orderDetail(const QString &orderId) {
        JQXMyOrderViewController *list = myOrders();
        if (!list)
            return false;
        list->orderDetailWithOrderID(orderId);
        settle();
        return answered();
    }
    // The order's logistics, from its detail's "查看物流".
    bool logistics(const QString &orderId) {
        if (!orderDetail(orderId))
            return false;
        auto *detail = pageOn<JQXOrderDetailViewController>(kMine);
        return detail && tapThrough(test::find<QWidget>(detail->tableView(), QStringLiteral("logisticsButton"))) &&
               pageOn<JQXLogisticViewController>(kMine);
    }
    bool groupDetail(int type, const QString &groupId) {
        auto *page = new JQXMyGroupsDetailViewController;
        page->setViewModel(new JQXMyGroupsDetailViewModel(type, groupId));
        return push(kMine, page);
    }
    JQXMyAddressViewController *addresses() {
        if (!showTab(kMine))
            return nullptr;
        auto *mine = pageOn<JQXMyAccountViewController>(kMine);
        if (!mine || !tapThrough(mine->addressRowView()))
            return nullptr;
        return pageOn<JQXMyAddressViewController>(kMine);
    }
    bool addressForm(bool edit) {
        if (edit && GetParam().account == DrawnAccount::New && firstAddress().isEmpty())
            return false;
        JQXMyAddressViewController *list = addresses();
        if (!list)
            return false;
        if (edit) {
            JQXMyAddressCell *cell = cellAt(list, 0);
            if (!cell || !tapThrough(cell->editImageView()))
                return false;
        } else {
            list->tableView()->setContentOffset(QPointF(0, 1e6));
            test::processEvents();
            if (!tapThrough(list->addAddressButton()))
                return false;
        }
        return pageOn<JQXAddAddressViewController>(kMine) != nullptr;
    }
};

TEST_P(ShopDrawingTest, DrawsWithoutFaults) {
    expectDrawnWell();
}

template <typename Open> std::function<bool(PageDrawingTest &)> shop(Open open) {
    return [open](PageDrawingTest &t) { return open(static_cast<ShopDrawingTest &>(t)); };
}

// A group's member names lie in one line of fixed room, as the other pages' nicknames.
QStringList groupNames() {
    return elidedNicknames() << QStringLiteral("JQXMyGroupsCell/nameLabel");
}
// The order's address is one line ending in "…" in a row as high as the others.
const QStringList kOrderAddress = {QStringLiteral("JQXOrderDetailCell/addressLabel")};

using Order = ShopDrawingTest::Order;

const std::vector<DrawnPage> kShopPages = {
    {"GoodsGrid", shop([](ShopDrawingTest &t) { return t.goodsGrid(); })},
    {"GoodsDetail", shop([](ShopDrawingTest &t) { return t.goodsDetail(); })},
    {"Confirmation", shop([](ShopDrawingTest &t) { return t.confirmation(); })},
    {"PayOrder", shop([](ShopDrawingTest &t) { return t.fromCard(t.order(Order::Unpaid)); })},
    {"NewPurchase", shop([](ShopDrawingTest &t) { return t.newPurchase(); })},
    {"MyOrders", shop([](ShopDrawingTest &t) { return t.myOrders() != nullptr; })},
    {"OrderDetail", shop([](ShopDrawingTest &t) { return t.orderDetail(t.order(Order::Delivered)); }), kOrderAddress},
    {"GroupOrderDetail", shop([](ShopDrawingTest &t) { return t.orderDetail(t.order(Order::Group)); }), kOrderAddress},
    {"OpenGroup", shop([](ShopDrawingTest &t) { return t.groupDetail(0, QStringLiteral("1")); }), groupNames()},
    {"FormedGroup", shop([](ShopDrawingTest &t) { return t.groupDetail(1, QStringLiteral("2")); }), groupNames()},
    {"FailedGroup", shop([](ShopDrawingTest &t) { return t.groupDetail(2, QStringLiteral("3")); }), groupNames()},
    {"AddressList", shop([](ShopDrawingTest &t) { return t.addresses() != nullptr; })},
    {"AddAddress", shop([](ShopDrawingTest &t) { return t.addressForm(false); })},
    {"EditAddress", shop([](ShopDrawingTest &t) { return t.addressForm(true); })},
    {"PayWay", shop([](ShopDrawingTest &t) { return t.payWay(); })},
    {"AlipayWindow", shop([](ShopDrawingTest &t) { return t.paymentWindow(JQXPayWayViewController::kAlipay); })},
    {"WeChatPayWindow", shop([](ShopDrawingTest &t) { return t.paymentWindow(JQXPayWayViewController::kWeChatPay); })},
    {"ProvinceChooser", shop([](ShopDrawingTest &t) { return t.provinceChooser(); })},
    {"ChooseAddress", shop([](ShopDrawingTest &t) { return t.chooseAddress(); })},
    {"Logistics", shop([](ShopDrawingTest &t) { return t.logistics(t.order(Order::Delivered)); })},
};

INSTANTIATE_TEST_SUITE_P(Pages, ShopDrawingTest, ::testing::ValuesIn(forEveryAccount(kShopPages)), rowName);

} // namespace

namespace {

class GroupStepsDrawing : public order_test::MyOrderPage {
protected:
    JQXMyGroupsDetailViewController *groupDetail(int type, const QString &groupId) {
        logInAs();
        if (!test::tap(tabs()->tabBar()->itemView(JQXTableBarController::kMineTab)))
            return nullptr;
        settle();
        auto *page = new JQXMyGroupsDetailViewController;
        page->setViewModel(new JQXMyGroupsDetailViewModel(type, groupId));
        page->setHidesBottomBarWhenPushed(true);
        mineNav()->pushViewController(page, false);
        settle();
        awaitAnswers();
        hudGone();
        return page;
    }
};

// The steps under a group's members come above the bottom bar once the list is at its end.
TEST_F(GroupStepsDrawing, TheStepsShowWholeAboveTheBottomBar) {
    JQXMyGroupsDetailViewController *page = groupDetail(0, QStringLiteral("1"));
    ASSERT_TRUE(page);
    ui::TableView *table = page->tableView();
    QWidget *steps = table->tableFooterView();
    ASSERT_TRUE(steps);
    table->setContentOffset(QPointF(0, 1e6));
    test::processEvents();
    const QRect shown(steps->mapTo(window.get(), QPoint(0, 0)), steps->size());
    const QRect list(table->mapTo(window.get(), QPoint(0, 0)), table->size());
    EXPECT_TRUE(list.contains(shown)) << "the steps run past the list's end";
    ASSERT_FALSE(page->bottomButtons().isEmpty());
    const QWidget *bar = page->bottomButtons().first()->parentWidget();
    EXPECT_LE(shown.bottom(), bar->mapTo(window.get(), QPoint(0, 0)).y()) << "the steps lie under the bottom bar";
    EXPECT_TRUE(steps->isVisible());
}

} // namespace
