// The region tree for address forms and home regions: provinces (type 1), their
// cities (2) and areas (3).
#include "server/Area.h"
#include "server/Helpers.h"
#include "server/Routes.h"

namespace server {

namespace {

// Serves the region tree one level at a time from a single table, in which parent_id links a row
// to the one above it. A client asks for the provinces first, then passes a received regionId to
// children, which gives a province's cities or a city's areas.
const Key kRegionKeys[] = {
    {"regionId", "id"},
    {"regionName", "name"},
    {"type", "type", As::Number},
};

Reply provinces(Call &call) {
    // The top level is recognised by its missing parent, not by its type.
    const auto rows =
        call.db().select(QStringLiteral("SELECT id, name, type FROM regions WHERE parent_id IS NULL ORDER BY id"));
    return success(rowsJson(call, rows, kRegionKeys));
}

Reply children(Call &call) {
    const auto id = positiveId(call.text(QStringLiteral("regionId")));
    if (!id)
        return badParameter();
    // An id that is unknown or has nothing below it gives an empty list, not an error.
    const auto rows =
        call.db().select(QStringLiteral("SELECT id, name, type FROM regions WHERE parent_id = ? ORDER BY id"), {*id});
    return success(rowsJson(call, rows, kRegionKeys));
}

} // namespace

Area regionsArea() {
    return Area{
        "regions",
        {
            {"regions", "id INTEGER PRIMARY KEY, parent_id INTEGER REFERENCES regions (id), name TEXT NOT NULL,"
                        " type INTEGER NOT NULL"},
        },
        {"CREATE INDEX IF NOT EXISTS regions_parent ON regions (parent_id)"},
        [](RouteTable &routes) {
            routes.add(QStringLiteral("main/address/province"), Get | Post, Access::Public, provinces);
            routes.add(QStringLiteral("main/address/region"), Get | Post, Access::Public, children);
        },
        nullptr,
    };
}

} // namespace server
