/*
 * Checks how server JSON becomes model values and what a caller hears when it cannot. At the
 * bottom json::text, json::int64 and json::at turn a wrong type into a default, and json::FieldMap
 * fills a struct by its keys. Above them the mapping functions take an Observable of answers and
 * deliver models or lists, or an error. The tests run these into a test::Recorder and look at the
 * values and errors gathered. Code 10000 marks an accepted answer; refusals are kept apart from
 * answers that cannot be read.
 */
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
#include <QLocale>
#include <QVariantMap>

#include <cmath>

namespace {

// Whatever is not an array comes back as an object; text that does not parse gives an empty one,
// since the document is then null.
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

// int64 drops the fraction and stops at the ends of its range: "12.9" gives 12, 0.5 gives 0, and
// 1e300 gives the largest qint64. text keeps white space, so " 42 " stays as it is while int64
// reads 42 from it.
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

// A dot steps into objects only. A text, an array or a bare number on the way gives undefined
// instead of a failure, and text then answers empty, as it does for resultCode.money when
// resultCode is "".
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
        // Called only to see that it does not crash, so the result is dropped.
        JQXOPhoneCodeModel::fromJson(v);
        const auto collect = mapping::listOf<JQXCollectModel>(v);
        // No list element above has an id that can be read: the only one with that key holds an
        // object, {"x":1}, where a text belongs.
        for (const auto &c : collect)
            EXPECT_TRUE(c.collectId.isEmpty());
        // The text "x" is no number, so it gives the same 0 as a missing status.
        for (const auto &r : mapping::listOf<JQXDrawRecordModel>(v))
            EXPECT_EQ(r.status, 0);
        mapping::listOf<JQXOrderProvinceModel>(v);
    }
}

TEST(ModelMapping, IdGoesToItsOwnFieldAndNumbersBecomeText) {
    // listOf takes the array whatever the code says: 20001 is a refusal, and the row is mapped all
    // the same.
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
    // Nothing here waits: just() hands its value over on subscription, so the recorders can be
    // read straight away.
    test::Recorder<QList<JQXOrderProvinceModel>> plain(
        mapping::list<JQXOrderProvinceModel>(rx::Observable<QJsonValue>::just(v)));
    test::Recorder<QList<JQXOrderProvinceModel>> strict(
        mapping::listOnSuccess<JQXOrderProvinceModel>(rx::Observable<QJsonValue>::just(v)));
    ASSERT_EQ(plain.count(), 1u);
    EXPECT_TRUE(plain.errors.empty());
    EXPECT_EQ(plain.last().size(), c.plainCount);
    // With -1 the strict mapping must send an error in place of a list. The early return is needed
    // because the checks below read a list that did not arrive.
    if (c.onSuccessCount < 0) {
        EXPECT_EQ(strict.count(), 0u);
        ASSERT_EQ(strict.errors.size(), 1u);
        EXPECT_EQ(strict.errors.front().code, mapping::kUnreadable);
        return;
    }
    ASSERT_EQ(strict.count(), 1u);
    EXPECT_EQ(strict.last().size(), c.onSuccessCount);
}

// The plain mapping looks at the array alone, so a refusal with one region gives 1 there and 0 in
// listOnSuccess. Under code 10000 an empty text counts as an empty list, but null, an object or a
// missing payload gives the plain mapping 0 and the strict one an error. A top-level array has no
// code, so it is not an accepted answer and the strict list is empty.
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
    // The same answer goes through JQXListAnswer and, below, through listOrRefusal. Both must end
    // in the same tip, so that a page says the same thing whichever of the two it uses.
    const auto page = JQXListAnswer<JQXOrderProvinceModel>::fromJson(v);
    EXPECT_FALSE(page.accepted);
    EXPECT_EQ(page.unreadable, c.unreadable);
    EXPECT_EQ(Failure::tipFor(page.failure()), QString::fromUtf8(c.tip));

    test::Recorder<QList<JQXOrderProvinceModel>> strict(
        mapping::listOrRefusal<JQXOrderProvinceModel>(rx::Observable<QJsonValue>::just(v)));
    ASSERT_EQ(strict.errors.size(), 1u);
    EXPECT_EQ(Failure::tipFor(strict.errors[0]), QString::fromUtf8(c.tip));
}

// Rows sent without an envelope have no code, yet they count as unreadable and not as a refusal. A
// refusal without a message falls back to the network tip too, but its unreadable flag stays
// false, so the tip alone does not tell the two apart.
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
        // An object in place of the id reads as empty text, so such a row answers false. The test
        // itself does not call this; it is there for the mapping.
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
    // One unreadable row costs the whole list: the row with id 7 is fine, yet no list arrives. The
    // code was 10000, so the error must not pass for a refusal.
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
    // object delivers a refusal as a value, with its code, message and payload fields filled, and
    // not as an error. A caller therefore has to look at the code itself.
    test::Recorder<JQXMyAccountModel> refusal(mapping::object<JQXMyAccountModel>(rx::Observable<QJsonValue>::just(
        parseForJsonMapping(R"({"code":20001,"message":"不行","resultCode":{"nickName":"桃"}})"))));
    // Both arrive as values, and only mapped shows that there was no object to read.
    EXPECT_FALSE(fromArray.last().mapped);
    EXPECT_FALSE(fromNull.last().mapped);
    EXPECT_EQ(refusal.last().code, 20001);
    EXPECT_EQ(refusal.last().message, "不行");
    EXPECT_EQ(refusal.last().nickName, "桃");
}

