#pragma once

#include <QString>

#include <optional>

namespace server {

// Amounts travel as yuan texts ("12.50") and live as integer cents.
// A plain decimal with at most two places and at most nine integer digits; anything
// else (signs, exponents, spaces, "1.", ".5") is refused.
std::optional<qint64> parseYuan(const QString &text);
QString formatCents(qint64 cents);

} // namespace server
