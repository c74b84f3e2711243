// The goods data: money read from the service's texts into cents, the list and detail
// answers mapped to models, the sold-out rules, and the detail view model's two streams.
#include "GoodsTest.h"
#include "Recorder.h"

#include "core/net/ClientMapping.h"
#include "shop/data/JQXHomeTownGoodsModel.h"
#include "shop/data/JQXShopCarModel.h"
#include "shop/data/JQXTasteDetailModel.h"
#include "shop/data/ShopMoney.h"
#include "shop/goods/JQXTasteDetailViewModel.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace goods_test {
namespace {

// Malformed text gives a JSON null, since the document is then neither an object nor an array.
QJsonValue parse(const char *json) {
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(json));
    return doc.isObject() ? QJsonValue(doc.object()) : doc.isArray() ? QJsonValue(doc.array()) : QJsonValue();
}

// --- money ---

struct MoneyCase {
    const char *name;
    const char *text;
    // Whole cents in 64 bits, so sums and comparisons need no floating point.
    qint64 cents;
    const char *spaced; // the selling price ("¥ %.2f")
    const char *plain;  // the struck list price ("¥%.2f")
};

class Money : public ::testing::TestWithParam<MoneyCase> {};

// The text is read once and both displays are made from the cents, so what is shown always matches
// what is calculated with.
TEST_P(Money, IsReadIntoCentsAndShownFromThem) {
    const MoneyCase &c = GetParam();
    const qint64 cents = ShopMoney::cents(QString::fromUtf8(c.text));
    EXPECT_EQ(cents, c.cents);
    EXPECT_EQ(ShopMoney::spacedYen(cents), QString::fromUtf8(c.spaced));
    EXPECT_EQ(ShopMoney::yen(cents), QString::fromUtf8(c.plain));
}

// The text "12.345" is 1234.5 cents and rounds up to 1235, while "0.114" is 11.4 and rounds down
// to 11. Reading stops at the first character that is not part of the number, so "7元" is 700, and
// "abc" gives 0. The sign of "-0.05" survives although its whole part is zero. 16777217 is 2^24 +
// 1, the first whole number a single-precision float cannot hold.
INSTANTIATE_TEST_SUITE_P(
    Texts, Money,
    ::testing::Values(
        MoneyCase{"OneDecimal", "9.9", 990, "¥ 9.90", "¥9.90"}, MoneyCase{"Whole", "12", 1200, "¥ 12.00", "¥12.00"},
        MoneyCase{"Large", "1234567.89", 123456789, "¥ 1234567.89", "¥1234567.89"},
        MoneyCase{"NoNumber", "abc", 0, "¥ 0.00", "¥0.00"}, MoneyCase{"Empty", "", 0, "¥ 0.00", "¥0.00"},
        MoneyCase{"RoundsHalfUp", "12.345", 1235, "¥ 12.35", "¥12.35"},
        MoneyCase{"RoundsDown", "0.114", 11, "¥ 0.11", "¥0.11"},
        MoneyCase{"Blanks", "  39.90", 3990, "¥ 39.90", "¥39.90"}, MoneyCase{"Trailing", "7元", 700, "¥ 7.00", "¥7.00"},
        MoneyCase{"LeadingDot", ".5", 50, "¥ 0.50", "¥0.50"}, MoneyCase{"Negative", "-0.05", -5, "¥ -0.05", "¥-0.05"},
        MoneyCase{"FloatWouldDrift", "16777217.01", 1677721701, "¥ 16777217.01", "¥16777217.01"}),
    [](const auto &info) { return std::string(info.param.name); });

// In the sum, 3 × 10 plus 3 × 20 cents is 90, shown as "0.90" without any sign.
TEST(MoneyForms, TheUnspacedAndFullWidthSigns) {
    EXPECT_EQ(ShopMoney::fullWidthYen(ShopMoney::cents(QStringLiteral("39.9"))), "￥39.90");
    // Sums stay exact where single-precision sums drift: 3 × 0.1 + 3 × 0.2.
    EXPECT_EQ(
        ShopMoney::yuan(3 * ShopMoney::cents(QStringLiteral("0.1")) + 3 * ShopMoney::cents(QStringLiteral("0.2"))),
        "0.90");
}

// --- the goods list ---

struct ListCase {
    const char *name;
    const char *answer;
    // An empty list means no goods, while a list holding one empty text means one article that
    // came without an id.
    QStringList ids;
};

class GoodsListMapping : public ::testing::TestWithParam<ListCase> {};

