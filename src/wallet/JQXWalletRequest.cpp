/*
 * Sends a GET through JQXDirectRequest with one fixed time-out and a list of accepted content
 * types that is built on first use and shared by later calls.
 */
#include "wallet/JQXWalletRequest.h"

#include "core/net/Httphelper.h"
#include "core/net/JQXDirectRequest.h"

const QStringList &JQXWalletRequest::directContentTypes() {
    static const QStringList types = [] {
        QStringList all = Httphelper::acceptedContentTypes();
        all << QStringLiteral("text/plain");
        return all;
    }();
    return types;
}

rx::Observable<QJsonValue> JQXWalletRequest::directGET(const QString &url, const QVariantMap &params) {
    return JQXDirectRequest::send(false, url, params, kDirectTimeoutMs, directContentTypes());
}
