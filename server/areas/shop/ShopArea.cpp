// The shop and its orders: goods, cart, addresses, orders and payment.
// No calls yet: its tables, seed files and routes come here.
#include "server/Area.h"

namespace server {

Area shopArea() {
    return Area{"shop", {}, {}, nullptr, nullptr};
}

} // namespace server
