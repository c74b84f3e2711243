#pragma once

// The account as the client sees it, gathered from the per-account tables of the
// areas that show in the login answer and the user information.
#include "server/Database.h"
#include "server/JsonText.h"
#include "server/Reply.h"

#include <QJsonObject>

#include <optional>
#include <variant>

namespace server {

class Call;

// The account with its standing, its balance and its home region's names
// ("province", "city", "country").
std::optional<Database::Row> accountView(const Database &db, qint64 userId);

// The person a call asks about: "uid", else "accountId", else the caller; a refusal
// when the id is malformed or nobody has it.
std::variant<qint64, Reply> subjectId(const Call &call);

// The account as "user/getuserinfo" answers it: the own account whole; of another
// person what a profile shows, the phone number masked. Asked on every start and
// every page of the account: written as text.
JsonObjectText userInfo(const Call &call, const Database::Row &view, bool self);

// The login answer's "resultCode" of a login that opened a session: the account, its
// token and its messaging password.
QJsonObject loginRecord(const Call &call, qint64 userId, const QString &token);
// The same for a login that still owes its phone binding ("bind" "0") or the check of
// a new device ("loginStatue" "1"): the account only. The session token and the
// messaging password come once that step has passed; until then "token" carries the
// binding's one-time key, if any.
QJsonObject withheldLoginRecord(const Call &call, qint64 userId, bool newDevice, const QString &bindingKey = {});

} // namespace server