// One rule for every mapping: an accepted answer with a value that cannot be read (an
// object or array where a text or number is read, a number too large to hold) fails as
// unreadable, whatever the model and whichever mapping, so no page shows defaults; a
// refusal with one is still the service's refusal.
TEST(UnreadableValues, FailTheAcceptedAnswerInEveryMapping) {
    struct Row {
        const char *answer;
        bool fails;
    };
    // The numbers lie on both sides of what can be held: 9007199254740991 is 2^53 - 1 and passes,
    // 1e300 fails. An object under "unknown" does no harm because the model does not read that
    // key. The last row has a bad credit as well, but its code is 20001, so it stays a refusal.
    const Row rows[] = {
        {R"({"code":10000,"resultCode":{"nickName":"桃","credit":"100"}})", false},
        {R"({"code":10000,"resultCode":{"nickName":"桃","credit":{"a":{"b":{"c":"100"}}}}})", true},
        {R"({"code":10000,"resultCode":{"nickName":["桃"],"credit":"100"}})", true},
        {R"({"code":10000,"resultCode":{"nickName":"桃","credit":1e300}})", true},
        {R"({"code":10000,"resultCode":{"nickName":"桃","credit":-1e300}})", true},
        {R"({"code":10000,"resultCode":{"nickName":"桃","credit":9007199254740991}})", false},
        {R"({"code":10000,"resultCode":{"nickName":"桃","unknown":{"a":1}}})", false},
        {R"({"code":20001,"message":"不行","resultCode":{"credit":{"a":1}}})", false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.answer);
        const auto answers = rx::Observable<QJsonValue>::just(parseForJsonMapping(row.answer));
        test::Recorder<JQXMyAccountModel> object(mapping::object<JQXMyAccountModel>(answers));
        test::Recorder<JQXMyAccountModel> orFailure(mapping::objectOrFailure<JQXMyAccountModel>(answers));
        // The two mappings must agree on each row, the refusal included, which both deliver as a
        // value.
        for (const auto *rec : {&object, &orFailure}) {
            EXPECT_EQ(rec->count(), row.fails ? 0u : 1u);
            // Has to stop the test on a mismatch, because errors[0] is read next.
            ASSERT_EQ(rec->errors.size(), row.fails ? 1u : 0u);
            if (row.fails) {
                EXPECT_EQ(rec->errors[0].code, mapping::kUnreadable);
                EXPECT_EQ(Failure::tipFor(rec->errors[0]), Failure::kNetworkTip);
            }
        }
    }
    // The bad value sits in a single field, packetId, next to a readable id. It fails both list
    // mappings, even the plain one, which forgives a payload that is no array.
    const auto listAnswer = rx::Observable<QJsonValue>::just(
        parseForJsonMapping(R"({"code":10000,"resultCode":[{"id":"7","packetId":{"deep":[1]}}]})"));
    test::Recorder<QList<JQXCollectModel>> list(mapping::list<JQXCollectModel>(listAnswer));
    test::Recorder<QList<JQXCollectModel>> onSuccess(mapping::listOnSuccess<JQXCollectModel>(listAnswer));
    EXPECT_EQ(list.errors.size(), 1u);
    EXPECT_EQ(onSuccess.errors.size(), 1u);
}

// Numbers read as text come out as QString::number writes them: whole numbers below
// 2^53 as integers, anything else in the shortest form that reads back the same, in
// decimal unless the exponent form is shorter.
struct NumberCase {
    const char *name;
    double value;
};

class NumberText : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberText, IsTheTextQtWrites) {
    const double d = GetParam().value;
    // The limit is 2^53: 9007199254740991 is written as an integer, 9007199254740992 in the
    // shortest form. It also keeps the cast to qint64 within range. Negative zero counts as whole,
    // and the cast drops its sign, so "0" is expected.
    const bool whole = std::trunc(d) == d && std::fabs(d) < 9.007199254740992e15;
    const QString expected =
        whole ? QString::number(static_cast<qint64>(d)) : QString::number(d, 'g', QLocale::FloatingPointShortest);
    EXPECT_EQ(json::text(QJsonValue(d)), expected);
    // As a list element is read, in place.
    const QJsonArray element{d};
    // The iterator gives a reference into the array and not a QJsonValue of its own, and reading
    // through it must give the same text.
    EXPECT_EQ(json::text(*element.constBegin()), expected);
}

