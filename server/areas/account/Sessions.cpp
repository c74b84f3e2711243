#include "server/areas/account/Sessions.h"

#include "server/ServerState.h"

#include <QCryptographicHash>

namespace server {

namespace {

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

std::optional<qint64> userForToken(const Database &db, const QString &token) {
    if (token.isEmpty())
        return std::nullopt;
    const auto row = db.selectOne(QStringLiteral("SELECT user_id FROM sessions WHERE token_hash = ?"),
                                  {tokenHash(token)});
    if (!row)
        return std::nullopt;
    return row->value(QStringLiteral("user_id")).toLongLong();
}

void revokeToken(Database &db, const QString &token) {
    db.exec(QStringLiteral("DELETE FROM sessions WHERE token_hash = ?"), {tokenHash(token)});
}

} // namespace server
