#pragma once

// The address pages other features open: my addresses, the city and the region choosers.
namespace AddressPages {
void install();
} // namespace AddressPages
