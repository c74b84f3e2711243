/*
 * Checks typed texts, mostly by regular expressions that wholeText() anchors at both ends, and
 * measures texts for layout. Each expression is a function-local static, built at the first call
 * and reused. The integer, float and mainland mobile checks trim the text first; the others take
 * it as typed, so a trailing space counts.
 */
#include "core/CommonUtls/NSStringValidation.h"

#include <QFontMetricsF>
#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace {

// The group keeps alternatives such as "a|b" inside both anchors. \z refuses a final line break,
// which a plain $ would let through.
QRegularExpression wholeText(const QString &pattern) {
    // Unicode properties: \w and \d take Chinese letters and full-width digits as the
    // phone's checks do.
    return QRegularExpression(QStringLiteral("\\A(?:%1)\\z").arg(pattern),
                              QRegularExpression::UseUnicodePropertiesOption);
}

bool matches(const QRegularExpression &re, const QString &string) {
    return re.match(string).hasMatch();
}

} // namespace

bool NSStringValidation::isPureNumandCharacters(const QString &string) {
    return std::all_of(string.cbegin(), string.cend(), [](QChar c) { return c.isDigit(); });
}

bool NSStringValidation::isPureInt(const QString &string) {
    static const QRegularExpression re = wholeText(QStringLiteral("[+-]?[0-9]+"));
    // Out-of-range values still count: a scanner reads them clamped.
    return matches(re, string.trimmed());
}

// "5.", ".5" and "-1e3" pass; a lone "." or "1e" does not.
bool NSStringValidation::isPureFloat(const QString &string) {
    static const QRegularExpression re =
        wholeText(QStringLiteral("[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?"));
    return matches(re, string.trimmed());
}

// The look-ahead wants a word boundary at the very end, so the last character must be a word
// character: "a@b" passes, "a@" and "a@b." fail.
bool NSStringValidation::isMyEmail(const QString &string) {
    static const QRegularExpression re = wholeText(QStringLiteral(".*@.*?(?=\\b)"));
    return matches(re, string);
}

// Eleven digits in effect: 1, then one from 3 to 8, then nine more. A number starting with 19
// fails here but passes isMainlandMobile().
bool NSStringValidation::isMyPhone(const QString &string) {
    static const QRegularExpression re = wholeText(QStringLiteral("^1([3-8][0-9]|5[0-35-9]|8[025-9])\\d{8}$"));
    return matches(re, string);
}

// "ab" followed by one such character gives 3 + 1 = 4. Characters outside the basic plane count as
// two, being two QChars.
int NSStringValidation::islenghtWithString(const QString &string) {
    int han = 0;
    for (const QChar c : string) {
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FA5)
            ++han;
    }
    return int(string.size()) + han;
}

// One matching pattern is enough. Numbers starting with 154, 17 or 19 match none of them.
bool NSStringValidation::isMobileNumber(const QString &string) {
    static const QRegularExpression patterns[] = {
        wholeText(QStringLiteral("^1(3[0-9]|5[0-35-9]|8[025-9])\\d{8}$")),
        wholeText(QStringLiteral("^1(34[0-8]|(3[5-9]|5[017-9]|8[278])\\d)\\d{7}$")),
        wholeText(QStringLiteral("^1(3[0-2]|5[256]|8[56])\\d{8}$")),
        wholeText(QStringLiteral("^1((33|53|8[09])[0-9]|349)\\d{7}$")),
    };
    return std::any_of(std::begin(patterns), std::end(patterns),
                       [&](const QRegularExpression &re) { return matches(re, string); });
}

bool NSStringValidation::isMainlandMobile(const QString &string) {
    static const QRegularExpression re = wholeText(QStringLiteral("^1[3-9][0-9]{9}$"));
    return matches(re, string.trimmed());
}

bool NSStringValidation::isAccontWithoutChinese(const QString &string) {
    static const QRegularExpression re = wholeText(QStringLiteral("^\\w+$"));
    return matches(re, string);
}

// The class is spelled out instead of using \w, so letters of other scripts, such as "é", are
// refused.
bool NSStringValidation::isAccontWithChinese(const QString &string) {
    static const QRegularExpression re = wholeText(QStringLiteral("^[\\x{4e00}-\\x{9fa5}A-Za-z0-9_]+$"));
    return matches(re, string);
}

bool NSStringValidation::isEmail(const QString &string) {
    static const QRegularExpression re =
        wholeText(QStringLiteral("^\\w+([-+.]\\w+)*@\\w+([-.]\\w+)*\\.\\w+([-.]\\w+)*$"));
    return matches(re, string);
}

// The alternation relies on the group in wholeText(); without it, 15 digits followed by anything
// would match.
bool NSStringValidation::isIdNumber(const QString &string) {
    static const QRegularExpression re = wholeText(QStringLiteral("^\\d{15}|\\d{18}$"));
    return matches(re, string);
}

bool NSStringValidation::isZipCode(const QString &string) {
    static const QRegularExpression re = wholeText(QStringLiteral("[1-9]\\d{5}(?!\\d)"));
    return matches(re, string);
}

bool NSStringValidation::isPassWord(const QString &string) {
    static const QRegularExpression re =
        wholeText(QStringLiteral("^(\\w){%1,%2}$").arg(kPassWordMinLength).arg(kPassWordMaxLength));
    return matches(re, string);
}

// "12" and "12.5" pass; "12.", ".5" and "12.50" fail.
bool NSStringValidation::isNumberAndPoint(const QString &string) {
    static const QRegularExpression re = wholeText(QStringLiteral("^(\\d+\\.\\d{1,1}|\\d+)$"));
    return matches(re, string);
}

// A width or height of zero or less means no limit on that side. The height does not cut the text:
// more lines than fit give a taller result.
QSizeF NSStringValidation::contentSizeWithText(const QString &text, const QFont &font, const QSizeF &size) {
    const QFontMetricsF fm(font);
    const qreal w = size.width() > 0 ? size.width() : std::numeric_limits<float>::max();
    const qreal h = size.height() > 0 ? size.height() : std::numeric_limits<float>::max();
    return fm.boundingRect(QRectF(0, 0, w, h), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text).size();
}
