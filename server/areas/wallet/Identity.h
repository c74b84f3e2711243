#pragma once

// What the wallet area's test hook reaches of the identity check.
#include <QtGlobal>

namespace server {

struct ServerState;

// Ends the account's identity review now, passed or refused; false when no review is
// under way.
bool finishIdentityReview(ServerState &state, qint64 userId, bool passed);

} // namespace server
