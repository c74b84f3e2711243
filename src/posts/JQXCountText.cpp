/*
 * Reads counts from text without overflowing and writes large ones in units of 万.
 */
#include "posts/JQXCountText.h"

#include <limits>

int JQXCountText::intValue(const QString &text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    // One above the largest int, so that -2147483648 can still be reached; capping at each digit
    // keeps the product within 64 bits.
    constexpr qint64 limit = qint64(std::numeric_limits<int>::max()) + 1;
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i)
        value = std::min(limit, value * 10 + (text.at(i).unicode() - '0'));
    if (negative)
        return int(-value);
    return int(std::min<qint64>(value, std::numeric_limits<int>::max()));
}

QString JQXCountText::shortened(int count) {
    if (count < 10000)
        return QString::number(count);
    // 20400 gives "2.0", then "2万".
    return QString::asprintf("%.1f", count / 10000.0).remove(QStringLiteral(".0")) + QStringLiteral("万");
}
