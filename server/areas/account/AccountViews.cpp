/*
 * Turns an account's database row into the JSON that login answers and user information carry. One
 * joined query supplies the row, and key tables pair each JSON name with its column, so what a
 * reader gets to see is decided by which table is applied. Login answers share one builder that
 * differs only in the token, messaging password and device flag it is given. User information
 * starts from an id that has been resolved and checked for existence, then adds the private fields
 * only for the account itself.
 */
#include "server/areas/account/AccountViews.h"

#include "server/Helpers.h"
#include "server/Routes.h"
#include "server/areas/account/Accounts.h"
#include "server/areas/messaging/MessagingAccounts.h"

namespace server {

namespace {

// What a profile shows of anyone: who and where, the public credit and grade.
const Key kProfileKeys[] = {
    {"id", "id"},
    {"accountId", "account_id"},
    {"nickName", "nick_name"},
    {"imgUrl", "img_path", As::Picture},
    {"sex", "sex"},
    {"grade", "grade"},
    {"credit", "credit"},
    {"province", "province"},
    {"provinceId", "province_id"},
    {"city", "city"},
    {"cityId", "city_id"},
    {"country", "country"},
    {"countryId", "country_id"},
};

// What only the account itself sees: its balances (家乡豆, score) and its standing
// (chat ban, lock, unlocking).
const Key kOwnKeys[] = {
    {"score", "score"},
    {"todayScore", "today_score"},
    {"wealth", "wealth"},
    {"lifted", "lifted"},
    {"unlocking", "unlocking"},
    {"sayState", "say_state"},
    {"accountStatus", "account_status"},
};

// Holds the full phone number, so it belongs only in answers to a login. record() reads "mobile"
// back from the result to work out "bind", so that entry must stay.
const Key kLoginKeys[] = {
    {"id", "id"},
    {"nickName", "nick_name"},
    {"mobile", "mobile"},
    {"imgUrl", "img_path", As::Picture},
    {"money", "money_cents", As::Yuan},
    {"type", "login_type"},
    {"accountId", "account_id"},
    {"sex", "sex"},
    {"grade", "grade"},
    {"score", "score"},
    {"city", "city"},
    {"cityId", "city_id"},
    {"country", "country"},
    {"countryId", "country_id"},
    {"province", "province"},
    {"provinceId", "province_id"},
    {"credit", "credit"},
    {"memberType", "member_type"},
};

// Keeps the first three and last four characters: "13800001234" becomes "138****1234". Any other
// length, including the empty text of an account without a phone, gives an empty string, so an odd
// value is never shown in part.
QString masked(const QString &mobile) {
    if (mobile.size() != 11)
        return QString();
    return mobile.left(3) + QStringLiteral("****") + mobile.right(4);
}

// Builds both kinds of login answer. The token and messaging password are taken as given, so the
// caller decides whether real ones go out.
QJsonObject record(const Call &call, qint64 userId, const QString &token, const QString &messagingPassword,
                   bool newDevice) {
    const auto view = accountView(call.db(), userId);
    // No such account: the answer is an empty object, without even the "bind" and "loginStatue"
    // flags.
    if (!view)
        return {};
    QJsonObject out = rowJson(call, *view, kLoginKeys);
    out.insert(QStringLiteral("token"), token);
    out.insert(QStringLiteral("passwd"), messagingPassword);
    // Worked out from the row just written, not passed in: a NULL or empty phone gives "0", any
    // other "1".
    out.insert(QStringLiteral("bind"),
               out.value(QStringLiteral("mobile")).toString().isEmpty() ? QStringLiteral("0") : QStringLiteral("1"));
    out.insert(QStringLiteral("loginStatue"), newDevice ? QStringLiteral("1") : QStringLiteral("0"));
    return out;
}

} // namespace

// The LEFT JOINs keep the account in the result when its profile, wallet or a region is missing;
// those columns are then NULL. "regions" is joined once per level because the three ids point to
// different rows of the same table.
std::optional<Database::Row> accountView(const Database &db, qint64 userId) {
    return db.selectOne(QStringLiteral("SELECT u.*, f.grade, f.score, f.today_score, f.credit, f.wealth, f.lifted,"
                                       " f.unlocking, f.say_state, w.money_cents,"
                                       " p.name AS province, c.name AS city, a.name AS country"
                                       " FROM users u"
                                       " LEFT JOIN user_profiles f ON f.user_id = u.id"
                                       " LEFT JOIN wallets w ON w.user_id = u.id"
                                       " LEFT JOIN regions p ON p.id = u.province_id"
                                       " LEFT JOIN regions c ON c.id = u.city_id"
                                       " LEFT JOIN regions a ON a.id = u.country_id"
                                       " WHERE u.id = ?"),
                        {userId});
}

// A given "uid" or "accountId" replaces the caller completely and never falls back to it, so a
// mistyped id cannot answer with the caller's own data. A malformed "uid" is a bad parameter even
// when a valid "accountId" came along.
std::variant<qint64, Reply> subjectId(const Call &call) {
    std::optional<qint64> id = call.caller();
    const QString uid = call.text(QStringLiteral("uid"));
    const QString account = call.text(QStringLiteral("accountId"));
    if (!uid.isEmpty()) {
        id = positiveId(uid);
        if (!id)
            return badParameter();
    } else if (!account.isEmpty()) {
        // An unknown account id leaves this empty, which the check below turns into the refusal.
        id = userIdByAccount(call.db(), account);
    }
    // The checked caller's account is there: its session refers to it.
    const bool checkedCaller = id && call.userId > 0 && *id == call.userId;
    // The existence query is skipped only for the caller's own id: caller 7 asking for "uid" 7
    // costs no query here, asking for 8 costs one.
    if (!id || (!checkedCaller && !call.db().selectOne(QStringLiteral("SELECT 1 FROM users WHERE id = ?"), {*id})))
        return refusal(QStringLiteral("用户不存在"));
    return *id;
}

// The flag alone opens the balances, the standing and the unmasked phone, so pass true only when
// the row belongs to the caller.
JsonObjectText userInfo(const Call &call, const Database::Row &view, bool self) {
    JsonObjectText out;
    writeRow(out, call, view, kProfileKeys);
    if (self)
        writeRow(out, call, view, kOwnKeys);
    const QString mobile = view.value(QStringLiteral("mobile")).toString();
    out.insert(QLatin1StringView("mobile"), self ? mobile : masked(mobile));
    return out;
}

QJsonObject loginRecord(const Call &call, qint64 userId, const QString &token) {
    return record(call, userId, token, messagingPassword(call.db(), userId), false);
}

// The binding key travels in the token's place and the messaging password stays empty. With a new
// device the key is left out, so "token" is empty too.
QJsonObject withheldLoginRecord(const Call &call, qint64 userId, bool newDevice, const QString &bindingKey) {
    return record(call, userId, bindingKey, QString(), newDevice);
}

} // namespace server
