#pragma once

#include <QByteArray>
#include <QHash>
#include <QHttpServer>
#include <QString>

#include <memory>

namespace classifieds_test {

// A small server of the test's own for answers the stand-in never gives: each path
// ("/test/shopUsed/list") answers its body under its content type; other paths 404.
// point() turns the main and test hosts to it.
class CannedHost {
public:
    CannedHost();
    void answer(const QString &path, const QByteArray &body, const QByteArray &contentType = "application/json");
    void point();
    QString base() const;
    int hits(const QString &path) const { return m_hits.value(path); }

private:
    struct Canned {
        QByteArray body;
        QByteArray contentType;
    };
    QHttpServer m_server;
    quint16 m_port = 0;
    QHash<QString, Canned> m_answers;
    QHash<QString, int> m_hits;
};

} // namespace classifieds_test
