// The order detail page in the window: its rows by the order's state, the group strip
// of a group-buy order leading to its group, and the rows' taps reaching the page.
#include "OrderPagesTest.h"

#include "core/ui/pages/NavigatonBarView.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/TableView.h"
#include "shop/groupbuy/JQXMyGroupsDetailViewController.h"
#include "shop/groupbuy/JQXMyGroupsDetailViewModel.h"
#include "shop/orders/JQXLogisticViewController.h"
#include "shop/orders/JQXOrderDetailCell.h"
#include "shop/orders/JQXOrderDetailViewController.h"

#include <QTextDocument>

#include <cmath>

namespace {

using Section = JQXOrderDetailViewController::Section;

// Adds two ways to a detail page: openDetail() goes through the order list, while pushDetail()
// puts a page straight on the stack, for orders that exist only in a canned answer.
class OrderDetailPage : public order_test::MyOrderPage {
protected:
    // Needs logInAs() first. Gives null when the list did not open or when another page is on top,
    // so callers assert the result before using it.
    JQXOrderDetailViewController *openDetail(const QString &orderId) {
        JQXMyOrderViewController *list = openOrders();
        // EXPECT and an explicit return, because ASSERT_TRUE returns without a value and cannot
        // stand in a function that returns a pointer.
        EXPECT_TRUE(list);
        if (!list)
            return nullptr;
        list->orderDetailWithOrderID(orderId);
        settle();
        awaitAnswers();
        hudGone();
        return topPage<JQXOrderDetailViewController>();
    }
    // The page pushed on the "关于我" stack as its openers push it, its detail answered.
    JQXOrderDetailViewController *pushDetail(const QString &orderId) {
        // Needs openMine() first, and any canned answer set before the call, since the wait below
        // takes the detail's answer. The HUD is left as it is: callers either wait for it with
        // hudGone() or check it themselves.
        auto *page = new JQXOrderDetailViewController;
        page->setViewModel(new JQXOrderDetailViewModel(0, orderId));
        mineNav()->pushViewController(page, false);
        EXPECT_TRUE(awaitAnswers());
        return page;
    }
    // Returns void so that ASSERT_TRUE can be used; a failure there ends this helper, not the test
    // that called it.
    void openMine() {
        logInAs();
        ASSERT_TRUE(test::tap(tabs()->tabBar()->itemView(JQXTableBarController::kMineTab)));
        settle();
    }
    // Brings a section's row on screen, where the page's accessors find it.
    JQXOrderDetailCell *row(JQXOrderDetailViewController *page, Section section) {
        // Scrolls without animation and then handles pending events, so the cell is in place when
        // cellOf() looks for it. Each section has its content in row 0.
        page->tableView()->scrollToRow(ui::IndexPath{section, 0}, ui::TableView::ScrollPosition::Top, false);
        test::processEvents();
        return page->cellOf(section);
    }
};

struct RowCase {
    // Becomes the suffix of the test's name, so it must be unique in the list and hold only
    // characters GoogleTest allows in names.
    const char *name;
    const char *orderId;
    const char *title;
    // The status label's text, which can differ from the title: an unpaid order is "待付款" above and
    // "待支付" in its row.
    const char *word;
    bool signedFor;   // third step selected, "确认收货" grey and marked
    bool confirmable; // "确认收货" takes a tap
    bool groupStrip;  // "查看团详情" shown, goods row 130 high
};

// Uses WithParamInterface and not TestWithParam, as the fixture already derives from
// ::testing::Test and TestWithParam would bring in a second one.
class OrderDetailRows : public OrderDetailPage, public ::testing::WithParamInterface<RowCase> {};

TEST_P(OrderDetailRows, FollowTheOrdersState) {
    const RowCase &c = GetParam();
    logInAs();
    JQXOrderDetailViewController *page = openDetail(QString::fromLatin1(c.orderId));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), QString::fromUtf8(c.title));
    ASSERT_EQ(page->tableView()->numberOfSections(), 4);
    // Indexed by section number. Only the last row varies: the group strip adds 40, taking the
    // goods row from 90 to 130.
    const qreal heights[] = {100, 135, 72, c.groupStrip ? 130.0 : 90.0};
    for (int section = 0; section < 4; ++section)
        EXPECT_EQ(page->heightForRow(page->tableView(), ui::IndexPath{section, 0}), heights[section])
            << "section " << section;

    JQXOrderDetailCell *steps = row(page, Section::kStatusSection);
    ASSERT_TRUE(steps);
    // The first two steps are selected in every listed state, even for an unpaid order; only the
    // third tells a received one.
    EXPECT_TRUE(steps->leftBtn()->isSelected());
    EXPECT_TRUE(steps->middleBtn()->isSelected());
    EXPECT_EQ(steps->rightBtn()->isSelected(), c.signedFor);

    JQXOrderDetailCell *info = row(page, Section::kInfoSection);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->orderStatusLabel()->text(), QString::fromUtf8(c.word));
    EXPECT_EQ(info->orderNumberLabel()->text(), QString::fromLatin1(c.orderId));

    JQXOrderDetailCell *actions = row(page, Section::kActionSection);
    ASSERT_TRUE(actions);
    // The page's accessor has to give the very button in the row, since other tests tap the
    // receipt through the page.
    EXPECT_EQ(actions->confirmReceitpBtn(), page->confirmReceiptButton());
    EXPECT_EQ(actions->confirmReceitpBtn()->isSelected(), c.signedFor);
    // Selected and enabled are separate: a shipped order has the button enabled and unselected, a
    // received one the reverse, and an order not yet shipped neither.
    EXPECT_EQ(actions->confirmReceitpBtn()->isEnabled(), c.confirmable);

    JQXOrderDetailCell *goods = row(page, Section::kGoodsSection);
    ASSERT_TRUE(goods);
    EXPECT_FALSE(goods->titleLabel()->text().isEmpty());
    EXPECT_EQ(!goods->bottomView()->isHidden(), c.groupStrip);
}

