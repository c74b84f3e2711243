#pragma once

#include <QString>

#include <optional>

// The cipher and escaping of the "sign" form field.
class NSDataASE128 {
public:
    // AES-128-ECB with PKCS#7 over the UTF-8 bytes of the plain text, in standard
    // Base64. The key is the first 16 bytes of the Base64-decoded key text; nullopt
    // when that gives fewer than 16 bytes or the cipher fails.
    static std::optional<QString> AES128EncryptWithPlainText(const QString &plain, const QString &keyText);
    // Percent-escapes every UTF-8 byte outside letters, digits and "-._~" (upper-case hex).
    static QString encodeToPercentEscapeString(const QString &text);
};
