// The connection's own operations: signing in and out, keeping alive, acknowledging
// delivered messages, and a person's profile.
#include "server/areas/messaging/MessagingService.h"

#include "server/Database.h"
#include "server/ServerState.h"
#include "server/areas/account/Sessions.h"
#include "server/areas/messaging/MessagingAccounts.h"
#include "server/areas/messaging/MessagingCommon.h"
#include "server/areas/messaging/MessagingStore.h"

#include <QLoggingCategory>
#include <QWebSocket>

Q_LOGGING_CATEGORY(lcMessaging, "yd.server.messaging")

namespace server {

MessagingService::Answer MessagingService::login(Session &s, const QJsonObject &args) {
    if (!s.person.isEmpty())
        return Answer::refused(kConflict, QStringLiteral("已登录"));
    const QString account = im::str(args, "account");
    const QString password = im::str(args, "password");
    const auto row = db(s).selectOne(
        QStringLiteral("SELECT m.password, u.id FROM users u JOIN messaging_accounts m ON m.user_id = u.id"
                       " WHERE u.account_id = ? AND u.account_id <> ''"),
        {account});
    // An unknown account and a wrong password answer alike.
    if (!row || !sameSecret(password, row->value(QStringLiteral("password")).toString()))
        return Answer::refused(kWrongPassword, QStringLiteral("帐号或密码错误"));
    // The sessions it came with all ended unused: so did this password.
    const qint64 userId = row->value(QStringLiteral("id")).toLongLong();
    if (accountSessions(*s.state, userId).kind == AccountSessions::Ended) {
        endRelayAccess(*s.state, userId);
        return Answer::refused(kWrongPassword, QStringLiteral("帐号或密码错误"));
    }
    s.person = account;
    s.userId = userId;
    qCDebug(lcMessaging) << "signed in";
    return Answer::ok({{QStringLiteral("person"), im::personJson(db(s), account)},
                       {QStringLiteral("conversations"), im::conversationsOf(db(s), s.person)}});
}

MessagingService::Answer MessagingService::logout(Session &s, const QJsonObject &) {
    // The connection may stay open: its friends hear now that the person left.
    wentAway(*s.state, std::exchange(s.person, QString()));
    return Answer::ok();
}

MessagingService::Answer MessagingService::ping(Session &, const QJsonObject &) {
    return Answer::ok();
}

MessagingService::Answer MessagingService::ack(Session &s, const QJsonObject &args) {
    for (const QString &id : im::textList(args.value(QStringLiteral("ids")))) {
        // Not taken: the message is delivered again, which the client takes once.
        if (db(s).exec(QStringLiteral("UPDATE im_deliveries SET delivered = 1 WHERE person = ? AND message_id = ?"),
                       {s.person, id.toLongLong()}) < 0)
            return Answer::notStored();
    }
    return Answer::ok();
}

MessagingService::Answer MessagingService::profile(Session &s, const QJsonObject &args) {
    const QString person = im::str(args, "person");
    if (!im::personExists(db(s), person))
        return Answer::refused(kNotFound, QStringLiteral("用户不存在"));
    return Answer::ok({{QStringLiteral("person"), im::personJson(db(s), person)}});
}

} // namespace server
