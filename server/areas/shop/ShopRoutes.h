#pragma once

#include <QString>

namespace server {

class RouteTable;

// "address/addresslist", "address/add", "address/update" and "address/del".
void addAddressRoutes(RouteTable &routes);

// "product/products", "product/detail", "cart/add", "cart/list" and the goods web
// pages under "taste/".
void addGoodsRoutes(RouteTable &routes);

// Orders, their payment, receipt, cancelling and the waybills' traces.
void addOrderRoutes(RouteTable &routes);

} // namespace server