// One order for each state. Shipped alone can be confirmed, Received alone is signed for, and
// GroupBuy alone shows the strip and the higher row.
INSTANTIATE_TEST_SUITE_P(
    States, OrderDetailRows,
    ::testing::Values(RowCase{"Unpaid", "20261201000001", "待付款", "待支付", false, false, false},
                      RowCase{"AwaitingShipment", "20261202000002", "待发货", "待发货", false, false, false},
                      // Paid, its group still open: the order waits for the group, not the seller.
                      RowCase{"GroupBuy", "20261204000005", "拼团中", "拼团中", false, false, true},
                      RowCase{"Shipped", "20261203000003", "待收货", "待收货", false, true, false},
                      RowCase{"Received", "20261201000004", "已完成", "完成", true, false, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(OrderDetailPage, TheGroupStripOpensTheOrdersGroup) {
    logInAs();
    JQXOrderDetailViewController *page = openDetail(QStringLiteral("20261204000005"));
    ASSERT_TRUE(page);
    JQXOrderDetailCell *goods = row(page, Section::kGoodsSection);
    ASSERT_TRUE(goods);
    ASSERT_EQ(goods->detailBtn()->currentTitle(), "查看团详情");
    ASSERT_TRUE(test::tap(goods->detailBtn()));
    settle();
    awaitAnswers();
    hudGone();
    auto *group = topPage<JQXMyGroupsDetailViewController>();
    ASSERT_TRUE(group);
    EXPECT_EQ(group->viewModel()->groupID(), "1");
    EXPECT_EQ(group->viewModel()->eType(), 0) << "an order not finished";
    EXPECT_TRUE(group->hidesBottomBarWhenPushed());
}

// A closed group-buy order counts as finished: its group opens in the finished type.
TEST_F(OrderDetailPage, AClosedGroupOrdersGroupOpensFinished) {
    // Opens the tab whose stack pushDetail() pushes on, without going through the order list.
    openMine();
    // Here status and groupId are JSON numbers, where the X1 answer in a later test gives its
    // status as text; the page must read the number 5 as closed and the 7 as the group "7".
    answerMainWith(
        {{"order/detail", R"({"code":10000,"message":"","resultCode":{"orderId":"X2","status":5,"groupId":7}})"}});
    auto *page = pushDetail(QStringLiteral("X2"));
    hudGone();
    EXPECT_EQ(page->title(), "已关闭");
    JQXOrderDetailCell *goods = row(page, Section::kGoodsSection);
    ASSERT_TRUE(goods);
    ASSERT_TRUE(test::tap(goods->detailBtn()));
    settle();
    auto *group = topPage<JQXMyGroupsDetailViewController>();
    ASSERT_TRUE(group);
    EXPECT_EQ(group->viewModel()->groupID(), "7");
    // Type 1 is the finished one; the open group order in the test before gets 0.
    EXPECT_EQ(group->viewModel()->eType(), 1);
}

TEST_F(OrderDetailPage, AFinishedOrdersReceiptCannotBeAskedAgain) {
    logInAs();
    JQXOrderDetailViewController *page = openDetail(QStringLiteral("20261201000004"));
    ASSERT_TRUE(page);
    JQXOrderDetailCell *actions = row(page, Section::kActionSection);
    ASSERT_TRUE(actions);
    actions->confirmReceitpBtn()->setEnabled(true); // even a button made active asks nothing
    // The tap's own result is ignored. What matters is that no alert follows, so the refusal has
    // to come from the order's state and not merely from a disabled button.
    test::tap(actions->confirmReceitpBtn());
    EXPECT_FALSE(ui::AlertController::isAlertShowing());
}

// Answers that are no JSON object end the wait with the network tip and change nothing.
TEST_F(OrderDetailPage, AnAnswerThatIsNotAnObjectEndsTheWaitWithTheNetworkTip) {
    openMine();
    // First half: the detail itself gets an array, so no order may be loaded and the model's id
    // stays empty.
    answerMainWith({{"order/detail", "[1, 2]"}});
    auto *page = pushDetail(QStringLiteral("X1"));
    EXPECT_EQ(test::currentTipText(), "请检查您的网络,稍后再试");
    EXPECT_FALSE(test::isHudShowing(page->view()));
    EXPECT_TRUE(page->viewModel()->dataModel().orderId.isEmpty());

    // Second half: a proper shipped order loads, and then only its receipt gets a bare JSON
    // string. The order has to be in state "3", or there would be no receipt to confirm.
    answerMainWith(
        {{"order/detail", R"({"code":10000,"message":"","resultCode":{"orderId":"X1","status":"3","price":"12.50"}})"},
         {"order/update", "\"text\""}});
    // A second detail page goes on top of the first, so the last check compares with this newer
    // one.
    page = pushDetail(QStringLiteral("X1"));
    hudGone();
    ASSERT_TRUE(page->statusLabel());
    EXPECT_EQ(page->statusLabel()->text(), "待收货");
    ASSERT_TRUE(test::tap(page->confirmReceiptButton()));
    ASSERT_TRUE(test::pressAlertButton("确定"));
    ASSERT_TRUE(awaitAnswers());
    EXPECT_EQ(test::currentTipText(), "请检查您的网络,稍后再试");
    EXPECT_FALSE(test::isHudShowing(page->view()));
    EXPECT_EQ(topPage<JQXOrderDetailViewController>(), page) << "the page stays";
}

TEST_F(OrderDetailPage, ATraceAnswerThatIsNotAnObjectEndsTheWaitWithTheNetworkTip) {
    openMine();
    answerMainWith({{"express/info", "[]"}});
    // Built by hand with a carrier and a waybill number, because no trace is requested for an
    // order without a waybill and the bad answer would never be reached.
    JQXOrderDetailModel shipped;
    shipped.expresscompanyid = QStringLiteral("yuantong");
    shipped.logisticsId = QStringLiteral("YT7300001234567");
    auto *trace = new JQXLogisticViewController;
    trace->setViewModel(new JQXLogisticViewModel(shipped));
    mineNav()->pushViewController(trace, false);
    ASSERT_TRUE(awaitAnswers());
    EXPECT_EQ(test::currentTipText(), "请检查您的网络,稍后再试");
    EXPECT_FALSE(test::isHudShowing(trace->view()));
    // Section 1 lists the events and must stay empty after the refused answer.
    EXPECT_EQ(trace->tableView()->numberOfRows(1), 0);
}

} // namespace

namespace {

// Makes a cell outside any table. It has no parent, so the caller owns it and the tests hold it in
// a unique_ptr. The kind's number is part of the reuse identifier, which keeps the kinds apart.
JQXOrderDetailCell *makeCell(JQXOrderDetailCell::Kind kind) {
    return new JQXOrderDetailCell(ui::TableViewCell::Style::Default, QStringLiteral("JQXOrderDetailCell%1").arg(kind));
}

// Lets QTextDocument drop the tags and then cuts out a piece: from 1, length 6 of "￥199.90/件"
// gives "199.90", without the sign and the unit.
QString plain(const QString &html, int from, int length) {
    QTextDocument doc;
    doc.setHtml(html);
    return doc.toPlainText().mid(from, length);
}

struct StripCase {
    const char *name;
    // The id as text: empty, "0" and a lone space all mean that the order has no group.
    const char *groupId;
    bool shown;
};

class OrderDetailGroupStrip : public ::testing::TestWithParam<StripCase> {};

TEST_P(OrderDetailGroupStrip, ShowsOnlyForAGroup) {
    std::unique_ptr<JQXOrderDetailCell> cell(makeCell(JQXOrderDetailCell::kGoods));
    ASSERT_TRUE(cell->bottomView());
    EXPECT_TRUE(cell->bottomView()->isHidden()) << "hidden when made";
    JQXOrderDetailModel order;
    order.groupId = QString::fromLatin1(GetParam().groupId);
    // Set because the same call also writes the unit price; the strip depends on the group id
    // alone.
    order.price = QStringLiteral("25");
    cell->setModel_product(order);
    // isHidden() tells whether the strip itself was hidden. isVisible() would be false in each
    // case here, since the cell is never shown.
    EXPECT_EQ(!cell->bottomView()->isHidden(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(GroupIds, OrderDetailGroupStrip,
                         ::testing::Values(StripCase{"Absent", "", false}, StripCase{"Zero", "0", false},
                                           StripCase{"Blank", " ", false}, StripCase{"One", "1", true},
                                           StripCase{"Large", "20261204", true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(OrderDetailCell, TapsReachTheirBlocksWithTheirTags) {
    std::unique_ptr<JQXOrderDetailCell> actions(makeCell(JQXOrderDetailCell::kActions));
    std::unique_ptr<JQXOrderDetailCell> goods(makeCell(JQXOrderDetailCell::kGoods));
    // Cells outside a table get no size from it, so they are sized and shown by hand for the taps
    // to land on their buttons.
    actions->resize(int(ui::Screen::width()), 72);
    goods->resize(int(ui::Screen::width()), 130); // the page's height for a group-buy order
    actions->show();
    goods->show();
    // Unset blocks: taps are ignored.
    EXPECT_TRUE(test::tap(actions->logisticsBtn()));
    // No order has been set yet, so the strip is still hidden and has to be shown before its
    // button can be tapped.
    goods->bottomView()->show();
    EXPECT_TRUE(test::tap(goods->detailBtn()));

    // Both cells write to one list, so the order of the calls is checked along with the tags.
    QList<int> tags;
    QString productOrder;
    actions->setBlock([&](int tag, const JQXOrderDetailModel &) { tags << tag; });
    goods->setBlock_product([&](int tag, const JQXOrderDetailModel &model) {
        tags << tag;
        productOrder = model.orderId;
    });
    JQXOrderDetailModel order;
    order.orderId = QStringLiteral("20261204000005");
    order.groupId = QStringLiteral("1");
    // Gives the block an order to hand back, and the group id "1" keeps the strip shown for the
    // tap below.
    goods->setModel_product(order);
    ASSERT_TRUE(test::tap(actions->logisticsBtn()));
    ASSERT_TRUE(test::tap(actions->confirmReceitpBtn()));
    ASSERT_TRUE(test::tap(goods->detailBtn()));
    // Tag 1 is the logistics button, 2 the receipt and 3 the group detail, in the order tapped.
    EXPECT_EQ(tags, (QList<int>{1, 2, 3}));
    EXPECT_EQ(productOrder, "20261204000005");
}

TEST(OrderDetailCell, TheTotalAndUnitPriceKeepTheirAmountsWhole) {
    std::unique_ptr<JQXOrderDetailCell> info(makeCell(JQXOrderDetailCell::kInfo));
    JQXOrderDetailModel order;
    // A status that is not a number gets the same words as an empty one, trailing space included,
    // and not the "未知" of a number out of range.
    order.status = QStringLiteral("abc");
    order.price = QStringLiteral("25");
    order.quantity = QStringLiteral("2");
    order.supportmethod = QStringLiteral("微信");
    order.name = QStringLiteral("陈小桃");
    order.mobile = QStringLiteral("13800138000");
    info->setModel_info(order);
    EXPECT_EQ(info->orderStatusLabel()->text(), "全部订单 ");
    // The total is price times quantity: 25 x 2 is 50.00, with the way of payment in brackets.
    EXPECT_EQ(info->totalPriceLabel()->text(), "￥50.00(微信)");
    const QString html = info->totalPriceLabel()->attributedText();
    // The "<" right after the amount shows that the red run ends there, and the next check that
    // the brackets have a grey run of their own.
    EXPECT_TRUE(html.contains(QStringLiteral("color:#ed604f;font-size:11px\">￥50.00<")));
    EXPECT_TRUE(html.contains(QStringLiteral("color:#666666;font-size:11px\">(微信)<")));
    EXPECT_EQ(info->userLabel()->text(), "陈小桃 13800138000");

    // 199.9 x 2 is 399.80, seven characters with the sign, so a run cut at a fixed six would lose
    // the last digit. "<null>" counts as no way of payment, hence no brackets.
    order.price = QStringLiteral("199.9");
    order.supportmethod = QStringLiteral("<null>");
    info->setModel_info(order);
    EXPECT_EQ(info->totalPriceLabel()->text(), "￥399.80") << "an amount past six characters stays red whole";
    EXPECT_TRUE(info->totalPriceLabel()->attributedText().contains(QStringLiteral(">￥399.80<")));

    std::unique_ptr<JQXOrderDetailCell> goods(makeCell(JQXOrderDetailCell::kGoods));
    goods->setModel_product(order);
    // The goods row shows the price of one piece, so the quantity of 2 plays no part.
    EXPECT_EQ(goods->finalPriceLabel()->text(), "￥199.90/件");
    EXPECT_EQ(plain(goods->finalPriceLabel()->attributedText(), 1, 6), "199.90");
    order.price.clear();
    goods->setModel_product(order);
    EXPECT_EQ(goods->finalPriceLabel()->text(), "￥0.00/件");
}

// The rules lying along the bar's bottom edge, drawn by the page or its bar kit.
int rulesUnderTheBar(ui::ViewController *page) {
    int rules = 0;
    for (auto *view : page->view()->findChildren<ui::View *>()) {
        // The views may be nested at any depth, so each is moved into the page's coordinates
        // before its position is compared.
        const QRect at(view->mapTo(page->view(), QPoint(0, 0)), view->size());
        // A rule is a visible view at most 1 high and at least as wide as the page, whose top is
        // within 1 of the bar's bottom edge: for a bar 64 high, a top of 63, 64 or 65.
        if (view->isVisible() && at.height() <= 1 && at.width() >= page->view()->width() &&
            std::abs(at.top() - int(NavigatonBarView::kHeight)) <= 1)
            ++rules;
    }
    return rules;
}

// One hairline under the bar, not the page's own over the kit's.
TEST_F(OrderDetailPage, DrawsOneRuleUnderTheBar) {
    logInAs();
    JQXOrderDetailViewController *page = openDetail(QStringLiteral("20261201000001"));
    ASSERT_TRUE(page);
    // An exact count, so both a missing rule and a doubled one fail.
    EXPECT_EQ(rulesUnderTheBar(page), 1);
}

} // namespace
