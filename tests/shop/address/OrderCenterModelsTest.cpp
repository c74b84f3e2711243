// The answer models the order centre maps for the shop: envelope codes as text, key
// paths under "resultCode", nested parts and lists.
#include "shop/data/JQXAddressSuccessModel.h"
#include "shop/data/JQXGroupDetailModel.h"
#include "shop/data/JQXLogisticModel.h"
#include "shop/data/JQXMyCustomerMode.h"
#include "shop/data/JQXMyOrderModel.h"
#include "shop/data/JQXOrderAddModel.h"
#include "shop/data/JQXOrderDetailModel.h"
#include "shop/data/JQXOrderMyAddressModel.h"
#include "shop/data/JQXPayOrderModel.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// Malformed text gives an empty object and not a parse error, so a typo in a test's JSON shows up
// as missing fields.
QJsonValue parseForOrderCenterModels(const char *text) {
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(text));
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

// Only type 0 is personal. Text that is no number reads as 0, so "x" counts as personal, while the
// unlisted type 3 does not. The receipt time takes 2 from the text "2", reads null as 0 and keeps
// 5 as it came.
TEST(AddressModel, KindAndReceiptTimeReadTolerantly) {
    struct Row {
        const char *json;
        bool personal;
        qint64 receipt;
        const char *aid;
    };
    const Row rows[] = {
        {R"({"id":7,"type":0,"receiptgoodsTime":0})", true, 0, "7"},
        {R"({"type":1,"receiptgoodsTime":"2"})", false, 2, ""},
        {R"({"type":3,"receiptgoodsTime":5})", false, 5, ""},
        {R"({"type":"x","receiptgoodsTime":null})", true, 0, ""},
        {R"({})", true, 0, ""},
    };
    for (const Row &row : rows) {
        // Adds the JSON of the current row to a failure message, which would otherwise not tell
        // which pass of the loop failed.
        SCOPED_TRACE(row.json);
        const auto m = JQXOrderMyAddressModel::fromJson(parseForOrderCenterModels(row.json));
        // True even for an empty object: the flag says that an object was read, not that any field
        // was present.
        EXPECT_TRUE(m.mapped);
        EXPECT_EQ(m.isPersonal(), row.personal);
        EXPECT_EQ(m.receiptgoodsTime, row.receipt);
        EXPECT_EQ(m.aid, QLatin1String(row.aid));
    }
}

TEST(AddressModel, TheWholeAddressReadsFromTheProvinceDownWithNothingBetween) {
    JQXOrderMyAddressModel a;
    a.province = QStringLiteral("河北省");
    a.city = QStringLiteral("石家庄市");
    a.regionName = QStringLiteral("长安区");
    a.address = QStringLiteral("育才街58号");
    EXPECT_EQ(a.wholeAddress(), "河北省石家庄市长安区育才街58号");
    // The blanks at both ends go, while those around 1700 inside the address stay.
    a.address = QStringLiteral(" 天府大道北段 1700 号 ");
    EXPECT_EQ(a.wholeAddress(), "河北省石家庄市长安区天府大道北段 1700 号");
}

// The id sits one level down, under "resultCode", and the number 12 is kept as the text "12".
TEST(AddressModel, ASaveAnswerTakesTheIdFromItsPayload) {
    const auto saved = JQXAddressSuccessModel::fromJson(
        parseForOrderCenterModels(R"({"code":10000,"message":"ok","resultCode":{"id":12}})"));
    EXPECT_TRUE(saved.isSuccess());
    EXPECT_EQ(saved.aid, "12");
    const auto refused = JQXAddressSuccessModel::fromJson(
        parseForOrderCenterModels(R"({"code":20001,"message":"收货人不能为空","resultCode":""})"));
    // This model holds its code as a number; the pay order and group detail models hold theirs as
    // text.
    EXPECT_EQ(refused.code, 20001);
    EXPECT_EQ(refused.message, "收货人不能为空");
    // The payload is a text and not an object, so the path to the id leads nowhere and the field
    // stays empty.
    EXPECT_TRUE(refused.aid.isEmpty());
}

// Address, member and product each bring an "id" of their own, so the values 0, 9 and "p1" differ
// to show a mix-up between the parts.
TEST(PayOrderModel, PartsComeFromTheirPayloadObjects) {
    const auto m = JQXPayOrderModel::fromJson(parseForOrderCenterModels(R"({"code":10000,"message":"成功","resultCode":{
        "type":1,"number":"2","url":"http://x/p",
        "address":{"id":0,"regionName":"文三路","name":"张三","mobile":"138","type":0},
        "member":{"id":9,"money":"20.00"},
        "product":{"id":"p1","title":"桃","smallpic":"a.jpg","group_price":"10.00","pref_price":12.5,"num":3}}})"));
    EXPECT_EQ(m.code, "10000");
    EXPECT_TRUE(m.isSuccess());
    EXPECT_EQ(m.type, "1");
    EXPECT_EQ(m.number, "2");
    // A numeric id of 0 becomes the text "0" and is not taken for a missing id.
    EXPECT_EQ(m.address.aid, "0");
    EXPECT_EQ(m.address.type, "0");
    EXPECT_EQ(m.member.money, "20.00");
    EXPECT_EQ(m.product.aid, "p1");
    // A number turns into its shortest decimal text, with no second decimal added, while a price
    // sent as text, such as "20.00", keeps its zeros.
    EXPECT_EQ(m.product.pref_price, "12.5");
    EXPECT_EQ(m.product.num, "3");
}

