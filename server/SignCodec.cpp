/*
 * Unwraps a "sign" value from the outside in, each step running only if the one before it
 * succeeded. decodeSign() gets the key from the settings, decodeSignValue() undoes the text
 * encodings and reads the JSON, and decryptAes128Ecb() does the step between them.
 */
#include "server/SignCodec.h"

#include "platform/foundation/Settings.h"

#include <QJsonDocument>

#include <openssl/evp.h>

#include <memory>

namespace server {

namespace {

std::optional<QByteArray> decryptAes128Ecb(const QByteArray &cipherText, const QByteArray &key) {
    // OpenSSL reads 16 key bytes through a bare pointer, so a shorter key would be read past its
    // end. Padded cipher text fills whole blocks, so 20 bytes are refused here.
    if (key.size() != 16 || cipherText.isEmpty() || cipherText.size() % 16 != 0)
        return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx)
        return std::nullopt;
    const auto *keyBytes = reinterpret_cast<const unsigned char *>(key.constData());
    if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_ecb(), nullptr, keyBytes, nullptr) != 1)
        return std::nullopt;
    // The spare block is the room OpenSSL asks for. For 32 bytes that hold 20 of text, the update
    // writes 16, the final call 4, and the buffer shrinks to 20.
    QByteArray plain(cipherText.size() + 16, Qt::Uninitialized);
    int written = 0;
    int finalWritten = 0;
    auto *out = reinterpret_cast<unsigned char *>(plain.data());
    if (EVP_DecryptUpdate(ctx.get(), out, &written, reinterpret_cast<const unsigned char *>(cipherText.constData()),
                          int(cipherText.size())) != 1)
        return std::nullopt;
    if (EVP_DecryptFinal_ex(ctx.get(), out + written, &finalWritten) != 1)
        return std::nullopt; // wrong key or broken padding
    plain.resize(written + finalWritten);
    return plain;
}

} // namespace

QByteArray signingKeyFromSetting(const QString &base64) {
    const auto decoded =
        QByteArray::fromBase64Encoding(base64.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // A longer value is accepted and cut: of 24 decoded bytes the first 16 are the key.
    if (!decoded || decoded.decoded.size() < 16)
        return {};
    return decoded.decoded.left(16);
}

std::optional<QJsonObject> decodeSignValue(const QString &value, const QByteArray &key) {
    // This decoding leaves "+" as it is, which matters because "+" is a Base64 digit.
    const QByteArray base64 = QByteArray::fromPercentEncoding(value.toUtf8());
    const auto cipherText = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!cipherText)
        return std::nullopt;
    const auto plain = decryptAes128Ecb(cipherText.decoded, key);
    if (!plain)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(*plain, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

std::optional<QJsonObject> decodeSign(const QString &value) {
    const QByteArray key =
        signingKeyFromSetting(platform::Settings::instance().value(QStringLiteral("crypto/signingKey")));
    if (key.isEmpty())
        return std::nullopt;
    return decodeSignValue(value, key);
}

} // namespace server
