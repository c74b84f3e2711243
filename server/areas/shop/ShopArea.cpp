// The shop and its orders: goods, cart, addresses, orders and payment.
#include "server/Area.h"
#include "server/areas/shop/ShopRoutes.h"

namespace server {

namespace {

void addShopRoutes(RouteTable &routes) {
    addAddressRoutes(routes);
    addGoodsRoutes(routes);
    addOrderRoutes(routes);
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
            // Orders: one row per goods, the rows of one order share its number. Amounts are
            // the service's own in cents; the address is copied when the order is made.
            // status 1 unpaid, 2 paid (to ship), 3 shipped, 4 received, 5 closed.
            {"orders", "id INTEGER PRIMARY KEY AUTOINCREMENT, order_no TEXT NOT NULL,"
                       " user_id INTEGER NOT NULL REFERENCES users (id),"
                       " product_id INTEGER NOT NULL REFERENCES goods (id), quantity INTEGER NOT NULL,"
                       " price_cents INTEGER NOT NULL, sum_cents INTEGER NOT NULL, name TEXT NOT NULL,"
                       " mobile TEXT NOT NULL, address TEXT NOT NULL, status INTEGER NOT NULL DEFAULT 1,"
                       " buy_type INTEGER NOT NULL DEFAULT 1, group_id INTEGER NOT NULL DEFAULT 0,"
                       " pay_way TEXT NOT NULL DEFAULT '', express_company TEXT NOT NULL DEFAULT '',"
                       " waybill TEXT NOT NULL DEFAULT '', listed INTEGER NOT NULL DEFAULT 1, add_time TEXT NOT NULL"},
            // A payment handed to a payment service ("02" WeChat Pay, "03" Alipay); status 1 once notified.
            {"order_trades",
             "trade_no TEXT PRIMARY KEY, order_no TEXT NOT NULL,"
             " user_id INTEGER NOT NULL REFERENCES users (id), way TEXT NOT NULL,"
             " amount_cents INTEGER NOT NULL, status INTEGER NOT NULL DEFAULT 0, add_time TEXT NOT NULL"},
            // Waybills and their trace lines; state 0 to 4 as the carriers report it.
            {"express_waybills", "waybill TEXT PRIMARY KEY, company_id TEXT NOT NULL, company_name TEXT NOT NULL,"
                                 " state INTEGER NOT NULL DEFAULT 0"},
            {"express_lines", "id INTEGER PRIMARY KEY AUTOINCREMENT, waybill TEXT NOT NULL, time TEXT NOT NULL,"
                              " context TEXT NOT NULL"},
        },
        {"CREATE INDEX IF NOT EXISTS addresses_user ON addresses (user_id, id)",
         "CREATE INDEX IF NOT EXISTS goods_pics_product ON goods_pics (product_id, id)",
         "CREATE INDEX IF NOT EXISTS orders_user ON orders (user_id, id)",
         "CREATE INDEX IF NOT EXISTS orders_no ON orders (order_no)",
         "CREATE INDEX IF NOT EXISTS express_lines_waybill ON express_lines (waybill, time)"},
        addShopRoutes,
        nullptr,
    };
}

} // namespace server
