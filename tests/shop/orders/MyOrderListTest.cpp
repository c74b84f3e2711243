// My orders: the list in pages by state against the stand-in, receipt and cancelling
// acting on the order they were asked for, and what each card shows and does by state.
#include "ServerTest.h"
#include "UiTest.h"
#include "core/net/ClientMapping.h"
#include "core/net/Failure.h"

#include "core/net/NetworkCall.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "shop/orders/JQXMyOrderCell.h"
#include "shop/orders/JQXMyOrderRules.h"
#include "shop/orders/JQXMyOrderViewModel.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

namespace {

using JQXMyOrderRules::Action;

// Tests the order list from the service to the card. The first part logs in, lets a view model
// load orders from the test server and changes them, calling settled() after each request before
// looking at the list. The second part needs no server: it checks the words and actions chosen for
// each state, then measures real cards for room, overlap and styling. The view model's number
// selects the list: 0 holds all orders, 1 the unpaid ones and 3 those awaiting receipt.
class MyOrderList : public test::ServerTest {
protected:
    // The base must be set up first, since it provides the server that issues the token. The token
    // is stored before a test makes its view model, and a failed ASSERT here keeps the test body
    // from running.
    void SetUp() override {
        test::ServerTest::SetUp();
        const QString token = server().issueTokenForTesting(QStringLiteral("13800138000"));
        ASSERT_FALSE(token.isEmpty());
        JQXUserInfoManagerShared::writeEncrypted(session_key::kAccessToken, token);
    }
    // Waits until no request is in flight, then runs the events still queued, so that results are
    // delivered before a test reads them. Returns false when the wait runs out.
    bool settled() {
        const bool done = test::waitUntil([] { return net::requestsInFlight() == 0; });
        test::processEvents();
        return done;
    }
    QStringList numbers(const JQXMyOrderViewModel &vm) {
        QStringList out;
        for (const JQXMyOrderModel &o : vm.dataArray())
            out << o.orderId;
        return out;
    }
    QStringList emitted;
    // Declared after emitted and therefore destroyed before it, so the subscription ends while the
    // list it writes to still exists.
    rx::DisposeBag bag;
    // Has to be called before the request whose update is of interest; the test reads the last tag
    // collected.
    void watch(JQXMyOrderViewModel &vm) {
        bag.add(vm.updatedContentSignal().subscribe([this](const QVariant &v) { emitted << v.toString(); }));
    }
};

// Ten orders make a page and there are 14 in all, so the second page brings 4 and a further
// loadMore() returns false without asking. A refresh starts over with the first page instead of
// adding to the 14.
TEST_F(MyOrderList, AllOrdersComeTenThenTheRest) {
    JQXMyOrderViewModel vm(0);
    vm.refresh();
    ASSERT_TRUE(settled());
    EXPECT_EQ(vm.dataArray().size(), 10);
    EXPECT_TRUE(vm.loadMore());
    ASSERT_TRUE(settled());
    EXPECT_EQ(vm.dataArray().size(), 14);
    EXPECT_FALSE(vm.loadMore());
    vm.refresh();
    ASSERT_TRUE(settled());
    EXPECT_EQ(vm.dataArray().size(), 10);
}

// The list of all orders has room for each state, so the card keeps its place and its status
// becomes "4". The index is taken before the request and stays valid because the size does not
// change.
TEST_F(MyOrderList, ReceiptTurnsTheCardFinishedInTheListOfAllOrders) {
    JQXMyOrderViewModel vm(0);
    watch(vm);
    vm.refresh();
    ASSERT_TRUE(settled());
    const qsizetype index = vm.indexOfOrder(QStringLiteral("20261207000009"));
    ASSERT_GE(index, 0);
    const qsizetype size = vm.dataArray().size();
    vm.requestOrderUpdate(QStringLiteral("20261207000009"));
    ASSERT_TRUE(settled());
    EXPECT_TRUE(vm.orderUpdateModel().isSuccess());
    EXPECT_EQ(vm.dataArray().at(index).status, "4");
    EXPECT_EQ(vm.dataArray().size(), size);
    EXPECT_EQ(emitted.last(), JQXMyOrderViewModel::kUpdateTag);
}

// Here the received order no longer belongs in the list, so it is removed. The second of the two
// is confirmed, so removing simply the first card would fail.
TEST_F(MyOrderList, ReceiptRemovesTheCardFromTheOrdersAwaitingIt) {
    JQXMyOrderViewModel vm(3);
    vm.refresh();
    ASSERT_TRUE(settled());
    EXPECT_EQ(numbers(vm), (QStringList{"20261207000009", "20261203000003"}));
    vm.requestOrderUpdate(QStringLiteral("20261203000003"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(numbers(vm), (QStringList{"20261207000009"}));
}

// The order cancelled is neither the newest nor the oldest of the five, so the remaining four show
// that it was found by its number and that their order is kept.
TEST_F(MyOrderList, CancellingRemovesOnlyTheOrderAskedFor) {
    JQXMyOrderViewModel vm(1);
    vm.refresh();
    ASSERT_TRUE(settled());
    ASSERT_EQ(vm.dataArray().size(), 5);
    vm.requestOrderCancel(QStringLiteral("20261205000006"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(numbers(vm), (QStringList{"20261210000014", "20261209000012", "20261206000008", "20261201000001"}));
}

TEST_F(MyOrderList, ARefusalLeavesTheListAndKeepsTheMessage) {
    JQXMyOrderViewModel vm(0);
    vm.refresh();
    ASSERT_TRUE(settled());
    const QStringList before = numbers(vm);
    vm.requestOrderCancel(QStringLiteral("20261202000002")); // paid: cannot be cancelled
    ASSERT_TRUE(settled());
    // The refusal is kept in the cancel model with its message, while the list is compared number
    // by number with the one from before.
    EXPECT_FALSE(vm.orderCancelModel().isSuccess());
    EXPECT_FALSE(vm.orderCancelModel().message.isEmpty());
    EXPECT_EQ(numbers(vm), before);
}

// A list answer that cannot be read is a failure: the orders shown stay, and nothing
// says the user has none.
struct UnreadableCase {
    const char *name;
    server::Mistype how;
};

// MyOrderList is already a gtest fixture, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class UnreadableOrders : public MyOrderList, public ::testing::WithParamInterface<UnreadableCase> {};

// The first refresh runs without the fault, so that there are ten orders to lose; the second meets
// the unreadable answer.
TEST_P(UnreadableOrders, FailAndKeepTheOrdersShown) {
    JQXMyOrderViewModel vm(0);
    QList<rx::Error> errors;
    bag.add(vm.errorSignal().subscribe([&errors](const rx::Error &e) { errors << e; }));
    vm.refresh();
    ASSERT_TRUE(settled());
    const QStringList before = numbers(vm);
    ASSERT_EQ(before.size(), 10);
    server::Fault fault{server::FaultKind::Mistyped};
    fault.mistype = GetParam().how;
    server().setFault(QStringLiteral("main/order/getorders"), fault);
    vm.refresh();
    ASSERT_TRUE(settled());
    ASSERT_EQ(errors.size(), 1);
    // An unreadable answer is not the service saying no, so it must not be taken for a refusal and
    // gets the network tip instead.
    EXPECT_FALSE(mapping::isRefusal(errors[0]));
    EXPECT_EQ(Failure::tipFor(errors[0]), Failure::kNetworkTip);
    EXPECT_EQ(numbers(vm), before);
}

INSTANTIATE_TEST_SUITE_P(Mistypes, UnreadableOrders,
                         ::testing::Values(UnreadableCase{"TextAsObjects", server::Mistype::TextAsObjects},
                                           UnreadableCase{"ArraysAsNull", server::Mistype::ArraysAsNull},
                                           UnreadableCase{"NoResult", server::Mistype::NoResult}),
                         [](const auto &info) { return std::string(info.param.name); });

// The counterpart to the unreadable answers: numbers sent as text can still be read, so the page
// of ten arrives as usual.
TEST_F(MyOrderList, NumbersAsTextAreStillOrders) {
    server::Fault fault{server::FaultKind::Mistyped};
    fault.mistype = server::Mistype::NumbersAsText;
    server().setFault(QStringLiteral("main/order/getorders"), fault);
    JQXMyOrderViewModel vm(0);
    vm.refresh();
    ASSERT_TRUE(settled());
    EXPECT_EQ(vm.dataArray().size(), 10);
}

struct CardCase {
    const char *name;
    const char *status;
    // The state of the group the order was paid into; empty for an order without one. It matters
    // to the words in status "2", where "1" gives 拼团中.
    const char *groupState;
    const char *statusText;
    const char *left;
    const char *right;
    Action leftAction;
    Action rightAction;
};

class MyOrderCard : public ::testing::TestWithParam<CardCase> {};

// look() takes the whole order because the group's state can change the status text, while
// action() needs nothing but the status and the button, 0 for left and 1 for right.
TEST_P(MyOrderCard, ShowsAndActsByState) {
    const CardCase &c = GetParam();
    JQXMyOrderModel order;
    order.status = QString::fromUtf8(c.status);
    order.groupState = QString::fromUtf8(c.groupState);
    order.orderId = QStringLiteral("42");
    order.add_time = QStringLiteral("2026-12-01 09:12:00");
    const JQXMyOrderRules::CardLook look = JQXMyOrderRules::look(order);
    EXPECT_EQ(look.statusText, QString::fromUtf8(c.statusText));
    EXPECT_EQ(look.leftTitle, QString::fromUtf8(c.left));
    EXPECT_EQ(look.rightTitle, QString::fromUtf8(c.right));
    EXPECT_EQ(JQXMyOrderRules::action(order.status, 0), c.leftAction);
    EXPECT_EQ(JQXMyOrderRules::action(order.status, 1), c.rightAction);
    // An unpaid card shows when the order was made where the others show the order's number.
    // Statuses without words are left out of this check.
    if (order.status == QLatin1String("1")) {
        EXPECT_EQ(look.orderLine, order.add_time);
    } else if (!look.statusText.isEmpty()) {
        EXPECT_EQ(look.orderLine, QStringLiteral("订单号：42"));
    }
}

// 确认收货 appears in two roles: for status "3" it is the right button, which asks for the receipt,
// and for status "4" it is the status text. Status "5" and text that is no number give a card
// without words or actions.
INSTANTIATE_TEST_SUITE_P(
    States, MyOrderCard,
    ::testing::Values(
        CardCase{"Unpaid", "1", "", "待付款", "去支付", "取消", Action::Pay, Action::AskCancel},
        CardCase{"Paid", "2", "", "卖家正在发货", "", "查看订单详情", Action::None, Action::OpenDetail},
        // Paid into a group still missing members: nothing ships yet.
        CardCase{"PaidInAnOpenGroup", "2", "1", "拼团中", "", "查看订单详情", Action::None, Action::OpenDetail},
        CardCase{"PaidInAFormedGroup", "2", "2", "卖家正在发货", "", "查看订单详情", Action::None, Action::OpenDetail},
        CardCase{"Shipped", "3", "", "待收货", "查看订单详情", "确认收货", Action::OpenDetail, Action::AskReceipt},
        CardCase{"Received", "4", "", "确认收货", "查看订单详情", "已完成", Action::OpenDetail, Action::None},
        CardCase{"Closed", "5", "", "", "", "", Action::None, Action::None},
        CardCase{"NotANumber", "x", "", "", "", "", Action::None, Action::None}),
    [](const auto &info) { return std::string(info.param.name); });

// Each shown button holds its title with room either side, lies clear of the line
// above it and of the other button, inside the card.
class MyOrderCardButtons : public ::testing::TestWithParam<const char *> {};

// Measures a card that is filled but never put on screen, for the four statuses that have at least
// one button.
TEST_P(MyOrderCardButtons, HoldTheirTitlesWithRoomAndClearOfTheLine) {
    JQXMyOrderCell card;
    JQXMyOrderModel order;
    order.status = QString::fromLatin1(GetParam());
    order.orderId = QStringLiteral("20261210000015");
    card.setModel(order);
    qreal lineBottom = 0;
    // The footer's line has no accessor, so it is found by its grey among the direct children
    // below y = 100. Qt's integer rectangles give bottom() as y + height - 1, hence the + 1 for
    // the true edge, here and for right() below.
    for (auto *view : card.contentView()->findChildren<ui::View *>(Qt::FindDirectChildrenOnly))
        if (view->backgroundColor() == QColor(0xce, 0xce, 0xce) && view->y() > 100)
            lineBottom = view->geometry().bottom() + 1;
    // Without this stop a line that was not found would leave 0, and the distance check below
    // would pass for nearly any button.
    ASSERT_GT(lineBottom, 0) << "the footer's line";
    // Asks isHidden() and not isVisible(), because the children of a card that is not on screen
    // all count as not visible.
    const auto shown = [&](ui::Button *b) { return !b->isHidden(); };
    for (ui::Button *button : {card.leftBtn(), card.rightBtn()}) {
        if (!shown(button))
            continue;
        const qreal title = QFontMetricsF(button->font()).horizontalAdvance(button->title());
        // At least 6 on each side of the title, 12 in all, measured in the button's own font.
        EXPECT_GE(button->width() - title, 2 * 6) << button->title().toStdString() << " fills its button";
        EXPECT_GE(button->y() - lineBottom, 5) << button->title().toStdString() << " touches the line";
        EXPECT_LE(button->geometry().right() + 1, ui::Screen::width() - 10);
    }
    if (shown(card.leftBtn())) {
        // The right button's left edge must lie at least 10 beyond the left button's right edge.
        EXPECT_LE(card.leftBtn()->geometry().right() + 1 + 10, card.rightBtn()->x()) << "the buttons touch";
    }
}

INSTANTIATE_TEST_SUITE_P(States, MyOrderCardButtons, ::testing::Values("1", "2", "3", "4"));

// The price is shown as it came: "36.8" is not padded to 36.80, unlike the group price. The three
// checks look for pieces of the rich text, so they depend on the order of the style entries too: a
// bold 14 px amount, a red 11 px sign and grey 11 px words.
TEST(MyOrderCardAmount, TheAmountPaidStandsOutBoldAndRedAsTheServiceSendsIt) {
    JQXMyOrderCell card;
    JQXMyOrderModel order;
    order.status = QStringLiteral("2");
    order.price = QStringLiteral("36.8");
    card.setModel(order);
    EXPECT_EQ(card.finalPriceLabel()->text(), "免运费实付：￥36.8");
    const QString html = card.finalPriceLabel()->attributedText();
    EXPECT_TRUE(html.contains(QStringLiteral("color:#ed604f;font-size:14px;font-weight:bold\">36.8<")))
        << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("color:#ed604f;font-size:11px\">￥<")));
    EXPECT_TRUE(html.contains(QStringLiteral("color:#666666;font-size:11px\">免运费实付<")));
}

} // namespace

namespace {

class MyOrderCardHeader : public ::testing::TestWithParam<const char *> {};

// The header's two texts share the band: each shows whole, side by side, for the
// longest order numbers the service gives.
TEST_P(MyOrderCardHeader, ShowsTheWholeNumberBesideTheState) {
    JQXMyOrderCell card;
    JQXMyOrderModel order;
    order.status = QString::fromLatin1(GetParam());
    order.orderId = QStringLiteral("20261210000014");
    // Needed for status "1", whose card shows this time in the place of the number.
    order.add_time = QStringLiteral("2026-12-10 09:12:00");
    card.setModel(order);
    // Each label is measured at the width it was given, so a text too long for its share of the
    // band would count two lines and fail.
    for (ui::Label *label : {card.orderNumberLabel(), card.orderStatusLabel()})
        EXPECT_EQ(label->lineCount(label->width()), 1) << label->text().toStdString() << " in " << label->width();
    EXPECT_LE(card.orderNumberLabel()->frame().right(), card.orderStatusLabel()->frame().left());
}

INSTANTIATE_TEST_SUITE_P(States, MyOrderCardHeader, ::testing::Values("1", "2", "3", "4"));

} // namespace
