// The hometown goods: the list in pages, an article's detail and web page, and the cart,
// whose lines carry the goods' own name, price and picture and never pass the purchase
// limit or the stock.
#include "ServerHttp.h"

#include <QJsonArray>

namespace servertest {
namespace {

// The seed gives the first account two cart lines, one of them two pieces of goods 1; the cart
// tests count from there.
class ShopGoods : public StandInTest {
protected:
    // The service sends ids as JSON numbers; they are turned into text so that they compare
    // directly with lists of strings.
    QStringList pageIds(int page) {
        const Answer a = get("shop/product/products", {{"pageNumber", QString::number(page)}, {"pageSize", "10"}});
        EXPECT_EQ(a.code(), 10000);
        QStringList ids;
        for (const QJsonValue &v : a.array())
            ids << QString::number(v.toObject().value("id").toInteger());
        return ids;
    }
    QJsonArray cart(const QString &tokenValue = {}) {
        const Answer a = get("shop/cart/list", {{"token", tokenValue.isEmpty() ? m_token : tokenValue}});
        EXPECT_EQ(a.code(), 10000);
        return a.array();
    }
    // Looks by the goods' id, not by the line's. Without such a line it gives an empty object,
    // whose num reads as an empty text and so fails a comparison with any count.
    QJsonObject lineOf(const QString &productId, const QString &tokenValue = {}) {
        for (const QJsonValue &v : cart(tokenValue))
            if (QString::number(v.toObject().value("productId").toInteger()) == productId)
                return v.toObject();
        return {};
    }
    // Posts with the fixture's session. With no num in extra the request carries no count, which
    // the service takes as one piece.
    Answer add(const QString &productId, Params extra = {}) {
        Params p{{"productId", productId}};
        p += extra;
        return postAs("shop/cart/add", p);
    }
};

// 24 goods at ten a page leave four for the third. A page past the end is an empty list with the
// success code, while page 0 is an error, because pages count from 1.
TEST_F(ShopGoods, TwentyFourGoodsComeInPagesOfTenTenAndFour) {
    EXPECT_EQ(pageIds(1).size(), 10);
    EXPECT_EQ(pageIds(2).first(), "11");
    EXPECT_EQ(pageIds(3), (QStringList{"21", "22", "23", "24"}));
    EXPECT_TRUE(pageIds(4).isEmpty());
    EXPECT_EQ(get("shop/product/products", {{"pageNumber", "0"}}).message(), "参数错误");
}

TEST_F(ShopGoods, AListedArticleCarriesYuanTextsItsShareSoldAndItsPage) {
    // No page parameters are sent, so this also relies on the service starting at the first page
    // by itself.
    const QJsonObject first = get("shop/product/products").array().first().toObject();
    EXPECT_EQ(first.value("title").toString(), "盐源丑苹果");
    // Prices, the remaining count and the share sold travel as text, prices with two decimals; a
    // number in their place would read as an empty text here.
    EXPECT_EQ(first.value("pref_price").toString(), "39.90");
    EXPECT_EQ(first.value("price").toString(), "59.90");
    EXPECT_EQ(first.value("group_price").toString(), "29.90");
    EXPECT_EQ(first.value("surplus_num").toString(), "120");
    EXPECT_EQ(first.value("sale_percent").toString(), "40");
    EXPECT_EQ(first.value("pic").toString(), "goods/1.png");
    EXPECT_EQ(first.value("url").toString(), baseUrl() + "shop/taste/goods?id=1");
}

// The article in the detail answer has its id as a number but its state and limits as text, and
// its pictures come in the order of their file names.
TEST_F(ShopGoods, TheDetailHasTheProductItsCaptionedPicturesInOrderAndThePage) {
    const Answer a = get("shop/product/detail", {{"productId", "1"}});
    ASSERT_EQ(a.code(), 10000);
    const QJsonObject product = a.object().value("product").toObject();
    EXPECT_EQ(product.value("id").toInteger(), 1);
    EXPECT_EQ(product.value("status").toString(), "2");
    EXPECT_EQ(product.value("num").toString(), "5");
    EXPECT_EQ(product.value("group_num").toString(), "2");
    const QJsonArray pics = a.object().value("picList").toArray();
    ASSERT_EQ(pics.size(), 3);
    EXPECT_EQ(pics.at(0).toObject().value("pic").toString(), "goods/1-1.png");
    EXPECT_EQ(pics.at(2).toObject().value("pic").toString(), "goods/1-3.png");
    EXPECT_EQ(pics.at(1).toObject().value("description").toString(), "细节近看");
    EXPECT_EQ(pics.at(0).toObject().value("productId").toInteger(), 1);
    EXPECT_EQ(a.object().value("url").toString(), baseUrl() + "shop/taste/goods?id=1");

    // An unknown, a wordy, an empty and a negative id all end in the same message, so the client
    // has one case to handle.
    for (const char *id : {"999", "abc", "", "-1"})
        EXPECT_EQ(get("shop/product/detail", {{"productId", id}}).message(), "商品不存在") << id;
}

// Walks all three pages and opens each article's detail, so every article in the list must also
// have a working detail with its pictures.
TEST_F(ShopGoods, TheSeedHasSoldOutAndOffSaleGoodsWithTwoOrThreePictures) {
    int soldOut = 0;
    int offSale = 0;
    for (int page = 1; page <= 3; ++page) {
        for (const QJsonValue &v : get("shop/product/products", {{"pageNumber", QString::number(page)}}).array()) {
            const QJsonObject o = v.toObject();
            // A comparison adds 1 or 0 to the counter. State "2" is the one on sale; anything else
            // counts as off sale.
            soldOut += o.value("surplus_num").toString() == "0";
            offSale += o.value("status").toString() != "2";
            const QString id = QString::number(o.value("id").toInteger());
            const qsizetype pictures =
                get("shop/product/detail", {{"productId", id}}).object().value("picList").toArray().size();
            EXPECT_TRUE(pictures == 2 || pictures == 3) << id.toStdString();
        }
    }
    // The cart and order refusals need such articles: goods 5 is sold out and goods 9 is off sale
    // there.
    EXPECT_GE(soldOut, 2);
    EXPECT_GE(offSale, 2);
}

// The page hands the app its orders through script calls, so their exact text is what the app
// depends on: the article's id as a quoted string, then "1" or "2".
TEST_F(ShopGoods, TheGoodsPageCallsTheBridgeWithItsOwnIdAndServesTheRules) {
    const Answer page = get("shop/taste/goods", {{"id", "3"}});
    EXPECT_EQ(page.status, 200);
    EXPECT_TRUE(page.contentType.startsWith("text/html"));
    const QString html = QString::fromUtf8(page.body);
    EXPECT_TRUE(html.contains("大凉山土豆"));
    EXPECT_TRUE(html.contains("call('href', [\"3\",\"1\"])"));
    EXPECT_TRUE(html.contains("call('href', [\"3\",\"2\"])"));
    // The rules page is given as a full address built from the server's own base, so it follows
    // the port the test server runs on.
    EXPECT_TRUE(html.contains("call('playflow', [\"" + baseUrl() + "shop/taste/rules\"])"));
    // Opened for a logged-in user: the page asks nobody to log in.
    EXPECT_FALSE(html.contains("登录"));
    EXPECT_TRUE(html.contains("¥9.90 2人团"));
    // An unknown id still gets a page, one that says so, since it is opened in a web view and not
    // read as JSON.
    EXPECT_TRUE(QString::fromUtf8(get("shop/taste/goods", {{"id", "77"}}).body).contains("商品不存在"));
    EXPECT_TRUE(QString::fromUtf8(get("shop/taste/rules").body).contains("拼团玩法"));
}

TEST_F(ShopGoods, TheCartListsTheCallersLinesOnly) {
    const QJsonArray lines = cart();
    ASSERT_EQ(lines.size(), 2);
    const QJsonObject first = lines.at(0).toObject();
    EXPECT_EQ(first.value("id").toInteger(), 1);
    EXPECT_EQ(first.value("uid").toInteger(), 10001);
    EXPECT_EQ(first.value("name").toString(), "盐源丑苹果");
    EXPECT_EQ(first.value("num").toString(), "2");
    EXPECT_EQ(first.value("price").toString(), "39.90");
    EXPECT_EQ(first.value("oriPrice").toString(), "59.90");
    EXPECT_EQ(first.value("pic").toString(), "goods/1.png");
    // The second account has no seeded lines, so anything seen here would belong to someone else.
    EXPECT_TRUE(cart(token(kOtherPhone)).isEmpty());
}

TEST_F(ShopGoods, AddingPutsOneMorePieceOnTheLineOrStartsOneWithTheGoodsOwnValues) {
    // The request carries a false name, price and picture. With no count given, the line goes from
    // 2 pieces to 3, and the cart keeps its two lines.
    ASSERT_EQ(add("1", {{"name", "假名字"}, {"price", "0.01"}, {"pic", "x.png"}}).code(), 10000);
    EXPECT_EQ(lineOf("1").value("num").toString(), "3");
    EXPECT_EQ(cart().size(), 2);

    // Goods 4 has no line yet, so one is started. Had the service used the request's values, the
    // line would show the price 0.01 and not 32.90.
    const Answer fresh = add("4", {{"num", "1"}, {"name", "假名字"}, {"price", "0.01"}, {"pic", "x.png"}});
    ASSERT_EQ(fresh.code(), 10000) << fresh.message().toStdString();
    const QJsonObject line = lineOf("4");
    EXPECT_EQ(line.value("num").toString(), "1");
    EXPECT_EQ(line.value("name").toString(), "雷波脐橙");
    EXPECT_EQ(line.value("price").toString(), "32.90");
    EXPECT_EQ(line.value("pic").toString(), "goods/4.png");
    EXPECT_EQ(cart().size(), 3);
    EXPECT_TRUE(cart(token(kOtherPhone)).isEmpty());
}

// A null num leaves the count out of the request, which is not the same as sending an empty one.
struct Refused {
    const char *name;
    const char *productId;
    const char *num;
    const char *message;
};

class CartRefusals : public ShopGoods, public ::testing::WithParamInterface<Refused> {};

// The test runs against the seeded cart each time, so two lines and two pieces of goods 1
// afterwards prove that the refusal changed nothing.
TEST_P(CartRefusals, SayWhy) {
    const Refused &r = GetParam();
    Params extra;
    if (r.num)
        extra << Params::value_type{"num", r.num};
    const Answer a = add(r.productId, extra);
    EXPECT_EQ(a.code(), 20001);
    EXPECT_EQ(a.message(), r.message);
    // Nothing changed.
    EXPECT_EQ(cart().size(), 2);
    EXPECT_EQ(lineOf("1").value("num").toString(), "2");
}

// The limit counts what is already in the cart: 2 pieces of goods 1 and 4 more make 6, over its 5,
// though 4 alone would pass. Goods 22 has 3 left under a limit of 6, so asking for 4 can fail on
// the stock alone. A count must be a number above zero.
INSTANTIATE_TEST_SUITE_P(Cart, CartRefusals,
                         ::testing::Values(Refused{"UnknownGoods", "999", nullptr, "商品不存在"},
                                           Refused{"NoId", "x", nullptr, "商品不存在"},
                                           Refused{"OffSale", "9", nullptr, "商品已下架"},
                                           Refused{"SoldOut", "5", nullptr, "商品已售罄"},
                                           Refused{"BeyondTheLimit", "1", "4", "每人限购5件"},
                                           Refused{"BeyondTheStock", "22", "4", "库存不足"},
                                           Refused{"BadCount", "1", "0", "购买数量不正确"},
                                           Refused{"WordCount", "1", "two", "购买数量不正确"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ShopGoods, ALineGrowsUpToTheLimitAndTheStockAndNoFurther) {
    // Goods 22: a limit of 6 and 3 left.
    ASSERT_EQ(add("22", {{"num", "3"}}).code(), 10000);
    // 3 and 1 make 4, still under the limit of 6 but over the 3 in stock, so the message must name
    // the stock.
    EXPECT_EQ(add("22").message(), "库存不足");
    EXPECT_EQ(lineOf("22").value("num").toString(), "3");
    // Goods 2: a limit of 5, for each user.
    const QString other = token(kOtherPhone);
    // Exactly the limit is accepted and one more piece is refused. The first account can still add
    // goods 2 afterwards, which shows that the limit is not shared between users.
    EXPECT_EQ(post("shop/cart/add", {{"token", other}, {"productId", "2"}, {"num", "5"}}).code(), 10000);
    EXPECT_EQ(post("shop/cart/add", {{"token", other}, {"productId", "2"}}).message(), "每人限购5件");
    EXPECT_EQ(add("2").code(), 10000);
}

// Both routes are tried with a made-up token; the goods list and the web pages are read elsewhere
// in these tests with no token at all.
TEST_F(ShopGoods, TheCartWantsALiveSession) {
    EXPECT_EQ(get("shop/cart/list", {{"token", "nobody"}}).code(), 40000);
    EXPECT_EQ(post("shop/cart/add", {{"token", "nobody"}, {"productId", "1"}}).code(), 40000);
}

} // namespace
} // namespace servertest
