// The friend circle: posts of a person's contacts, likes and comments.
// No calls yet: its tables, seed files and routes come here.
#include "server/Area.h"

namespace server {

Area circleArea() {
    return Area{"circle", {}, {}, nullptr, nullptr};
}

} // namespace server
