/*
 * Sends one GET or POST through net::send and hands the parsed answer or the error to the caller's
 * block. Both public calls go through the same local send, which fills the request with the shared
 * timeout and content types, so the two differ only in the method and the log lines kept for GET.
 */
#include "classifieds/JQXSeekWorkClient.h"

#include "core/net/NetworkCall.h"
#include "platform/foundation/Logging.h"

namespace {

rx::Disposable send(net::RequestSpec::Method method, const QString &url, const QVariantMap &parameters,
                    JQXSeekWorkClient::Success success, JQXSeekWorkClient::Failure failure) {
    net::RequestSpec call;
    call.method = method;
    call.url = url;
    call.params = parameters;
    call.timeoutMs = JQXSeekWorkClient::kTimeoutMs;
    call.acceptedTypes = JQXSeekWorkClient::acceptedContentTypes();
    const bool get = method == net::RequestSpec::Method::Get;
    return net::send(
        call,
        [get, success = std::move(success)](const QJsonValue &answer) {
            // A missing block is allowed: the answer is then dropped, and the log line below is
            // skipped with it.
            if (!success)
                return;
            success(answer);
            if (get)
                qCDebug(lcNet) << "/////////////////请求成功///////////////";
        },
        [get, failure = std::move(failure)](const rx::Error &error) {
            if (!failure)
                return;
            failure(error);
            if (get)
                qCDebug(lcNet) << "请求失败";
        });
}

} // namespace

const QStringList &JQXSeekWorkClient::acceptedContentTypes() {
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const QStringList types{QStringLiteral("application/json"), QStringLiteral("text/json"),
                                   QStringLiteral("text/javascript"), QStringLiteral("text/plain")};
    return types;
}

rx::Disposable JQXSeekWorkClient::GET(const QString &url, const QVariantMap &parameters, Success success,
                                      Failure failure) {
    return send(net::RequestSpec::Method::Get, url, parameters, std::move(success), std::move(failure));
}

rx::Disposable JQXSeekWorkClient::Post(const QString &url, const QVariantMap &parameters, Success success,
                                       Failure failure) {
    return send(net::RequestSpec::Method::Post, url, parameters, std::move(success), std::move(failure));
}
