#include "server/Database.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include <sqlite3.h>

#include <unordered_map>

Q_LOGGING_CATEGORY(lcServerDb, "yd.server.db")

namespace server {

// The connection and its prepared statements, by text. SQLite's own interface, not
// Qt Sql's: that one rebuilds a record of the columns on every execution, which cost
// more than the statement itself. Each statement is used to the end and reset before
// its next use; a read's column names are taken once.
struct Database::Statements {
    struct Kept {
        sqlite3_stmt *statement = nullptr;
        QStringList columns;
    };
    sqlite3 *db = nullptr;
    std::unordered_map<QString, Kept> kept;
    std::function<void(const QString &, const QVariantList &)> observer;

    Statements() = default;
    Statements(const Statements &) = delete;
    Statements &operator=(const Statements &) = delete;
    ~Statements() {
        for (auto &[sql, kept] : kept)
            sqlite3_finalize(kept.statement);
        if (db)
            sqlite3_close(db);
    }
};

namespace {

using Statements = Database::Statements;

Statements::Kept *statement(Statements &statements, const QString &sql) {
    if (!statements.db)
        return nullptr;
    auto it = statements.kept.find(sql);
    if (it == statements.kept.end()) {
        const QByteArray text = sql.toUtf8();
        sqlite3_stmt *prepared = nullptr;
        const char *tail = nullptr;
        if (sqlite3_prepare_v3(statements.db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &prepared,
                               &tail) != SQLITE_OK ||
            !prepared) {
            qCWarning(lcServerDb) << "prepare failed:" << sqlite3_errmsg(statements.db);
            sqlite3_finalize(prepared);
            return nullptr;
        }
        // One statement a text: what follows the first would silently not run.
        if (tail && !QByteArrayView(tail).trimmed().isEmpty()) {
            qCWarning(lcServerDb) << "prepare failed: more than one statement";
            sqlite3_finalize(prepared);
            return nullptr;
        }
        it = statements.kept.emplace(sql, Statements::Kept{prepared, {}}).first;
    }
    return &it->second;
}

// No value, a null text or bytes, or a time that is none: stored as NULL.
bool isNullValue(const QVariant &value) {
    if (value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString *>(value.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray *>(value.constData())->isNull();
    case QMetaType::QDateTime:
        return !static_cast<const QDateTime *>(value.constData())->isValid();
    default:
        return false;
    }
}

// Binds as Qt Sql did: a null value is NULL, whole numbers and truth values are
// integers, bytes a blob, anything else its text.
int bindValue(sqlite3_stmt *statement, int at, const QVariant &value) {
    if (isNullValue(value))
        return sqlite3_bind_null(statement, at);
    switch (value.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob(statement, at, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(statement, at, value.toLongLong());
    case QMetaType::Double:
        return sqlite3_bind_double(statement, at, value.toDouble());
    default: {
        const QByteArray text = value.toString().toUtf8();
        return sqlite3_bind_text(statement, at, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    }
}

// Steps the statement once with these values: SQLITE_ROW, SQLITE_DONE, or 0 when it
// failed (reset, and the failure logged).
int run(sqlite3 *db, Statements::Kept &kept, const QVariantList &args) {
    sqlite3_stmt *statement = kept.statement;
    if (sqlite3_bind_parameter_count(statement) != args.size()) {
        qCWarning(lcServerDb) << "statement failed: it takes" << sqlite3_bind_parameter_count(statement)
                              << "values, given" << args.size();
        return 0;
    }
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (bindValue(statement, int(i + 1), args.at(i)) != SQLITE_OK) {
            qCWarning(lcServerDb) << "binding failed:" << sqlite3_errmsg(db);
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
            return 0;
        }
    }
    const int stepped = sqlite3_step(statement);
    if (stepped == SQLITE_ROW || stepped == SQLITE_DONE)
        return stepped;
    qCWarning(lcServerDb) << "statement failed:" << sqlite3_errmsg(db);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return 0;
}

void finish(Statements::Kept &kept) {
    sqlite3_reset(kept.statement);
    sqlite3_clear_bindings(kept.statement);
}

QVariant columnValue(sqlite3_stmt *statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_BLOB: {
        const void *bytes = sqlite3_column_blob(statement, column);
        return QVariant(QByteArray(static_cast<const char *>(bytes), sqlite3_column_bytes(statement, column)));
    }
    case SQLITE_NULL:
        // A null text, as Qt Sql answered: isNull(), and "" as text.
        return QVariant(QMetaType::fromType<QString>());
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(statement, column)));
    }
    }
}

Database::Row rowOf(Statements::Kept &kept) {
    sqlite3_stmt *statement = kept.statement;
    const int count = sqlite3_column_count(statement);
    if (kept.columns.size() != count) {
        kept.columns.clear();
        for (int i = 0; i < count; ++i)
            kept.columns.append(QString::fromUtf8(sqlite3_column_name(statement, i)));
    }
    Database::Row row;
    for (int i = 0; i < count; ++i)
        row.insert(kept.columns.at(i), columnValue(statement, i));
    return row;
}

} // namespace

