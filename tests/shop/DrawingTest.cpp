// What the shop's pages draw, for the demo account, a new account and long values: the
// goods grid and detail, the order confirmation, pay-order, my-orders, order detail and
// group pages, the address list and form. No text cut, none in the colour under it,
// nothing covered, no blank page, no warning from Qt; each page at its top and scrolled
// to its end.
#include "../app/PageDrawing.h"
#include "orders/OrderPagesTest.h"

#include "app/JQXTableBarController.h"
#include "me/JQXMyAccountViewController.h"
#include "platform/ui/TableView.h"
#include "shop/data/JQXTasteDetailModel.h"
#include "shop/goods/JQXBackControllerController.h"
#include "shop/goods/JQXHTTasteDetailViewController.h"
#include "shop/goods/JQXHometasteController.h"
#include "shop/groupbuy/JQXMyGroupsDetailViewController.h"
#include "shop/groupbuy/JQXMyGroupsDetailViewModel.h"
#include "shop/orders/JQXOrderDetailViewController.h"
#include "shop/orders/JQXPayOrderViewController.h"
#include "shop/orders/JQXPayOrderViewModel.h"
#include "shop/orders/JQXSureOrderViewController.h"

using namespace drawing_test;

namespace {

constexpr int kMine = JQXTableBarController::kMineTab;
// A brand-new account has bought nothing: no order, no group, no address of its own.
constexpr const char *kNoOrders = "a new account has no order to open";
constexpr const char *kNoAddress = "a new account has no address to edit";

class ShopDrawingTest : public PageDrawingTest {
public:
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

const std::vector<DrawnPage> kShopPages = {
    {"GoodsGrid", shop([](ShopDrawingTest &t) { return t.goodsGrid(); })},
    {"GoodsDetail", shop([](ShopDrawingTest &t) { return t.goodsDetail(); })},
    {"Confirmation", shop([](ShopDrawingTest &t) { return t.confirmation(); })},
    {"PayOrder",
     shop([](ShopDrawingTest &t) { return t.fromCard(QStringLiteral("20261210000014")); }),
     {},
     {{DrawnAccount::New, kNoOrders}}},
    {"NewPurchase", shop([](ShopDrawingTest &t) { return t.newPurchase(); })},
    {"MyOrders", shop([](ShopDrawingTest &t) { return t.myOrders() != nullptr; })},
    {"OrderDetail",
     shop([](ShopDrawingTest &t) { return t.orderDetail(QStringLiteral("20261201000001")); }),
     kOrderAddress,
     {{DrawnAccount::New, kNoOrders}}},
    {"GroupOrderDetail",
     shop([](ShopDrawingTest &t) { return t.orderDetail(QStringLiteral("20261204000005")); }),
     kOrderAddress,
     {{DrawnAccount::New, kNoOrders}}},
    {"OpenGroup", shop([](ShopDrawingTest &t) { return t.groupDetail(0, QStringLiteral("1")); }), groupNames()},
    {"FormedGroup", shop([](ShopDrawingTest &t) { return t.groupDetail(1, QStringLiteral("2")); }), groupNames()},
    {"FailedGroup", shop([](ShopDrawingTest &t) { return t.groupDetail(2, QStringLiteral("3")); }), groupNames()},
    {"AddressList", shop([](ShopDrawingTest &t) { return t.addresses() != nullptr; })},
    {"AddAddress", shop([](ShopDrawingTest &t) { return t.addressForm(false); })},
    {"EditAddress",
     shop([](ShopDrawingTest &t) { return t.addressForm(true); }),
     {},
     {{DrawnAccount::New, kNoAddress}}},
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
