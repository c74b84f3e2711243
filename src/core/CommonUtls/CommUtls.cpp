/*
 * Turns hex text into a colour, masks phone numbers for display and reads the version from the
 * settings. A colour text is trimmed, stripped of one prefix and cut into three pairs, each read
 * by scanHex().
 */
#include "core/CommonUtls/CommUtls.h"

#include "platform/foundation/Settings.h"

#include <algorithm>

namespace {

int hexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

// Like a text scanner reading one hex number: leading white space skipped, then hex
// digits up to the first other character; nothing read gives 0.
int scanHex(QStringView pair) {
    qsizetype i = 0;
    while (i < pair.size() && pair[i].isSpace())
        ++i;
    int value = 0;
    for (; i < pair.size(); ++i) {
        const int digit = hexDigit(pair[i].unicode());
        // "1G" therefore gives 1 and "G1" gives 0.
        if (digit < 0)
            break;
        // "F1" gives 15, then 15 * 16 + 1 = 241.
        value = value * 16 + digit;
    }
    return value;
}

} // namespace

QColor CommUtls::colorWithHexString(const QString &text) {
    // In upper case one test for "0X" covers both spellings. The string must outlive the views cut
    // from it below.
    const QString upper = text.trimmed().toUpper();
    if (upper.size() < 6)
        return QColor(Qt::white);
    QStringView digits(upper);
    if (digits.startsWith(u"0X"))
        digits = digits.mid(2);
    else if (digits.startsWith(u'#'))
        digits = digits.mid(1);
    // Checked again without the prefix: "0xf1f0" has six characters but only four digits, so it
    // answers white.
    if (digits.size() != 6)
        return QColor(Qt::white);
    return QColor(scanHex(digits.mid(0, 2)), scanHex(digits.mid(2, 2)), scanHex(digits.mid(4, 2)));
}

QString CommUtls::maskedPhone(const QString &phone) {
    constexpr qsizetype kFrom = 3;
    constexpr qsizetype kLength = 4;
    if (phone.size() <= kFrom)
        return phone;
    QString out = phone;
    // "13812345678" becomes "138****5678"; "13812" has two characters left to mask and becomes
    // "138**".
    const qsizetype n = std::min(kLength, phone.size() - kFrom);
    out.replace(kFrom, n, QString(n, QLatin1Char('*')));
    return out;
}

QString CommUtls::appVersion() {
    return platform::Settings::instance().value(QStringLiteral("app/shortVersion"));
}
