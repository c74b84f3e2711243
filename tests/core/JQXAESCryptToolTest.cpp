/*
 * Holds JQXAESCryptTool to the openssl tool: each must read what the other writes, as AES-256-CBC
 * in base64 under the SHA-256 of a pass phrase from the settings. Other tests give decrypt damaged
 * texts, change the pass phrase, and compare sha1 with fixed digests. The module that does the
 * ciphering is mapped on demand, so the tests for that run in child processes, which start without
 * it.
 */
#include "core/session/JQXAESCryptTool.h"

#include "AppTest.h"
#include "ChildProcess.h"
#include "OpensslCli.h"
#include "TableRows.h"
#include "platform/foundation/Settings.h"

#include <QCryptographicHash>
#include <QStringDecoder>

namespace {

// Derives the key apart from the class under test, from the setting as it stands at the time of
// the call. SHA-256 gives exactly the 32 bytes that AES-256 needs.
QByteArray localKey() {
    const QString phrase = platform::Settings::instance().value(QStringLiteral("crypto/localPassPhrase"));
    return QCryptographicHash::hash(phrase.toUtf8(), QCryptographicHash::Sha256);
}

// What the standard tool makes of raw bytes under the stored-value cipher.
std::optional<QString> storedFormByOpenssl(const QByteArray &bytes) {
    // The last cipher argument picks the direction: false encrypts, true decrypts. The tool ends
    // its base64 with a line break, which trimmed() removes.
    const auto out = test::opensslEnc(test::opensslCipherArgs("aes-256-cbc", localKey(), false), bytes);
    return out ? std::optional<QString>(QString::fromLatin1(out->trimmed())) : std::nullopt;
}

struct RoundTripCase {
    const char *name;
    const char *utf8;
    // Length after padding to 16-byte blocks: 15 bytes fill one block, and 16 bytes make 24
    // characters; 16 bytes gain a whole padding block, and 32 bytes make 44 characters. Anything
    // stored in front of the ciphertext, such as an IV, would make these longer.
    int base64Length;
};

class StoredValueCipher : public test::AppTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(StoredValueCipher, StandardToolReadsWhatWeWriteAndWeReadWhatItWrites) {
    YD_REQUIRE_OPENSSL();
    const RoundTripCase &c = GetParam();
    const QByteArray bytes(c.utf8);
    // Unlike QString::fromUtf8, keeps a leading byte-order mark as a character.
    const QString text = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom)(bytes);

    const QString stored = JQXAESCryptTool::encrypt(text);
    EXPECT_EQ(stored.size(), c.base64Length);
    EXPECT_NE(stored, text);
    EXPECT_EQ(test::opensslEnc(test::opensslCipherArgs("aes-256-cbc", localKey(), true), stored.toLatin1()),
              std::optional<QByteArray>(bytes));

    const auto byTool = storedFormByOpenssl(bytes);
    ASSERT_TRUE(byTool.has_value());
    EXPECT_EQ(JQXAESCryptTool::decrypt(*byTool), std::optional<QString>(text));
}

INSTANTIATE_TEST_SUITE_P(Texts, StoredValueCipher,
                         ::testing::Values(RoundTripCase{"emptyIsOneBlock", "", 24},
                                           RoundTripCase{"fifteenBytes", "138000000001234", 24},
                                           RoundTripCase{"sixteenBytesAddPaddingBlock", "1380000000012345", 44},
                                           RoundTripCase{"chinese", "云朵狸的用户", 44},
                                           RoundTripCase{"emojiAndSymbols", "\xF0\x9F\x8D\x91 +/= \"x\"\n", 24},
                                           RoundTripCase{"byteOrderMarkKept", "\xEF\xBB\xBFtoken", 24}),
                         test::RowName());

struct RejectCase {
    const char *name;
    // A stored text, or raw bytes that the standard tool encrypts first.
    const char *stored;
    const char *rawForTool;
};

class StoredValueRejects : public test::AppTest, public ::testing::WithParamInterface<RejectCase> {};

TEST_P(StoredValueRejects, AnswersNoText) {
    const RejectCase &c = GetParam();
    // A row with raw bytes has a null pointer here, which gives a null QString that is replaced
    // below.
    QString stored = QString::fromLatin1(c.stored);
    if (c.rawForTool) {
        YD_REQUIRE_OPENSSL();
        // The tool wraps the bad bytes in a correct ciphertext, so decryption succeeds and only
        // the check for valid UTF-8 can refuse them.
        const auto byTool = storedFormByOpenssl(QByteArray(c.rawForTool));
        ASSERT_TRUE(byTool.has_value());
        stored = *byTool;
    }
    EXPECT_EQ(JQXAESCryptTool::decrypt(stored), std::nullopt);
}