// The envelope itself is an object, so the whole is mapped, but with no payload object its parts
// are not. Check a part's own mapped flag before relying on its fields.
TEST(PayOrderModel, ARefusalKeepsItsMessageAndEmptyParts) {
    const auto m = JQXPayOrderModel::fromJson(
        parseForOrderCenterModels(R"({"code":20001,"message":"商品已下架","resultCode":""})"));
    EXPECT_TRUE(m.mapped);
    EXPECT_FALSE(m.isSuccess());
    EXPECT_EQ(m.message, "商品已下架");
    EXPECT_FALSE(m.address.mapped);
    EXPECT_TRUE(m.product.aid.isEmpty());
}

TEST(OrderModels, OrderAnswersReadTheirKeyPaths) {
    const auto add = JQXOrderAddModel::fromJson(
        parseForOrderCenterModels(R"({"code":10000,"resultCode":{"orderId":"SO1","groupId":4}})"));
    EXPECT_EQ(add.orderId, "SO1");
    EXPECT_EQ(add.groupId, "4");
    // The counts stay texts, whether the service sends them as numbers or as text.
    const auto counts = Ordernum::fromJson(
        parseForOrderCenterModels(R"({"code":10000,"resultCode":{"paymentsDue":1,"collectinggoods":"2","group":3}})"));
    EXPECT_EQ(counts.paymentsDue, "1");
    EXPECT_EQ(counts.collectinggoods, "2");
    EXPECT_EQ(counts.group, "3");
    const auto detail =
        JQXOrderDetailModel::fromJson(parseForOrderCenterModels(R"({"code":10000,"message":"","resultCode":{
        "orderId":"SO1","status":4,"groupId":"0","expresscompanyid":"yt","logisticsId":"YT88","price":"9.90"}})"));
    EXPECT_EQ(detail.status, "4");
    // Zero arrives as the text "0", which is not empty, so a test for emptiness does not recognise
    // it.
    EXPECT_EQ(detail.groupId, "0");
    EXPECT_EQ(detail.expresscompanyid, "yt");
    EXPECT_EQ(detail.logisticsId, "YT88");
    EXPECT_EQ(detail.price, "9.90");
    // An order row is an element of a list, so its fields are read from the top level, with no
    // envelope or "resultCode" around them.
    const auto row =
        JQXMyOrderModel::fromJson(parseForOrderCenterModels(R"({"id":3,"orderId":"SO1","status":1,"price":"19.80"})"));
    EXPECT_EQ(row.aid, "3");
    EXPECT_EQ(row.status, "1");
    EXPECT_EQ(row.price, "19.80");
}

// The entries keep the order in which the service sent them; the model does not sort by time.
TEST(OrderModels, LogisticsListTheTraceInOrder) {
    const auto m =
        JQXLogisticModel::fromJson(parseForOrderCenterModels(R"({"code":10000,"resultCode":{"expressId":"YT88",
        "expressName":"圆通","state":2,"data":[{"context":"已签收","time":"10:00","ftime":"10:00"},{"context":"派送中"}]}})"));
    EXPECT_EQ(m.state, "2");
    // Fatal, because the indexing below would run past the end of a shorter list.
    ASSERT_EQ(m.data.size(), 2);
    EXPECT_EQ(m.data[0].context, "已签收");
    // This entry has no time, and it is still kept.
    EXPECT_EQ(m.data[1].context, "派送中");
    EXPECT_TRUE(
        JQXLogisticModel::fromJson(parseForOrderCenterModels(R"({"code":10000,"resultCode":{}})")).data.isEmpty());
}

// The ids 77, 1 and 2 differ so that a group id read into a record, or the reverse, would show.
TEST(GroupBuyModels, DetailIdsLandInTheirOwnParts) {
    const auto m =
        JQXGroupDetailModel::fromJson(parseForOrderCenterModels(R"({"code":10000,"message":"ok","resultCode":{
        "group":{"id":77,"group_num":5,"state":"1","productId":"p1"},
        "groupRecordList":[{"id":1,"uname":"团长"},{"id":2,"uname":"桃友"}],"playUrl":"http://x/play"}})"));
    EXPECT_EQ(m.code, "10000");
    EXPECT_EQ(m.group.aid, "77");
    EXPECT_EQ(m.group.group_num, "5");
    ASSERT_EQ(m.groupRecordList.size(), 2);
    EXPECT_EQ(m.groupRecordList[0].aid, "1");
    EXPECT_EQ(m.groupRecordList[1].uname, "桃友");
    EXPECT_EQ(m.playUrl, "http://x/play");
    // There is no "resultCode" key at all here, and reading still works: the list is empty and the
    // group part unmapped.
    const auto bare =
        JQXGroupDetailModel::fromJson(parseForOrderCenterModels(R"({"code":20001,"message":"团不存在"})"));
    EXPECT_TRUE(bare.groupRecordList.isEmpty());
    EXPECT_FALSE(bare.group.mapped);
    const auto record =
        JQXMyCustomerMode::fromJson(parseForOrderCenterModels(R"({"id":8,"state":-2,"group_price":"9.90"})"));
    EXPECT_EQ(record.aid, "8");
    // A negative state keeps its sign in the text.
    EXPECT_EQ(record.state, "-2");
}

} // namespace
