/*
 * Keeps keyed values, conversations and messages as JSON text in three SQLite tables. The
 * constructor opens a connection under a random name and creates the tables; the other members
 * hold no database handle but look the connection up by that name in Qt's registry for each call,
 * and the destructor takes it out again. Qt ties a connection to the thread that opened it, so a
 * store has to be used from one thread. Reads answer a failed query with an empty result, as they
 * do when nothing is stored.
 */
#include "kits/im/IMStore.h"

#include "platform/foundation/Logging.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

namespace kits {

namespace {

// A QJsonDocument holds only an array or an object at its top, so a lone value needs the wrapping:
// 7 is stored as [7]. The text alone no longer tells that from a real array [7], which is why
// setValue stores a scalar flag beside it.
QString jsonText(const QJsonValue &value) {
    QJsonDocument doc = value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    if (!value.isArray() && !value.isObject())
        doc = QJsonDocument(QJsonArray{value}); // scalars travel wrapped
    return QString::fromUtf8(doc.toJson(QJsonDocument::Compact));
}

// Reverses jsonText. With the flag set, [7] gives the number 7, without it the array [7]. Text
// that does not parse, read without the flag, becomes an empty object.
QJsonValue jsonValue(const QString &text, bool scalar) {
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (scalar)
        return doc.array().first();
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

} // namespace

// The first 24 hex digits are 12 bytes of the digest. The same id has to give the same name at
// each start, so a change to the hash, its length or the name pattern would leave existing files
// unfound.
QString IMStore::fileFor(const QString &dir, const QString &personId) {
    // The account id names the file through its digest: no path is ever made of it.
    const QByteArray digest = QCryptographicHash::hash(personId.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    return QDir(dir).filePath(QStringLiteral("im-%1.sqlite").arg(QString::fromLatin1(digest)));
}

// Connection names are global to the process and addDatabase replaces one already in use, so the
// random part lets several stores be open side by side.
IMStore::IMStore(const QString &file)
    : m_connection(QStringLiteral("yd-im-") + QUuid::createUuid().toString(QUuid::WithoutBraces)), m_file(file) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    if (file.isEmpty()) {
        db.setDatabaseName(QStringLiteral(":memory:"));
    } else {
        const QFileInfo info(file);
        QDir().mkpath(info.absolutePath());
        // Done before the open, because SQLite puts its journal files beside the database and the
        // closed directory covers those too. A directory needs the execute right to be entered.
        QFile::setPermissions(info.absolutePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        db.setDatabaseName(file);
    }
    m_open = db.open();
    // The object stays usable after a failed open: isOpen() tells, reads come back empty and
    // writes have no effect.
    if (!m_open) {
        qCWarning(lcKits) << "im: the store did not open:" << db.lastError().text();
        return;
    }
    if (!file.isEmpty())
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    QSqlQuery q(db);
    // Each change is written at once; a crash may lose the last ones, never the file.
    q.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    q.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
    // Runs at each open; tables that exist are left as they are, so a column changed here does not
    // reach an older file. A message id is unique within its conversation only. The index follows
    // the order that messages() sorts by, with seq deciding between equal times.
    for (const char *sql :
         {"CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY, value TEXT NOT NULL, scalar INTEGER NOT NULL)",
          "CREATE TABLE IF NOT EXISTS conversations (id TEXT PRIMARY KEY, saved TEXT NOT NULL)",
          "CREATE TABLE IF NOT EXISTS messages (seq INTEGER PRIMARY KEY, conversation TEXT NOT NULL,"
          " id TEXT NOT NULL, time INTEGER NOT NULL, message TEXT NOT NULL, UNIQUE (conversation, id))",
          "CREATE INDEX IF NOT EXISTS messages_order ON messages (conversation, time, seq)"}) {
        if (!q.exec(QString::fromLatin1(sql)))
            qCWarning(lcKits) << "im: store schema:" << q.lastError().text();
    }
}

IMStore::~IMStore() {
    {
        // The inner block ends the life of this handle before removeDatabase, which warns about a
        // connection still in use otherwise. The false keeps the lookup from opening a closed
        // connection.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

QJsonValue IMStore::value(const QString &key) const {
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("SELECT value, scalar FROM kv WHERE key = ?"));
    q.addBindValue(key);
    if (!q.exec() || !q.next())
        return QJsonValue();
    return jsonValue(q.value(0).toString(), q.value(1).toBool());
}

void IMStore::setValue(const QString &key, const QJsonValue &value) {
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO kv (key, value, scalar) VALUES (?, ?, ?)"));
    q.addBindValue(key);
    q.addBindValue(jsonText(value));
    q.addBindValue(!value.isArray() && !value.isObject());
    q.exec();
}

QList<QJsonObject> IMStore::conversations() const {
    QList<QJsonObject> out;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    // Sorted by id, not by recent activity; a caller that wants another order has to sort.
    if (q.exec(QStringLiteral("SELECT saved FROM conversations ORDER BY id")))
        while (q.next())
            out << QJsonDocument::fromJson(q.value(0).toString().toUtf8()).object();
    return out;
}

void IMStore::saveConversation(const QString &id, const QJsonObject &saved) {
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO conversations (id, saved) VALUES (?, ?)"));
    q.addBindValue(id);
    q.addBindValue(QString::fromUtf8(QJsonDocument(saved).toJson(QJsonDocument::Compact)));
    q.exec();
}

void IMStore::removeConversation(const QString &id) {
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("DELETE FROM conversations WHERE id = ?"));
    q.addBindValue(id);
    q.exec();
    // No foreign key links the two tables, so the messages need a delete of their own.
    removeMessages(id);
}

// Sorts newest first so that LIMIT and OFFSET count from the newest end, then prepends to turn the
// page round. With times 10, 20, 30, 40, skip 1 and count 2, the query yields 30, 20 and the list
// is 20, 30. SQLite takes a negative count as no limit.
QList<QJsonObject> IMStore::messages(const QString &conversationId, int skip, int count) const {
    QList<QJsonObject> out;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral(
        "SELECT message FROM messages WHERE conversation = ? ORDER BY time DESC, seq DESC LIMIT ? OFFSET ?"));
    q.addBindValue(conversationId);
    q.addBindValue(count);
    q.addBindValue(skip);
    if (q.exec())
        while (q.next())
            out.prepend(QJsonDocument::fromJson(q.value(0).toString().toUtf8()).object());
    return out;
}

int IMStore::messageCount(const QString &conversationId) const {
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM messages WHERE conversation = ?"));
    q.addBindValue(conversationId);
    return q.exec() && q.next() ? q.value(0).toInt() : 0;
}

bool IMStore::hasMessage(const QString &conversationId, const QString &messageId) const {
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("SELECT 1 FROM messages WHERE conversation = ? AND id = ?"));
    q.addBindValue(conversationId);
    q.addBindValue(messageId);
    return q.exec() && q.next();
}

// Saving an id again replaces only the JSON: the row keeps its first time and seq, so an edited
// message stays in its place. One saved at time 100 and again at 200 still sorts at 100. INSERT OR
// REPLACE would make a new row and move it.
void IMStore::saveMessage(const QString &conversationId, const QString &messageId, qint64 time,
                          const QJsonObject &message) {
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("INSERT INTO messages (conversation, id, time, message) VALUES (?, ?, ?, ?)"
                             " ON CONFLICT (conversation, id) DO UPDATE SET message = excluded.message"));
    q.addBindValue(conversationId);
    q.addBindValue(messageId);
    q.addBindValue(time);
    q.addBindValue(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    if (!q.exec())
        qCWarning(lcKits) << "im: a message was not stored:" << q.lastError().text();
}

void IMStore::removeMessage(const QString &conversationId, const QString &messageId) {
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("DELETE FROM messages WHERE conversation = ? AND id = ?"));
    q.addBindValue(conversationId);
    q.addBindValue(messageId);
    q.exec();
}

// The conversation's own row stays; removeConversation deletes that first and then calls this.
void IMStore::removeMessages(const QString &conversationId) {
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("DELETE FROM messages WHERE conversation = ?"));
    q.addBindValue(conversationId);
    q.exec();
}

} // namespace kits
