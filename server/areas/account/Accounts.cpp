/*
 * Reads and writes the core account rows: finding an account by phone or account id, creating one,
 * and keeping its password hash and trusted devices. Lookups answer nullopt when nothing matches,
 * and writes report failure through their return value instead of undoing anything. Creation and
 * the multi-step changes in the login routes therefore run inside a transaction opened by the
 * caller, which has to act on a failed result.
 */
#include "server/areas/account/Accounts.h"

#include "server/Area.h"
#include "server/Passwords.h"
#include "server/ServerState.h"

namespace server {

namespace {

// Qt Sql binds a null QString as NULL; these columns want the empty text.
QString notNull(const QString &text) {
    return text.isNull() ? QStringLiteral("") : text;
}

// Shared by both lookups; the statement must select "id" and take exactly one value. An empty
// value is turned away before the query, so it can never match a row that stores an empty text.
std::optional<qint64> userIdWhere(const Database &db, const QString &sql, const QString &value) {
    if (value.isEmpty())
        return std::nullopt;
    const auto row = db.selectOne(sql, {value});
    if (!row)
        return std::nullopt;
    return row->value(QStringLiteral("id")).toLongLong();
}

} // namespace

std::optional<qint64> userIdByMobile(const Database &db, const QString &mobile) {
    return userIdWhere(db, QStringLiteral("SELECT id FROM users WHERE mobile = ?"), mobile);
}

std::optional<qint64> userIdByAccount(const Database &db, const QString &accountId) {
    return userIdWhere(db, QStringLiteral("SELECT id FROM users WHERE account_id = ?"), accountId);
}

// Order matters: the user row goes first because the credentials and the areas' rows refer to its
// id. A failure at any later step returns with the earlier rows already written, and only the
// caller's rollback removes them.
std::optional<qint64> createAccount(ServerState &state, const NewAccount &account) {
    Database &db = state.db;
    // The account id follows from the row id; the one thread answering makes this safe.
    const auto last = db.selectOne(QStringLiteral("SELECT COALESCE(MAX(id), 0) AS id FROM users"));
    if (!last)
        return std::nullopt;
    // With 41 as the highest id the new account is 42 and "yunduo42"; an empty table gives 1.
    const qint64 id = last->value(QStringLiteral("id")).toLongLong() + 1;
    if (db.insert(QStringLiteral("INSERT INTO users (id, account_id, mobile, nick_name, img_path, login_type)"
                                 " VALUES (?, ?, ?, ?, ?, ?)"),
                  {id, QStringLiteral("yunduo") + QString::number(id),
                   account.mobile.isEmpty() ? QVariant() : QVariant(account.mobile), notNull(account.nickName),
                   notNull(account.imgPath), notNull(account.loginType)}) < 0)
        return std::nullopt;
    if (!account.passwordHash.isEmpty() &&
        db.insert(QStringLiteral("INSERT INTO credentials (user_id, password_hash) VALUES (?, ?)"),
                  {id, account.passwordHash}) < 0)
        return std::nullopt;
    // Areas without the hook are skipped; the first one that fails stops the whole creation.
    for (const Area &area : areas()) {
        if (area.addAccount && !area.addAccount(state, id))
            return std::nullopt;
    }
    return id;
}

// nullopt means no password was ever set, which bindPhone uses to choose between checking a
// password and setting one.
std::optional<QString> passwordHash(const Database &db, qint64 userId) {
    const auto row = db.selectOne(QStringLiteral("SELECT password_hash FROM credentials WHERE user_id = ?"), {userId});
    if (!row)
        return std::nullopt;
    return row->value(QStringLiteral("password_hash")).toString();
}

// Takes the plain password and hashes it here, unlike createAccount, which expects the finished
// hash. The replace serves both a first password and a change.
bool setPassword(Database &db, qint64 userId, const QString &password) {
    return db.exec(QStringLiteral("INSERT OR REPLACE INTO credentials (user_id, password_hash) VALUES (?, ?)"),
                   {userId, passwords::hash(password)}) == 1;
}

bool isTrustedDevice(const Database &db, qint64 userId, const QString &deviceId) {
    if (deviceId.isEmpty())
        return false;
    return db
        .selectOne(QStringLiteral("SELECT 1 FROM trusted_devices WHERE user_id = ? AND device_id = ?"),
                   {userId, deviceId})
        .has_value();
}

// An empty id counts as success so that a login without a device id does not roll back the binding
// or verification around it.
bool trustDevice(Database &db, qint64 userId, const QString &deviceId) {
    if (deviceId.isEmpty())
        return true;
    // A device already known changes 0 rows, which still passes, and keeps its first "added_at".
    // verifyDevice relies on this when both of its ids are the same.
    return db.exec(
               QStringLiteral("INSERT OR IGNORE INTO trusted_devices (user_id, device_id, added_at) VALUES (?, ?, ?)"),
               {userId, deviceId, timeText(now())}) >= 0;
}

} // namespace server
