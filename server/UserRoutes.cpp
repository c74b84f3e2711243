// The signed-in user's own account: logging out, the profile, and the account and
// picture summaries that the personal pages show.
#include "server/Routes.h"

#include "server/Accounts.h"
#include "server/ServerState.h"

#include <QJsonObject>

namespace server {

namespace {

// Revocation is given the token this call came with, not the user id. The answer is the same
// success whatever revokeToken finds.
Reply logout(Call &call) {
    revokeToken(call.db(), call.token());
    return success(QString(), QStringLiteral("退出成功"));
}

// A region id of the given level whose parent is `parent` (0: any parent).
bool regionFits(const Database &db, qint64 id, int type, qint64 parent) {
    // An id that isn't in the table gives no row and is refused just like one of the wrong level.
    const auto row = db.selectOne(QStringLiteral("SELECT type, parent_id FROM regions WHERE id = ?"), {id});
    if (!row || row->value(QStringLiteral("type")).toInt() != type)
        return false;
    return parent == 0 || row->value(QStringLiteral("parent_id")).toLongLong() == parent;
}

// Works in two stages: each field is checked and queued, then one UPDATE writes them together. A
// refusal at any field returns before the write, so a bad city also leaves a good nickname
// unsaved. Fields not sent keep their stored values.
Reply updateProfile(Call &call) {
    QStringList columns;
    QVariantList values;
    // Adds to both lists at once, because the placeholders are matched to values by position.
    const auto set = [&](const QString &column, const QVariant &value) {
        columns.append(column + QStringLiteral(" = ?"));
        values.append(value);
    };

    // The length is taken after trimming, so a name of blanks alone is refused. QString counts
    // UTF-16 units, so a character outside the basic plane, such as most emoji, uses two of the
    // 20.
    if (const auto nick = call.param(QStringLiteral("nickname"))) {
        const QString trimmed = nick->trimmed();
        if (trimmed.isEmpty() || trimmed.size() > 20)
            return refusal(QStringLiteral("昵称长度为1-20个字"));
        set(QStringLiteral("nick_name"), trimmed);
    }
    if (const auto sex = call.param(QStringLiteral("sex"))) {
        if (*sex != QLatin1String("0") && *sex != QLatin1String("1") && *sex != QLatin1String("2"))
            return badParameter();
        set(QStringLiteral("sex"), sex->toInt());
    }
    // An empty headPic counts as not sent, so it can't clear the stored picture, whereas an empty
    // nickname is refused.
    if (const auto head = call.param(QStringLiteral("headPic")); head && !head->isEmpty()) {
        if (head->size() > 512)
            return badParameter();
        set(QStringLiteral("img_path"), *head);
    }

    // Names follow from the ids; an id must be of its level and inside the level above.
    qint64 parent = 0;
    // The order matters: type counts 1, 2, 3 along this list, and each id becomes the parent that
    // the next must have.
    const std::pair<const char *, const char *> levels[] = {
        {"provinceId", "province_id"}, {"cityId", "city_id"}, {"countryId", "country_id"}};
    int type = 1;
    for (const auto &[name, column] : levels) {
        const QString given = call.text(QString::fromLatin1(name));
        if (!given.isEmpty()) {
            const auto id = positiveId(given);
            if (!id || !regionFits(call.db(), *id, type, parent))
                return refusal(QStringLiteral("所选地区不存在"));
            set(QString::fromLatin1(column), *id);
            parent = *id;
        } else {
            // A gap breaks the chain. With provinceId and countryId sent but cityId empty, the
            // last is checked for level 3 only, since there is no city in the request to compare
            // it with.
            parent = 0;
        }
        ++type;
    }

    // With nothing queued the SET list would be empty and the SQL invalid, so the write is skipped
    // and the call still succeeds. The user id goes last to match the WHERE: nickname and sex give
    // "nick_name = ?, sex = ?" and three values.
    if (!columns.isEmpty()) {
        values.append(call.userId);
        // Column names come from the list above, never from the request.
        if (call.db().exec(QStringLiteral("UPDATE users SET ") + columns.join(QStringLiteral(", ")) +
                               QStringLiteral(" WHERE id = ?"),
                           values) < 0)
            return refusal(QStringLiteral("修改失败，请稍后再试"));
    }
    return success(QString(), QStringLiteral("修改成功"));
}

// The person a call asks about: "uid", else "accountId", else the caller.
RowOrRefusal subjectRow(const Call &call) {
    std::optional<qint64> id = call.userId;
    const QString uid = call.text(QStringLiteral("uid"));
    const QString account = call.text(QStringLiteral("accountId"));
    if (!uid.isEmpty()) {
        id = positiveId(uid);
        if (!id)
            return badParameter();
    } else if (!account.isEmpty()) {
        id = userIdByAccount(call.db(), account);
    }
    // An account name that matches no one leaves id empty, which skips the lookup and gets the
    // same refusal as an id without a row.
    const auto user = id ? userRow(call.db(), *id) : std::nullopt;
    if (!user)
        return refusal(QStringLiteral("用户不存在"));
    return *user;
}

Reply userInformation(Call &call) {
    const RowOrRefusal subject = subjectRow(call);
    if (const auto *refused = std::get_if<Reply>(&subject))
        return *refused;
    const auto &user = std::get<QVariantMap>(subject);
    // Ids are compared, so callers who send their own uid are treated as themselves, as if they
    // had named no one.
    return success(userInfo(call, user, user.value(QStringLiteral("id")).toLongLong() == call.userId));
}

// The counts are read from the user's row, not counted here, and go out as texts; a NULL column
// becomes an empty text.
Reply topicPictures(Call &call) {
    const RowOrRefusal subject = subjectRow(call);
    if (const auto *refused = std::get_if<Reply>(&subject))
        return *refused;
    const auto &user = std::get<QVariantMap>(subject);
    return success(QJsonObject{
        {QStringLiteral("pics"), user.value(QStringLiteral("topic_pics")).toString()},
        {QStringLiteral("friendCount"), user.value(QStringLiteral("friend_count")).toString()},
        {QStringLiteral("receivedFlowersCount"), user.value(QStringLiteral("received_flowers_count")).toString()},
        {QStringLiteral("topicCount"), user.value(QStringLiteral("topic_count")).toString()},
    });
}

} // namespace

// The two calls that change something take POST only, and the reads take GET as well. All need a
// token, since the handlers rely on call.userId.
void addUserRoutes(RouteTable &routes) {
    routes.add(QStringLiteral("main/user/logout"), Post, Access::Token, logout);
    routes.add(QStringLiteral("main/user/update"), Post, Access::Token, updateProfile);
    routes.add(QStringLiteral("main/user/getuserinfo"), Get | Post, Access::Token, userInformation);
    routes.add(QStringLiteral("community/topic/usertopicpics"), Get | Post, Access::Token, topicPictures);
}

} // namespace server
