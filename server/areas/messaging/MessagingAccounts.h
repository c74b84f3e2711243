#pragma once

#include <QString>
#include <QStringList>

namespace server {

class Database;
struct ServerState;

// The messaging service's password of an account: the service's own secret, made with
// the account, never the login password. Empty for an unknown account.
QString messagingPassword(const Database &db, qint64 userId);
// Ends the account's access to the messaging service (its password was reset, or its
// last session ended): its connections close and its messaging password is replaced,
// so the next login answers the new one.
void endRelayAccess(ServerState &state, qint64 userId);

// Friendships are the friends area's table, one row per side keyed by user ids, which
// every area reads; these speak of persons by their account ids.
bool areFriends(const Database &db, const QString &account, const QString &other);
// The account's friends, the earliest friendship first.
QStringList friendAccounts(const Database &db, const QString &account);
// Both sides at once; false when either account is unknown.
bool makeFriendship(Database &db, const QString &account, const QString &other, qint64 sinceMs);
[[nodiscard]] bool endFriendship(Database &db, const QString &account, const QString &other);

} // namespace server
