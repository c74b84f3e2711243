#pragma once

namespace server {

class RouteTable;

// "address/addresslist", "address/add", "address/update" and "address/del".
void addAddressRoutes(RouteTable &routes);

} // namespace server
