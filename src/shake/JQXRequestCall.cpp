/*
 * Turns the delegate callbacks of APIRequset into a pair of functions per call, and builds the
 * nonce request on top of that. get and post meet in send, which creates a call object as a child
 * of the owner and makes it the request's delegate. The first callback to arrive settles the call;
 * later ones are dropped.
 */
#include "shake/JQXRequestCall.h"

#include "core/net/JsonMap.h"
#include "shake/JQXShakeClient.h"

#include <QPointer>

JQXRequestCall::JQXRequestCall(QObject *owner, Answer answer, Failure failure)
    : QObject(owner), m_answer(std::move(answer)), m_failure(std::move(failure)) {}

void JQXRequestCall::get(QObject *owner, const QString &url, const QVariantMap &params, Answer answer,
                         Failure failure) {
    send(owner, url, params, false, std::move(answer), std::move(failure));
}

void JQXRequestCall::post(QObject *owner, const QString &url, const QVariantMap &params, Answer answer,
                          Failure failure) {
    send(owner, url, params, true, std::move(answer), std::move(failure));
}

void JQXRequestCall::send(QObject *owner, const QString &url, const QVariantMap &params, bool post, Answer answer,
                          Failure failure) {
    auto *call = new JQXRequestCall(owner, std::move(answer), std::move(failure));
    auto request = APIRequset::initWithUrl(url);
    request->setDelegate(call);
    if (post)
        request->APIPOSTRequsetWithParameters(params);
    else
        request->APIGETRequestWithParameters(params);
}

void JQXRequestCall::getDataAndUrl(const QJsonValue &data, const QString &) {
    if (m_done)
        return;
    // Marked done before the handler runs, so a second delivery is ignored even if it is raised
    // from inside the handler. Deletion is deferred because the object is still executing this
    // method.
    m_done = true;
    deleteLater();
    if (m_answer)
        m_answer(data);
}

void JQXRequestCall::getDataError() {
    if (m_done)
        return;
    m_done = true;
    deleteLater();
    if (m_failure)
        m_failure();
}

void JQXNonce::request(QObject *owner, const QString &accountId) const {
    // The lambdas outlive this call and the struct may be a temporary, so they carry a copy of the
    // handlers, not this.
    const JQXNonce handlers = *this;
    JQXRequestCall::post(
        owner, JQXShakeClient::url("public/getnonce"), {{QStringLiteral("uname"), accountId}},
        [handlers](const QJsonValue &answer) {
            // Only an object can be a refusal. Any other answer falls through to the nonce lookup
            // and ends as failed.
            if (answer.isObject() && !json::isSuccess(answer)) {
                if (handlers.refused)
                    handlers.refused(json::text(answer, u"message"));
                return;
            }
            const QJsonValue nonce = json::at(answer, u"resultCode.nonce");
            // The text form serves just this emptiness test; the handler receives the JSON value
            // itself.
            if (json::text(nonce).isEmpty()) {
                if (handlers.failed)
                    handlers.failed();
                return;
            }
            if (handlers.nonce)
                handlers.nonce(nonce);
        },
        [handlers] {
            if (handlers.failed)
                handlers.failed();
        });
}