TEST_P(GoodsListMapping, KeepsOnlyTheArticlesOfASuccess) {
    // The source emits and completes during subscription, so the result is there as soon as the
    // recorder is made, with no waiting.
    test::Recorder<QList<JQXHomeTownGoodsModel>> rec(
        mapping::listOnSuccess<JQXHomeTownGoodsModel>(rx::Observable<QJsonValue>::just(parse(GetParam().answer))));
    // An empty list is emitted too, so a refusal still gives one value.
    ASSERT_EQ(rec.count(), 1u);
    QStringList ids;
    for (const JQXHomeTownGoodsModel &m : rec.last())
        ids << m.productID;
    EXPECT_EQ(ids, GetParam().ids);
}

// The refusal holds an article that must not appear. An element without an id is kept and not
// skipped. The bare array has no code, so it is no success, even though its element looks like an
// article.
INSTANTIATE_TEST_SUITE_P(
    Answers, GoodsListMapping,
    ::testing::Values(ListCase{"Success", R"({"code":10000,"resultCode":[{"id":1},{"id":"2"}]})", {"1", "2"}},
                      ListCase{"CodeAsText", R"({"code":"10000","resultCode":[{"id":7}]})", {"7"}},
                      ListCase{"EmptyTextPayload", R"({"code":10000,"resultCode":""})", {}},
                      ListCase{"Refusal", R"({"code":20000,"message":"x","resultCode":[{"id":1}]})", {}},
                      ListCase{"ElementWithoutId", R"({"code":10000,"resultCode":[{"title":"无名"}]})", {""}},
                      ListCase{"NotAnObject", R"([{"id":1}])", {}}),
    [](const auto &info) { return std::string(info.param.name); });

// Prices and percentages are held as texts and not reformatted: "20.00" keeps its zeros and the
// number 12.5 becomes "12.5".
TEST(GoodsModel, KeepsTheTextsAsTheyCame) {
    const auto m = JQXHomeTownGoodsModel::fromJson(parse(
        R"({"id":57,"title":"苹果","pref_price":12.5,"price":"20.00","pic":"goods/1.png","sale_percent":"37.5",
            "group_price":"9.90","url":"http://x/"})"));
    EXPECT_EQ(m.productID, "57");
    EXPECT_EQ(m.pref_price, "12.5");
    EXPECT_EQ(m.price, "20.00");
    EXPECT_EQ(m.sale_percent, "37.5");
    EXPECT_EQ(m.group_price, "9.90");
    // The stock is optional, so an article sent without it differs from one with an empty stock
    // text, and isSoldOut depends on that difference.
    EXPECT_FALSE(m.surplus_num.has_value());
}

// Shared by the list article and the detail product, whose sold-out rules differ. The JSON is the
// bare goods object, without an envelope.
struct SoldOutCase {
    const char *name;
    const char *goods;
    bool soldOut;
};

class GoodsSoldOut : public ::testing::TestWithParam<SoldOutCase> {};

TEST_P(GoodsSoldOut, OnlyNoneOrAnEmptyTextLeft) {
    EXPECT_EQ(JQXHomeTownGoodsModel::fromJson(parse(GetParam().goods)).isSoldOut(), GetParam().soldOut);
}

// The stock is compared as text, not as a number: 0 becomes "0" and counts as sold out, but "00"
// does not. An absent or null stock says nothing about availability, so the article stays on sale.
INSTANTIATE_TEST_SUITE_P(Stock, GoodsSoldOut,
                         ::testing::Values(SoldOutCase{"Zero", R"({"surplus_num":"0"})", true},
                                           SoldOutCase{"ZeroNumber", R"({"surplus_num":0})", true},
                                           SoldOutCase{"EmptyText", R"({"surplus_num":""})", true},
                                           SoldOutCase{"Absent", R"({})", false},
                                           SoldOutCase{"Null", R"({"surplus_num":null})", false},
                                           SoldOutCase{"DoubleZero", R"({"surplus_num":"00"})", false},
                                           SoldOutCase{"Some", R"({"surplus_num":"5"})", false}),
                         [](const auto &info) { return std::string(info.param.name); });

class ProductSoldOut : public ::testing::TestWithParam<SoldOutCase> {};

// The detail product adds the sale status to the stock rule, so the same JSON can be sold out here
// and available as a list article.
TEST_P(ProductSoldOut, NoStockOrNotOnSale) {
    EXPECT_EQ(Product::fromJson(parse(GetParam().goods)).isSoldOut(), GetParam().soldOut);
}

