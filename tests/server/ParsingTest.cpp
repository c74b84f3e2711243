// The stand-in's own decoding: form and query text, multipart bodies, money texts and
// stored password hashes.
#include "server/Money.h"
#include "server/Passwords.h"
#include "server/Request.h"
#include "server/StandInServer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using server::NameValues;

// One case of the table: `text` is the raw encoded form, `expected` the name and value pairs it
// must turn into, in the order they were sent. `name` becomes part of the test's name, so it has
// to stay unique in its table and hold letters and digits only.
struct UrlEncodedRow {
    const char *name;
    QByteArray text;
    NameValues expected;
};

class UrlEncoded : public ::testing::TestWithParam<UrlEncodedRow> {};

// The whole decoded list is compared at once, so a pair too many, a lost repeat or a changed order
// fails the row just as a wrong value does.
TEST_P(UrlEncoded, DecodesLikeAFormDecoder) {
    EXPECT_EQ(server::parseUrlEncoded(GetParam().text), GetParam().expected);
}

// Each row pins one rule. For `decodedOnceOnly`, `%25` becomes `%`, which leaves `ab%2Bc%3D`; a
// second pass would make it `ab+c=` and spoil a signature. In `k=a=b` only the first `=` splits
// the name from its value, and `flag` without one gets an empty value instead of being dropped.
INSTANTIATE_TEST_SUITE_P(
    Texts, UrlEncoded,
    ::testing::Values(UrlEncodedRow{"pairs", "a=1&b=2", {{"a", "1"}, {"b", "2"}}},
                      UrlEncodedRow{"utf8", "name=%E6%A1%83%E5%AD%90", {{"name", QStringLiteral("桃子")}}},
                      UrlEncodedRow{"plusIsSpace", "q=a+b", {{"q", "a b"}}},
                      UrlEncodedRow{"escapedPlusStaysPlus", "q=a%2Bb", {{"q", "a+b"}}},
                      UrlEncodedRow{"decodedOnceOnly", "sign=ab%252Bc%253D", {{"sign", "ab%2Bc%3D"}}},
                      UrlEncodedRow{"nameWithoutValue", "flag", {{"flag", ""}}},
                      UrlEncodedRow{"emptyPiecesSkipped", "&&a=1&", {{"a", "1"}}},
                      UrlEncodedRow{"equalsInValue", "k=a=b", {{"k", "a=b"}}},
                      UrlEncodedRow{"repeatedNamesKept", "id=1&id=2", {{"id", "1"}, {"id", "2"}}}),
    [](const auto &info) { return std::string(info.param.name); });

// A body as QHttpMultiPart writes it (quoted boundary in the header).
QByteArray multipartBody() {
    // The second part holds a line break and then `--XyZ` in the middle of a line, so a parser
    // that splits at any occurrence of the boundary cuts the picture short. Keep zero bytes out of
    // this literal, because the conversion to QByteArray stops at the first one. A hex escape also
    // swallows hex digits that follow it.
    return "--XyZ\r\n"
           "Content-Disposition: form-data; name=\"uid\"\r\n\r\n"
           "7\r\n"
           "--XyZ\r\n"
           "Content-Disposition: form-data; name=\"pics[0]\"; filename=\"20260101090000-0.jpg\"\r\n"
           "Content-Type: image/jpeg\r\n\r\n"
           "\xFF\xD8line\r\nbreak--XyZ not a delimiter\r\n"
           "--XyZ\r\n"
           "Content-Disposition: form-data; name=\"a;b\"; filename=\"\xE6\xA1\x83.png\"\r\n\r\n"
           "\r\n"
           "--XyZ--\r\n";
}

// The line break before a delimiter belongs to the delimiter, not to the data: the first part is
// `7`, and the third, which has nothing but that break, is empty. A part that names no content
// type reads as text/plain, and the semicolon inside the quoted name `a;b` doesn't end it.
TEST(Multipart, ReadsFieldsAndFilesWithTheirBytes) {
    const QByteArray boundary = server::multipartBoundary("multipart/form-data; boundary=\"XyZ\"");
    ASSERT_EQ(boundary, "XyZ");
    const auto parts = server::parseMultipart(multipartBody(), boundary);
    ASSERT_TRUE(parts);
    ASSERT_EQ(parts->size(), 3);
    EXPECT_EQ((*parts)[0].name, "uid");
    EXPECT_EQ((*parts)[0].fileName, "");
    EXPECT_EQ((*parts)[0].contentType, "text/plain");
    EXPECT_EQ((*parts)[0].data, "7");
    EXPECT_EQ((*parts)[1].name, "pics[0]");
    EXPECT_EQ((*parts)[1].fileName, "20260101090000-0.jpg");
    EXPECT_EQ((*parts)[1].contentType, "image/jpeg");
    EXPECT_EQ((*parts)[1].data, QByteArray("\xFF\xD8line\r\nbreak--XyZ not a delimiter"));
    EXPECT_EQ((*parts)[2].name, "a;b");
    EXPECT_EQ((*parts)[2].fileName, QStringLiteral("桃.png"));
    EXPECT_TRUE((*parts)[2].data.isEmpty());
}