Database::Database(const QString &dataDir) : m_statements(std::make_unique<Statements>()) {
    QString path = QStringLiteral(":memory:");
    if (!dataDir.isEmpty()) {
        QDir().mkpath(dataDir);
        path = QDir(dataDir).filePath(QStringLiteral("yunduoli-server.sqlite"));
        // Password hashes and messaging passwords live here: owner-only, like the
        // journal files SQLite makes next to it with the same mode.
        QFile file(path);
        if (file.open(QIODevice::ReadWrite))
            file.close();
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        m_file = path;
    }
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        qCCritical(lcServerDb) << "cannot open the database:" << (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return;
    }
    m_statements->db = db;
    sqlite3_busy_timeout(db, 5000);
    (void)exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    if (!m_file.isEmpty()) {
        // One process owns the file while it runs: the lock is taken once, not per
        // statement. A write-ahead log with normal syncing keeps every committed write
        // through a kill of the process (the log is in the system's hands once written),
        // syncing at checkpoints only; what it leaves to chance is the last commits of
        // a power cut, never the file's soundness (docs/ARCHITECTURE.md).
        // A setting refused leaves SQLite's safe default.
        (void)exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
        (void)exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        (void)exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
    }
}

Database::~Database() = default;

bool Database::isOpen() const {
    return m_statements->db != nullptr;
}

QList<Database::Row> Database::select(const QString &sql, const QVariantList &args) const {
    QList<Row> rows;
    if (m_statements->observer)
        m_statements->observer(sql, args);
    Statements::Kept *kept = statement(*m_statements, sql);
    if (!kept)
        return rows;
    int stepped = run(m_statements->db, *kept, args);
    while (stepped == SQLITE_ROW) {
        rows.append(rowOf(*kept));
        stepped = sqlite3_step(kept->statement);
    }
    if (stepped != SQLITE_DONE && stepped != 0)
        qCWarning(lcServerDb) << "reading rows failed:" << sqlite3_errmsg(m_statements->db);
    finish(*kept);
    return rows;
}

std::optional<Database::Row> Database::selectOne(const QString &sql, const QVariantList &args) const {
    Statements::Kept *kept = statement(*m_statements, sql);
    if (!kept)
        return std::nullopt;
    const int stepped = run(m_statements->db, *kept, args);
    if (stepped == 0)
        return std::nullopt;
    std::optional<Row> row;
    if (stepped == SQLITE_ROW)
        row = rowOf(*kept);
    finish(*kept);
    return row;
}

void Database::observeSelectsForTesting(std::function<void(const QString &, const QVariantList &)> observer) {
    m_statements->observer = std::move(observer);
}

int Database::exec(const QString &sql, const QVariantList &args) {
    Statements::Kept *kept = statement(*m_statements, sql);
    if (!kept || run(m_statements->db, *kept, args) == 0)
        return -1;
    finish(*kept);
    return sqlite3_changes(m_statements->db);
}

qint64 Database::insert(const QString &sql, const QVariantList &args) {
    Statements::Kept *kept = statement(*m_statements, sql);
    if (!kept || run(m_statements->db, *kept, args) == 0)
        return -1;
    finish(*kept);
    const qint64 id = sqlite3_last_insert_rowid(m_statements->db);
    return id != 0 ? id : -1;
}

bool Database::transaction(const std::function<bool()> &work) {
    if (exec(QStringLiteral("BEGIN")) < 0)
        return false;
    if (!work()) {
        (void)exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    if (exec(QStringLiteral("COMMIT")) >= 0)
        return true;
    // A commit that failed leaves the transaction open: nothing of it stays.
    (void)exec(QStringLiteral("ROLLBACK"));
    return false;
}

} // namespace server
