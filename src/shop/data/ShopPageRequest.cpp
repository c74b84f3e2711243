/*
 * Builds one request on the shop host and hands it with both callbacks to net::send; the
 * disposable returned lets the caller cancel it.
 */
#include "shop/data/ShopPageRequest.h"

#include "core/net/Httphelper.h"
#include "platform/foundation/Settings.h"

namespace shop {

rx::Disposable pageRequest(Method method, const QString &path, const QVariantMap &params,
                           std::function<void(const QJsonValue &)> onAnswer,
                           std::function<void(const rx::Error &)> onFailure) {
    net::RequestSpec call;
    call.method = method;
    // Joined as they stand: "cart/add" needs a host that ends in a slash.
    call.url = platform::Settings::instance().shopHost() + path;
    call.params = params;
    call.acceptedTypes = Httphelper::acceptedContentTypes();
    call.acceptedTypes << QStringLiteral("text/plain");
    return net::send(call, std::move(onAnswer), std::move(onFailure));
}

} // namespace shop