// A refusal is an empty optional, not an empty list of parts. The last two lines test the header
// alone: another content type has no boundary, while upper and lower case, a parameter standing
// before it and missing quotes make no difference.
TEST(Multipart, RefusesBodiesThatDoNotFollowTheBoundary) {
    const QByteArray body = multipartBody();
    EXPECT_FALSE(server::parseMultipart(body.left(body.size() / 2), "XyZ")); // cut short
    EXPECT_FALSE(server::parseMultipart("a=1&b=2", "XyZ"));
    EXPECT_FALSE(server::parseMultipart(body, "Other"));
    EXPECT_FALSE(server::parseMultipart(body, ""));
    EXPECT_TRUE(server::multipartBoundary("application/x-www-form-urlencoded").isEmpty());
    EXPECT_EQ(server::multipartBoundary("Multipart/Form-Data; charset=utf-8; BOUNDARY=abc"), "abc");
}

// `cents` without a value means the text must be refused, which is different from 0, the result of
// the valid text `0`.
struct MoneyRow {
    const char *name;
    QString text;
    std::optional<qint64> cents;
};

class YuanText : public ::testing::TestWithParam<MoneyRow> {};

TEST_P(YuanText, ParsesOnlyPlainAmounts) {
    EXPECT_EQ(server::parseYuan(GetParam().text), GetParam().cents);
}

// Amounts are whole cents: `12.5` is 12 * 100 + 50 = 1250, the same as `12.50`. Nine digits before
// the point are the longest accepted; 99999999999 cents no longer fit 32 bits, hence the qint64.
INSTANTIATE_TEST_SUITE_P(
    Amounts, YuanText,
    ::testing::Values(MoneyRow{"twoPlaces", "12.50", 1250}, MoneyRow{"onePlace", "12.5", 1250},
                      MoneyRow{"oneCent", "0.01", 1}, MoneyRow{"zero", "0", 0}, MoneyRow{"whole", "100", 10000},
                      MoneyRow{"nineDigits", "999999999.99", 99999999999},
                      MoneyRow{"threePlaces", "1.234", std::nullopt}, MoneyRow{"negative", "-1", std::nullopt},
                      MoneyRow{"plusSign", "+1", std::nullopt}, MoneyRow{"exponent", "1e3", std::nullopt},
                      MoneyRow{"space", " 1", std::nullopt}, MoneyRow{"trailingDot", "1.", std::nullopt},
                      MoneyRow{"leadingDot", ".5", std::nullopt}, MoneyRow{"leadingZero", "01", std::nullopt},
                      MoneyRow{"tenDigits", "1234567890", std::nullopt}, MoneyRow{"empty", "", std::nullopt},
                      MoneyRow{"fullWidthDigits", QStringLiteral("１２"), std::nullopt},
                      MoneyRow{"comma", "1,5", std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

// The cents are padded to two digits, so 5 gives `0.05` and not `0.5`.
TEST(YuanText, FormatsCentsWithTwoPlaces) {
    EXPECT_EQ(server::formatCents(0), "0.00");
    EXPECT_EQ(server::formatCents(5), "0.05");
    EXPECT_EQ(server::formatCents(1250), "12.50");
    EXPECT_EQ(server::formatCents(123456), "1234.56");
}

// Two hashes of the same password differ, so `verify` can't be replaced by hashing again and
// comparing texts. The last two lines pass stored texts that aren't usable hashes, one without any
// fields and one with 0 in its second field; both must answer false.
TEST(Passwords, VerifyOnlyTheRightPasswordAndNeverStoreIt) {
    const QString stored = server::passwords::hash(QStringLiteral("桃子pass"));
    EXPECT_FALSE(stored.contains(QStringLiteral("桃子pass")));
    EXPECT_NE(stored, server::passwords::hash(QStringLiteral("桃子pass"))); // salted
    EXPECT_TRUE(server::passwords::verify(QStringLiteral("桃子pass"), stored));
    EXPECT_FALSE(server::passwords::verify(QStringLiteral("桃子Pass"), stored));
    EXPECT_FALSE(server::passwords::verify(QString(), stored));
    EXPECT_FALSE(server::passwords::verify(QStringLiteral("x"), QStringLiteral("x")));
    EXPECT_FALSE(server::passwords::verify(QStringLiteral("x"), QStringLiteral("pbkdf2_sha256$0$AA==$AA==")));
}

TEST(Passwords, SeededAccountsOpenWithTheDocumentedDemoPassword) {
    QFile file(QDir(server::defaultSeedDir()).filePath(QStringLiteral("account/credentials.json")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonArray users = QJsonDocument::fromJson(file.readAll()).array();
    // Unreadable JSON also gives an empty array, and the loop below would then pass without
    // checking a single account.
    ASSERT_FALSE(users.isEmpty());
    for (const QJsonValue &user : users) {
        const QString stored = user.toObject().value(QStringLiteral("password_hash")).toString();
        EXPECT_TRUE(server::passwords::verify(QStringLiteral("taozi2026"), stored))
            << user.toObject().value(QStringLiteral("user_id")).toInteger();
    }
}

} // namespace
