// Nonces for signed bodies and the reading of the "sign" field. The fixtures were made
// with `openssl enc -aes-128-ecb -K <key> -base64 -A` under the build's signing key.
#include "ServerHttp.h"

#include "platform/foundation/Settings.h"

namespace servertest {
namespace {

using Nonces = StandInTest;
using Signing = StandInTest;

// {"mobile":"13800138000","password":"桃子/密码","nonce":"3f2a9c"}; its Base64 holds
// "+", "/" and "=".
const char *const kSignedLogin =
    "4PY4jVUmPPc4crEMtlwsNZDaqrwkBMz+jSSzDyZOplBg6SqHuIlDeXFFHC7O29ATLBuLvau9WUq6nY2n4z8drr7enrYaV1/IZkxjftYfFyU=";

// The client's own escaping of the Base64 text, before the form encoding adds its own.
QString clientEscaped(const QString &base64) {
    // Under toPercentEncoding "+", "/" and "=" become "%2B", "%2F" and "%3D". The result is plain
    // ASCII, so fromLatin1 loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(base64));
}

TEST_F(Nonces, EachNonceIsFreshAndAcceptedOnce) {
    const Answer first = post("main/public/getnonce", {{"uname", "yunduo10001"}});
    const Answer second = post("main/public/getnonce", {{"uname", "yunduo10001"}});
    ASSERT_EQ(first.code(), 10000);
    const QString nonce = first.object().value("nonce").toString();
    ASSERT_FALSE(nonce.isEmpty());
    // Both requests name the same account, so a nonce derived from the name alone would fail here.
    EXPECT_NE(nonce, second.object().value("nonce").toString());
    EXPECT_TRUE(server().consumeNonce(nonce));
    // The first consumeNonce spends the value, so the same text is refused the second time, just
    // like one that was not issued.
    EXPECT_FALSE(server().consumeNonce(nonce));
    EXPECT_FALSE(server().consumeNonce(QStringLiteral("made-up")));
    EXPECT_FALSE(server().consumeNonce(QString()));
}

TEST_F(Nonces, AnUnusedNonceLapses) {
    const QString nonce = post("main/public/getnonce", {{"uname", "u"}}).object().value("nonce").toString();
    // Ten minutes is 600000 ms. A nonce of that age is already refused, though it was not used
    // before.
    advance(10 * 60 * 1000);
    EXPECT_FALSE(server().consumeNonce(nonce));
}

TEST_F(Nonces, AnAccountNameIsRequired) {
    EXPECT_EQ(post("main/public/getnonce").code(), 20001);
    // A name of two spaces counts as missing, so a blank check without trimming would not do.
    EXPECT_EQ(post("main/public/getnonce", {{"uname", "  "}}).code(), 20001);
}

TEST_F(Signing, ReadsTheSignFieldAsTheClientSendsIt) {
    // The form encoding escapes the client's escapes once more: "%2B" travels as "%252B".
    const Answer echoed = post("main/debug/echo", {{"sign", clientEscaped(kSignedLogin)}});
    ASSERT_EQ(echoed.code(), 10000);
    const QString received = echoed.object().value("form").toObject().value("sign").toString();
    // Reading the form takes off one layer of escapes: "%252B" arrives as "%2B". The other layer
    // is left for decodeSign, which therefore needs the field as received.
    EXPECT_TRUE(received.contains(QStringLiteral("%2B")));
    const auto fields = server().decodeSign(received);
    // An assertion that stops the test, because the lines below dereference fields.
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->value("mobile").toString(), "13800138000");
    EXPECT_EQ(fields->value("password").toString(), QStringLiteral("桃子/密码"));
    EXPECT_EQ(fields->value("nonce").toString(), "3f2a9c");
}

struct BadSignRow {
    const char *name;
    // Goes straight to decodeSign without a form around it, so a row carries just the client's own
    // escaping.
    QString value;
};

class BadSigns : public StandInTest, public ::testing::WithParamInterface<BadSignRow> {};

TEST_P(BadSigns, GiveNothing) {
    EXPECT_FALSE(server().decodeSign(GetParam().value));
}

// The cut to 40 characters comes before the escaping, so no escape is split. Those 40 characters
// stand for 30 bytes, which is not a multiple of AES's 16-byte block. The last three rows are 16
// bytes long, one whole block, so a length check alone would let them through. The row names
// become test name suffixes and must be unique, of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Values, BadSigns,
                         ::testing::Values(BadSignRow{"empty", ""}, BadSignRow{"notBase64", "not base64!!"},
                                           BadSignRow{"truncated",
                                                      clientEscaped(QString::fromLatin1(kSignedLogin).left(40))},
                                           BadSignRow{"randomBlock", clientEscaped("AAAAAAAAAAAAAAAAAAAAAA==")},
                                           BadSignRow{"otherKey", clientEscaped("96da4jqLYngT/Xmqbwk1xA==")},
                                           BadSignRow{"notJson", clientEscaped("9Fwv4FF69hwHyaB1tp6E8Q==")},
                                           BadSignRow{"jsonArray", clientEscaped("u180OO0Gs9aOGtJ4qmQnMw==")}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Signing, NoKeyNoReading) {
    // The text is the one that reads well above, so the changed key setting is the sole cause of
    // the refusal. It has to be set before decodeSign runs.
    platform::Settings::instance().setOverride(QStringLiteral("crypto/signingKey"), QStringLiteral("c2hvcnQ="));
    EXPECT_FALSE(server().decodeSign(clientEscaped(kSignedLogin)));
}

} // namespace
} // namespace servertest
