// The shop and its orders: goods, cart, addresses, orders and payment.
#include "server/Area.h"
#include "server/areas/shop/ShopRoutes.h"

namespace server {

namespace {

void addShopRoutes(RouteTable &routes) {
    addAddressRoutes(routes);
    addGoodsRoutes(routes);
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
            // The hometown goods: prices in cents, the purchase limit (num), the stock
            // left and the sale state (2 on sale, 1 off sale).
            {"goods", "id INTEGER PRIMARY KEY, category_id INTEGER NOT NULL DEFAULT 1, title TEXT NOT NULL,"
                      " content TEXT NOT NULL DEFAULT '', price_cents INTEGER NOT NULL,"
                      " pref_price_cents INTEGER NOT NULL, group_price_cents INTEGER NOT NULL,"
                      " group_num INTEGER NOT NULL DEFAULT 2, num INTEGER NOT NULL, stock INTEGER NOT NULL,"
                      " sale_num INTEGER NOT NULL DEFAULT 0, status INTEGER NOT NULL DEFAULT 2,"
                      " pic TEXT NOT NULL DEFAULT '', smallpic TEXT NOT NULL DEFAULT '',"
                      " discount TEXT NOT NULL DEFAULT '', rush_time TEXT NOT NULL DEFAULT '', add_time TEXT NOT NULL"},
            // The captioned detail pictures of the goods, in order of id.
            {"goods_pics", "id INTEGER PRIMARY KEY, product_id INTEGER NOT NULL REFERENCES goods (id),"
                           " type TEXT NOT NULL DEFAULT '1', pic TEXT NOT NULL, vid TEXT NOT NULL DEFAULT '',"
                           " description TEXT NOT NULL DEFAULT ''"},
            // A user's cart: one line per goods; name, price and picture are the goods' own.
            {"cart_lines", "id INTEGER PRIMARY KEY AUTOINCREMENT, user_id INTEGER NOT NULL REFERENCES users (id),"
                           " product_id INTEGER NOT NULL REFERENCES goods (id), num INTEGER NOT NULL,"
                           " add_time TEXT NOT NULL, UNIQUE (user_id, product_id)"},
        },
        {"CREATE INDEX IF NOT EXISTS addresses_user ON addresses (user_id, id)",
         "CREATE INDEX IF NOT EXISTS goods_pics_product ON goods_pics (product_id, id)"},
        addShopRoutes,
        nullptr,
    };
}

} // namespace server
