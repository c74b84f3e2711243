/*
 * Keeps users, their sessions, passwords and known devices in the database, and builds the JSON
 * records that describe a user to clients. Sessions are found by a hash of the token, so issuing,
 * looking up and revoking must all hash alike. Lookups answer nullopt when nothing matches, and
 * writes judge success by the row id or the affected row count, where a negative number means
 * failure. userRow() supplies the joined row that loginRecord() reads and whose column names
 * userInfo() expects.
 */
#include "server/Accounts.h"

#include "server/Money.h"
#include "server/OneTimeValues.h"
#include "server/Passwords.h"
#include "server/Random.h"
#include "server/Routes.h"

#include <QCryptographicHash>

namespace server {

namespace {

// Unsalted on purpose of lookup: the same token must give the same 64 hex digits each time, or the
// WHERE token_hash = ? queries would find nothing.
QString tokenHash(const QString &token) {
    return QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// A missing column and an SQL NULL both give an empty string, and numbers become text: an id of 7
// is sent as "7".
QString str(const Database::Row &row, const char *column) {
    const QVariant v = row.value(QString::fromLatin1(column));
    return v.isNull() ? QString() : v.toString();
}

// 13800138000 becomes 138****8000. Any other length gives empty text, so a number of unexpected
// form is not shown in part.
QString masked(const QString &mobile) {
    if (mobile.size() != 11)
        return QString();
    return mobile.left(3) + QStringLiteral("****") + mobile.right(4);
}

// Qt Sql binds a null QString as NULL; these columns want the empty text.
QString notNull(const QString &text) {
    return text.isNull() ? QStringLiteral("") : text;
}

// The statement must take one placeholder and select a column named id. An empty value is answered
// without a query, so it cannot match a row that holds empty text.
std::optional<qint64> userIdWhere(const Database &db, const QString &sql, const QString &value) {
    if (value.isEmpty())
        return std::nullopt;
    const auto row = db.selectOne(sql, {value});
    if (!row)
        return std::nullopt;
    return row->value(QStringLiteral("id")).toLongLong();
}

} // namespace

// The return value is the only place the plain token appears; the table gets its hash, so the
// token cannot be read back later.
QString issueToken(Database &db, qint64 userId) {
    const QString token = randomHex(32);
    db.insert(QStringLiteral("INSERT INTO sessions (token_hash, user_id, created_at) VALUES (?, ?, ?)"),
              {tokenHash(token), userId, timeText(now())});
    return token;
}

std::optional<qint64> userForToken(const Database &db, const QString &token) {
    if (token.isEmpty())
        return std::nullopt;
    const auto row = db.selectOne(QStringLiteral("SELECT user_id FROM sessions WHERE token_hash = ?"),
                                  {tokenHash(token)});
    if (!row)
        return std::nullopt;
    return row->value(QStringLiteral("user_id")).toLongLong();
}

// Ends this one session; others of the same user stay valid. An unknown token simply deletes no
// row.
void revokeToken(Database &db, const QString &token) {
    db.exec(QStringLiteral("DELETE FROM sessions WHERE token_hash = ?"), {tokenHash(token)});
}

std::optional<qint64> userIdByMobile(const Database &db, const QString &mobile) {
    return userIdWhere(db, QStringLiteral("SELECT id FROM users WHERE mobile = ?"), mobile);
}

std::optional<qint64> userIdByAccount(const Database &db, const QString &accountId) {
    return userIdWhere(db, QStringLiteral("SELECT id FROM users WHERE account_id = ?"), accountId);
}

// Writes up to three tables and opens no transaction itself, so a caller that wants all or nothing
// must wrap the call in one. An empty mobile is stored as NULL, which userIdByMobile() can never
// match.
std::optional<qint64> createAccount(Database &db, const NewAccount &account) {
    // The account id follows from the row id, so the row starts with a unique placeholder.
    const qint64 id = db.insert(
        QStringLiteral("INSERT INTO users (account_id, mobile, nick_name, img_path, login_type) VALUES (?, ?, ?, ?, ?)"),
        {QStringLiteral("new-") + randomHex(16), account.mobile.isEmpty() ? QVariant() : QVariant(account.mobile),
         notNull(account.nickName), notNull(account.imgPath), notNull(account.loginType)});
    if (id < 0)
        return std::nullopt;
    // Row id 42 becomes account id "yunduo42". Exactly one row must change, otherwise the account
    // would keep its placeholder id.
    if (db.exec(QStringLiteral("UPDATE users SET account_id = ? WHERE id = ?"),
                {QStringLiteral("yunduo") + QString::number(id), id}) != 1)
        return std::nullopt;
    // The caller passes a finished hash here, while setPassword() takes the plain password.
    // Without one no credentials row is made, and passwordHash() answers nullopt for this user.
    if (!account.passwordHash.isEmpty() &&
        db.insert(QStringLiteral("INSERT INTO credentials (user_id, password_hash) VALUES (?, ?)"),
                  {id, account.passwordHash}) < 0)
        return std::nullopt;
    if (!addMessagingPassword(db, id))
        return std::nullopt;
    return id;
}

// loginRecord() reads this text back and sends it as passwd, so it has to be stored in a form that
// can be read again.
bool addMessagingPassword(Database &db, qint64 userId) {
    return db.insert(QStringLiteral("INSERT INTO messaging_credentials (user_id, password) VALUES (?, ?)"),
                     {userId, randomHex(12)}) >= 0;
}

// nullopt means that the user has no password row, which a caller can tell apart from a password
// that does not match.
std::optional<QString> passwordHash(const Database &db, qint64 userId) {
    const auto row = db.selectOne(QStringLiteral("SELECT password_hash FROM credentials WHERE user_id = ?"), {userId});
    if (!row)
        return std::nullopt;
    return row->value(QStringLiteral("password_hash")).toString();
}

// One statement covers both a first password and a change: with user_id as the unique key, REPLACE
// drops the old row. SQLite counts just the inserted row, so success is 1 in both cases.
bool setPassword(Database &db, qint64 userId, const QString &password) {
    return db.exec(QStringLiteral("INSERT OR REPLACE INTO credentials (user_id, password_hash) VALUES (?, ?)"),
                   {userId, passwords::hash(password)}) == 1;
}

bool isTrustedDevice(const Database &db, qint64 userId, const QString &deviceId) {
    if (deviceId.isEmpty())
        return false;
    return db.selectOne(QStringLiteral("SELECT 1 FROM trusted_devices WHERE user_id = ? AND device_id = ?"),
                        {userId, deviceId})
        .has_value();
}

// An empty id counts as success but stores nothing, so isTrustedDevice() still answers false for
// it.
bool trustDevice(Database &db, qint64 userId, const QString &deviceId) {
    if (deviceId.isEmpty())
        return true;
    // A device already on the list is ignored and affects 0 rows, so the test is >= 0 and not ==
    // 1. Its first added_at stays.
    return db.exec(QStringLiteral("INSERT OR IGNORE INTO trusted_devices (user_id, device_id, added_at) VALUES (?, ?, ?)"),
                   {userId, deviceId, timeText(now())}) >= 0;
}

// The regions table is joined three times, once per level. LEFT JOIN keeps a user whose region ids
// are unset; the names are then NULL and str() turns them into empty text.
std::optional<Database::Row> userRow(const Database &db, qint64 userId) {
    return db.selectOne(QStringLiteral("SELECT u.*, p.name AS province, c.name AS city, a.name AS country "
                                       "FROM users u "
                                       "LEFT JOIN regions p ON p.id = u.province_id "
                                       "LEFT JOIN regions c ON c.id = u.city_id "
                                       "LEFT JOIN regions a ON a.id = u.country_id "
                                       "WHERE u.id = ?"),
                        {userId});
}

// Pass self as true only when the user asks about their own account: it decides whether the mobile
// goes out in full or masked. The row must come from userRow(), since a plain users row lacks the
// region names.
QJsonObject userInfo(const Call &call, const Database::Row &user, bool self) {
    const QString mobile = str(user, "mobile");
    return QJsonObject{
        {QStringLiteral("id"), str(user, "id")},
        {QStringLiteral("accountId"), str(user, "account_id")},
        {QStringLiteral("nickName"), str(user, "nick_name")},
        {QStringLiteral("imgUrl"), call.imageUrl(str(user, "img_path"))},
        {QStringLiteral("mobile"), self ? mobile : masked(mobile)},
        {QStringLiteral("sex"), str(user, "sex")},
        {QStringLiteral("grade"), str(user, "grade")},
        {QStringLiteral("score"), str(user, "score")},
        {QStringLiteral("todayScore"), str(user, "today_score")},
        {QStringLiteral("credit"), str(user, "credit")},
        {QStringLiteral("wealth"), str(user, "wealth")},
        {QStringLiteral("lifted"), str(user, "lifted")},
        {QStringLiteral("unlocking"), str(user, "unlocking")},
        {QStringLiteral("sayState"), str(user, "say_state")},
        {QStringLiteral("accountStatus"), str(user, "account_status")},
        {QStringLiteral("province"), str(user, "province")},
        {QStringLiteral("provinceId"), str(user, "province_id")},
        {QStringLiteral("city"), str(user, "city")},
        {QStringLiteral("cityId"), str(user, "city_id")},
        {QStringLiteral("country"), str(user, "country")},
        {QStringLiteral("countryId"), str(user, "country_id")},
    };
}

// Answers an empty object when the user does not exist, so callers can test for that. The token is
// passed through as given, not checked or issued here.
QJsonObject loginRecord(const Call &call, qint64 userId, const QString &token, bool newDevice) {
    const auto user = userRow(call.db(), userId);
    if (!user)
        return {};
    // A user without a messaging row still gets a full record, with passwd empty.
    const auto messaging = call.db().selectOne(
        QStringLiteral("SELECT password FROM messaging_credentials WHERE user_id = ?"), {userId});
    const QString mobile = str(*user, "mobile");
    // Two fields are derived: bind is "1" when a mobile is set, and loginStatue is "1" for a login
    // from a new device. The mobile goes out unmasked, as this record is for the account's own
    // holder.
    return QJsonObject{
        {QStringLiteral("token"), token},
        {QStringLiteral("id"), str(*user, "id")},
        {QStringLiteral("nickName"), str(*user, "nick_name")},
        {QStringLiteral("mobile"), mobile},
        {QStringLiteral("imgUrl"), call.imageUrl(str(*user, "img_path"))},
        {QStringLiteral("money"), formatCents(user->value(QStringLiteral("money_cents")).toLongLong())},
        {QStringLiteral("type"), str(*user, "login_type")},
        {QStringLiteral("passwd"), messaging ? messaging->value(QStringLiteral("password")).toString() : QString()},
        {QStringLiteral("accountId"), str(*user, "account_id")},
        {QStringLiteral("sex"), str(*user, "sex")},
        {QStringLiteral("grade"), str(*user, "grade")},
        {QStringLiteral("score"), str(*user, "score")},
        {QStringLiteral("city"), str(*user, "city")},
        {QStringLiteral("cityId"), str(*user, "city_id")},
        {QStringLiteral("country"), str(*user, "country")},
        {QStringLiteral("countryId"), str(*user, "country_id")},
        {QStringLiteral("province"), str(*user, "province")},
        {QStringLiteral("provinceId"), str(*user, "province_id")},
        {QStringLiteral("bind"), mobile.isEmpty() ? QStringLiteral("0") : QStringLiteral("1")},
        {QStringLiteral("credit"), str(*user, "credit")},
        {QStringLiteral("memberType"), str(*user, "member_type")},
        {QStringLiteral("loginStatue"), newDevice ? QStringLiteral("1") : QStringLiteral("0")},
    };
}

} // namespace server
