/*
 * Turns text into the Base64 of its encrypted UTF-8 bytes and back. The overloads without a key
 * hash the pass phrase setting on each call and hand the result to the keyed ones, which call
 * aes::encrypt and aes::decrypt. Reading filters the Base64, decrypts and then checks the UTF-8; a
 * failure of the cipher or of the UTF-8 check gives nullopt.
 */
#include "core/session/JQXAESCryptTool.h"

#include "core/session/AesCipher.h"
#include "core/session/StrictUtf8.h"
#include "platform/foundation/Settings.h"

#include <QCryptographicHash>

namespace {

bool isBase64Char(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'+' || c == u'/';
}

// Lenient reading of stored text: stray characters (line breaks, spaces) are
// skipped and whatever follows the first "=" is ignored.
QByteArray lenientBase64(const QString &text) {
    // For example "QU JD=x" loses its space and stops at "=", leaving "QUJD", which decodes to
    // "ABC".
    QByteArray alphabetOnly;
    alphabetOnly.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == u'=')
            break;
        if (isBase64Char(c))
            alphabetOnly.append(static_cast<char>(c));
    }
    return QByteArray::fromBase64(alphabetOnly);
}

} // namespace

QByteArray JQXAESCryptTool::passPhraseKey() {
    const QString phrase = platform::Settings::instance().value(QStringLiteral("crypto/localPassPhrase"));
    return QCryptographicHash::hash(phrase.toUtf8(), QCryptographicHash::Sha256);
}

QString JQXAESCryptTool::encrypt(const QString &text) {
    return encrypt(text, passPhraseKey());
}

std::optional<QString> JQXAESCryptTool::decrypt(const QString &stored) {
    return decrypt(stored, passPhraseKey());
}

QString JQXAESCryptTool::encrypt(const QString &text, const QByteArray &key) {
    const auto cipher = aes::encrypt(aes::Mode::Cbc256ZeroIv, key, text.toUtf8());
    // A null string marks a cipher failure. A success is never empty, since padding makes even the
    // empty text 16 bytes, which is 24 Base64 characters.
    return cipher ? QString::fromLatin1(cipher->toBase64()) : QString();
}

std::optional<QString> JQXAESCryptTool::decrypt(const QString &stored, const QByteArray &key) {
    const QByteArray cipher = lenientBase64(stored);
    if (cipher.isEmpty())
        return std::nullopt;
    const auto plain = aes::decrypt(aes::Mode::Cbc256ZeroIv, key, cipher);
    if (!plain)
        return std::nullopt;
    return strictUtf8(*plain);
}

QString JQXAESCryptTool::sha1(const QString &text) {
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex());
}
