#pragma once

#include "core/net/APIRequset.h"

#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

// One call through APIRequset whose answer goes to its own handlers, so a page that
// sends several calls tells the answers apart by the call, not by the URL text. The
// call belongs to `owner`: once the owner is gone nothing is delivered. It deletes
// itself after its answer.
class JQXRequestCall : public QObject, public APIRequestDelegate {
    Q_OBJECT
public:
    using Answer = std::function<void(const QJsonValue &answer)>;
    using Failure = std::function<void()>;

    static void get(QObject *owner, const QString &url, const QVariantMap &params, Answer answer, Failure failure);
    static void post(QObject *owner, const QString &url, const QVariantMap &params, Answer answer, Failure failure);

    void getDataAndUrl(const QJsonValue &data, const QString &url) override;
    void getDataError() override;

private:
    JQXRequestCall(QObject *owner, Answer answer, Failure failure);
    static void send(QObject *owner, const QString &url, const QVariantMap &params, bool post, Answer answer,
                     Failure failure);

    Answer m_answer;
    Failure m_failure;
    bool m_done = false;
};

// The nonce of a signed call: POST "public/getnonce" with "uname". Exactly one handler
// runs: the nonce; the service's refusal with its message; or a failure (transport,
// an answer that is no object, or one without a nonce).
struct JQXNonce {
    // The nonce as the answer carries it, to be signed unchanged.
    std::function<void(const QJsonValue &nonce)> nonce;
    std::function<void(const QString &message)> refused;
    std::function<void()> failed;

    void request(QObject *owner, const QString &accountId) const;
};
