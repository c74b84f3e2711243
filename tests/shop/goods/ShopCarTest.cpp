// The cart over real HTTP: the demo account's lines, marks, counts that never drop below
// one, select all, the bar's piece count and exact sum, settling into the order
// confirmation, and a refused or failed list that says so.
#include "GoodsTest.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "shop/goods/JQXShopCarCell.h"
#include "shop/goods/JQXShopCarViewController.h"
#include "shop/orders/JQXSureOrderViewController.h"

namespace goods_test {
namespace {

using Cart = JQXShopCarViewController;

class ShopCar : public GoodsTest {
protected:
    // Does not log in: a test that wants an account's own lines calls logInAs() first, while
    // canned answers need no session.
    Cart *openCart() {
        auto *cart = new Cart;
        push(cart);
        awaitAnswers();
        return cart;
    }
    // Scrolls first so that a row outside the visible part gets a cell too. Cells are handed out
    // again for other rows, so ask for the row anew after each step instead of keeping the
    // pointer. Null if there is no cell of this type.
    JQXShopCarCell *row(Cart *cart, int index) {
        cart->tableView()->scrollToRow(ui::IndexPath{0, index});
        test::processEvents();
        return qobject_cast<JQXShopCarCell *>(cart->tableView()->cellForRow(ui::IndexPath{0, index}));
    }
    bool mark(Cart *cart, int index) {
        JQXShopCarCell *cell = row(cart, index);
        // A missing cell gives false, so the caller's ASSERT_TRUE reports it instead of a null
        // pointer being used.
        return cell && test::tap(cell->selectedBtn());
    }
    bool plus(Cart *cart, int index) {
        JQXShopCarCell *cell = row(cart, index);
        return cell && test::tap(cell->plusButton());
    }
    bool minus(Cart *cart, int index) {
        JQXShopCarCell *cell = row(cart, index);
        return cell && test::tap(cell->minusButton());
    }
    // The bottom bar as it reads: "结算（3）|92.30".
    static QString bar(Cart *cart) { return cart->settlement()->title() + QLatin1Char('|') + cart->allprice()->text(); }
};

TEST_F(ShopCar, ListsTheDemoAccountsLinesWithTheirCounts) {
    logInAs();
    Cart *cart = openCart();
    const auto sent = requestsTo(QStringLiteral("shop/cart/list"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(fieldOf(sent.first(), "token"), token());
    EXPECT_EQ(fieldOf(sent.first(), "source"), "ios");
    EXPECT_EQ(cart->title(), "购物车");
    ASSERT_EQ(cart->listes().size(), 2);

    JQXShopCarCell *first = row(cart, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->titleLabel()->text(), "盐源丑苹果");
    EXPECT_EQ(first->finalPriceLabel()->text(), "¥ 39.90");
    // The old price is marked-up text, so its amount and its strike-through are looked for
    // separately instead of comparing the whole string.
    EXPECT_TRUE(first->priceLabel()->attributedText().contains("¥59.90"));
    EXPECT_TRUE(first->priceLabel()->attributedText().contains("line-through"));
    EXPECT_EQ(first->counts()->text(), "2");
    EXPECT_FALSE(first->isMarked());
    EXPECT_EQ(row(cart, 1)->counts()->text(), "1");
    EXPECT_EQ(bar(cart), "结算（0）|0.00");
}

TEST_F(ShopCar, MarksAndCountsMakeThePieceCountAndTheSum) {
    logInAs();
    Cart *cart = openCart();
    ASSERT_TRUE(mark(cart, 0));
    EXPECT_TRUE(row(cart, 0)->isMarked());
    // The piece count adds up counts, not lines: one marked line of 2 pieces at 39.90 reads 2 and
    // 79.80.
    EXPECT_EQ(bar(cart), "结算（2）|79.80");
    ASSERT_TRUE(mark(cart, 1));
    EXPECT_EQ(bar(cart), "结算（3）|92.30");
    // A marked line is ordered with the count it shows.
    ASSERT_TRUE(plus(cart, 1));
    EXPECT_EQ(row(cart, 1)->counts()->text(), "2");
    // 2 × 39.90 + 2 × 12.50 = 104.80. The bar follows a count changed after the mark was set,
    // without marking again.
    EXPECT_EQ(bar(cart), "结算（4）|104.80");
    ASSERT_TRUE(mark(cart, 0));
    EXPECT_FALSE(row(cart, 0)->isMarked());
    EXPECT_EQ(bar(cart), "结算（2）|25.00");
    // Counts never drop below one.
    ASSERT_TRUE(minus(cart, 1));
    // The first tap took the count from 2 to 1; this one meets the lower limit and must change
    // neither count nor sum.
    ASSERT_TRUE(minus(cart, 1));
    EXPECT_EQ(row(cart, 1)->counts()->text(), "1");
    EXPECT_EQ(bar(cart), "结算（1）|12.50");
    // count() is asked by the line's id, "2", not by its row, which is 1.
    EXPECT_EQ(cart->count(QStringLiteral("2")), 1);
}

// The second line is marked beforehand, so select all meets one line already taken and one not.
// The first line's count was raised while unmarked and must still be used: 3 × 39.90 + 1 × 12.50 =
// 132.20.
TEST_F(ShopCar, SelectAllTakesEveryLineWithTheCountItShowsAndTakesThemAllBack) {
    logInAs();
    Cart *cart = openCart();
    ASSERT_TRUE(plus(cart, 0)); // 3 of the first line
    ASSERT_TRUE(mark(cart, 1));
    ASSERT_TRUE(test::tap(cart->selectAllButton()));
    EXPECT_TRUE(cart->selectAllButton()->isSelected());
    EXPECT_TRUE(row(cart, 0)->isMarked());
    EXPECT_TRUE(row(cart, 1)->isMarked());
    EXPECT_EQ(bar(cart), "结算（4）|132.20");
    EXPECT_EQ(cart->attentions().size(), 2) << "each line once";
    // Select all puts the counts in list order, although the second line was marked first.
    EXPECT_EQ(cart->goodsCounts(), (QStringList{"3", "1"}));

    // A mark taken back leaves select all as it was.
    ASSERT_TRUE(mark(cart, 0));
    EXPECT_TRUE(cart->selectAllButton()->isSelected());
    EXPECT_EQ(bar(cart), "结算（1）|12.50");
    // The button still reads as selected after the single mark was taken back, so this tap clears
    // the remaining marks rather than setting them all again.
    ASSERT_TRUE(test::tap(cart->selectAllButton()));
    EXPECT_FALSE(cart->selectAllButton()->isSelected());
    EXPECT_FALSE(row(cart, 0)->isMarked());
    EXPECT_FALSE(row(cart, 1)->isMarked());
    EXPECT_EQ(bar(cart), "结算（0）|0.00");
}

TEST_F(ShopCar, SettlingHandsTheMarkedLinesTheirCountsAndTheTotalsOn) {
    logInAs();
    Cart *cart = openCart();
    // Marks the second row before the first, so that marking order and list order differ and the
    // order page shows which one it was given.
    ASSERT_TRUE(mark(cart, 1));
    ASSERT_TRUE(plus(cart, 0));
    ASSERT_TRUE(mark(cart, 0));
    ASSERT_TRUE(test::tap(cart->settlement()));
    settle();
    auto *order = tastePage<JQXSureOrderViewController>();
    ASSERT_TRUE(order);
    EXPECT_TRUE(order->isCarpush());
    ASSERT_EQ(order->CarpushArray().size(), 2);
    EXPECT_EQ(order->CarpushArray().at(0).aid, "2") << "in the order they were marked";
    EXPECT_EQ(order->CarpushArray().at(1).aid, "1");
    // Counts run in step with CarpushArray(): entry 0 is line "2" with 1 piece, entry 1 is line
    // "1" with 3.
    EXPECT_EQ(order->goodsCounts(), (QStringList{"1", "3"}));
    EXPECT_EQ(order->totalnum(), 4);
    // The total is handed on as whole cents: 132.20 becomes 13220.
    EXPECT_EQ(order->totalprice(), 13220);

    // Coming back keeps the marks and does not ask again.
    tasteNav()->popViewController(false);
    settle();
    EXPECT_EQ(bar(cart), "结算（4）|132.20");
    // Counts the requests since the test began, so 1 is the first load alone.
    EXPECT_EQ(requestsTo(QStringLiteral("shop/cart/list")).size(), 1);
}

// This account's cart has no lines. Select all then has nothing to take, and settling still opens
// the confirmation page, with no lines and a total of 0.
TEST_F(ShopCar, AnEmptySelectionSettlesIntoAnEmptyOrder) {
    logInAs(QStringLiteral("13900139000"));
    Cart *cart = openCart();
    EXPECT_TRUE(cart->listes().isEmpty());
    ASSERT_TRUE(test::tap(cart->selectAllButton()));
    EXPECT_EQ(bar(cart), "结算（0）|0.00");
    ASSERT_TRUE(test::tap(cart->settlement()));
    settle();
    auto *order = tastePage<JQXSureOrderViewController>();
    ASSERT_TRUE(order);
    EXPECT_TRUE(order->CarpushArray().isEmpty());
    EXPECT_EQ(order->totalprice(), 0);
}

TEST_F(ShopCar, SumsExactCents) {
    // Numbers come both as JSON numbers and as strings, and both forms must be read. Of the five
    // entries three remain: the second one with id 5 is dropped, so its price of 99 never counts,
    // and so is the one without an id.
    answerShopWith({{QStringLiteral("cart/list"),
                     R"({"code":10000,"resultCode":[{"id":5,"name":"桑葚","num":2,"price":"12.5","oriPrice":"20"},
                        {"id":6,"name":"萝卜","num":"3","price":0.1},{"id":7,"name":"蜜","num":3,"price":"0.2"},
                        {"id":5,"name":"重复","num":9,"price":"99"},{"name":"无号","num":1,"price":"1"}]})"}});
    Cart *cart = openCart();
    ASSERT_EQ(cart->listes().size(), 3) << "a line stands once, and only with an id";
    ASSERT_TRUE(mark(cart, 0));
    EXPECT_EQ(bar(cart), "结算（2）|25.00");
    ASSERT_TRUE(mark(cart, 0));
    EXPECT_EQ(bar(cart), "结算（0）|0.00");
    // Three of 0.1 and three of 0.2 make 0.90 to the cent.
    ASSERT_TRUE(mark(cart, 1));
    ASSERT_TRUE(mark(cart, 2));
    // 3 × 10 + 3 × 20 = 90 cents. Binary floating point would make three times 0.1 slightly more
    // than 0.3, which is why the sum is checked on such prices.
    EXPECT_EQ(bar(cart), "结算（6）|0.90");
}

// One way for the list request to go wrong, with the tip the user must then see.
struct ShopCarListCase {
    const char *name;
    const char *body; // null: no answer (a 404)
    const char *tip;
};

class RefusedCart : public ShopCar, public ::testing::WithParamInterface<ShopCarListCase> {};

TEST_P(RefusedCart, SaysWhyInsteadOfLookingEmpty) {
    // An empty table still moves the shop host to the test's server, where each path is then a
    // 404.
    if (GetParam().body)
        answerShopWith({{QStringLiteral("cart/list"), GetParam().body}});
    else
        answerShopWith({});
    Cart *cart = openCart();
    EXPECT_TRUE(cart->listes().isEmpty());
    EXPECT_EQ(test::currentTipText(), QString::fromUtf8(GetParam().tip));
    EXPECT_EQ(bar(cart), "结算（0）|0.00");
}

// A refusal shows the service's own message. An answer that can't be used as a list, even with the
// success code 10000, and a failed request both show the general network tip.
INSTANTIATE_TEST_SUITE_P(
    Answers, RefusedCart,
    ::testing::Values(
        ShopCarListCase{"Refusal", R"({"code":20001,"message":"购物车暂不可用","resultCode":""})", "购物车暂不可用"},
        ShopCarListCase{"SessionGone", R"({"code":40000,"message":"请重新登录","resultCode":""})", "请重新登录"},
        ShopCarListCase{"NotAList", R"({"code":10000,"message":"","resultCode":{}})", "请检查您的网络,稍后再试"},
        ShopCarListCase{"TransportFailure", nullptr, "请检查您的网络,稍后再试"}),
    [](const auto &info) { return std::string(info.param.name); });

// Each line's name and count carry its own number, so a reused cell that kept anything from
// another row shows up at once. Only row 1 is marked and only row 2 is raised, from 3 to 4.
TEST_F(ShopCar, RowsHandedOutAgainShowTheirOwnLineMarkAndCount) {
    QByteArray lines = R"({"code":10000,"resultCode":[)";
    for (int i = 1; i <= 30; ++i)
        lines += QByteArray(i > 1 ? "," : "") + R"({"id":)" + QByteArray::number(i) + R"(,"name":"第)" +
                 QByteArray::number(i) + R"(件","pic":"goods/1.png","num":)" + QByteArray::number(i) +
                 R"(,"price":"1"})";
    answerShopWith({{QStringLiteral("cart/list"), lines + "]}"}});
    Cart *cart = openCart();
    ASSERT_EQ(cart->listes().size(), 30);
    ASSERT_TRUE(mark(cart, 1));
    ASSERT_TRUE(plus(cart, 2));
    // Jumps to the far end, back to the top and down again, so that cells change rows between the
    // checks.
    for (int i : {29, 0, 1, 2, 28}) {
        JQXShopCarCell *cell = row(cart, i);
        ASSERT_TRUE(cell) << i;
        EXPECT_EQ(cell->titleLabel()->text(), QStringLiteral("第%1件").arg(i + 1));
        EXPECT_EQ(cell->counts()->text(), QString::number(i == 2 ? 4 : i + 1));
        EXPECT_EQ(cell->isMarked(), i == 1) << i;
    }
    // A row laid out again keeps one of each control.
    JQXShopCarCell *cell = row(cart, 0);
    cell->layoutSubviews();
    cell->layoutSubviews();
    EXPECT_EQ(cell->findChildren<ui::Button *>(QStringLiteral("plusButton")).size(), 1);
    EXPECT_EQ(cell->findChildren<ui::Button *>(QStringLiteral("minusButton")).size(), 1);
}

TEST_F(ShopCar, ARowReportsItsMarkAndCountsOnlyToThoseListening) {
    // A cell on its own, without table or page, so nobody listens until the test sets a delegate.
    JQXShopCarCell cell;
    cell.resize(320, 90);
    cell.setModel(JQXShopCarModel::getShopcarModelWithdictionary(
        QJsonObject{{"id", 1}, {"name", "x"}, {"num", 2}, {"price", "12.5"}, {"oriPrice", 20}}));
    EXPECT_EQ(cell.finalPriceLabel()->text(), "¥ 12.50");
    EXPECT_TRUE(cell.priceLabel()->attributedText().contains("¥20.00"));
    // Neither a block nor a delegate: nothing happens.
    cell.selectedBtnClick();
    cell.addReducecounts(cell.plusButton());
    // The cell does not count by itself: with nobody to take the report, its text stays at 2.
    EXPECT_EQ(cell.counts()->text(), "2");
    for (const char *state : {"1", "2", "yes"}) {
        cell.setMark(QString::fromLatin1(state));
        EXPECT_TRUE(cell.isMarked()) << state;
    }
    cell.setMark(QStringLiteral("0"));
    EXPECT_FALSE(cell.isMarked());
    QObject plain;
    cell.setDelegate(&plain); // not a JQXShopCarCellDelegate
    cell.addReducecounts(cell.plusButton());
    EXPECT_EQ(cell.counts()->text(), "2");
}

} // namespace
} // namespace goods_test
