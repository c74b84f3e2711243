/*
 * Brings the store in line with the schema and the seed files. Both are hashed into one
 * fingerprint, which the store keeps in its meta table. When the two match, the data stays and
 * only absent tables are created; otherwise a store that has tables is copied aside and emptied,
 * then built and filled again. The fingerprint is written last, after the rows and accounts, so
 * its presence means that seeding ran to its end.
 */
#include "server/Seed.h"

#include "server/Area.h"
#include "server/ServerState.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSet>

Q_LOGGING_CATEGORY(lcServerSeed, "yd.server.seed")

namespace server {

namespace {

// One area's seed: table name -> its rows, as the file holds them.
struct AreaSeed {
    // Points at an entry of the area list, which must outlive the seed.
    const Area *area = nullptr;
    // A table without a file has no key here and gets no seed rows.
    QHash<QString, QByteArray> files;
};

// Returns false so that a caller can log and give up in one statement.
bool fail(const QString &why) {
    qCCritical(lcServerSeed).noquote() << why;
    return false;
}

QSet<QString> tableNames(const Area &area) {
    QSet<QString> names;
    for (const Table &table : area.tables)
        names.insert(QLatin1String(table.name));
    return names;
}

// Every area's seed files; nullopt when the folder is missing or holds a file that is
// no table of its area (a misspelt name would otherwise seed nothing, silently).
std::optional<QList<AreaSeed>> readSeedFiles(const QString &seedDir) {
    const QDir root(seedDir);
    // An empty path needs its own test, since QDir takes it as the current directory, which
    // exists.
    if (seedDir.isEmpty() || !root.exists()) {
        fail(QStringLiteral("missing seed folder %1").arg(seedDir));
        return std::nullopt;
    }
    QList<AreaSeed> seeds;
    bool anyFolder = false;
    for (const Area &area : areas()) {
        AreaSeed seed{&area, {}};
        const QDir folder(root.filePath(QLatin1String(area.name)));
        // An area may lack a folder and then simply has no files, but if none has one the path is
        // most likely wrong, and the check after the loop refuses it.
        anyFolder = anyFolder || folder.exists();
        const QSet<QString> tables = tableNames(area);
        for (const QString &name : folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
            // Cuts off the five characters of ".json", so "users.json" stands for the table users.
            const QString table = name.chopped(5);
            QFile file(folder.filePath(name));
            if (!tables.contains(table) || !file.open(QIODevice::ReadOnly)) {
                fail(QStringLiteral("seed file %1 names no table of the area").arg(file.fileName()));
                return std::nullopt;
            }
            seed.files.insert(table, file.readAll());
        }
        seeds.append(seed);
    }
    if (!anyFolder) {
        fail(QStringLiteral("no area folder in the seed folder %1").arg(seedDir));
        return std::nullopt;
    }
    return seeds;
}

// What the store was made from: every statement and every seed file.
QString fingerprint(const QList<AreaSeed> &seeds) {
    // Bytes are hashed as they stand, so even a change of spacing in a seed file or a column
    // definition gives another fingerprint and makes the store be rebuilt.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const AreaSeed &seed : seeds) {
        hash.addData(seed.area->name);
        for (const Table &table : seed.area->tables) {
            hash.addData(table.name);
            hash.addData(table.columns);
        }
        for (const char *statement : seed.area->indexes)
            hash.addData(statement);
        QStringList tables = seed.files.keys();
        // The hash map's key order can differ from run to run; unsorted, the same files could give
        // different fingerprints.
        tables.sort();
        for (const QString &table : tables) {
            hash.addData(table.toUtf8());
            hash.addData(seed.files.value(table));
        }
    }
    return QString::fromLatin1(hash.result().toHex());
}

QString storedFingerprint(const Database &db) {
    const auto row = db.selectOne(QStringLiteral("SELECT value FROM meta WHERE key = 'fingerprint'"));
    // Without a stored row this is empty, which never equals a computed fingerprint of 64 hex
    // digits.
    return row ? row->value(QStringLiteral("value")).toString() : QString();
}

// Keeps a copy of a store made from something else, then empties it.
bool startOver(Database &db) {
    const QString file = db.filePath();
    // With no file path there is nothing to copy, and the tables are dropped straight away.
    if (!file.isEmpty()) {
        const QString aside = file + QStringLiteral(".old");
        // QFile::copy does not overwrite, so the previous copy has to go first; only the latest
        // old store is kept.
        QFile::remove(aside);
        if (!QFile::copy(file, aside))
            return fail(QStringLiteral("cannot keep the old store as %1").arg(aside));
        QFile::setPermissions(aside, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        qCWarning(lcServerSeed).noquote() << "the schema or seed changed; the old store is kept as" << aside;
    }
    (void)db.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
    const auto tables =
        db.select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
    bool ok = true;
    for (const auto &row : tables) {
        // Quotes inside a name are doubled so that it stays one quoted identifier: a"b is dropped
        // as "a""b".
        const QString name =
            row.value(QStringLiteral("name")).toString().replace(QLatin1Char('"'), QStringLiteral("\"\""));
        // The drop stands before "&& ok" so that it still runs for the remaining tables after one
        // has failed.
        ok = db.exec(QStringLiteral("DROP TABLE \"%1\"").arg(name)) >= 0 && ok;
    }
    ok = db.exec(QStringLiteral("PRAGMA foreign_keys = ON")) >= 0 && ok;
    return ok;
}

// Runs on a new store and on each start with a matching one, so it must leave existing tables and
// their rows alone.
bool createTables(Database &db) {
    if (db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)")) < 0)
        return false;
    for (const Area &area : areas()) {
        for (const Table &table : area.tables) {
            if (db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
                            .arg(QLatin1String(table.name), QString::fromUtf8(table.columns))) < 0)
                return fail(QStringLiteral("the store refused table %1").arg(QLatin1String(table.name)));
        }
        // These run again on a store that already has them, so each statement must succeed then
        // too, for instance with IF NOT EXISTS.
        for (const char *statement : area.indexes) {
            if (db.exec(QString::fromUtf8(statement)) < 0)
                return fail(QStringLiteral("the store refused: %1").arg(QString::fromUtf8(statement)));
        }
    }
    return true;
}

// Turns a JSON value into one that can be bound to a statement: null becomes SQL NULL and a
// boolean 1 or 0. Arrays and objects have no column form and give nullopt, which makes insertRows
// refuse the row.
std::optional<QVariant> sqlValue(const QJsonValue &v) {
    switch (v.type()) {
    case QJsonValue::Null:
        return QVariant();
    case QJsonValue::Bool:
        return QVariant(v.toBool() ? 1 : 0);
    case QJsonValue::Double: {
        const double d = v.toDouble();
        // The number is read as a double, so whole ones are turned back into integers: 5 is stored
        // as the integer 5, while 0.5 stays a real.
        return d == double(qint64(d)) ? QVariant(qint64(d)) : QVariant(d);
    }
    case QJsonValue::String:
        return QVariant(v.toString());
    default:
        return std::nullopt;
    }
}

bool insertRows(Database &db, const QString &table, const QByteArray &json) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return fail(QStringLiteral("seed of %1 is not a JSON array: %2").arg(table, error.errorString()));
    QSet<QString> columns;
    // The columns are asked of the created table itself, so createTables must have run before.
    for (const auto &info : db.select(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
        columns.insert(info.value(QStringLiteral("name")).toString());

    const QJsonArray rows = doc.array();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // An element that is not an object turns into an empty one here and is refused below as an
        // empty row.
        const QJsonObject row = rows.at(i).toObject();
        QStringList names;
        QVariantList values;
        for (auto it = row.begin(); it != row.end(); ++it) {
            const auto value = sqlValue(it.value());
            // Keys become part of the SQL text, so only names of real columns may pass; the values
            // are bound instead.
            if (!columns.contains(it.key()) || !value)
                return fail(QStringLiteral("seed of %1, row %2: bad column %3").arg(table).arg(i).arg(it.key()));
            // Names and values grow together, so the n-th placeholder gets the value of the n-th
            // column.
            names << it.key();
            values << *value;
        }
        if (names.isEmpty())
            return fail(QStringLiteral("seed of %1, row %2 is empty").arg(table).arg(i));
        const QString marks = QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", "));
        // Table and column names are the schema's own, checked above.
        if (db.insert(
                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(QStringLiteral(", ")), marks),
                values) < 0)
            return fail(QStringLiteral("the store refused seed of %1, row %2").arg(table).arg(i));
    }
    return true;
}

