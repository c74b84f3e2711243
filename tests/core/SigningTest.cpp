/*
 * Checks how text is encrypted with AES-128 into Base64, how it is percent-escaped, and how a JSON
 * object becomes a signed value. The first two run over tables of rows, with the expected length,
 * key use or escaped text in each row. The signed value is taken apart again with openssl and
 * compared with the fields that went in, so a mistake made the same way in both directions of our
 * own code would not pass. The signing key is read from the shared settings, under
 * crypto/signingKey.
 */
#include "core/net/JQXSign.h"
#include "core/net/NSDataASE128.h"

#include "AppTest.h"
#include "OpensslCli.h"
#include "TableRows.h"
#include "platform/foundation/Settings.h"

#include <QJsonDocument>
#include <QRegularExpression>

namespace {

const QString kKeyText = QStringLiteral("AAECAwQFBgcICQoLDA0ODw=="); // bytes 0..15

struct BlockCase {
    const char *name;
    const char *utf8;
    // Padding fills the last 16-byte block and adds a whole block when the text already ends on
    // one. So 15 bytes encrypt to 16, which is 24 Base64 characters; 16 bytes encrypt to 32, which
    // is 44; 32 bytes encrypt to 48, which is 64.
    int base64Length;
};

class SigningCipherBlocks : public ::testing::TestWithParam<BlockCase> {};

TEST_P(SigningCipherBlocks, WholeBlocksOfTheUtf8Bytes) {
    const auto cipher = NSDataASE128::AES128EncryptWithPlainText(QString::fromUtf8(GetParam().utf8), kKeyText);
    // Stops here on a refused key, because the next line reads through the optional.
    ASSERT_TRUE(cipher.has_value());
    EXPECT_EQ(cipher->size(), GetParam().base64Length);
}

// The Chinese rows tell bytes from characters. Six characters are 18 bytes in UTF-8 and need two
// blocks, giving 44; counted as six characters they would fit one block and give 24.
INSTANTIATE_TEST_SUITE_P(Lengths, SigningCipherBlocks,
                         ::testing::Values(BlockCase{"empty", "", 24}, BlockCase{"fifteenBytes", "123456789012345", 24},
                                           BlockCase{"sixteenBytes", "1234567890123456", 44},
                                           BlockCase{"fiveChineseAreFifteenBytes", "云朵狸蟠桃", 24},
                                           BlockCase{"sixChineseAreEighteenBytes", "云朵狸的蟠桃", 44},
                                           BlockCase{"thirtyTwoBytes", "12345678901234567890123456789012", 64}),
                         test::RowName());

struct KeyCase {
    const char *name;
    const char *keyText;
    bool usable;
};

class SigningKeyText : public ::testing::TestWithParam<KeyCase> {};

// Only the first 16 decoded bytes are the key; shorter keys are refused.
TEST_P(SigningKeyText, UsesTheFirstSixteenBytes) {
    const QString plain = QStringLiteral("{\"nonce\":\"n1\"}");
    const auto cipher = NSDataASE128::AES128EncryptWithPlainText(plain, QString::fromLatin1(GetParam().keyText));
    if (!GetParam().usable) {
        EXPECT_EQ(cipher, std::nullopt);
        return;
    }
    // Equal cipher text shows that bytes after the sixteenth have no influence: the 24-byte key
    // must give the same result as its own first 16 bytes.
    EXPECT_EQ(cipher, NSDataASE128::AES128EncryptWithPlainText(plain, kKeyText));
}

INSTANTIATE_TEST_SUITE_P(Keys, SigningKeyText,
                         ::testing::Values(KeyCase{"exactlySixteen", "AAECAwQFBgcICQoLDA0ODw==", true},
                                           // bytes 0..23
                                           KeyCase{"longerKeyIsCut", "AAECAwQFBgcICQoLDA0ODxAREhMUFRYX", true},
                                           KeyCase{"fifteenBytes", "AAECAwQFBgcICQoLDA0O", false},
                                           KeyCase{"empty", "", false}, KeyCase{"notBase64", "!!!!", false}),
                         test::RowName());

struct EscapeCase {
    const char *name;
    const char *utf8;
    const char *escaped;
};

class PercentEscape : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(PercentEscape, OnlyUnreservedCharactersStay) {
    EXPECT_EQ(NSDataASE128::encodeToPercentEscapeString(QString::fromUtf8(GetParam().utf8)),
              QLatin1String(GetParam().escaped));
}

// Escaping works on UTF-8 bytes with upper-case hex, so one Chinese character becomes three
// escapes. The plus, slash and equals signs of Base64 must be escaped too, or a form decoder could
// read the plus as a space.
INSTANTIATE_TEST_SUITE_P(Texts, PercentEscape,
                         ::testing::Values(EscapeCase{"unreservedUnchanged", "azAZ09-._~", "azAZ09-._~"},
                                           EscapeCase{"space", "a b", "a%20b"},
                                           EscapeCase{"base64Specials", "ab+/cd==", "ab%2B%2Fcd%3D%3D"},
                                           EscapeCase{"reservedSet", "!*'();:@&=+$,/?%#[]",
                                                      "%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D"},
                                           EscapeCase{"chineseAsUtf8Bytes", "桃", "%E6%A1%83"},
                                           EscapeCase{"controls", "\n\t", "%0A%09"}, EscapeCase{"empty", "", ""}),
                         test::RowName());

class SignedValue : public test::AppTest {};

TEST_F(SignedValue, StandardToolRecoversTheCompactJsonWithCharactersAsThemselves) {
    YD_REQUIRE_OPENSSL();
    // The values are picked to be awkward: a slash that some JSON writers escape, Base64 signs,
    // non-ASCII text and a number that is not whole.
    const QJsonObject fields{{QStringLiteral("mobile"), QStringLiteral("13800000000")},
                             {QStringLiteral("password"), QStringLiteral("p/w+=")},
                             {QStringLiteral("nickName"), QStringLiteral("小明")},
                             {QStringLiteral("lat"), 30.25},
                             {QStringLiteral("nonce"), QStringLiteral("n-42")}};
    const auto sign = JQXSign::signedValue(fields);
    ASSERT_TRUE(sign.has_value());
    // Letters, digits and percent signs are all that may remain once the Base64 signs have been
    // escaped.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9%]+$")).match(*sign).hasMatch()) << sign->toStdString();

    // The steps are undone from the outside in: first the percent escapes, then Base64 and the
    // cipher together in openssl.
    const QByteArray base64 = QByteArray::fromPercentEncoding(sign->toLatin1());
    const QByteArray key =
        QByteArray::fromBase64(platform::Settings::instance().value(QStringLiteral("crypto/signingKey")).toLatin1());
    const auto json = test::opensslEnc(test::opensslCipherArgs("aes-128-ecb", key, true), base64);
    ASSERT_TRUE(json.has_value());

    // These checks read the raw text, since the parsed comparison at the end would also accept
    // escaped characters or a slash written with a backslash.
    EXPECT_TRUE(json->contains("\"nickName\":\"小明\"")) << json->constData();
    EXPECT_TRUE(json->contains("\"password\":\"p/w+=\"")) << json->constData();
    // No field holds a space, so one found here could only come from indented or spaced JSON.
    EXPECT_FALSE(json->contains(' ')) << json->constData();
    EXPECT_EQ(QJsonDocument::fromJson(*json).object(), fields);
}

TEST_F(SignedValue, UnusableKeySettingSignsNothing) {
    // Eight Base64 characters hold at most six bytes, well short of the 16 a key needs, so signing
    // has to give no value instead of a weakly keyed one.
    platform::Settings::instance().setOverride(QStringLiteral("crypto/signingKey"), QStringLiteral("c2hvcnQ="));
    EXPECT_EQ(JQXSign::signedValue(QJsonObject{{QStringLiteral("nonce"), QStringLiteral("n")}}), std::nullopt);
}

} // namespace
