// What the shop's pages draw with the seed's data: the goods grid and detail, the order
// confirmation, pay-order, my-orders, order detail and group pages, the address list and
// form. No text cut, none in the colour under it, nothing covered, no blank page, no
// warning from Qt; each page at its top and scrolled to its end.
#include "DrawingCheck.h"
#include "orders/OrderPagesTest.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "shop/data/JQXTasteDetailModel.h"
#include "shop/goods/JQXBackControllerController.h"
#include "shop/goods/JQXHTTasteDetailHeaaderView.h"
#include "shop/goods/JQXHTTasteDetailViewController.h"
#include "shop/goods/JQXHometasteController.h"
#include "shop/groupbuy/JQXMyGroupsDetailViewController.h"
#include "shop/groupbuy/JQXMyGroupsDetailViewModel.h"
#include "shop/orders/JQXOrderDetailViewController.h"
#include "shop/orders/JQXPayOrderViewController.h"
#include "shop/orders/JQXSureOrderViewController.h"

#include <functional>

namespace {

class ShopDrawingTest;
using ShopPage = test::DrawnPage<ShopDrawingTest>;

class ShopDrawingTest : public order_test::MyOrderPage, public ::testing::WithParamInterface<ShopPage> {
public:
    ui::NavigationController *shownNav() const {
        return tabs() ? qobject_cast<ui::NavigationController *>(tabs()->selectedViewController()) : nullptr;
    }
    ui::ViewController *shownPage() const { return shownNav() ? shownNav()->topViewController() : nullptr; }

    // Settles what the page asked for: its answers, its pictures, its overlays.
    bool answered() {
        const bool done = awaitAnswers();
        test::waitUntil([this] {
            const auto pictures = window->findChildren<ui::ImageView *>();
            return std::none_of(pictures.begin(), pictures.end(), [](ui::ImageView *v) { return v->isLoading(); });
        });
        test::processEvents();
        hudGone();
        return done;
    }
    // Pushes a page on the "关于我" stack as the shop's openers do.
    bool push(ui::ViewController *page) {
        logInAs();
        if (!test::tap(tabs()->tabBar()->itemView(JQXTableBarController::kMineTab)))
            return false;
        settle();
        page->setHidesBottomBarWhenPushed(true);
        mineNav()->pushViewController(page, false);
        settle();
        return answered();
    }

    bool goodsGrid() {
        logInAs();
        if (!test::tap(tabs()->tabBar()->itemView(JQXTableBarController::kHometasteTab)))
            return false;
        settle();
        auto *root = qobject_cast<JQXHometasteController *>(shownPage());
        if (!root || !test::tap(root->backController()->regionButton()))
            return false;
        settle();
        return answered();
    }
    bool goodsDetail() {
        auto *page = new JQXHTTasteDetailViewController;
        page->setViewModel(new JQXTasteDetailViewModel(QStringLiteral("1")));
        return push(page);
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
        return push(page);
    }
    bool myOrders() {
        logInAs();
        return openOrders() != nullptr && answered();
    }
    bool payOrder() {
        logInAs();
        JQXMyOrderViewController *list = openOrders();
        return list && openFromCard<JQXPayOrderViewController>(list, QStringLiteral("20261210000014")) && answered();
    }
    bool orderDetail(const QString &orderId) {
        logInAs();
        JQXMyOrderViewController *list = openOrders();
        if (!list)
            return false;
        list->orderDetailWithOrderID(orderId);
        settle();
        return answered();
    }
    bool groupDetail(int type, const QString &groupId) {
        auto *page = new JQXMyGroupsDetailViewController;
        page->setViewModel(new JQXMyGroupsDetailViewModel(type, groupId));
        return push(page);
    }
    bool addresses() {
        logInAs();
        return openAddressList() != nullptr && answered();
    }
    bool addressForm(bool edit) {
        if (!addresses())
            return false;
        auto *list = topPage<JQXMyAddressViewController>();
        if (edit) {
            JQXMyAddressCell *cell = cellAt(list, 0);
            if (!cell || !test::tap(cell->editImageView()))
                return false;
        } else {
            list->tableView()->setContentOffset(QPointF(0, 1e6));
            test::processEvents();
            if (!test::tap(list->addAddressButton()))
                return false;
        }
        settle();
        return answered() && topPage<JQXAddAddressViewController>() != nullptr;
    }

