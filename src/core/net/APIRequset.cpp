/*
 * Sends GET and POST calls through net::send and hands each outcome to a delegate. Both public
 * request methods meet in send(), which builds the call and keeps its subscription in m_pending,
 * where cancel() can reach it. The delegate is looked up when the outcome arrives, not when the
 * call is sent.
 */
#include "core/net/APIRequset.h"

#include "core/net/NetworkCall.h"
#include "platform/foundation/Logging.h"

#include <QObject>

namespace {
constexpr qint64 kDefaultTimeout = 60000;
}

std::shared_ptr<APIRequset> APIRequset::initWithUrl(const QString &url) {
    // The constructor is private, so each object starts out in a shared_ptr, which
    // shared_from_this() in send() depends on.
    return std::shared_ptr<APIRequset>(new APIRequset(url));
}

const QStringList &APIRequset::acceptedContentTypes() {
    static const QStringList types{QStringLiteral("application/json"), QStringLiteral("text/html"),
                                   QStringLiteral("text/json"), QStringLiteral("text/javascript"),
                                   QStringLiteral("application/x-javascript")};
    return types;
}

void APIRequset::setDelegate(APIRequestDelegate *delegate) {
    m_delegate = delegate;
    // Gives null for a delegate that is not a QObject. The flag below records which case it was,
    // because a QPointer that is null later cannot tell "never a QObject" from "destroyed since".
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    m_delegateIsObject = !m_delegateObject.isNull();
}

APIRequestDelegate *APIRequset::liveDelegate() const {
    // A delegate that is not a QObject cannot be watched and is returned as it stands, so its
    // owner must reset it or cancel before destroying it.
    if (m_delegateIsObject && m_delegateObject.isNull())
        return nullptr;
    return m_delegate;
}

void APIRequset::APIGETRequestWithParameters(const QVariantMap &params) {
    send(false, params);
}

void APIRequset::APIPOSTRequsetWithParameters(const QVariantMap &params) {
    send(true, params);
}

void APIRequset::cancel() {
    m_pending.dispose();
}

void APIRequset::send(bool post, const QVariantMap &params) {
    net::RequestSpec call;
    call.method = post ? net::RequestSpec::Method::Post : net::RequestSpec::Method::Get;
    call.url = m_url;
    call.params = params;
    call.timeoutMs = kDefaultTimeout;
    call.acceptedTypes = acceptedContentTypes();
    auto self = shared_from_this(); // alive until the answer is delivered
    // Copied so that the answer reports the address it was sent to, even if setUrl() is called
    // meanwhile.
    const QString url = m_url;
    m_pending.add(net::send(
        call,
        [self, url](const QJsonValue &answer) {
            if (auto *d = self->liveDelegate())
                d->getDataAndUrl(answer, url);
        },
        [self](const rx::Error &error) {
            if (auto *d = self->liveDelegate())
                d->getDataError();
            qCDebug(lcNet) << "request failed:" << logging::cut(error.message);
        }));
}
