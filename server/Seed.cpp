#include "server/Seed.h"

#include "server/Accounts.h"
#include "server/Database.h"
#include "server/Money.h"
#include "server/ShakeArea.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcServerSeed, "yd.server.seed")

namespace server {

namespace {

const char *const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS regions ("
    " id INTEGER PRIMARY KEY, parent_id INTEGER, name TEXT NOT NULL, type INTEGER NOT NULL)",
    "CREATE INDEX IF NOT EXISTS regions_parent ON regions (parent_id)",
    "CREATE TABLE IF NOT EXISTS users ("
    " id INTEGER PRIMARY KEY,"
    " account_id TEXT NOT NULL UNIQUE,"
    " mobile TEXT UNIQUE,"
    " nick_name TEXT NOT NULL DEFAULT '',"
    " img_path TEXT NOT NULL DEFAULT '',"
    " sex INTEGER NOT NULL DEFAULT 0,"
    " grade TEXT NOT NULL DEFAULT '1',"
    " score INTEGER NOT NULL DEFAULT 0,"
    " today_score INTEGER NOT NULL DEFAULT 0,"
    " credit INTEGER NOT NULL DEFAULT 100,"
    " wealth INTEGER NOT NULL DEFAULT 0,"
    " lifted TEXT NOT NULL DEFAULT '0',"
    " unlocking TEXT NOT NULL DEFAULT '0',"
    " say_state TEXT NOT NULL DEFAULT '0',"
    " account_status TEXT NOT NULL DEFAULT '0',"
    " member_type TEXT NOT NULL DEFAULT '0',"
    " login_type TEXT NOT NULL DEFAULT '0',"
    " province_id INTEGER REFERENCES regions (id),"
    " city_id INTEGER REFERENCES regions (id),"
    " country_id INTEGER REFERENCES regions (id),"
    " money_cents INTEGER NOT NULL DEFAULT 0 CHECK (money_cents >= 0),"
    " frozen_cents INTEGER NOT NULL DEFAULT 0 CHECK (frozen_cents >= 0),"
    " peach_num INTEGER NOT NULL DEFAULT 0 CHECK (peach_num >= 0),"
    " frozen_peach INTEGER NOT NULL DEFAULT 0,"
    " hundred_peach INTEGER NOT NULL DEFAULT 0,"
    " thousand_peach INTEGER NOT NULL DEFAULT 0,"
    " tenthousand_peach INTEGER NOT NULL DEFAULT 0,"
    " payout_bound INTEGER NOT NULL DEFAULT 0,"
    " friend_count INTEGER NOT NULL DEFAULT 0,"
    " received_flowers_count INTEGER NOT NULL DEFAULT 0,"
    " topic_count INTEGER NOT NULL DEFAULT 0,"
    " topic_pics TEXT NOT NULL DEFAULT '')",
    "CREATE TABLE IF NOT EXISTS credentials ("
    " user_id INTEGER PRIMARY KEY REFERENCES users (id), password_hash TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS messaging_credentials ("
    " user_id INTEGER PRIMARY KEY REFERENCES users (id), password TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS sessions ("
    " token_hash TEXT PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users (id), created_at TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS trusted_devices ("
    " user_id INTEGER NOT NULL REFERENCES users (id), device_id TEXT NOT NULL, added_at TEXT NOT NULL,"
    " PRIMARY KEY (user_id, device_id))",
    "CREATE TABLE IF NOT EXISTS partner_accounts ("
    " oauth_type TEXT NOT NULL, partner_id TEXT NOT NULL, user_id INTEGER NOT NULL REFERENCES users (id),"
    " PRIMARY KEY (oauth_type, partner_id))",
    "CREATE TABLE IF NOT EXISTS packets ("
    " id INTEGER PRIMARY KEY, title TEXT NOT NULL, content TEXT NOT NULL DEFAULT '',"
    " pic TEXT NOT NULL DEFAULT '', latitude TEXT NOT NULL DEFAULT '', longitude TEXT NOT NULL DEFAULT '',"
    " address TEXT NOT NULL DEFAULT '', mobile TEXT NOT NULL DEFAULT '', music_url TEXT NOT NULL DEFAULT '',"
    " url TEXT NOT NULL DEFAULT '', advertising_id TEXT NOT NULL DEFAULT '', add_time TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS collections ("
    " id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users (id),"
    " packet_id INTEGER NOT NULL REFERENCES packets (id), add_time TEXT NOT NULL,"
    " UNIQUE (user_id, packet_id))",
    "CREATE TABLE IF NOT EXISTS withdrawals ("
    " id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users (id),"
    " money_cents INTEGER NOT NULL CHECK (money_cents > 0), status INTEGER NOT NULL DEFAULT 0,"
    " add_time TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS versions ("
    " id INTEGER PRIMARY KEY, version_code INTEGER NOT NULL, version_name TEXT NOT NULL,"
    " path TEXT NOT NULL, size INTEGER NOT NULL DEFAULT 0, update_log TEXT NOT NULL DEFAULT '')",
};

std::optional<QJsonDocument> readJson(const QString &seedDir, const QString &name) {
    QFile file(QDir(seedDir).filePath(name));
    if (!file.open(QIODevice::ReadOnly)) {
        qCCritical(lcServerSeed) << "missing seed file" << file.fileName();
        return std::nullopt;
    }
    QJsonParseError error;
    QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError) {
        qCCritical(lcServerSeed) << "malformed seed file" << file.fileName() << error.errorString();
        return std::nullopt;
    }
    return doc;
}

// Seed values may be written as numbers or texts.
QString text(const QJsonValue &v) {
    if (v.isDouble())
        return QString::number(v.toInteger());
    return v.toString();
}

qint64 integer(const QJsonValue &v) {
    if (v.isString())
        return v.toString().toLongLong();
    return v.toInteger();
}

QVariant idOrNull(const QJsonValue &v) {
    const qint64 id = integer(v);
    return id > 0 ? QVariant(id) : QVariant();
}

bool insertRegions(Database &db, const QJsonArray &regions, const QVariant &parent, int type) {
    for (const QJsonValue &value : regions) {
        const QJsonObject region = value.toObject();
        const qint64 id = integer(region.value(QStringLiteral("regionId")));
        if (db.insert(QStringLiteral("INSERT INTO regions (id, parent_id, name, type) VALUES (?, ?, ?, ?)"),
                      {id, parent, region.value(QStringLiteral("regionName")).toString(), type}) < 0)
            return false;
        if (!insertRegions(db, region.value(QStringLiteral("children")).toArray(), id, type + 1))
            return false;
    }
    return true;
}

qint64 cents(const QJsonValue &v) {
    return parseYuan(text(v)).value_or(0);
}

bool insertUsers(Database &db, const QJsonArray &users) {
    for (const QJsonValue &value : users) {
        const QJsonObject u = value.toObject();
        const qint64 id = integer(u.value(QStringLiteral("id")));
        const QString mobile = text(u.value(QStringLiteral("mobile")));
        const qint64 row = db.insert(
            QStringLiteral("INSERT INTO users (id, account_id, mobile, nick_name, img_path, sex, grade, score,"
                           " today_score, credit, wealth, lifted, unlocking, say_state, account_status,"
                           " member_type, login_type, province_id, city_id, country_id, money_cents,"
                           " frozen_cents, peach_num, frozen_peach, hundred_peach, thousand_peach,"
                           " tenthousand_peach, payout_bound, friend_count, received_flowers_count,"
                           " topic_count, topic_pics)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                           " ?, ?, ?, ?, ?, ?, ?)"),
            {id, text(u.value(QStringLiteral("accountId"))), mobile.isEmpty() ? QVariant() : QVariant(mobile),
             u.value(QStringLiteral("nickName")).toString(), u.value(QStringLiteral("imgUrl")).toString(),
             integer(u.value(QStringLiteral("sex"))), text(u.value(QStringLiteral("grade"))),
             integer(u.value(QStringLiteral("score"))), integer(u.value(QStringLiteral("todayScore"))),
             integer(u.value(QStringLiteral("credit"))), integer(u.value(QStringLiteral("wealth"))),
             text(u.value(QStringLiteral("lifted"))), text(u.value(QStringLiteral("unlocking"))),
             text(u.value(QStringLiteral("sayState"))), text(u.value(QStringLiteral("accountStatus"))),
             text(u.value(QStringLiteral("memberType"))), text(u.value(QStringLiteral("type"))),
             idOrNull(u.value(QStringLiteral("provinceId"))), idOrNull(u.value(QStringLiteral("cityId"))),
             idOrNull(u.value(QStringLiteral("countryId"))), cents(u.value(QStringLiteral("money"))),
             cents(u.value(QStringLiteral("frozenMoney"))), integer(u.value(QStringLiteral("peachNum"))),
             integer(u.value(QStringLiteral("frozenPeach"))), integer(u.value(QStringLiteral("hundredPeach"))),
             integer(u.value(QStringLiteral("thousandPeach"))),
             integer(u.value(QStringLiteral("tenthousandPeach"))),
             u.value(QStringLiteral("payoutBound")).toBool() ? 1 : 0,
             integer(u.value(QStringLiteral("friendCount"))),
             integer(u.value(QStringLiteral("receivedFlowersCount"))),
             integer(u.value(QStringLiteral("topicCount"))), u.value(QStringLiteral("pics")).toString()});
        if (row < 0)
            return false;
        const QString hash = u.value(QStringLiteral("passwordHash")).toString();
        if (!hash.isEmpty() &&
            db.insert(QStringLiteral("INSERT INTO credentials (user_id, password_hash) VALUES (?, ?)"), {id, hash}) < 0)
            return false;
        if (!addMessagingPassword(db, id))
            return false;
    }
    return true;
}

bool insertPackets(Database &db, const QJsonArray &packets) {
    for (const QJsonValue &value : packets) {
        const QJsonObject p = value.toObject();
        if (db.insert(QStringLiteral("INSERT INTO packets (id, title, content, pic, latitude, longitude, address,"
                                     " mobile, music_url, url, advertising_id, add_time)"
                                     " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {integer(p.value(QStringLiteral("id"))), p.value(QStringLiteral("title")).toString(),
                       p.value(QStringLiteral("content")).toString(), p.value(QStringLiteral("pic")).toString(),
                       text(p.value(QStringLiteral("latitude"))), text(p.value(QStringLiteral("longitude"))),
                       p.value(QStringLiteral("address")).toString(), text(p.value(QStringLiteral("mobile"))),
                       p.value(QStringLiteral("musicUrl")).toString(), p.value(QStringLiteral("url")).toString(),
                       text(p.value(QStringLiteral("advertisingId"))),
                       p.value(QStringLiteral("addTime")).toString()}) < 0)
            return false;
    }
    return true;
}

bool insertCollections(Database &db, const QJsonArray &collections) {
    for (const QJsonValue &value : collections) {
        const QJsonObject c = value.toObject();
        if (db.insert(QStringLiteral("INSERT INTO collections (id, user_id, packet_id, add_time) VALUES (?, ?, ?, ?)"),
                      {integer(c.value(QStringLiteral("id"))), integer(c.value(QStringLiteral("uid"))),
                       integer(c.value(QStringLiteral("packetId"))), c.value(QStringLiteral("addTime")).toString()}) < 0)
            return false;
    }
    return true;
}

bool insertWithdrawals(Database &db, const QJsonArray &records) {
    for (const QJsonValue &value : records) {
        const QJsonObject w = value.toObject();
        if (db.insert(QStringLiteral("INSERT INTO withdrawals (user_id, money_cents, status, add_time) VALUES (?, ?, ?, ?)"),
                      {integer(w.value(QStringLiteral("uid"))), cents(w.value(QStringLiteral("money"))),
                       integer(w.value(QStringLiteral("status"))), w.value(QStringLiteral("addTime")).toString()}) < 0)
            return false;
    }
    return true;
}

bool insertVersion(Database &db, const QJsonObject &v) {
    return db.insert(QStringLiteral("INSERT INTO versions (version_code, version_name, path, size, update_log)"
                                    " VALUES (?, ?, ?, ?, ?)"),
                     {integer(v.value(QStringLiteral("versionCode"))), v.value(QStringLiteral("versionName")).toString(),
                      v.value(QStringLiteral("path")).toString(), integer(v.value(QStringLiteral("size"))),
                      v.value(QStringLiteral("update_log")).toString()}) >= 0;
}

} // namespace