// Any status other than "2" in these rows, including a missing one, makes the product sold out
// even with 5 left. With status 2, a missing stock does not count as none left. The last row sends
// the status as a number, which reads the same as the text.
INSTANTIATE_TEST_SUITE_P(StockAndState, ProductSoldOut,
                         ::testing::Values(SoldOutCase{"OnSale", R"({"surplus_num":"5","status":"2"})", false},
                                           SoldOutCase{"NoneLeft", R"({"surplus_num":"0","status":"2"})", true},
                                           SoldOutCase{"NoneLeftOffSale", R"({"surplus_num":"0","status":"1"})", true},
                                           SoldOutCase{"EmptyStock", R"({"surplus_num":"","status":"2"})", true},
                                           SoldOutCase{"OffSale", R"({"surplus_num":"5","status":"1"})", true},
                                           SoldOutCase{"NoState", R"({"surplus_num":"5"})", true},
                                           SoldOutCase{"NoStockOnSale", R"({"status":2})", false}),
                         [](const auto &info) { return std::string(info.param.name); });

// --- the detail ---

TEST(DetailModel, MapsTheProductAndItsCaptionedPictures) {
    // The JSON key "picList" fills PicList, and "description" goes into descriptionText.
    const auto m = JQXTasteDetailModel::fromJson(parse(
        R"({"code":10000,"message":"成功","resultCode":{"url":"http://s/taste","product":{"id":57,"pref_price":"39.90",
            "title":"石榴","surplus_num":"3","status":"2"},"picList":[{"id":3,"productId":57,"pic":"p/1.png",
            "description":"果园实拍"}]}})"));
    EXPECT_TRUE(m.mapped);
    EXPECT_EQ(m.code, "10000");
    EXPECT_TRUE(m.isSuccess());
    EXPECT_EQ(m.url, "http://s/taste");
    EXPECT_EQ(m.product.aid, "57");
    EXPECT_EQ(m.product.pref_price, "39.90");
    // Fatal, because the lines below index the first picture.
    ASSERT_EQ(m.PicList.size(), 1);
    EXPECT_EQ(m.PicList[0].aid, "3");
    EXPECT_EQ(m.PicList[0].productId, "57");
    EXPECT_EQ(m.PicList[0].descriptionText, "果园实拍");
}

// Missing parts come out empty, so a reader of the model need not handle each shape of answer
// separately.
TEST(DetailModel, AnswersOfOtherShapesLeaveEmptyParts) {
    const auto noPictures = JQXTasteDetailModel::fromJson(parse(R"({"code":10000,"resultCode":{"product":{"id":1}}})"));
    EXPECT_TRUE(noPictures.PicList.isEmpty());
    const auto emptyPayload = JQXTasteDetailModel::fromJson(parse(R"({"code":"10000","resultCode":""})"));
    EXPECT_TRUE(emptyPayload.mapped);
    EXPECT_TRUE(emptyPayload.isSuccess());
    EXPECT_TRUE(emptyPayload.product.aid.isEmpty());
    EXPECT_TRUE(emptyPayload.PicList.isEmpty());
    EXPECT_EQ(emptyPayload.url, "");
    // The array's element looks like a valid envelope, but the mapping does not look inside an
    // array for one.
    EXPECT_FALSE(JQXTasteDetailModel::fromJson(parse(R"([{"code":10000}])")).mapped);
}

// An answer to the detail request and the price expected from it. An empty price text means that a
// model arrives without a price, while null means that the stream must fail.
struct DetailAnswerCase {
    const char *name;
    const char *answer;
    // The selling price read; null when the answer cannot be read.
    const char *pref;
};

class DetailAnswer : public ::testing::TestWithParam<DetailAnswerCase> {};

TEST_P(DetailAnswer, NumbersAsTextReadAndUnreadableGoodsFail) {
    const DetailAnswerCase &c = GetParam();
    // This mapping is stricter than fromJson alone: it also checks that the goods of an accepted
    // answer can be read.
    test::Recorder<JQXTasteDetailModel> rec(
        mapping::objectReadOnSuccess<JQXTasteDetailModel>(rx::Observable<QJsonValue>::just(parse(c.answer))));
    ASSERT_TRUE(rec.finished());
    if (c.pref) {
        ASSERT_TRUE(rec.errors.empty());
        // Guards last(), which needs at least one recorded value.
        ASSERT_FALSE(rec.values.empty());
        EXPECT_EQ(rec.last().product.pref_price, QString::fromUtf8(c.pref));
    } else {
        EXPECT_FALSE(rec.errors.empty()) << "unreadable goods are no ¥0.00 sold out";
    }
}

