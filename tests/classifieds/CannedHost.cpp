/*
 * Answers HTTP requests on the local machine with bodies set by a test and counts the requests for
 * each path. The constructor sets up the routes and starts listening; the handler looks in the
 * answer table at each request, so answers may be added or replaced while it runs. point() builds
 * the two host addresses from the port found at construction.
 */
#include "CannedHost.h"

#include "platform/foundation/Settings.h"

#include <QHttpServerRequest>
#include <QHttpServerResponse>

namespace classifieds_test {

CannedHost::CannedHost() {
    const auto handler = [this](const QUrl &, const QHttpServerRequest &request) {
        const QString path = request.url().path();
        // Counted before the look-up, so a path answered with 404 is a hit too.
        ++m_hits[path];
        const auto it = m_answers.constFind(path);
        if (it == m_answers.constEnd())
            return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
        return QHttpServerResponse(it->contentType, it->body);
    };
    // The QUrl placeholder takes the whole rest of the path, slashes included.
    m_server.route(QStringLiteral("/main/<arg>"), handler);
    m_server.route(QStringLiteral("/test/<arg>"), handler);
    // Port 0 lets the system pick a free port, so test runs side by side do not collide.
    m_port = m_server.listen(QHostAddress::LocalHost, 0);
}

void CannedHost::answer(const QString &path, const QByteArray &body, const QByteArray &contentType) {
    m_answers.insert(path, Canned{body, contentType});
}

void CannedHost::point() {
    auto &settings = platform::Settings::instance();
    settings.setOverride(QStringLiteral("hosts/main"), base() + QStringLiteral("main/"));
    settings.setOverride(QStringLiteral("hosts/test"), base() + QStringLiteral("test/"));
}

QString CannedHost::base() const {
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_port);
}

} // namespace classifieds_test
