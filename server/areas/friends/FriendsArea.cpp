// Friends: requests, the friend list and the address-book match.
// No calls yet: its tables, seed files and routes come here.
#include "server/Area.h"

namespace server {

Area friendsArea() {
    return Area{"friends", {}, {}, nullptr, nullptr};
}

} // namespace server
