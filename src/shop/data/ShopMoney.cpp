/*
 * Converts between price text and whole cents, so that amounts can be handled as integers without
 * floating-point error.
 */
#include "shop/data/ShopMoney.h"

#include <algorithm>

namespace {

// Beyond this many yuan the reading stops growing (no price comes near it).
constexpr qint64 kMaxYuan = 999'999'999'999LL;

// Accepts ASCII digits only, unlike QChar::isDigit, which also takes digits of other scripts.
bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

// Reads optional spaces, a sign and a decimal number, stopping at the first character that does
// not fit. "12.345" gives whole 12, fraction 34 and roundDigit 5, hence 1235.
qint64 ShopMoney::cents(const QString &text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 whole = 0;
    bool anyDigit = false;
    for (; i < n && isDigit(text.at(i)); ++i) {
        anyDigit = true;
        // Capping at every digit keeps long input from overflowing, here and in the multiplication
        // by 100 below.
        whole = std::min(kMaxYuan, whole * 10 + text.at(i).digitValue());
    }
    int fraction = 0; // hundredths
    int roundDigit = 0;
    if (i < n && text.at(i) == QLatin1Char('.')) {
        ++i;
        int place = 0;
        for (; i < n && isDigit(text.at(i)); ++i, ++place) {
            anyDigit = true;
            if (place < 2)
                fraction = fraction * 10 + text.at(i).digitValue();
            else if (place == 2)
                roundDigit = text.at(i).digitValue();
        }
        // Pads short fractions: "12.5" has fraction 5, which becomes 50.
        for (; place < 2; ++place)
            fraction *= 10;
    }
    // Empty text, a lone sign or a lone point counts as 0.
    if (!anyDigit)
        return 0;
    // Rounding comes before the sign, so halves move away from zero: "-0.005" gives -1.
    qint64 cents = whole * 100 + fraction + (roundDigit >= 5 ? 1 : 0);
    return negative ? -cents : cents;
}

QString ShopMoney::yuan(qint64 cents) {
    const bool negative = cents < 0;
    // Negating in unsigned arithmetic also works for the lowest qint64, whose positive value would
    // not fit.
    const quint64 magnitude = negative ? quint64(0) - quint64(cents) : quint64(cents);
    // The sign is written separately because -5 / 100 is 0 and would lose it; -5 gives "-0.05".
    return QStringLiteral("%1%2.%3")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}