// Rows stand on both sides of the 2^53 limit and of the change from decimal to exponent form, such
// as 0.00012 and 0.000012. The smallest denormal and the largest negative double mark the ends of
// the range.
INSTANTIATE_TEST_SUITE_P(
    Values, NumberText,
    ::testing::Values(NumberCase{"zero", 0.0}, NumberCase{"negativeZero", -0.0}, NumberCase{"negativeWhole", -7},
                      NumberCase{"largestExactWhole", 9007199254740991.0}, NumberCase{"twoTo53", 9007199254740992.0},
                      NumberCase{"wholeBeyondExact", 1.5e16}, NumberCase{"longWhole", 1.2345678901234568e20},
                      NumberCase{"tenTo21", 1e21}, NumberCase{"fraction", 30.2741}, NumberCase{"third", 1.0 / 3},
                      NumberCase{"negativeFraction", -0.5}, NumberCase{"thousandth", 0.001},
                      NumberCase{"tenThousandth", 0.0001}, NumberCase{"smallDecimal", 0.00012},
                      NumberCase{"smallExponent", 0.000012}, NumberCase{"threeDigitExponent", 1.5e-300},
                      NumberCase{"smallestDenormal", 5e-324}, NumberCase{"largest", -1.7976931348623157e308}),
    [](const auto &info) { return std::string(info.param.name); });

// A model's fields take the values of their own keys only, whatever other keys a row
// carries around them, and wherever the row's text keeps its keys (parsed rows keep
// them as UTF-8, rows built in code as UTF-16).
struct Keyed {
    // The key a is the beginning of ab, so a comparison that stopped at the shorter key would fill
    // the wrong field.
    QString a;
    QString ab;
    QString b;
    QString idx;
    qint64 n = 0;
};

struct RowKeysCase {
    const char *name;
    const char *row;
    const char *a;
    const char *ab;
    const char *b;
    const char *idx;
    qint64 n;
};

class RowKeys : public ::testing::TestWithParam<RowKeysCase> {};

TEST_P(RowKeys, FillTheirOwnFieldsOnly) {
    // Texts come first and whole numbers in a second list. The keys are not in alphabetical order
    // here, while a QJsonObject keeps its own sorted, so the result must not depend on the order
    // in which fields are listed.
    static const json::FieldMap<Keyed> fields{
        {{"idx", &Keyed::idx}, {"b", &Keyed::b}, {"a", &Keyed::a}, {"ab", &Keyed::ab}}, {{"n", &Keyed::n}}};
    const RowKeysCase &c = GetParam();
    const QJsonObject parsed = parseForJsonMapping(c.row).toObject();
    // The trip through a QVariantMap builds the same row again in code, so each case runs with
    // both ways of keeping keys.
    for (const QJsonObject &row : {parsed, QJsonObject::fromVariantMap(parsed.toVariantMap())}) {
        // Made anew in each pass, so that a value left by the first row cannot hide a miss in the
        // second.
        Keyed k;
        fields.fill(k, row);
        EXPECT_EQ(k.a, QString::fromUtf8(c.a));
        EXPECT_EQ(k.ab, QString::fromUtf8(c.ab));
        EXPECT_EQ(k.b, QString::fromUtf8(c.b));
        EXPECT_EQ(k.idx, QString::fromUtf8(c.idx));
        EXPECT_EQ(k.n, c.n);
    }
}

// In lookalikeKeys the accented letters and the full-width b are characters of their own, so only
// the plain "b" fills a field. In otherTypes null and an array leave a text empty, true becomes
// "1", and the text "7" still fills the number n.
INSTANTIATE_TEST_SUITE_P(
    Rows, RowKeys,
    ::testing::Values(
        RowKeysCase{"allKeys", R"({"a":"1","ab":"2","b":"3","idx":"4","n":5})", "1", "2", "3", "4", 5},
        RowKeysCase{
            "otherKeysAround",
            R"({"":"x","a":"1","aa":"x","ab":"2","abc":"x","b":"3","i":"x","id":"x","idx":"4","n":"5","z":"x"})", "1",
            "2", "3", "4", 5},
        RowKeysCase{"firstAndLastMissing", R"({"ab":"2","b":"3"})", "", "2", "3", "", 0},
        RowKeysCase{"onlyOtherKeys", R"({"x":"1","y":"2"})", "", "", "", "", 0},
        RowKeysCase{"lookalikeKeys", R"({"á":"1","áb":"2","ä":"3","ｂ":"4","b":"5"})", "", "", "5", "", 0},
        RowKeysCase{"otherTypes", R"({"a":1.5,"ab":true,"b":null,"idx":[1],"n":"7"})", "1.5", "1", "", "", 7}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(RowKeys, AKeyGivenTwiceFillsTheLaterField) {
    struct Twice {
        QString first;
        QString second;
    };
    // The value is not shared between the two entries, so adding an entry that repeats a key
    // leaves the older field at its default.
    static const json::FieldMap<Twice> fields{{{"k", &Twice::first}, {"k", &Twice::second}}};
    Twice t;
    fields.fill(t, parseForJsonMapping(R"({"k":"v"})").toObject());
    EXPECT_TRUE(t.first.isEmpty());
    EXPECT_EQ(t.second, "v");
}

} // namespace
