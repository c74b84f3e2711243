// The user's own data: the profile (name, picture, sex and home region, kept in the
// core account table) and the standing values of user_profiles (grade, score, credit,
// wealth and the account's switches).
#include "server/Area.h"
#include "server/Helpers.h"
#include "server/Routes.h"
#include "server/ServerState.h"
#include "server/areas/account/AccountViews.h"

namespace server {

namespace {

// A region id of the given level whose parent is `parent` (0: any parent).
bool regionFits(const Database &db, qint64 id, int type, qint64 parent) {
    const auto row = db.selectOne(QStringLiteral("SELECT type, parent_id FROM regions WHERE id = ?"), {id});
    if (!row || row->value(QStringLiteral("type")).toInt() != type)
        return false;
    return parent == 0 || row->value(QStringLiteral("parent_id")).toLongLong() == parent;
}

Reply updateProfile(Call &call) {
    QStringList columns;
    QVariantList values;
    const auto set = [&](const QString &column, const QVariant &value) {
        columns.append(column + QStringLiteral(" = ?"));
        values.append(value);
    };

    if (const auto nick = call.param(QStringLiteral("nickname"))) {
        const QString trimmed = nick->trimmed();
        if (trimmed.isEmpty() || trimmed.size() > 20)
            return refusal(QStringLiteral("昵称长度为1-20个字"));
        set(QStringLiteral("nick_name"), trimmed);
    }
    // An empty sex (none chosen yet) leaves it as it is.
    if (const auto sex = call.param(QStringLiteral("sex")); sex && !sex->isEmpty()) {
        if (*sex != QLatin1String("0") && *sex != QLatin1String("1") && *sex != QLatin1String("2"))
            return badParameter();
        set(QStringLiteral("sex"), sex->toInt());
    }
    if (const auto head = call.param(QStringLiteral("headPic")); head && !head->isEmpty()) {
        if (head->size() > 512)
            return badParameter();
        set(QStringLiteral("img_path"), *head);
    }

    // Names follow from the ids; an id must be of its level and inside the level above.
    qint64 parent = 0;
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
            parent = 0;
        }
        ++type;
    }

    if (!columns.isEmpty()) {
        values.append(call.userId);
        // Column names come from the list above, never from the request.
        if (call.db().exec(QStringLiteral("UPDATE users SET ") + columns.join(QStringLiteral(", ")) +
                               QStringLiteral(" WHERE id = ?"),
                           values) < 0)
            return refusal(QStringLiteral("修改失败，请稍后再试"));
    }
    // The picture as it now stands, so the client's session keeps the address it shows.
    static const Key kSavedKeys[] = {{"headPic", "img_path", As::Picture}};
    const auto saved = call.db().selectOne(QStringLiteral("SELECT img_path FROM users WHERE id = ?"), {call.userId});
    if (!saved)
        return refusal(QStringLiteral("用户不存在"));
    return success(rowJson(call, *saved, kSavedKeys), QStringLiteral("修改成功"));
}

Reply userInformation(Call &call) {
    const auto subject = subjectId(call);
    if (const auto *refused = std::get_if<Reply>(&subject))
        return *refused;
    const qint64 id = std::get<qint64>(subject);
    const auto view = accountView(call.db(), id);
    if (!view)
        return refusal(QStringLiteral("用户不存在"));
    return success(userInfo(call, *view, id == call.userId));
}

// Lifting a chat ban costs 200 家乡豆. One guarded update both checks and charges, so
// beans never go below zero and a repeat (already lifted) costs nothing.
Reply solveToSay(Call &call) {
    constexpr int kPrice = 200;
    const auto profile =
        call.db().selectOne(QStringLiteral("SELECT say_state FROM user_profiles WHERE user_id = ?"), {call.userId});
    if (!profile || profile->value(QStringLiteral("say_state")).toString() == QLatin1String("1"))
        return refusal(QStringLiteral("目前您的账户没被禁言"));
    const int changed = call.db().exec(QStringLiteral("UPDATE user_profiles SET wealth = wealth - ?, say_state = '1',"
                                                      " lifted = '1' WHERE user_id = ? AND say_state <> '1'"
                                                      " AND wealth >= ?"),
                                       {kPrice, call.userId, kPrice});
    if (changed < 0)
        return refusal(QStringLiteral("解禁失败，请稍后再试"));
    if (changed == 0)
        return refusal(QStringLiteral("家乡豆不足"));
    return success(QString(), QStringLiteral("解禁成功"));
}

Reply unlockAccount(Call &call) {
    const auto user =
        call.db().selectOne(QStringLiteral("SELECT account_status FROM users WHERE id = ?"), {call.userId});
    if (!user || user->value(QStringLiteral("account_status")).toString() == QLatin1String("0"))
        return refusal(QStringLiteral("您的账号未被封禁"));
    if (call.db().exec(QStringLiteral("UPDATE user_profiles SET unlocking = '1' WHERE user_id = ?"), {call.userId}) < 0)
        return refusal(QStringLiteral("申请失败，请稍后再试"));
    return success(QString(), QStringLiteral("解封申请已提交"));
}

bool addProfile(ServerState &state, qint64 userId) {
    return state.db.exec(QStringLiteral("INSERT OR IGNORE INTO user_profiles (user_id) VALUES (?)"), {userId}) >= 0;
}

} // namespace

Area userDataArea() {
    return Area{
        "userdata",
        {
            {"user_profiles", "user_id INTEGER PRIMARY KEY REFERENCES users (id),"
                              " grade TEXT NOT NULL DEFAULT '1',"
                              " score INTEGER NOT NULL DEFAULT 0,"
                              " today_score INTEGER NOT NULL DEFAULT 0,"
                              " credit INTEGER NOT NULL DEFAULT 100,"
                              " wealth INTEGER NOT NULL DEFAULT 0,"
                              " lifted TEXT NOT NULL DEFAULT '0',"
                              " unlocking TEXT NOT NULL DEFAULT '0',"
                              " say_state TEXT NOT NULL DEFAULT '1'"},
        },
        {},
        [](RouteTable &routes) {
            routes.add(QStringLiteral("main/user/update"), Post, Access::Token, updateProfile);
            routes.add(QStringLiteral("main/user/getuserinfo"), Get | Post, Access::Token, userInformation);
            routes.add(QStringLiteral("community/credit/solvetosay"), Post, Access::Token, solveToSay);
            routes.add(QStringLiteral("community/credit/unlockaccount"), Post, Access::Token, unlockAccount);
        },
        addProfile,
    };
}

} // namespace server
