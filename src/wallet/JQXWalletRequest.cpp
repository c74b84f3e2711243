#include "wallet/JQXWalletRequest.h"

#include "core/net/Httphelper.h"
#include "core/net/NetworkCall.h"

const QStringList &JQXWalletRequest::directContentTypes() {
    static const QStringList types = [] {
        QStringList all = Httphelper::acceptedContentTypes();
        all << QStringLiteral("text/plain");
        return all;
    }();
    return types;
}

rx::Observable<QJsonValue> JQXWalletRequest::directGET(const QString &url, const QVariantMap &params) {
    net::RequestSpec call;
    call.method = net::RequestSpec::Method::Get;
    call.url = url;
    call.params = params;
    call.timeoutMs = kDirectTimeoutMs;
    call.acceptedTypes = directContentTypes();
    return rx::Observable<QJsonValue>::create([call](const rx::SubscriberPtr<QJsonValue> &s) {
        return net::send(
            call,
            [s](const QJsonValue &answer) {
                s->onNext(answer);
                s->onCompleted();
            },
            [s](const rx::Error &e) { s->onError(e); });
    });
}
