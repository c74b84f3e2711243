/*
 * Encrypts a text into Base64 and, as a separate step, percent-escapes a text for use in a form.
 */
#include "core/net/NSDataASE128.h"

#include "core/session/AesCipher.h"

#include <QByteArray>

std::optional<QString> NSDataASE128::AES128EncryptWithPlainText(const QString &plain, const QString &keyText) {
    constexpr qsizetype kKeyLength = 16;
    const QByteArray key = QByteArray::fromBase64(keyText.toLatin1());
    // Qt's default Base64 decoding skips invalid characters, so a malformed key text also ends up
    // here as too short.
    if (key.size() < kKeyLength)
        return std::nullopt;
    const auto cipher = aes::encrypt(aes::Mode::Ecb128, QByteArrayView(key).first(kKeyLength), plain.toUtf8());
    if (!cipher)
        return std::nullopt;
    return QString::fromLatin1(cipher->toBase64());
}

QString NSDataASE128::encodeToPercentEscapeString(const QString &text) {
    // Qt's unreserved set is exactly ALPHA, DIGIT and "-._~", with upper-case hex.
    return QString::fromLatin1(text.toUtf8().toPercentEncoding());
}
