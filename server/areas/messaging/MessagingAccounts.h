#pragma once

#include <QString>
#include <QStringList>

namespace server {

class Database;

// The messaging service's password of an account: the service's own secret, made with
// the account, never the login password. Empty for an unknown account.
QString messagingPassword(const Database &db, qint64 userId);

// Friendships, kept once for every area (the friend circle reads them too); persons
// are account ids.
bool areFriends(const Database &db, const QString &account, const QString &other);
QStringList friendAccounts(const Database &db, const QString &account);

} // namespace server
