#pragma once

#include <QString>

#include <optional>

namespace server {

class Database;
struct ServerState;

// Sessions: the client holds the token, the store only its SHA-256.
QString issueToken(ServerState &state, qint64 userId);
std::optional<qint64> userForToken(const Database &db, const QString &token);
void revokeToken(Database &db, const QString &token);

} // namespace server
