#pragma once

#include "core/net/NetworkCall.h"

#include <functional>

// The calls that the shop pages send themselves (add to cart, the cart, the order
// confirmation) rather than through Httphelper: exactly the caller's parameters on the
// shop API host, JSON accepted also as "text/plain", and an answer with code 40000
// handled by the page like any other refusal (no forced logout).
namespace shop {

using Method = net::RequestSpec::Method;

// Exactly one callback runs, on the main thread, unless the handle is disposed first.
rx::Disposable pageRequest(Method method, const QString &path, const QVariantMap &params,
                           std::function<void(const QJsonValue &)> onAnswer,
                           std::function<void(const rx::Error &)> onFailure);

} // namespace shop
