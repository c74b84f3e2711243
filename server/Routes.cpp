/*
 * Finds the handler for a path and method, and gives handlers their view of the call: parameters,
 * token, caller and link addresses. Routes are registered through add, which refuses overlapping
 * methods on one route and remembers the refusal; find relies on that to have at most one match.
 * Lookups hand out pointers into the table, so it must not change while they are in use.
 */
#include "server/Routes.h"

#include "server/Area.h"
#include "server/ServerState.h"

#include <QRegularExpression>

#include <algorithm>

namespace server {

Database &Call::db() const {
    return state.db;
}

// The first match wins, even an empty one: an empty query value hides a filled form field of the
// same name.
std::optional<QString> Call::param(const QString &name) const {
    for (const NameValues *list : {&request.query, &request.form}) {
        for (const auto &[key, value] : *list) {
            if (key == name)
                return value;
        }
    }
    return std::nullopt;
}

QString Call::token() const {
    // The header is read only when no token parameter was sent; one sent empty is returned as
    // empty.
    if (auto t = param(QStringLiteral("token")))
        return *t;
    return QString::fromUtf8(request.headers.value("token"));
}

std::optional<qint64> Call::caller() const {
    if (userId > 0)
        return userId;
    return sessionUser(state, token());
}

QString Call::origin() const {
    const QByteArray host = request.headers.value("host");
    // The Host header is the client's own text and ends up in links, so only letters, digits,
    // dots, hyphens and a port of up to five digits pass. Anything else, a missing header
    // included, falls back to the loopback address.
    static const QRegularExpression safeHost(QStringLiteral("^[A-Za-z0-9.\\-]+(:[0-9]{1,5})?$"));
    const QString h = QString::fromLatin1(host);
    if (safeHost.match(h).hasMatch())
        return QStringLiteral("http://") + h + QLatin1Char('/');
    return QStringLiteral("http://127.0.0.1/");
}

QString Call::imageUrl(const QString &path) const {
    if (path.isEmpty() || path.startsWith(QLatin1String("http://")) || path.startsWith(QLatin1String("https://")))
        return path;
    return origin() + QStringLiteral("images/") + path;
}

int methodBit(const QString &method) {
    if (method == QLatin1String("GET"))
        return Get;
    if (method == QLatin1String("POST"))
        return Post;
    return OtherMethod;
}

namespace {

QString methodNames(int methods) {
    QStringList names;
    if (methods & Get)
        names << QStringLiteral("GET");
    if (methods & Post)
        names << QStringLiteral("POST");
    if (methods & OtherMethod)
        names << QStringLiteral("OTHER");
    return names.join(QLatin1Char('|'));
}

} // namespace

bool RouteTable::add(const QString &route, int methods, Access access, Handler handler) {
    QList<Route> &entries = m_routes[route];
    // Methods are bits, so an entry for GET and POST (1 | 2 = 3) clashes with a new POST (2), as 3
    // & 2 is not zero.
    const bool taken =
        std::any_of(entries.cbegin(), entries.cend(), [methods](const Route &r) { return (r.methods & methods) != 0; });
    if (taken || methods == 0 || !handler) {
        m_refused << methodNames(methods) + QLatin1Char(' ') + route;
        // Looking the route up above created an empty entry. Left in place, it would make find
        // report the path as known and hide a wildcard that covers it.
        if (entries.isEmpty())
            m_routes.remove(route);
        return false;
    }
    entries.append(Route{route, methods, access, std::move(handler)});
    return true;
}

const QList<Route> *RouteTable::entriesFor(const QString &path) const {
    if (const auto it = m_routes.constFind(path); it != m_routes.constEnd())
        return &*it;
    // The longest "dir/*" above the path.
    for (qsizetype slash = path.lastIndexOf(QLatin1Char('/')); slash > 0;
         slash = path.lastIndexOf(QLatin1Char('/'), slash - 1)) {
        if (const auto it = m_routes.constFind(path.left(slash) + QStringLiteral("/*")); it != m_routes.constEnd())
            return &*it;
    }
    return nullptr;
}

RouteTable::Match RouteTable::find(const QString &path, const QString &method) const {
    Match match;
    const QList<Route> *entries = entriesFor(path);
    if (!entries)
        return match;
    // The path is known even if no entry takes the method. An exact route without that method does
    // not fall back to a wildcard.
    match.known = true;
    for (const Route &r : *entries) {
        if (r.methods & methodBit(method))
            match.route = &r;
    }
    return match;
}

QList<Route> RouteTable::list() const {
    QList<Route> all;
    for (const QList<Route> &entries : m_routes)
        all.append(entries);
    // The hash has no fixed order, so sorting by route and then by methods makes the list the same
    // every time.
    std::sort(all.begin(), all.end(), [](const Route &a, const Route &b) {
        return a.route != b.route ? a.route < b.route : a.methods < b.methods;
    });
    return all;
}

bool RouteTable::addSocket(const QString &path, SocketHandler handler) {
    if (m_sockets.contains(path) || !handler) {
        m_refused << QStringLiteral("SOCKET ") + path;
        return false;
    }
    m_sockets.insert(path, std::move(handler));
    return true;
}

const SocketHandler *RouteTable::socketHandler(const QString &path) const {
    const auto it = m_sockets.constFind(path);
    return it == m_sockets.constEnd() ? nullptr : &it.value();
}

} // namespace server
