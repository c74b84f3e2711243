#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace server {

class RouteTable;
struct ServerState;

// One table: "CREATE TABLE IF NOT EXISTS <name> (<columns>)". Its seed rows, if any,
// are server/seed/<area>/<name>.json.
struct Table {
    const char *name;
    const char *columns;
};

// StandInServer's test hooks, each served by the area whose data it touches. An account
// is named by its mobile.
struct TestHooks {
    QString (*issueToken)(ServerState &, const QString &mobile) = nullptr;
    bool (*trustDevice)(ServerState &, const QString &mobile, const QString &deviceId) = nullptr;
    bool (*finishIdentityReview)(ServerState &, const QString &mobile, bool passed) = nullptr;
    QString (*partnerCode)(ServerState &, const QString &platform, const QString &openId) = nullptr;
};

// One area of the service (account, wallet, shop, ...): its tables, its routes, the
// rows it keeps per account, and what it lends the server core. Its code lives in
// server/areas/<name>/, its seed files in server/seed/<name>/, and it is listed once,
// in server/Areas.cpp. The core reaches an area only through these hooks.
struct Area {
    const char *name;
    std::vector<Table> tables;         // made, and seeded, in this order
    std::vector<const char *> indexes; // further statements, run after the tables
    void (*addRoutes)(RouteTable &) = nullptr;
    // Gives an account this area's per-account rows, with their defaults, and leaves
    // rows that exist alone. Runs for every new account and every seeded one.
    bool (*addAccount)(ServerState &, qint64 userId) = nullptr;
    // Runs before every call is answered, so what the clock ended shows at once.
    void (*beforeCall)(ServerState &) = nullptr;
    // Something wrote to the store behind the routes (a test): look afresh at what the
    // area derives from it.
    void (*storeChanged)(ServerState &) = nullptr;
    // The account of a live session's token (using it keeps it alive); one area keeps
    // the sessions.
    std::optional<qint64> (*userForToken)(ServerState &, const QString &token) = nullptr;
    TestHooks forTesting = {};
};

// Every area, in the order their tables are made and seeded: a table refers only to
// tables of its own area or of the areas above it.
const std::vector<Area> &areas();

// Every area's routes.
void addAreaRoutes(RouteTable &routes);

// Every area's beforeCall, in list order.
void beforeCall(ServerState &state);
// Every area's storeChanged, in list order.
void storeChanged(ServerState &state);
// The account of a live session's token, from the area that keeps sessions.
std::optional<qint64> sessionUser(ServerState &state, const QString &token);
// Each test hook from the area that serves it; a hook no area serves stays null.
const TestHooks &testHooks();

} // namespace server
