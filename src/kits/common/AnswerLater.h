#pragma once

#include "platform/foundation/LifeToken.h"

#include <QtGlobal>

#include <functional>

namespace kits {

// The local kits answer after this long on platform::Clock, as a remote service would.
inline constexpr qint64 kLocalKitLatencyMs = 300;

// Runs fn after `ms` on the current clock while `token`'s owner lives.
void answerLater(const platform::LifeToken &token, std::function<void()> fn, qint64 ms = kLocalKitLatencyMs);

} // namespace kits
