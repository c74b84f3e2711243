// The region tree for address forms: provinces, then a region's children.
#include "server/Routes.h"

#include "server/ServerState.h"

#include <QJsonArray>
#include <QJsonObject>

namespace server {

namespace {

Reply regionList(const Database &db, const QVariant &parent) {
    // In SQL a comparison with NULL is never true, so the top level needs its own IS NULL query; a
    // null parent selects it.
    const auto rows = parent.isNull()
                          ? db.select(QStringLiteral("SELECT id, name, type FROM regions WHERE parent_id IS NULL ORDER BY id"))
                          : db.select(QStringLiteral("SELECT id, name, type FROM regions WHERE parent_id = ? ORDER BY id"),
                                      {parent});
    // A region without children, or an id that does not exist, gives a successful reply with an
    // empty array.
    QJsonArray regions;
    for (const auto &row : rows) {
        // regionId goes out as text and is the value a client sends back to get the next level
        // down.
        regions.append(QJsonObject{
            {QStringLiteral("regionId"), row.value(QStringLiteral("id")).toString()},
            {QStringLiteral("regionName"), row.value(QStringLiteral("name")).toString()},
            {QStringLiteral("type"), row.value(QStringLiteral("type")).toLongLong()},
        });
    }
    return success(regions);
}

Reply provinces(Call &call) {
    // A null QVariant asks for the regions that have no parent.
    return regionList(call.db(), QVariant());
}

Reply children(Call &call) {
    const auto id = positiveId(call.text(QStringLiteral("regionId")));
    if (!id)
        return badParameter();
    return regionList(call.db(), *id);
}

} // namespace

void addRegionRoutes(RouteTable &routes) {
    routes.add(QStringLiteral("main/address/province"), Get | Post, Access::Public, provinces);
    routes.add(QStringLiteral("main/address/region"), Get | Post, Access::Public, children);
}

} // namespace server
