#pragma once

#include <QString>

#include <optional>

namespace server {

struct ServerState;

// What the shop lends the payment provider: its trades are the shop's orders.
namespace shop {

// A trade the provider reports paid: its order is marked paid once, a group order's
// place through the group rules. `amount` (yuan text) must be the trade's own when the
// notice names one. nullopt when the order is now paid, else why not; anything
// unknown, altered or already paid changes nothing.
std::optional<QString> payTrade(ServerState &state, const QString &tradeNo, const QString &amount);

} // namespace shop
} // namespace server
