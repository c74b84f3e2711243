#pragma once

#include "server/Database.h"

#include <QString>

#include <optional>

namespace server {

struct ServerState;

std::optional<qint64> userIdByMobile(const Database &db, const QString &mobile);
std::optional<qint64> userIdByAccount(const Database &db, const QString &accountId);

// A new account's own values; the rest take the store's defaults.
struct NewAccount {
    QString mobile; // empty: no phone bound yet
    QString nickName;
    QString imgPath;
    QString loginType;    // "0" registered with a phone, else the partner's "oauthType"
    QString passwordHash; // empty: no login password yet
};
// Adds the account, its account id ("yunduo" and the user id) and every area's rows for
// it; the caller runs it inside a transaction. nullopt when the store refused.
std::optional<qint64> createAccount(ServerState &state, const NewAccount &account);

std::optional<QString> passwordHash(const Database &db, qint64 userId);
bool setPassword(Database &db, qint64 userId, const QString &password);

// Devices that passed the SMS check for the account. An empty id is never trusted.
bool isTrustedDevice(const Database &db, qint64 userId, const QString &deviceId);
bool trustDevice(Database &db, qint64 userId, const QString &deviceId);

} // namespace server