bool createSchema(Database &db) {
    for (const char *statement : kSchema) {
        if (db.exec(QString::fromLatin1(statement)) < 0)
            return false;
    }
    return createShakeSchema(db);
}

bool seedIfEmpty(Database &db, const QString &seedDir) {
    if (db.selectOne(QStringLiteral("SELECT value FROM meta WHERE key = 'seeded'")))
        return true;
    const auto regions = readJson(seedDir, QStringLiteral("regions.json"));
    const auto users = readJson(seedDir, QStringLiteral("users.json"));
    const auto packets = readJson(seedDir, QStringLiteral("packets.json"));
    const auto collections = readJson(seedDir, QStringLiteral("collections.json"));
    const auto withdrawals = readJson(seedDir, QStringLiteral("withdrawals.json"));
    const auto version = readJson(seedDir, QStringLiteral("version.json"));
    if (!regions || !users || !packets || !collections || !withdrawals || !version)
        return false;
    const bool ok = db.transaction([&] {
        return insertRegions(db, regions->array(), QVariant(), 1) && insertUsers(db, users->array()) &&
               insertPackets(db, packets->array()) && insertCollections(db, collections->array()) &&
               insertWithdrawals(db, withdrawals->array()) && insertVersion(db, version->object()) &&
               seedShake(db, seedDir) &&
               db.insert(QStringLiteral("INSERT INTO meta (key, value) VALUES ('seeded', '1')")) >= 0;
    });
    if (!ok)
        qCCritical(lcServerSeed) << "seeding failed";
    return ok;
}

} // namespace server
