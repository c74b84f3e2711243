/*
 * Runs a small HTTP server on the loopback address that logs each request and answers it from a
 * queue kept per path, or with an empty success when that queue has run out. The handler picks the
 * answer on arrival, then either writes it or, while holding is on, stores it with its responder
 * until release() sends it. Tests queue answers and switch holding on before the requests they are
 * meant for, and read the log afterwards.
 */
#include "CannedHost.h"

#include "platform/foundation/Settings.h"

#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QPointer>
#include <QTcpSocket>

namespace community_test {

struct CannedHost::Held {
    QPointer<QTcpSocket> socket; // a cancelled request's socket is gone by the release
    std::unique_ptr<QHttpServerResponder> responder;
    QByteArray body;
    QByteArray type;
};

CannedHost::CannedHost() : m_http(new QHttpServer) {
    // No routes are registered, so every request falls through to this handler.
    m_http->setMissingHandler([this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
        Seen seen;
        seen.method =
            request.method() == QHttpServerRequest::Method::Post ? QStringLiteral("POST") : QStringLiteral("GET");
        // Drops the host's own prefix: "/community/topic/add" splits into an empty part,
        // "community" and the rest, which gives "topic/add". Queues and log use this short form.
        seen.path = request.url().path().section(QLatin1Char('/'), 2);
        seen.params = seen.method == QLatin1String("POST")
                          ? server::parseUrlEncoded(request.body())
                          : server::parseUrlEncoded(request.url().query(QUrl::FullyEncoded).toUtf8());
        requests.append(seen);
        QByteArray body = R"({"code":10000,"message":"成功","resultCode":[]})";
        QByteArray type = "application/json";
        auto &queue = m_queued[seen.path];
        if (!queue.empty()) {
            std::tie(body, type) = queue.front();
            queue.pop_front();
        }
        // The answer has already left its queue here, so answers belong to requests by order of
        // arrival, whatever the order of release.
        if (m_holding) {
            auto held = std::make_unique<Held>();
            held->socket = responder.socket();
            held->responder = std::make_unique<QHttpServerResponder>(std::move(responder));
            held->body = body;
            held->type = type;
            m_held.push_back(std::move(held));
            return;
        }
        responder.write(body, type);
    });
    // Port 0 lets the system choose a free port, which url() then reports.
    m_port = m_http->listen(QHostAddress::LocalHost, 0);
}

void CannedHost::install() {
    platform::Settings::instance().setOverride(QStringLiteral("hosts/community"), url());
}

CannedHost::~CannedHost() {
    // The held responders go first, while the server they answer for still exists.
    m_held.clear();
    delete m_http;
}

QString CannedHost::url() const {
    return QStringLiteral("http://127.0.0.1:%1/community/").arg(m_port);
}

void CannedHost::answer(const QString &path, const QJsonObject &body) {
    answerRaw(path, QJsonDocument(body).toJson(QJsonDocument::Compact), "application/json");
}

void CannedHost::answerRaw(const QString &path, const QByteArray &body, const QByteArray &contentType) {
    m_queued[path].emplace_back(body, contentType);
}

void CannedHost::release(int index) {
    if (index < 0 || index >= int(m_held.size()))
        return;
    // The entry leaves the list before it is written, so later ones move down: release(0) twice
    // gives the two oldest answers. If the client has gone, the answer is dropped.
    auto it = m_held.begin() + index;
    std::unique_ptr<Held> held = std::move(*it);
    m_held.erase(it);
    if (held->socket && held->socket->state() == QAbstractSocket::ConnectedState)
        held->responder->write(held->body, held->type);
}

QString CannedHost::Seen::value(const QString &name) const {
    for (const auto &pair : params) {
        if (pair.first == name)
            return pair.second;
    }
    return QString();
}

QList<CannedHost::Seen> CannedHost::requestsTo(const QString &path) const {
    QList<Seen> out;
    for (const auto &s : requests) {
        if (s.path == path)
            out << s;
    }
    return out;
}

} // namespace community_test
