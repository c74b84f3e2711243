#pragma once

#include "server/Reply.h"

#include <QString>

#include <optional>
#include <variant>

namespace server {

class Call;

// The caller of a route where the token is optional: 0 without a token, the account
// of a live one, and the session refusal for a token the service does not know.
std::variant<qint64, Reply> optionalCaller(const Call &call);

// A parameter that must be a positive whole number; nullopt when it is not.
std::optional<qint64> idParam(const Call &call, const QString &name);

// The manager rights ("1" top, "2" delete, "3" essence) a user holds in a community.
QString managerRights(const Call &call, qint64 userId, qint64 communityId);
bool holdsRight(const QString &rights, const QString &right);

} // namespace server
