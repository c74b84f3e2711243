// Group buys: the offers, the groups and joining them.
// No calls yet: its tables, seed files and routes come here.
#include "server/Area.h"

namespace server {

Area groupBuyArea() {
    return Area{"groupbuy", {}, {}, nullptr, nullptr};
}

} // namespace server
