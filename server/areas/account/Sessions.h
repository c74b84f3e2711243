#pragma once

#include <QString>

#include <optional>

namespace server {

class Database;
struct ServerState;

// Sessions: the client holds the token, the store only its SHA-256. A session left
// unused longer than Options::sessionIdleSecs has ended.
QString issueToken(ServerState &state, qint64 userId);
// The account of a live session; using it keeps it alive.
std::optional<qint64> userForToken(ServerState &state, const QString &token);
void revokeToken(Database &db, const QString &token);
// Ends every session of the account (its password changed).
void revokeSessions(Database &db, qint64 userId);

} // namespace server
