#pragma once

// The order pages other features open: my orders.
namespace OrdersRoutes {
void install();
} // namespace OrdersRoutes
