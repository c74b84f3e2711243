#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <memory>

namespace server {

inline constexpr int kCodeSuccess = 10000;
inline constexpr int kCodeSessionInvalid = 40000;
inline constexpr int kCodeRefused = 20001;

struct Reply;
class JsonObjectText;
// An answer that takes work off the answering thread: start(done) begins it, and done
// gets the answer on the answering thread, once.
using LaterReply = std::function<void(std::function<void(Reply)> done)>;

// What one call answers: the status, the content type and the body as sent; or, with
// `later`, the answer still to come.
struct Reply {
    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;
    std::shared_ptr<LaterReply> later = nullptr;
    // It carries a credential or a one-time value (a session token, a password, a
    // nonce): never kept to be answered again.
    bool secret = false;
};

// An answer that comes once `start` has given it (itself perhaps a later one).
Reply replyLater(LaterReply start);
// Runs `then` with the answer once it is there: now, or when a later answer comes.
void whenGiven(Reply reply, std::function<void(Reply)> then);

// {"code": code, "message": message, "resultCode": result}; the service's answers all
// have this shape, on every host. An answer without payload carries the empty text.
Reply envelope(int code, const QString &message, const QJsonValue &result = QString());
Reply success(const QJsonValue &result = QString(), const QString &message = QStringLiteral("成功"));
// The same with a result written as text (JsonText.h), for answers given on every call.
Reply success(const JsonObjectText &result, const QString &message = QStringLiteral("成功"));
Reply refusal(const QString &message, int code = kCodeRefused);
Reply sessionInvalid();
Reply badParameter();
// `reply` marked as carrying a secret.
Reply secretReply(Reply reply);

} // namespace server
