#pragma once

// The order pages other features open: my orders.
namespace OrdersPages {
void install();
} // namespace OrdersPages
