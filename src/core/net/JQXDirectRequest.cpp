/*
 * Sends a request with exactly the parameters given and emits the parsed answer once, then
 * completes, or passes on the failure. GET and POST are send() with the default time-out and
 * accepted types.
 */
#include "core/net/JQXDirectRequest.h"

#include "core/net/NetworkCall.h"

rx::Observable<QJsonValue> JQXDirectRequest::send(bool post, const QString &url, const QVariantMap &params,
                                                  qint64 timeoutMs, const QStringList &acceptedTypes) {
    net::RequestSpec call;
    call.method = post ? net::RequestSpec::Method::Post : net::RequestSpec::Method::Get;
    call.url = url;
    call.params = params;
    call.timeoutMs = timeoutMs;
    call.acceptedTypes = acceptedTypes;
    // Nothing is sent until someone subscribes, and each subscription sends its own copy of the
    // request.
    return rx::Observable<QJsonValue>::create([call](const rx::SubscriberPtr<QJsonValue> &s) {
        return net::send(
            call,
            [s](const QJsonValue &answer) {
                // Answers arrive here whatever their code, so a refusal is a value the subscriber
                // must check for.
                s->onNext(answer);
                s->onCompleted();
            },
            [s](const rx::Error &e) { s->onError(e); });
    });
}

rx::Observable<QJsonValue> JQXDirectRequest::GET(const QString &url, const QVariantMap &params) {
    return send(false, url, params, kTimeoutMs, acceptedContentTypes());
}

rx::Observable<QJsonValue> JQXDirectRequest::POST(const QString &url, const QVariantMap &params) {
    return send(true, url, params, kTimeoutMs, acceptedContentTypes());
}

const QStringList &JQXDirectRequest::acceptedContentTypes() {
    // Built once on first use, so the returned reference stays valid for later callers.
    static const QStringList types{QStringLiteral("application/json"), QStringLiteral("text/json"),
                                   QStringLiteral("text/javascript"), QStringLiteral("text/html"),
                                   QStringLiteral("text/plain")};
    return types;
}
