#include "server/Reply.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace server {

Reply envelope(int code, const QString &message, const QJsonValue &result) {
    const QJsonObject object{
        {QStringLiteral("code"), code}, {QStringLiteral("message"), message}, {QStringLiteral("resultCode"), result}};
    return Reply{200, "application/json", QJsonDocument(object).toJson(QJsonDocument::Compact)};
}

Reply success(const QJsonValue &result, const QString &message) {
    return envelope(kCodeSuccess, message, result);
}

Reply refusal(const QString &message, int code) {
    return envelope(code, message);
}

Reply sessionInvalid() {
    return envelope(kCodeSessionInvalid, QStringLiteral("登录已失效，请重新登录"));
}

Reply replyLater(LaterReply start) {
    Reply reply;
    reply.later = std::make_shared<LaterReply>(std::move(start));
    return reply;
}

Reply badParameter() {
    return refusal(QStringLiteral("参数错误"));
}

} // namespace server
