#include "server/Database.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <unordered_map>

Q_LOGGING_CATEGORY(lcServerDb, "yd.server.db")

namespace server {

// Prepared statements of one connection, by text: preparing is most of a cheap read's
// cost. Each is used to the end and reset before its next use; a read's column names
// are taken once, since building the record of a row costs more than reading it.
struct Database::Statements {
    struct Kept {
        QSqlQuery query;
        QStringList columns;
        bool named = false;
    };
    std::unordered_map<QString, Kept> kept;
};

namespace {

using Statements = Database::Statements;

Statements::Kept *statement(const QString &connection, Statements &statements, const QString &sql) {
    auto it = statements.kept.find(sql);
    if (it == statements.kept.end()) {
        QSqlQuery query(QSqlDatabase::database(connection, false));
        query.setForwardOnly(true);
        if (!query.prepare(sql)) {
            qCWarning(lcServerDb) << "prepare failed:" << query.lastError().text();
            return nullptr;
        }
        it = statements.kept.emplace(sql, Statements::Kept{std::move(query), {}, false}).first;
    }
    return &it->second;
}

bool runPrepared(QSqlQuery &query, const QVariantList &args) {
    for (qsizetype i = 0; i < args.size(); ++i)
        query.bindValue(int(i), args.at(i));
    if (!query.exec()) {
        qCWarning(lcServerDb) << "statement failed:" << query.lastError().text();
        query.finish();
        return false;
    }
    return true;
}

Database::Row rowOf(Statements::Kept &kept) {
    if (!kept.named) {
        const QSqlRecord record = kept.query.record();
        for (int i = 0; i < record.count(); ++i)
            kept.columns.append(record.fieldName(i));
        kept.named = true;
    }
    Database::Row row;
    for (qsizetype i = 0; i < kept.columns.size(); ++i)
        row.insert(kept.columns.at(i), kept.query.value(int(i)));
    return row;
}

} // namespace

Database::Database(const QString &dataDir)
    : m_statements(std::make_unique<Statements>()),
      m_connection(QStringLiteral("yd-server-") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    if (dataDir.isEmpty()) {
        db.setDatabaseName(QStringLiteral(":memory:"));
    } else {
        QDir().mkpath(dataDir);
        const QString path = QDir(dataDir).filePath(QStringLiteral("yunduoli-server.sqlite"));
        // Password hashes and messaging passwords live here: owner-only, like the
        // journal files SQLite makes next to it with the same mode.
        QFile file(path);
        if (file.open(QIODevice::ReadWrite))
            file.close();
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        db.setDatabaseName(path);
        m_file = path;
    }
    if (!db.open()) {
        qCCritical(lcServerDb) << "cannot open the database:" << db.lastError().text();
        return;
    }
    QSqlQuery pragma(db);
    pragma.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    if (!m_file.isEmpty()) {
        // One process owns the file while it runs: the lock is taken once, not per
        // statement. A write-ahead log with normal syncing keeps every committed write
        // through a kill of the process (the log is in the system's hands once written),
        // syncing at checkpoints only; what it leaves to chance is the last commits of
        // a power cut, never the file's soundness (docs/ARCHITECTURE.md).
        pragma.exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
        pragma.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        pragma.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
    }
}

Database::~Database() {
    m_statements.reset();
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

bool Database::isOpen() const {
    return QSqlDatabase::database(m_connection, false).isOpen();
}

QList<Database::Row> Database::select(const QString &sql, const QVariantList &args) const {
    QList<Row> rows;
    Statements::Kept *kept = statement(m_connection, *m_statements, sql);
    if (!kept || !runPrepared(kept->query, args))
        return rows;
    while (kept->query.next())
        rows.append(rowOf(*kept));
    kept->query.finish();
    return rows;
}

std::optional<Database::Row> Database::selectOne(const QString &sql, const QVariantList &args) const {
    Statements::Kept *kept = statement(m_connection, *m_statements, sql);
    if (!kept || !runPrepared(kept->query, args))
        return std::nullopt;
    std::optional<Row> row;
    if (kept->query.next())
        row = rowOf(*kept);
    kept->query.finish();
    return row;
}

int Database::exec(const QString &sql, const QVariantList &args) {
    Statements::Kept *kept = statement(m_connection, *m_statements, sql);
    if (!kept || !runPrepared(kept->query, args))
        return -1;
    const int changed = kept->query.numRowsAffected();
    kept->query.finish();
    return changed;
}

qint64 Database::insert(const QString &sql, const QVariantList &args) {
    Statements::Kept *kept = statement(m_connection, *m_statements, sql);
    if (!kept || !runPrepared(kept->query, args))
        return -1;
    const QVariant id = kept->query.lastInsertId();
    kept->query.finish();
    return id.isValid() ? id.toLongLong() : -1;
}

bool Database::transaction(const std::function<bool()> &work) {
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.transaction())
        return false;
    if (!work()) {
        db.rollback();
        return false;
    }
    return db.commit();
}

} // namespace server
