#pragma once

#include <QString>

namespace server {

class Database;

// The messaging service's password of an account: the service's own secret, made with
// the account, never the login password. Empty for an unknown account.
QString messagingPassword(const Database &db, qint64 userId);

} // namespace server
