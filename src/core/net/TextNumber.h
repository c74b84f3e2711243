#pragma once

#include <QJsonValue>
#include <QString>

#include <cmath>
#include <limits>

namespace json {

// A text read as a number the way the service's clients read it: blanks skipped, an
// optional sign, then the digits up to the first other character ("12abc" is 12,
// "0.5" is 0, "007" is 7); no digits give 0. Clamped to the 64-bit range.
inline qint64 leadingInteger(const QString &text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    qint64 value = 0;
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        const int digit = c.unicode() - '0';
        if (value > (kMax - digit) / 10)
            return negative ? std::numeric_limits<qint64>::min() : kMax;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

// Whether a value is a number as the service may send one: a JSON number or a text
// holding a whole decimal number ("12.50", " 7 "). Null, objects, arrays, booleans and
// any other text ("12abc", "") are not.
inline bool readsAsNumber(const QJsonValue &v) {
    if (v.isDouble())
        return true;
    if (!v.isString())
        return false;
    bool ok = false;
    const double value = v.toString().trimmed().toDouble(&ok);
    return ok && std::isfinite(value);
}

} // namespace json
