/*
 * Settles who is calling and what they may do, so that handlers of public routes can serve
 * visitors and accounts alike and check a manager's rights by passing managerRights' text to
 * holdsRight.
 */
#include "server/areas/community/CommunityAccess.h"

#include "server/Helpers.h"
#include "server/Routes.h"

namespace server {

std::variant<qint64, Reply> optionalCaller(const Call &call) {
    if (call.token().isEmpty())
        return qint64(0);
    if (const auto user = call.caller())
        return *user;
    return sessionInvalid();
}

std::optional<qint64> idParam(const Call &call, const QString &name) {
    return positiveId(call.text(name).trimmed());
}

// Without a manager row the text is empty, which holdsRight answers with false.
QString managerRights(const Call &call, qint64 userId, qint64 communityId) {
    const auto row = call.db().selectOne(
        QStringLiteral("SELECT auth_str FROM community_managers WHERE user_id = ? AND community_id = ?"),
        {userId, communityId});
    return row ? row->value(QStringLiteral("auth_str")).toString() : QString();
}

bool holdsRight(const QString &rights, const QString &right) {
    // Whole parts are compared, so "12" does not grant "1".
    for (const QString &part : rights.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (part.trimmed() == right)
            return true;
    }
    return false;
}

} // namespace server