bool seed(ServerState &state, const QList<AreaSeed> &seeds) {
    Database &db = state.db;
    // Rows go in by the order of areas and their tables, not of the files. Where foreign keys are
    // enforced, a table must be listed after those it refers to.
    for (const AreaSeed &area : seeds) {
        for (const Table &table : area.area->tables) {
            const QString name = QLatin1String(table.name);
            if (area.files.contains(name) && !insertRows(db, name, area.files.value(name)))
                return false;
        }
    }
    // Accounts are set up only after the rows of every area are in, so an area's addAccount can
    // count on the seed data of the others. An area without that function is skipped.
    for (const auto &user : db.select(QStringLiteral("SELECT id FROM users ORDER BY id"))) {
        const qint64 id = user.value(QStringLiteral("id")).toLongLong();
        for (const Area &area : areas()) {
            if (area.addAccount && !area.addAccount(state, id))
                return fail(QStringLiteral("area %1 could not add account %2").arg(QLatin1String(area.name)).arg(id));
        }
    }
    return true;
}

} // namespace

bool prepareStore(ServerState &state) {
    Database &db = state.db;
    if (!db.isOpen())
        return false;
    // The seed files are read before the store is touched, so a missing folder or a misnamed file
    // leaves the existing data as it was.
    const auto seeds = readSeedFiles(state.options.seedDir);
    if (!seeds)
        return false;
    const QString wanted = fingerprint(*seeds);
    // Looked up first because reading the fingerprint needs the meta table to exist.
    const bool hasMeta = db.selectOne(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'meta'")).has_value();
    if (hasMeta && storedFingerprint(db) == wanted)
        return createTables(db);
    // Covers a store with no meta table as well as one whose fingerprint is absent or different.
    const bool hasTables = db.selectOne(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table'")).has_value();
    if (hasTables && !startOver(db))
        return false;
    if (!createTables(db))
        return false;
    // If seeding fails, the fingerprint is not inserted. The tables made above are then still
    // there without a match, so the next start empties the store and tries again.
    return db.transaction([&] {
        return seed(state, *seeds) &&
               db.insert(QStringLiteral("INSERT INTO meta (key, value) VALUES ('fingerprint', ?)"), {wanted}) >= 0;
    });
}

} // namespace server
