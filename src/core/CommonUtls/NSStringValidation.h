#pragma once

#include <QFont>
#include <QSizeF>
#include <QString>

// Checks of typed texts (phone numbers, codes, passwords...). Every pattern check must
// match the whole text; \w and \d take letters and digits of any script.
class NSStringValidation {
public:
    // The password rule's length limits, in characters.
    static constexpr int kPassWordMinLength = 6;
    static constexpr int kPassWordMaxLength = 20;

    // Nothing but decimal digits of any script; the empty text passes.
    static bool isPureNumandCharacters(const QString &string);
    // A 32-bit integer and nothing else (white space around it is ignored).
    static bool isPureInt(const QString &string);
    // A decimal number and nothing else (white space around it is ignored).
    static bool isPureFloat(const QString &string);
    static bool isMyEmail(const QString &string);
    static bool isMyPhone(const QString &string);
    // The length with each character of U+4E00..U+9FA5 counted twice.
    static int islenghtWithString(const QString &string);
    static bool isMobileNumber(const QString &string);
    // A mainland mobile number as the service accepts one: after trimming, 1, a digit
    // from 3 to 9, then nine more digits. The one rule the client checks phones by
    // before sending them.
    static bool isMainlandMobile(const QString &string);
    static bool isAccontWithoutChinese(const QString &string);
    static bool isAccontWithChinese(const QString &string);
    static bool isEmail(const QString &string);
    // Exactly 15 or exactly 18 digits.
    static bool isIdNumber(const QString &string);
    // Six digits, the first not 0.
    static bool isZipCode(const QString &string);
    // kPassWordMinLength to kPassWordMaxLength word characters (letters, digits, "_").
    static bool isPassWord(const QString &string);
    // A whole number or one with exactly one decimal.
    static bool isNumberAndPoint(const QString &string);

    // The size the text takes in `font`, wrapped within `size`.
    static QSizeF contentSizeWithText(const QString &text, const QFont &font, const QSizeF &size);
};