    // Every scrolling view of the page at its end.
    void scrollToEnd(QWidget *page) {
        for (auto *list : page->findChildren<ui::CollectionViewBase *>())
            if (list->isVisible())
                list->setContentOffset(QPointF(0, 1e6));
        for (auto *scroll : page->findChildren<ui::ScrollView *>())
            if (scroll->isVisible())
                scroll->setContentOffset(QPointF(0, 1e6));
        test::processEvents();
        answered();
    }

    QStringList faults() const {
        // The bar's back button starts 10 points left of the bar; the pay-order row's
        // address and the order's address line are one line ending in "…" in rows as
        // high as they are.
        const test::DrawingCheck check{{QStringLiteral("NavigatonBarView/navgationBarLeftButton"),
                                        QStringLiteral("JQXPayOrderCell/addressLabel"),
                                        QStringLiteral("JQXOrderDetailCell/addressLabel")}};
        return check.faults(window.get());
    }
};

TEST_P(ShopDrawingTest, DrawsWithoutFaults) {
    test::WarningCatcher warnings;
    ASSERT_TRUE(GetParam().open(*this));
    tipGone();
    ui::ViewController *page = shownPage();
    ASSERT_TRUE(page);
    EXPECT_TRUE(test::hasVisibleContent(page->view())) << "a blank page";
    QStringList faults = this->faults();
    EXPECT_TRUE(faults.isEmpty()) << "at the top:\n" << faults.join(QLatin1Char('\n')).toStdString();
    scrollToEnd(page->view());
    faults = this->faults();
    EXPECT_TRUE(faults.isEmpty()) << "at the end:\n" << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join(QLatin1Char('\n')).toStdString();
}

const ShopPage kShopPages[] = {
    {"GoodsGrid", [](ShopDrawingTest &t) { return t.goodsGrid(); }},
    {"GoodsDetail", [](ShopDrawingTest &t) { return t.goodsDetail(); }},
    {"Confirmation", [](ShopDrawingTest &t) { return t.confirmation(); }},
    {"PayOrder", [](ShopDrawingTest &t) { return t.payOrder(); }},
    {"MyOrders", [](ShopDrawingTest &t) { return t.myOrders(); }},
    {"OrderDetail", [](ShopDrawingTest &t) { return t.orderDetail(QStringLiteral("20261201000001")); }},
    {"GroupOrderDetail", [](ShopDrawingTest &t) { return t.orderDetail(QStringLiteral("20261204000005")); }},
    {"OpenGroup", [](ShopDrawingTest &t) { return t.groupDetail(0, QStringLiteral("1")); }},
    {"FormedGroup", [](ShopDrawingTest &t) { return t.groupDetail(1, QStringLiteral("2")); }},
    {"FailedGroup", [](ShopDrawingTest &t) { return t.groupDetail(2, QStringLiteral("3")); }},
    {"AddressList", [](ShopDrawingTest &t) { return t.addresses(); }},
    {"AddAddress", [](ShopDrawingTest &t) { return t.addressForm(false); }},
    {"EditAddress", [](ShopDrawingTest &t) { return t.addressForm(true); }},
};

INSTANTIATE_TEST_SUITE_P(Pages, ShopDrawingTest, ::testing::ValuesIn(kShopPages),
                         [](const ::testing::TestParamInfo<ShopPage> &info) { return std::string(info.param.name); });

} // namespace

namespace {

class GroupStepsDrawing : public ShopDrawingTest {};

// The steps under a group's members come above the bottom bar once the list is at its end.
TEST_F(GroupStepsDrawing, TheStepsShowWholeAboveTheBottomBar) {
    ASSERT_TRUE(groupDetail(0, QStringLiteral("1")));
    auto *page = qobject_cast<JQXMyGroupsDetailViewController *>(shownPage());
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
