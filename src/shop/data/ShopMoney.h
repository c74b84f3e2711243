#pragma once

#include <QString>

// Prices come from the service as decimal texts in yuan; the shop pages read them once
// into integer cents, count in cents and format from cents, so no sum ever drifts.
class ShopMoney {
public:
    // The cents of a decimal text, to the nearest cent (halves away from zero). Leading
    // blanks and a sign are read, reading stops at the first character that belongs to
    // no decimal number, and a text that starts with none is 0: "9.9" 990, "12" 1200,
    // "12.345" 1235, "7元" 700, "abc" 0.
    static qint64 cents(const QString &text);
    // "12.50" of 1250, "-0.05" of -5.
    static QString yuan(qint64 cents);
    // The price texts of the pages: "¥ 9.90" (spaced) and "¥12.00".
    static QString spacedYen(qint64 cents) { return QStringLiteral("¥ ") + yuan(cents); }
    static QString yen(qint64 cents) { return QStringLiteral("¥") + yuan(cents); }
    // The sheets' "￥" (full-width) form.
    static QString fullWidthYen(qint64 cents) { return QStringLiteral("￥") + yuan(cents); }
};
