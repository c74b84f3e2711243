#pragma once

#include "server/Reply.h"
#include "server/Request.h"

#include <QHash>
#include <QString>

#include <QVariantMap>

#include <functional>
#include <optional>
#include <variant>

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
    qint64 userId = 0;

    Database &db() const;
    // A parameter from the query, the form body or a multipart text field, in that order.
    std::optional<QString> param(const QString &name) const;
    QString text(const QString &name) const { return param(name).value_or(QString()); }
    // The session token: the "token" parameter, else the "token" header.
    QString token() const;
    // "http://<host the client used>/", so links in answers reach this server.
    QString origin() const;
    // A picture path relative to the image host made into a full address.
    QString imageUrl(const QString &path) const;
};

enum Method : int { Get = 1, Post = 2, OtherMethod = 4, AnyMethod = Get | Post | OtherMethod };
enum class Access { Public, Token };
using Handler = std::function<Reply(Call &)>;

struct Route {
    int methods = Get;
    Access access = Access::Public;
    Handler handler;
};

// Routes by "host/path".
class RouteTable {
public:
    void add(const QString &route, int methods, Access access, Handler handler);
    const Route *find(const QString &route) const;

private:
    QHash<QString, Route> m_routes;
};

int methodBit(const QString &method);

// A row of the store, or the refusal to answer with instead.
using RowOrRefusal = std::variant<QVariantMap, Reply>;

// The caller's account with the given columns (a list written in code, never taken
// from the request), or the refusal for an account that is gone.
RowOrRefusal callerRow(const Call &call, const char *columns);

// "pageNumber" (1-based) and "pageSize"; nullopt when either is not a positive integer.
struct Page {
    int number = 1;
    int size = 10;
    qint64 offset() const { return qint64(number - 1) * size; }
};
std::optional<Page> readPage(const Call &call);

// A positive whole number of at most nine digits; nullopt otherwise.
std::optional<qint64> positiveId(const QString &text);

// A mainland mobile number: eleven digits, "1" and then 3 to 9.
bool isMobile(const QString &text);

// Uses up the phone's SMS code of that purpose when `code` is it; otherwise the refusal
// to answer with.
std::optional<Reply> smsCodeRefusal(Call &call, const QString &mobile, int purpose, const QString &code);

void addPublicRoutes(RouteTable &routes);
void addDebugRoutes(RouteTable &routes);
void addUserRoutes(RouteTable &routes);
void addLoginRoutes(RouteTable &routes);
void addWalletRoutes(RouteTable &routes);
void addCollectionRoutes(RouteTable &routes);
void addRegionRoutes(RouteTable &routes);

// A picture of the image host: a file under seed/images, or a generated one.
Reply imageReply(const QString &seedDir, const QString &path);

} // namespace server
