#pragma once

#include <QtGlobal>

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

// One area of the service (account, wallet, shop, ...): its tables, its routes and the
// rows it keeps per account. Its code lives in server/areas/<name>/, its seed files in
// server/seed/<name>/, and it is listed once, in server/Areas.cpp.
struct Area {
    const char *name;
    std::vector<Table> tables;         // made, and seeded, in this order
    std::vector<const char *> indexes; // further statements, run after the tables
    void (*addRoutes)(RouteTable &) = nullptr;
    // Gives an account this area's per-account rows, with their defaults, and leaves
    // rows that exist alone. Runs for every new account and every seeded one.
    bool (*addAccount)(ServerState &, qint64 userId) = nullptr;
};

// Every area, in the order their tables are made and seeded: a table refers only to
// tables of its own area or of the areas above it.
const std::vector<Area> &areas();

// Every area's routes.
void addAreaRoutes(RouteTable &routes);

} // namespace server
