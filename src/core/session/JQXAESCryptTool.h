#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The cipher of the values the session keeps in the user defaults: AES-256-CBC with
// a zero IV and PKCS#7, the key being SHA-256 of the local pass phrase (a setting),
// written as standard Base64 without line breaks.
class JQXAESCryptTool {
public:
    // The stored form of a text; the empty text also becomes one whole block.
    static QString encrypt(const QString &text);
    // The clear text, or nullopt for the empty text, bad Base64 length, bad padding or
    // bytes that are not UTF-8. Characters outside the Base64 alphabet are skipped and
    // reading ends at the first "=".
    static std::optional<QString> decrypt(const QString &stored);
    // The same under another 32-byte key (the session's own, when the keyring keeps it).
    static QString encrypt(const QString &text, const QByteArray &key);
    static std::optional<QString> decrypt(const QString &stored, const QByteArray &key);
    // SHA-256 of the local pass phrase.
    static QByteArray passPhraseKey();
    // SHA-1 of the UTF-8 bytes, 40 lower-case hex digits.
    static QString sha1(const QString &text);
};
