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

// A new account's own values; the rest take the store's defaults.
struct NewAccount {
    QString mobile;       // empty: no phone bound yet
    QString nickName;
    QString imgPath;
    QString loginType;    // "0" registered with a phone, else the partner's "oauthType"
    QString passwordHash; // empty: no login password yet
};
// Adds the account, its account id ("yunduo" and the user id) and its messaging password;
// the caller runs it inside a transaction. nullopt when the store refused.
std::optional<qint64> createAccount(Database &db, const NewAccount &account);
// The messaging password is the service's own secret per account, never the login password.
bool addMessagingPassword(Database &db, qint64 userId);

std::optional<QString> passwordHash(const Database &db, qint64 userId);
bool setPassword(Database &db, qint64 userId, const QString &password);

// Devices that passed the SMS check for the account. An empty id is never trusted.
bool isTrustedDevice(const Database &db, qint64 userId, const QString &deviceId);
bool trustDevice(Database &db, qint64 userId, const QString &deviceId);

// The account as "user/getuserinfo" answers it; another person's phone number is
// shown masked.
QJsonObject userInfo(const Call &call, const Database::Row &user, bool self);
// The login answer's "resultCode": the account, its session token and its messaging
// password; "loginStatue" "1" when the login came from a device still to be checked.
QJsonObject loginRecord(const Call &call, qint64 userId, const QString &token, bool newDevice = false);

} // namespace server
