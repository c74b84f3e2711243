#pragma once

#include <QJsonValue>
#include <QString>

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

// Whether a value can be read as a number at all: a JSON number, or a text, which is
// read by the number at its start (a text without one reads 0, as leadingInteger).
// Null, objects, arrays and booleans cannot: shown, they would be zeros that are not.
inline bool readsAsNumber(const QJsonValue &v) {
    return v.isDouble() || v.isString();
}

} // namespace json
