/*
 * Gives odd server answers to JQXLoginModel::fromJson and checks that each field ends as a usable
 * text or stays unset. The table test walks the model's own keyTable, so a mapped field is
 * compared whether or not the row mentions it. Two further tests cover numbers too large for a
 * double to hold exactly, and the outer message together with the login fields.
 */
#include "core/session/JQXLoginModel.h"

#include "TableRows.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

#include <limits>
#include <map>
#include <string>

namespace {

struct AnswerCase {
    const char *name;
    const char *json; // parsed as a document; "null" and scalars are wrapped in an array
    qint64 code;
    std::map<std::string, QString> fields; // resultCode key -> expected text; the rest stay empty
};

// The array around the text lets a bare null or string be tested, as a JSON document in Qt has an
// array or object at its top. Checking the error keeps a mistyped row from passing as the
// undefined value that an empty array gives.
QJsonValue parse(const char *json) {
    QJsonParseError error{};
    const QByteArray wrapped = QByteArray("[") + json + "]";
    const QJsonDocument doc = QJsonDocument::fromJson(wrapped, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json;
    return doc.array().at(0);
}

class HostileLoginAnswer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(HostileLoginAnswer, MapsToSaneTexts) {
    const AnswerCase &c = GetParam();
    const JQXLoginModel m = JQXLoginModel::fromJson(parse(c.json));
    EXPECT_EQ(m.code, c.code);
    // Counts the row's keys that the table knows; a key unknown to the table would otherwise go
    // uncompared.
    std::size_t matched = 0;
    for (const auto &mapping : JQXLoginModel::keyTable()) {
        // A path such as resultCode.token is looked up by what follows its first dot, token.
        const std::string key = QString::fromUtf16(mapping.path).section(QLatin1Char('.'), 1).toStdString();
        const auto expected = c.fields.find(key);
        const QString want = expected == c.fields.end() ? QString() : expected->second;
        EXPECT_EQ(m.*(mapping.field), want) << key;
        // has() tells an empty text that was sent from a value that was not: "token":"" gives an
        // empty field and true, "token":null an empty field and false.
        EXPECT_EQ(m.has(mapping.field), expected != c.fields.end()) << key;
        matched += expected != c.fields.end();
    }
    EXPECT_EQ(matched, c.fields.size()) << "a row names a key the model does not map";
}

// Values keep their spelling where they can: "0138" keeps its zero and " a/b+c= " its spaces. The
// expected nickName needs its length of 8 bytes, two characters of three bytes each, the NUL and
// x, or it would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Answers, HostileLoginAnswer,
    ::testing::Values(
        AnswerCase{"notAnObject", R"([1,2])", 0, {}}, AnswerCase{"null", "null", 0, {}},
        AnswerCase{"text", R"("ok")", 0, {}},
        AnswerCase{"resultCodeEmptyText", R"({"code":10000,"message":"ok","resultCode":""})", 10000, {}},
        AnswerCase{"resultCodeArray", R"({"code":10000,"resultCode":[{"token":"t"}]})", 10000, {}},
        AnswerCase{"numbersForTexts",
                   R"({"code":"10000","resultCode":{"id":1001,"money":12.5,"score":-3,"bind":0,"sex":1}})",
                   10000,
                   {{"id", "1001"}, {"money", "12.5"}, {"score", "-3"}, {"bind", "0"}, {"sex", "1"}}},
        AnswerCase{"booleans",
                   R"({"code":true,"resultCode":{"bind":true,"loginStatue":false}})",
                   1,
                   {{"bind", "1"}, {"loginStatue", "0"}}},
        AnswerCase{"nulls", R"({"code":null,"message":null,"resultCode":{"token":null,"imgUrl":null}})", 0, {}},
        AnswerCase{"nestedWhereTextExpected",
                   R"({"code":{"a":1},"resultCode":{"token":{"v":"t"},"nickName":["x"],"id":"42"}})",
                   0,
                   {{"id", "42"}}},
        AnswerCase{"codeAsJunkText", R"({"code":"abc","resultCode":{"token":""}})", 0, {{"token", ""}}},
        AnswerCase{"textsKeptAsGiven",
                   R"({"code":10000,"resultCode":{"token":" a/b+c= ","nickName":"小明\u0000x","mobile":"0138"}})",
                   10000,
                   {{"token", " a/b+c= "}, {"nickName", QString::fromUtf8("小明\0x", 8)}, {"mobile", "0138"}}}),
    test::RowName());

// Numbers beyond what a double holds exactly still give texts that read back as the
// number the answer carried, never "inf", "nan" or nothing.
TEST(LoginModel, HugeNumbersGiveTextsOfTheirValue) {
    const QJsonValue answer =
        parse(R"({"code":1e300,"resultCode":{"id":12345678901234567890,"money":-1e300,"score":9007199254740993}})");
    const JQXLoginModel m = JQXLoginModel::fromJson(answer);
    // 1e300 is far beyond qint64, so code stops at the largest value instead of overflowing.
    EXPECT_EQ(m.code, std::numeric_limits<qint64>::max());
    for (const auto &[field, key] : {std::pair{&JQXLoginModel::userId, "id"}, std::pair{&JQXLoginModel::money, "money"},
                                     std::pair{&JQXLoginModel::score, "score"}}) {
        bool ok = false;
        // Both sides are compared as doubles, so the digits may differ as long as they read back
        // to the same value; 9007199254740993, which is 2^53 + 1, has no double of its own.
        const double read = (m.*field).toDouble(&ok);
        EXPECT_TRUE(ok) << key << ": " << (m.*field).toStdString();
        EXPECT_EQ(read, answer[QLatin1String("resultCode")][QLatin1String(key)].toDouble()) << key;
    }
}

TEST(LoginModel, ReadsEnvelopeAndLoginStatue) {
    const JQXLoginModel m = JQXLoginModel::fromJson(
        parse(R"({"code":10000,"message":"登录成功","resultCode":{"token":"t","loginStatue":"1"}})"));
    EXPECT_TRUE(m.mapped);
    EXPECT_EQ(m.message, QStringLiteral("登录成功"));
    EXPECT_EQ(m.loginStatue, QStringLiteral("1"));
    EXPECT_EQ(m.accessToken, QStringLiteral("t"));
}

} // namespace
