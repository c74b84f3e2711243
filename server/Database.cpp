#include "server/Database.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

Q_LOGGING_CATEGORY(lcServerDb, "yd.server.db")

namespace server {

namespace {

bool run(QSqlQuery &query, const QString &sql, const QVariantList &args) {
    if (!query.prepare(sql)) {
        qCWarning(lcServerDb) << "prepare failed:" << query.lastError().text();
        return false;
    }
    for (const QVariant &arg : args)
        query.addBindValue(arg);
    if (!query.exec()) {
        qCWarning(lcServerDb) << "statement failed:" << query.lastError().text();
        return false;
    }
    return true;
}

// Prepared statements, kept per connection and text: preparing is most of a cheap
// read's cost. Each is used to the end and reset before its next use.
QHash<QString, QHash<QString, QSqlQuery>> &statementCache() {
    static QHash<QString, QHash<QString, QSqlQuery>> cache;
    return cache;
}

QSqlQuery *statement(const QString &connection, const QString &sql, bool forwardOnly) {
    QHash<QString, QSqlQuery> &kept = statementCache()[connection];
    auto it = kept.find(sql);
    if (it == kept.end()) {
        QSqlQuery query(QSqlDatabase::database(connection, false));
        query.setForwardOnly(forwardOnly);
        if (!query.prepare(sql)) {
            qCWarning(lcServerDb) << "prepare failed:" << query.lastError().text();
            return nullptr;
        }
        it = kept.insert(sql, query);
    }
    return &it.value();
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

Database::Row rowOf(const QSqlQuery &query) {
    Database::Row row;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        row.insert(record.fieldName(i), query.value(i));
    return row;
}

} // namespace

Database::Database(const QString &dataDir)
    : m_connection(QStringLiteral("yd-server-") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {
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
}

Database::~Database() {
    statementCache().remove(m_connection);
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
    QSqlQuery *query = statement(m_connection, sql, true);
    if (!query || !runPrepared(*query, args))
        return rows;
    while (query->next())
        rows.append(rowOf(*query));
    query->finish();
    return rows;
}

std::optional<Database::Row> Database::selectOne(const QString &sql, const QVariantList &args) const {
    QSqlQuery *query = statement(m_connection, sql, true);
    if (!query || !runPrepared(*query, args))
        return std::nullopt;
    std::optional<Row> row;
    if (query->next())
        row = rowOf(*query);
    query->finish();
    return row;
}

int Database::exec(const QString &sql, const QVariantList &args) {
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!run(query, sql, args))
        return -1;
    return query.numRowsAffected();
}

qint64 Database::insert(const QString &sql, const QVariantList &args) {
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!run(query, sql, args))
        return -1;
    const QVariant id = query.lastInsertId();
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
