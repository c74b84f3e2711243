#include "core/models/JQXCollectModel.h"
#include "core/models/JQXDrawRecordModel.h"
#include "core/models/JQXMyAccountModel.h"
#include "core/models/JQXOPhoneCodeModel.h"
#include "core/models/JQXOrderProvinceModel.h"
#include "core/net/ClientMapping.h"
#include "core/net/Failure.h"
#include "core/net/JQXListAnswer.h"
#include "core/net/JsonMap.h"

#include "Recorder.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

namespace {

QJsonValue parseForJsonMapping(const char *text) {
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(text));
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

struct ReadCase {
    const char *name;
    const char *json; // {"v": ...}
    QString text;
    qint64 integer;
};

class TolerantRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(TolerantRead, GivesTheDefaultForWrongTypes) {
    const ReadCase &c = GetParam();
    const QJsonValue root = parseForJsonMapping(c.json);
    EXPECT_EQ(json::text(root, u"v"), c.text);
    EXPECT_EQ(json::int64(root, u"v"), c.integer);
}

INSTANTIATE_TEST_SUITE_P(
    Values, TolerantRead,
    ::testing::Values(ReadCase{"text", R"({"v":"abc"})", "abc", 0},
                      ReadCase{"numericText", R"({"v":" 42 "})", " 42 ", 42},
                      ReadCase{"decimalText", R"({"v":"12.9"})", "12.9", 12},
                      ReadCase{"integer", R"({"v":10000})", "10000", 10000},
                      ReadCase{"fraction", R"({"v":0.5})", "0.5", 0}, ReadCase{"negative", R"({"v":-3})", "-3", -3},
                      ReadCase{"hugeNumber", R"({"v":1e300})", "1e+300", std::numeric_limits<qint64>::max()},
                      ReadCase{"hugeNegative", R"({"v":-1e300})", "-1e+300", std::numeric_limits<qint64>::min()},
                      ReadCase{"boolean", R"({"v":true})", "1", 1}, ReadCase{"null", R"({"v":null})", "", 0},
                      ReadCase{"absent", R"({"w":1})", "", 0}, ReadCase{"object", R"({"v":{"x":1}})", "", 0},
                      ReadCase{"array", R"({"v":[1,2]})", "", 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(JsonPath, ReachesIntoNestedObjectsOnly) {
    const QJsonValue root = parseForJsonMapping(R"({"resultCode":{"money":"12.50","inner":{"a":7}},"list":[{"a":1}]})");
    EXPECT_EQ(json::text(root, u"resultCode.money"), "12.50");
    EXPECT_EQ(json::int64(root, u"resultCode.inner.a"), 7);
    EXPECT_TRUE(json::at(root, u"resultCode.money.deeper").isUndefined());
    EXPECT_TRUE(json::at(root, u"list.a").isUndefined());
    EXPECT_TRUE(json::at(QJsonValue(5), u"resultCode").isUndefined());
    EXPECT_EQ(json::text(parseForJsonMapping(R"({"resultCode":""})"), u"resultCode.money"), "");
}

// Answers a hostile server could send; no model may crash on any of them.
const char *const kHostileAnswers[] = {
    "{}",
    "[]",
    R"({"code":null,"message":null,"resultCode":null})",
    R"({"code":"10000","message":12,"resultCode":"x"})",
    R"({"code":{"a":1},"message":[1],"resultCode":[null,1,"a",{"id":{"x":1}}]})",
    R"({"code":1e308,"resultCode":{"money":[],"count":{},"accountId":1e400}})",
    R"({"code":-9.9e18,"resultCode":[{"status":"x","money":null,"addTime":[]}]})",
    R"({"resultCode":{"resultCode":{"resultCode":{}}}})",
};

TEST(HostileAnswers, MapToEmptyFieldsWithoutCrashing) {
    for (const char *text : kHostileAnswers) {
        SCOPED_TRACE(text);
        const QJsonValue v = parseForJsonMapping(text);
        const auto account = JQXMyAccountModel::fromJson(v);
        EXPECT_TRUE(account.accountId.isEmpty() || account.accountId == "1e400");
        JQXOPhoneCodeModel::fromJson(v);
        const auto collect = mapping::listOf<JQXCollectModel>(v);
        for (const auto &c : collect)
            EXPECT_TRUE(c.collectId.isEmpty());
        for (const auto &r : mapping::listOf<JQXDrawRecordModel>(v))
            EXPECT_EQ(r.status, 0);
        mapping::listOf<JQXOrderProvinceModel>(v);
    }
}

TEST(ModelMapping, IdGoesToItsOwnFieldAndNumbersBecomeText) {
    const auto list = mapping::listOf<JQXCollectModel>(parseForJsonMapping(
        R"({"code":20001,"resultCode":[{"id":17,"title":"鲜花店","latitude":30.25,"packetId":"9"}]})"));
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].collectId, "17");
    EXPECT_EQ(list[0].title, "鲜花店");
    EXPECT_EQ(list[0].latitude, "30.25");
    EXPECT_EQ(list[0].packetId, "9");
    EXPECT_EQ(list[0].code, 0); // list elements carry no envelope of their own
}

struct ListCase {
    const char *name;
    const char *answer;
    int plainCount;     // every list call
    int onSuccessCount; // the region lists; -1: an accepted answer whose list cannot be read fails
};

class ListAnswers : public ::testing::TestWithParam<ListCase> {};

TEST_P(ListAnswers, TakeTheArrayAsTheCallDecides) {
    const ListCase &c = GetParam();
    const QJsonValue v = parseForJsonMapping(c.answer);
    test::Recorder<QList<JQXOrderProvinceModel>> plain(
        mapping::list<JQXOrderProvinceModel>(rx::Observable<QJsonValue>::just(v)));
    test::Recorder<QList<JQXOrderProvinceModel>> strict(
        mapping::listOnSuccess<JQXOrderProvinceModel>(rx::Observable<QJsonValue>::just(v)));
    ASSERT_EQ(plain.count(), 1u);
    EXPECT_TRUE(plain.errors.empty());
    EXPECT_EQ(plain.last().size(), c.plainCount);
    if (c.onSuccessCount < 0) {
        EXPECT_EQ(strict.count(), 0u);
        ASSERT_EQ(strict.errors.size(), 1u);
        EXPECT_EQ(strict.errors.front().code, mapping::kUnreadable);
        return;
    }
    ASSERT_EQ(strict.count(), 1u);
    EXPECT_EQ(strict.last().size(), c.onSuccessCount);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ListAnswers,
    ::testing::Values(ListCase{"success", R"({"code":10000,"resultCode":[{"regionId":"1"},{"regionId":"2"}]})", 2, 2},
                      ListCase{"refusalWithArray", R"({"code":20001,"resultCode":[{"regionId":"1"}]})", 1, 0},
                      ListCase{"codeAsText", R"({"code":"10000","resultCode":[{"regionId":"1"}]})", 1, 1},
                      ListCase{"emptyText", R"({"code":10000,"resultCode":""})", 0, 0},
                      ListCase{"nullPayload", R"({"code":10000,"resultCode":null})", 0, -1},
                      ListCase{"objectPayload", R"({"code":10000,"resultCode":{"regionId":"1"}})", 0, -1},
                      ListCase{"noPayload", R"({"code":10000})", 0, -1},
                      ListCase{"topLevelArray", R"([{"regionId":"1"}])", 0, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// What a page hears when it did not get its list: the service's words only for a
// refusal; an accepted answer whose list cannot be read is the network's failure, so
// "成功" never shows as an error.
struct NoListCase {
    const char *name;
    const char *answer;
    bool unreadable;
    const char *tip;
};

class ListFailures : public ::testing::TestWithParam<NoListCase> {};

TEST_P(ListFailures, SayWhatWentWrong) {
    const NoListCase &c = GetParam();
    const QJsonValue v = parseForJsonMapping(c.answer);
    const auto page = JQXListAnswer<JQXOrderProvinceModel>::fromJson(v);
    EXPECT_FALSE(page.accepted);
    EXPECT_EQ(page.unreadable, c.unreadable);
    EXPECT_EQ(Failure::tipFor(page.failure()), QString::fromUtf8(c.tip));

    test::Recorder<QList<JQXOrderProvinceModel>> strict(
        mapping::listOrRefusal<JQXOrderProvinceModel>(rx::Observable<QJsonValue>::just(v)));
    ASSERT_EQ(strict.errors.size(), 1u);
    EXPECT_EQ(Failure::tipFor(strict.errors[0]), QString::fromUtf8(c.tip));
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ListFailures,
    ::testing::Values(
        NoListCase{"noList", R"({"code":10000,"message":"成功"})", true, "请检查您的网络,稍后再试"},
        NoListCase{"nullList", R"({"code":10000,"message":"成功","resultCode":null})", true, "请检查您的网络,稍后再试"},
        NoListCase{"objectList", R"({"code":10000,"message":"成功","resultCode":{"a":1}})", true,
                   "请检查您的网络,稍后再试"},
        NoListCase{"notAnObject", R"([{"regionId":"1"}])", true, "请检查您的网络,稍后再试"},
        NoListCase{"refusal", R"({"code":20001,"message":"没有权限","resultCode":""})", false, "没有权限"},
        NoListCase{"refusalWithoutWords", R"({"code":20001,"resultCode":""})", false, "请检查您的网络,稍后再试"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ListFailures, RowsAModelCannotReadFailTheList) {
    struct Row {
        QString id;
        bool readable() const { return !id.isEmpty(); }
        static Row fromJson(const QJsonValue &v) { return Row{json::text(v, u"id")}; }
    };
    auto rows = [](const char *answer) {
        return test::Recorder<QList<Row>>(
            mapping::listOrRefusal<Row>(rx::Observable<QJsonValue>::just(parseForJsonMapping(answer))));
    };
    auto good = rows(R"({"code":10000,"resultCode":[{"id":"7"},{"id":8}]})");
    ASSERT_EQ(good.count(), 1u);
    EXPECT_EQ(good.last().size(), 2);
    auto none = rows(R"({"code":10000,"resultCode":""})");
    ASSERT_EQ(none.count(), 1u);
    EXPECT_TRUE(none.last().isEmpty());
    auto spoilt = rows(R"({"code":10000,"resultCode":[{"id":"7"},{"id":{"text":"8"}}]})");
    EXPECT_EQ(spoilt.count(), 0u);
    ASSERT_EQ(spoilt.errors.size(), 1u);
    EXPECT_FALSE(mapping::isRefusal(spoilt.errors[0]));
}

TEST(ObjectAnswers, AnythingButAnObjectGivesAnEmptyModel) {
    test::Recorder<JQXMyAccountModel> fromArray(
        mapping::object<JQXMyAccountModel>(rx::Observable<QJsonValue>::just(QJsonArray{1, 2})));
    test::Recorder<JQXMyAccountModel> fromNull(
        mapping::object<JQXMyAccountModel>(rx::Observable<QJsonValue>::just(QJsonValue::Null)));
    test::Recorder<JQXMyAccountModel> refusal(mapping::object<JQXMyAccountModel>(rx::Observable<QJsonValue>::just(
        parseForJsonMapping(R"({"code":20001,"message":"不行","resultCode":{"nickName":"桃"}})"))));
    EXPECT_FALSE(fromArray.last().mapped);
    EXPECT_FALSE(fromNull.last().mapped);
    EXPECT_EQ(refusal.last().code, 20001);
    EXPECT_EQ(refusal.last().message, "不行");
    EXPECT_EQ(refusal.last().nickName, "桃");
}

} // namespace
