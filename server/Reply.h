#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

namespace server {

inline constexpr int kCodeSuccess = 10000;
inline constexpr int kCodeSessionInvalid = 40000;
inline constexpr int kCodeRefused = 20001;

// What one call answers: the status, the content type and the body as sent.
struct Reply {
    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;
};

// {"code": code, "message": message, "resultCode": result}; the service's answers all
// have this shape, on every host. An answer without payload carries the empty text.
Reply envelope(int code, const QString &message, const QJsonValue &result = QString());
Reply success(const QJsonValue &result = QString(), const QString &message = QStringLiteral("成功"));
Reply refusal(const QString &message, int code = kCodeRefused);
Reply sessionInvalid();
Reply badParameter();

} // namespace server
