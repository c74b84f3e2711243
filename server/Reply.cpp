/*
 * Builds the answers that routes return: a JSON envelope written piece by piece into a byte array
 * and sent with status 200, so callers tell success from refusal by the code inside it. An answer
 * that takes longer carries a start function instead of a body, and whenGiven runs it, through as
 * many nested later replies as there are, until a finished one reaches the callback.
 */
#include "server/Reply.h"

#include "server/JsonText.h"

namespace server {

namespace {

// The envelope's text up to its result; the keys in the order QJsonDocument sorts them.
QByteArray envelopeHead(int code, const QString &message) {
    QByteArray body;
    body.reserve(256);
    body += "{\"code\":";
    body += QByteArray::number(code);
    body += ",\"message\":";
    appendJsonString(body, message);
    body += ",\"resultCode\":";
    return body;
}

} // namespace

Reply envelope(int code, const QString &message, const QJsonValue &result) {
    QByteArray body = envelopeHead(code, message);
    appendJsonValue(body, result);
    body += '}';
    return Reply{200, "application/json", body};
}

Reply success(const QJsonValue &result, const QString &message) {
    return envelope(kCodeSuccess, message, result);
}

Reply success(const JsonObjectText &result, const QString &message) {
    QByteArray body = envelopeHead(kCodeSuccess, message);
    // The text goes in as it is, with no escaping, so it must already be one complete JSON value.
    body += result.text();
    body += '}';
    return Reply{200, "application/json", body};
}

Reply refusal(const QString &message, int code) {
    return envelope(code, message);
}

Reply sessionInvalid() {
    return envelope(kCodeSessionInvalid, QStringLiteral("登录已失效，请重新登录"));
}

Reply replyLater(LaterReply start) {
    Reply reply;
    reply.later = std::make_shared<LaterReply>([start = std::move(start)](std::function<void(Reply)> done) {
        start([done = std::move(done)](Reply given) { whenGiven(std::move(given), done); });
    });
    return reply;
}

void whenGiven(Reply reply, std::function<void(Reply)> then) {
    if (!reply.later) {
        then(std::move(reply));
        return;
    }
    // Only the start function is taken from this reply: the callback sees the status, body and
    // secret flag of the answer that comes.
    const std::shared_ptr<LaterReply> later = reply.later;
    (*later)(std::move(then));
}

Reply secretReply(Reply reply) {
    reply.secret = true;
    return reply;
}

Reply badParameter() {
    return refusal(QStringLiteral("参数错误"));
}

} // namespace server
