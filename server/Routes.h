#pragma once

#include "server/Reply.h"
#include "server/Request.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

QT_FORWARD_DECLARE_CLASS(QWebSocket)

namespace server {

struct ServerState;
class Database;

// One call being answered: the request, the shared state and, on routes that check
// the token, the caller.
class Call {
public:
    Call(const RecordedRequest &request, ServerState &state) : request(request), state(state) {}

    const RecordedRequest &request;
    ServerState &state;
    qint64 userId = 0; // set on Access::Token routes

    Database &db() const;
    // A parameter from the query, the form body or a multipart text field, in that order.
    std::optional<QString> param(const QString &name) const;
    QString text(const QString &name) const { return param(name).value_or(QString()); }
    // The session token: the "token" parameter, else the "token" header.
    QString token() const;
    // The checked caller on token routes, else the account of a live token; nullopt
    // without one.
    std::optional<qint64> caller() const;
    // "http://<host the client used>/", so links in answers reach this server.
    QString origin() const;
    // A picture path relative to the image host made into a full address.
    QString imageUrl(const QString &path) const;
};

enum Method : int { Get = 1, Post = 2, OtherMethod = 4, AnyMethod = Get | Post | OtherMethod };
enum class Access { Public, Token };
using Handler = std::function<Reply(Call &)>;
// Takes a WebSocket connection opened on its endpoint; the server's state outlives it.
using SocketHandler = std::function<void(std::unique_ptr<QWebSocket>, ServerState &)>;

int methodBit(const QString &method);

struct Route {
    QString route;
    int methods = Get;
    Access access = Access::Public;
    Handler handler;
};

// Routes by "host/path"; "host/dir/*" takes every path below "host/dir/" that no
// longer route takes.
class RouteTable {
public:
    // False, and the table unchanged, when the route already takes one of these methods.
    bool add(const QString &route, int methods, Access access, Handler handler);

    struct Match {
        const Route *route = nullptr; // the route taking this method
        bool known = false;           // some route has this path
    };
    Match find(const QString &path, const QString &method) const;

    // Every route, sorted by path.
    QList<Route> list() const;
    // The routes add() refused, as "METHODS path".
    QStringList refused() const { return m_refused; }

    // A WebSocket endpoint: connections upgraded on "/<path>" ("im/") go to the handler.
    // False, and refused() names it, when the path has one already.
    bool addSocket(const QString &path, SocketHandler handler);
    // The endpoint's handler, or null: such connections are closed.
    const SocketHandler *socketHandler(const QString &path) const;
    QStringList socketPaths() const { return m_sockets.keys(); }

private:
    const QList<Route> *entriesFor(const QString &path) const;

    QHash<QString, QList<Route>> m_routes;
    QHash<QString, SocketHandler> m_sockets;
    QStringList m_refused;
};

} // namespace server
