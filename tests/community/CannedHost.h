#pragma once

#include "server/Request.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <deque>
#include <memory>

QT_FORWARD_DECLARE_CLASS(QHttpServer)
QT_FORWARD_DECLARE_CLASS(QHttpServerResponder)

namespace community_test {

// A community host that answers what the test queued, per path, in order; unqueued
// paths answer an empty success. With holding on, answers wait until released, so a
// test can let a later request answer before an earlier one.
class CannedHost {
public:
    CannedHost();
    ~CannedHost();

    QString url() const;
    // Points "hosts/community" of the settings here (after the fixture reset them).
    void install();

    void answer(const QString &path, const QJsonObject &body);
    void answerRaw(const QString &path, const QByteArray &body, const QByteArray &contentType);
    void setHolding(bool holding) { m_holding = holding; }
    int heldCount() const { return int(m_held.size()); }
    // Gives the answer held at `index` (oldest first).
    void release(int index);

    struct Seen {
        QString method;
        QString path;
        server::NameValues params; // query or form
        QString value(const QString &name) const;
    };
    QList<Seen> requests;
    QList<Seen> requestsTo(const QString &path) const;

private:
    struct Held;
    QHttpServer *m_http = nullptr;
    quint16 m_port = 0;
    QHash<QString, std::deque<std::pair<QByteArray, QByteArray>>> m_queued;
    std::deque<std::unique_ptr<Held>> m_held;
    bool m_holding = false;
};

} // namespace community_test
