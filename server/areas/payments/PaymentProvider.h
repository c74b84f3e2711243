#pragma once

#include <QString>

#include <optional>

namespace server {

struct ServerState;

// The payment services' own side (WeChat Pay and Alipay as one provider): the trades
// the shop hands them, paying them from the payment windows ("pay/gateway/pay"), and
// the notification each paid trade sends the shop, server to server. Its secret is a
// setting of the service (Options::paymentSecret) and never leaves it.
namespace payments {

// Opens a trade of `amountCents` with the provider, as the shop's server does before
// it hands the payment to the client; false when the provider refused it.
bool openTrade(ServerState &state, const QString &tradeNo, const QString &way, qint64 amountCents);

// The provider's signature under its secret: hex HMAC-SHA256 of "<first>|<second>".
QString signature(ServerState &state, const QString &first, const QString &second);

// The notification of a paid trade ("shop/trade/notify", and the provider's own when a
// window pays): "amount" (yuan text, or empty) and "sign", the provider's signature of
// "tradeNo|amount". A notice signed right is handed to the shop (shop::payTrade).
// nullopt when the trade's order is now paid, else why not.
std::optional<QString> acceptNotice(ServerState &state, const QString &tradeNo, const QString &amount,
                                    const QString &sign);

} // namespace payments
} // namespace server
