// The pages these tests open in other features, installed in the router as the shell
// installs them at start-up.
#include "account/AccountRoutes.h"
#include "messaging/MessagingRoutes.h"
#include "treasure/TreasureRoutes.h"

namespace {
[[maybe_unused]] const bool kTreasurePagesInstalled = [] {
    AccountRoutes::install();
    MessagingRoutes::install();
    TreasureRoutes::install();
    return true;
}();
} // namespace
