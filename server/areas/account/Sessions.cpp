#include "server/areas/account/Sessions.h"

#include "server/ServerState.h"

#include <QCryptographicHash>

namespace server {

namespace {

constexpr qint64 kUseRecordSecs = 60;

QString tokenHash(const QString &token) {
    return QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace

QString issueToken(ServerState &state, qint64 userId) {
    const QString token = state.random.hex(32);
    state.db.insert(QStringLiteral("INSERT INTO sessions (token_hash, user_id, created_at) VALUES (?, ?, ?)"),
                    {tokenHash(token), userId, timeText(now())});
    return token;
}

std::optional<qint64> userForToken(ServerState &state, const QString &token) {
    if (token.isEmpty())
        return std::nullopt;
    Database &db = state.db;
    const QString hash = tokenHash(token);
    const auto row = db.selectOne(QStringLiteral("SELECT s.user_id, COALESCE(u.last_used_at, s.created_at) AS used"
                                                 " FROM sessions s LEFT JOIN session_uses u ON u.token_hash = s.token_hash"
                                                 " WHERE s.token_hash = ?"),
                                  {hash});
    if (!row)
        return std::nullopt;
    const QDateTime used = QDateTime::fromString(row->value(QStringLiteral("used")).toString(),
                                                 QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QDateTime current = now();
    const qint64 idle = used.isValid() ? used.secsTo(current) : 0;
    if (idle > state.options.sessionIdleSecs) {
        revokeToken(db, token);
        return std::nullopt;
    }
    // Written at most once a minute, so busy sessions do not write on every call.
    if (!used.isValid() || idle >= kUseRecordSecs)
        db.exec(QStringLiteral("INSERT OR REPLACE INTO session_uses (token_hash, last_used_at) VALUES (?, ?)"),
                {hash, timeText(current)});
    return row->value(QStringLiteral("user_id")).toLongLong();
}

void revokeToken(Database &db, const QString &token) {
    const QString hash = tokenHash(token);
    db.exec(QStringLiteral("DELETE FROM sessions WHERE token_hash = ?"), {hash});
    db.exec(QStringLiteral("DELETE FROM session_uses WHERE token_hash = ?"), {hash});
}

void revokeSessions(Database &db, qint64 userId) {
    db.exec(QStringLiteral("DELETE FROM session_uses WHERE token_hash IN"
                           " (SELECT token_hash FROM sessions WHERE user_id = ?)"),
            {userId});
    db.exec(QStringLiteral("DELETE FROM sessions WHERE user_id = ?"), {userId});
}

} // namespace server
