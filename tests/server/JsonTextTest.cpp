// Answers written as JSON text read back as the values they were made of, byte for
// byte as Qt writes them.
#include "server/JsonText.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

namespace {

// Checks the JSON writer against Qt's own. Each table row's value is written bare and compared
// with the bytes Qt gives for it, then put into an object text that QJsonDocument must parse back
// to equal values. The row's name serves both as the test's name and as its text in failure
// output. Infinity stands outside the table, because it is compared as bytes but cannot read back
// as itself.
struct JsonValueRow {
    const char *name;
    QJsonValue value;
};

void PrintTo(const JsonValueRow &row, std::ostream *out) {
    *out << row.name;
}

class JsonTextValues : public ::testing::TestWithParam<JsonValueRow> {};

// Qt's own text of the value, as a member of an object.
QByteArray qtText(const QJsonValue &value) {
    const QByteArray object = QJsonDocument(QJsonObject{{QStringLiteral("v"), value}}).toJson(QJsonDocument::Compact);
    // For the value 12 the object is {"v":12}, 8 bytes long: five are the prefix and one is the
    // closing brace, so mid(5, 2) leaves 12.
    return object.mid(5, object.size() - 6); // {"v": ... }
}

TEST_P(JsonTextValues, AreWrittenAsQtWritesThem) {
    QByteArray text;
    server::appendJsonValue(text, GetParam().value);
    EXPECT_EQ(text, qtText(GetParam().value));

    server::JsonObjectText object;
    object.insert(QLatin1StringView("v"), GetParam().value);
    // A second member after the value shows that the separator is right and that the value's text
    // ended where it should.
    object.insert(QLatin1StringView("n"), qint64(-7));
    QJsonParseError error;
    const QJsonObject read = QJsonDocument::fromJson(object.text(), &error).object();
    // Stops on a parse error, because fromJson then gives a null document whose empty object would
    // only add misleading failures below.
    ASSERT_EQ(error.error, QJsonParseError::NoError) << object.text().constData();
    EXPECT_EQ(read.value(QStringLiteral("v")), GetParam().value);
    EXPECT_EQ(read.value(QStringLiteral("n")).toInteger(), -7);
}

INSTANTIATE_TEST_SUITE_P(
    Json, JsonTextValues,
    ::testing::Values(JsonValueRow{"EmptyText", QStringLiteral("")},
                      JsonValueRow{"Chinese", QStringLiteral("桃友 云朵狸")},
                      JsonValueRow{"QuotesAndBackslashes", QStringLiteral("a\"b\\c/d")},
                      JsonValueRow{"ControlCharacters", QString::fromUtf8("\b\f\n\r\t\x01\x1f\x7f")},
                      JsonValueRow{"OutsideTheBasicPlane", QString::fromUtf8("\xF0\x9F\x8D\x91 peach")},
                      JsonValueRow{"Whole", QJsonValue(qint64(1) << 53)}, JsonValueRow{"Negative", QJsonValue(-12)},
                      JsonValueRow{"Fraction", QJsonValue(0.1)}, JsonValueRow{"Large", QJsonValue(1e20)},
                      JsonValueRow{"WholeAsDouble", QJsonValue(2.0)}, JsonValueRow{"True", QJsonValue(true)},
                      JsonValueRow{"Null", QJsonValue(QJsonValue::Null)},
                      JsonValueRow{"Object",
                                   QJsonObject{{QStringLiteral("b"), 1}, {QStringLiteral("a"), QStringLiteral("x")}}},
                      JsonValueRow{"Array", QJsonArray{1, QStringLiteral("二"), QJsonObject{}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(JsonText, WritesAnInfiniteNumberAsNullLikeQt) {
    QByteArray text;
    server::appendJsonValue(text, QJsonValue(std::numeric_limits<double>::infinity()));
    EXPECT_EQ(text, qtText(QJsonValue(std::numeric_limits<double>::infinity())));
}

} // namespace
