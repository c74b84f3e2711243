#pragma once

namespace server {
class RouteTable;
}

namespace test {

// Adds "main/debug/echo": any method, answers what it received (method, path, query,
// form, body, headers, multipart parts).
void addEchoRoute(server::RouteTable &routes);

} // namespace test
