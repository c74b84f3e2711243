#pragma once

#include "server/Database.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace server {

class Call;

// Sessions: the client holds the token, the store only its SHA-256.
QString issueToken(Database &db, qint64 userId);
std::optional<qint64> userForToken(const Database &db, const QString &token);
void revokeToken(Database &db, const QString &token);

std::optional<qint64> userIdByMobile(const Database &db, const QString &mobile);
std::optional<qint64> userIdByAccount(const Database &db, const QString &accountId);
// The account with its home region's names ("province", "city", "country").
std::optional<Database::Row> userRow(const Database &db, qint64 userId);

// The account as "user/getuserinfo" answers it; another person's phone number is
// shown masked.
QJsonObject userInfo(const Call &call, const Database::Row &user, bool self);
// The login answer's "resultCode": the account, its session token and its messaging
// password.
QJsonObject loginRecord(const Call &call, qint64 userId, const QString &token);

} // namespace server
