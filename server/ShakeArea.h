#pragma once

#include <QString>

namespace server {

class Database;
class RouteTable;

// The shake game's part of the service: which boxes lie in which region and kind, the
// finds and misses of each user, what a miss gives per region, and the peaches
// credited per day for the ranking.
bool createShakeSchema(Database &db);
// From seed/shake.json; runs inside the seeding transaction, after the packets.
bool seedShake(Database &db, const QString &seedDir);
void addShakeRoutes(RouteTable &routes);

} // namespace server
