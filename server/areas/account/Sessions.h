#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace server {

class Database;
struct ServerState;

// Sessions: the client holds the token, the store only its SHA-256. A session left
// unused longer than Options::sessionIdleSecs has ended.
// Empty when the store did not take the session (a full disk): there is none.
QString issueToken(ServerState &state, qint64 userId);
// The account of a live session; using it keeps it alive.
std::optional<qint64> userForToken(ServerState &state, const QString &token);
// False when the store did not take it.
bool revokeToken(Database &db, const QString &token);
// Ends every session of the account (its password changed); false when the store did
// not take it.
bool revokeSessions(Database &db, qint64 userId);

// Whether the account has sessions, and until when the latest lives unused.
struct AccountSessions {
    enum Kind { None, Live, Ended } kind = None;
    QDateTime liveUntil; // Live: when the latest ends if left unused
};
AccountSessions accountSessions(ServerState &state, qint64 userId);

} // namespace server
