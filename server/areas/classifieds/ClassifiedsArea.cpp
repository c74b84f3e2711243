// Classifieds: jobs and second-hand items, their publishing and lists.
// No calls yet: its tables, seed files and routes come here.
#include "server/Area.h"

namespace server {

Area classifiedsArea() {
    return Area{"classifieds", {}, {}, nullptr, nullptr};
}

} // namespace server
