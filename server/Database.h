#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace server {

// The stand-in's SQLite store. Every statement takes its values as
// bound parameters; nothing a client sends is ever pasted into SQL text.
class Database {
public:
    using Row = QVariantMap; // column name -> value

    // A file "yunduoli-server.sqlite" in dataDir, or a private in-memory database when
    // dataDir is empty.
    explicit Database(const QString &dataDir);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    bool isOpen() const;
    // The SQLite file; empty for an in-memory store.
    QString filePath() const { return m_file; }

    QList<Row> select(const QString &sql, const QVariantList &args = {}) const;
    std::optional<Row> selectOne(const QString &sql, const QVariantList &args = {}) const;
    // Rows changed, or -1 when the statement failed.
    [[nodiscard]] int exec(const QString &sql, const QVariantList &args = {});
    // The new row's id, or -1 when the statement failed.
    [[nodiscard]] qint64 insert(const QString &sql, const QVariantList &args = {});
    // Runs work in one transaction, committed when it answers true, else rolled back.
    bool transaction(const std::function<bool()> &work);

    // Tests: sees the text and values of every select() as it runs.
    void observeSelectsForTesting(std::function<void(const QString &, const QVariantList &)> observer);

    struct Statements;

private:
    std::unique_ptr<Statements> m_statements;
    QString m_file;
};

} // namespace server
