/*
 * Turns an address and parameters into an observable of one JSON answer. GET and POST differ only
 * in the method; both go through the local send, which adds the shared timeout and accepted
 * content types before the request reaches net::send.
 */
#include "community/JQXDirectRequest.h"

#include "core/net/NetworkCall.h"

namespace {
rx::Observable<QJsonValue> send(net::RequestSpec::Method method, const QString &url,
                                const QVariantMap &params) {
    net::RequestSpec call;
    call.method = method;
    call.url = url;
    call.params = params;
    call.timeoutMs = JQXDirectRequest::kTimeoutMs;
    call.acceptedTypes = JQXDirectRequest::acceptedContentTypes();
    // The request starts in this subscribe function, after send has returned, so the spec is
    // captured by value.
    return rx::Observable<QJsonValue>::create([call](const rx::SubscriberPtr<QJsonValue> &s) {
        return net::send(
            call,
            [s](const QJsonValue &answer) {
                // An answer is one value followed by completion; a failure takes the other
                // callback and ends the stream with an error.
                s->onNext(answer);
                s->onCompleted();
            },
            [s](const rx::Error &e) { s->onError(e); });
    });
}
} // namespace

rx::Observable<QJsonValue> JQXDirectRequest::GET(const QString &url, const QVariantMap &params) {
    return send(net::RequestSpec::Method::Get, url, params);
}

rx::Observable<QJsonValue> JQXDirectRequest::POST(const QString &url, const QVariantMap &params) {
    return send(net::RequestSpec::Method::Post, url, params);
}

const QStringList &JQXDirectRequest::acceptedContentTypes() {
    static const QStringList types{QStringLiteral("application/json"), QStringLiteral("text/json"),
                                   QStringLiteral("text/javascript"), QStringLiteral("text/html"),
                                   QStringLiteral("text/plain")};
    return types;
}
