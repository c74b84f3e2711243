// The shop and its orders: goods, cart, addresses, orders and payment.
#include "server/Area.h"
#include "server/areas/shop/ShopRoutes.h"

namespace server {

namespace {

void addShopRoutes(RouteTable &routes) {
    addAddressRoutes(routes);
}

} // namespace

Area shopArea() {
    return Area{
        "shop",
        {
            // A user's delivery addresses; region names are read from the region tree.
            {"addresses", "id INTEGER PRIMARY KEY AUTOINCREMENT, user_id INTEGER NOT NULL REFERENCES users (id),"
                          " name TEXT NOT NULL, mobile TEXT NOT NULL,"
                          " province_id INTEGER NOT NULL REFERENCES regions (id),"
                          " city_id INTEGER NOT NULL REFERENCES regions (id),"
                          " area_id INTEGER NOT NULL REFERENCES regions (id), address TEXT NOT NULL,"
                          " type INTEGER NOT NULL DEFAULT 0, receipt_time INTEGER NOT NULL DEFAULT 0,"
                          " is_default INTEGER NOT NULL DEFAULT 0, add_time TEXT NOT NULL"},
        },
        {"CREATE INDEX IF NOT EXISTS addresses_user ON addresses (user_id, id)"},
        addShopRoutes,
        nullptr,
    };
}

} // namespace server
