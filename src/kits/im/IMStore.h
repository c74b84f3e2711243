#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

namespace kits {

// The signed-in person's messaging data on this machine: conversations, messages and
// the lists the kit keeps (friends, tribes, profiles...), in an SQLite file only its
// owner may read, or in memory.
class IMStore {
public:
    // An empty file keeps everything in memory.
    explicit IMStore(const QString &file);
    ~IMStore();
    IMStore(const IMStore &) = delete;
    IMStore &operator=(const IMStore &) = delete;

    // The store of one person under `dir`.
    static QString fileFor(const QString &dir, const QString &personId);

    bool isOpen() const { return m_open; }
    QString file() const { return m_file; }

    QJsonValue value(const QString &key) const;
    void setValue(const QString &key, const QJsonValue &value);

    QList<QJsonObject> conversations() const;
    void saveConversation(const QString &id, const QJsonObject &saved);
    // With its messages.
    void removeConversation(const QString &id);

    // `count` messages before the `skip` newest, oldest first.
    QList<QJsonObject> messages(const QString &conversationId, int skip, int count) const;
    int messageCount(const QString &conversationId) const;
    bool hasMessage(const QString &conversationId, const QString &messageId) const;
    void saveMessage(const QString &conversationId, const QString &messageId, qint64 time, const QJsonObject &message);
    void removeMessage(const QString &conversationId, const QString &messageId);
    void removeMessages(const QString &conversationId);

private:
    QString m_connection;
    QString m_file;
    bool m_open = false;
};

} // namespace kits
