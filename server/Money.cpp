/*
 * Converts yuan text to integer cents and back without floating point, so no amount is rounded on
 * the way.
 */
#include "server/Money.h"

#include <QRegularExpression>

namespace server {

std::optional<qint64> parseYuan(const QString &text) {
    static const QRegularExpression pattern(QStringLiteral("^(0|[1-9][0-9]{0,8})(?:\\.([0-9]{1,2}))?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    qint64 cents = match.captured(1).toLongLong() * 100;
    QString fraction = match.captured(2);
    if (!fraction.isEmpty()) {
        // A lone digit means tenths: "12.5" pads to "50" and gives 1200 + 50 = 1250 cents.
        if (fraction.size() == 1)
            fraction += QLatin1Char('0');
        cents += fraction.toLongLong();
    }
    return cents;
}

QString formatCents(qint64 cents) {
    const bool negative = cents < 0;
    // Division and remainder keep the sign in C++, so it comes off first: -5 becomes "-0.05".
    const qint64 magnitude = negative ? -cents : cents;
    return QStringLiteral("%1%2.%3")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

} // namespace server