// The rows fail at different stages: "====" has no base64 digits, "QUJDRA==" gives 4 bytes and so
// no whole block, badPadding is one whole block that decrypts to wrong padding, and the last three
// decrypt well but are not UTF-8, which does not allow an encoded surrogate either.
INSTANTIATE_TEST_SUITE_P(Inputs, StoredValueRejects,
                         ::testing::Values(RejectCase{"empty", "", nullptr}, RejectCase{"onlyPadding", "====", nullptr},
                                           RejectCase{"notBase64", "!!!! ???? ****", nullptr},
                                           RejectCase{"notWholeBlocks", "QUJDRA==", nullptr},
                                           RejectCase{"plainTextStoredByMistake", "13800000000", nullptr},
                                           RejectCase{"badPadding", "AAAAAAAAAAAAAAAAAAAAAA==", nullptr},
                                           RejectCase{"invalidUtf8", nullptr, "\xFF\xFE token"},
                                           RejectCase{"cutUtf8Sequence", nullptr, "abc\xE4\xB8"},
                                           RejectCase{"encodedSurrogate", nullptr, "\xED\xA0\x80"}),
                         test::RowName());

class StoredValueReading : public test::AppTest {};

TEST_F(StoredValueReading, SkipsStrayCharactersAndStopsAtFirstPadding) {
    const QString text = QStringLiteral("1380000000012345"); // two blocks, 44 characters ending in "="
    const QString stored = JQXAESCryptTool::encrypt(text);
    ASSERT_TRUE(stored.endsWith(QLatin1Char('=')));

    QString wrapped;
    for (qsizetype i = 0; i < stored.size(); i += 4)
        wrapped += stored.mid(i, 4) + QStringLiteral("\r\n ");
    EXPECT_EQ(JQXAESCryptTool::decrypt(wrapped), std::optional<QString>(text));
    // The "=" at the end of stored closes the data. If the "QUJD" behind it were decoded as well,
    // 3 bytes would join the 32 and no longer make whole blocks.
    EXPECT_EQ(JQXAESCryptTool::decrypt(stored + QStringLiteral("QUJD=garbage")), std::optional<QString>(text));
}

TEST_F(StoredValueReading, KeyFollowsThePassPhraseSetting) {
    const QString text = QStringLiteral("token-123");
    const QString stored = JQXAESCryptTool::encrypt(text);
    // Changes the key between writing and reading, so a key kept from the first encrypt would show
    // up in both checks below.
    platform::Settings::instance().setOverride(QStringLiteral("crypto/localPassPhrase"),
                                               QStringLiteral("abcdefghijklmnop"));
    // Compared with the text and not with std::nullopt, because a wrong key can by chance leave
    // valid padding and then some other text.
    EXPECT_NE(JQXAESCryptTool::decrypt(stored), std::optional<QString>(text));
    EXPECT_NE(JQXAESCryptTool::encrypt(text), stored);
}

struct Sha1Case {
    const char *name;
    const char *utf8;
    const char *hex;
};

class Sha1Digest : public ::testing::TestWithParam<Sha1Case> {};

TEST_P(Sha1Digest, LowerCaseHexOfUtf8Bytes) {
    EXPECT_EQ(JQXAESCryptTool::sha1(QString::fromUtf8(GetParam().utf8)), QLatin1String(GetParam().hex));
}

INSTANTIATE_TEST_SUITE_P(Vectors, Sha1Digest,
                         ::testing::Values(Sha1Case{"empty", "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
                                           Sha1Case{"abc", "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
                                           Sha1Case{"chinese", "中文", "7be2d2d20c106eee0836c9bc2b939890a78e8fb3"}),
                         test::RowName());

// OpenSSL's AES lives in the module yd_cipher, mapped by the first value stored or read.

TEST(CipherModuleChild, LoadsWithTheFirstValue) {
    YD_CHILD_PROCESS_ONLY();
    EXPECT_FALSE(test::hasMappedLibrary(QStringLiteral("yd_cipher")));
    const QString stored = JQXAESCryptTool::encrypt(QStringLiteral("云朵狸"));
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_TRUE(test::hasMappedLibrary(QStringLiteral("yd_cipher")));
    EXPECT_EQ(JQXAESCryptTool::decrypt(stored), std::optional<QString>(QStringLiteral("云朵狸")));
}

// Empty output can only mean failure, since even an empty text is stored as 24 characters.
TEST(CipherModuleChild, WithoutTheModuleNothingIsStored) {
    YD_CHILD_PROCESS_ONLY();
    EXPECT_TRUE(JQXAESCryptTool::encrypt(QStringLiteral("云朵狸")).isEmpty());
}

// Runs in a process of its own because an earlier test may already have mapped the module here. A
// failed expectation in the child comes back as a nonzero exit code.
TEST(CipherModule, IsNotMappedBeforeTheFirstValue) {
    const test::ChildResult child = test::runChildTest(QStringLiteral("CipherModuleChild.LoadsWithTheFirstValue"));
    EXPECT_EQ(child.exitCode, 0) << child.output.toStdString();
}

// The module path is given through the child's environment, so it is in place before the child
// ciphers anything, and this process keeps its own setting.
TEST(CipherModule, AMissingModuleStoresNothing) {
    const test::ChildResult child =
        test::runChildTest(QStringLiteral("CipherModuleChild.WithoutTheModuleNothingIsStored"),
                           {{QStringLiteral("YUNDUOLI_CIPHER_MODULE"), QStringLiteral("/nonexistent/yd_cipher.so")}});
    EXPECT_EQ(child.exitCode, 0) << child.output.toStdString();
}

} // namespace