// The strict reading applies to accepted answers, so the refusal passes although its price is an
// array. Under code 10000, an object as price, an array as stock or a null product is an error. An
// empty text as payload is no error; it gives a model with an empty price.
INSTANTIATE_TEST_SUITE_P(
    Answers, DetailAnswer,
    ::testing::Values(
        DetailAnswerCase{"NumbersAsText",
                         R"({"code":10000,"resultCode":{"product":{"pref_price":"39.90","surplus_num":"2"}}})",
                         "39.90"},
        DetailAnswerCase{"NoProduct", R"({"code":10000,"resultCode":""})", ""},
        DetailAnswerCase{"RefusalWithOddGoods", R"({"code":20001,"resultCode":{"product":{"pref_price":[]}}})", ""},
        DetailAnswerCase{"PriceAsObject", R"({"code":10000,"resultCode":{"product":{"pref_price":{"text":"39.90"}}}})",
                         nullptr},
        DetailAnswerCase{"StockAsArray", R"({"code":10000,"resultCode":{"product":{"surplus_num":[2]}}})", nullptr},
        DetailAnswerCase{"ProductNull", R"({"code":10000,"resultCode":{"product":null}})", nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

// The line is read from a bare JSON object, hence the toObject(). Numbers and texts both end up as
// text, so 12.5 and "20" are held alike, and the missing picture is an empty text.
TEST(CartLine, KeepsNumbersAsTheirDecimalTexts) {
    const auto line = JQXShopCarModel::getShopcarModelWithdictionary(
        parse(R"({"id":12,"uid":10001,"name":"土豆","num":2,"price":12.5,"oriPrice":"20","productId":3})").toObject());
    EXPECT_EQ(line.aid, "12");
    EXPECT_EQ(line.uid, "10001");
    EXPECT_EQ(line.num, "2");
    EXPECT_EQ(line.price, "12.5");
    EXPECT_EQ(line.oriPrice, "20");
    EXPECT_EQ(line.productId, "3");
    EXPECT_TRUE(line.pic.isEmpty());
}

// The detail view model over HTTP, against answers of the test's own.
class DetailViewModel : public GoodsTest {
protected:
    // Sends one request with that answer; the streams' records stay in the members.
    void requestWith(const QByteArray &answer) {
        // The answer is set before the request leaves, and the wait below ends before a test reads
        // the records.
        answerShopWith({{QStringLiteral("product/detail"), answer}});
        viewModel.requestCommodityDetail({{QStringLiteral("token"), QString()}, {QStringLiteral("productId"), "57"}});
        ASSERT_TRUE(awaitAnswers());
    }
    // Must stay declared before the two recorders, because their initialisers take the streams
    // from it. It is also destroyed after them.
    JQXTasteDetailViewModel viewModel{QStringLiteral("57")};
    test::Recorder<QVariant> content{viewModel.updatedContentSignal()};
    // Failures arrive as ordinary values of this stream, which is why the tests look at
    // errors.values and not at the recorder's own error list.
    test::Recorder<rx::Error> errors{viewModel.errorSignal()};
};

// The content stream says that something changed but carries an invalid QVariant. The answer
// itself is read from dataModel(), where the code tells a refusal from a success.
TEST_F(DetailViewModel, ARefusalIsStoredAndAnnouncedLikeASuccess) {
    requestWith(R"({"code":20001,"message":"商品不存在","resultCode":""})");
    ASSERT_EQ(content.count(), 1u);
    EXPECT_FALSE(content.last().isValid());
    EXPECT_TRUE(errors.values.empty());
    EXPECT_EQ(viewModel.dataModel().code, "20001");
    EXPECT_EQ(viewModel.dataModel().message, "商品不存在");
}

// The first request puts a model in place so that the second can show it is left alone. The count
// still being 1 afterwards means the array answer announced nothing.
TEST_F(DetailViewModel, AnArrayAnswerIsDroppedOnBothStreams) {
    requestWith(R"({"code":10000,"resultCode":{"product":{"id":57,"title":"石榴"}}})");
    ASSERT_EQ(content.count(), 1u);
    requestWith(R"([{"code":10000}])");
    EXPECT_EQ(content.count(), 1u);
    EXPECT_TRUE(errors.values.empty());
    EXPECT_EQ(viewModel.dataModel().product.title, "石榴") << "kept the last model";
}

TEST_F(DetailViewModel, ATransportFailureGoesToTheErrorStream) {
    // With no answer set for the path, the request fails, and that failure must show up once as an
    // error and not as new content.
    answerShopWith({});
    viewModel.requestCommodityDetail({{QStringLiteral("productId"), "57"}});
    ASSERT_TRUE(awaitAnswers());
    EXPECT_EQ(errors.values.size(), 1u);
    EXPECT_EQ(content.count(), 0u);
}

// The id is optional when the view model is made, and leaving it out gives an empty text.
TEST(DetailViewModelMade, WithoutAnIdHasAnEmptyOne) {
    JQXTasteDetailViewModel plain;
    EXPECT_TRUE(plain.productID().isEmpty());
    EXPECT_EQ(JQXTasteDetailViewModel(QStringLiteral("12")).productID(), "12");
}

} // namespace
} // namespace goods_test
