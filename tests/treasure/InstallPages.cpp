// The pages these tests open in other features, installed in the router as the shell
// installs them at start-up.
#include "account/AccountPages.h"
#include "messaging/MessagingPages.h"
#include "treasure/TreasurePages.h"

namespace {
[[maybe_unused]] const bool kTreasurePagesInstalled = [] {
    AccountPages::install();
    MessagingPages::install();
    TreasurePages::install();
    return true;
}();
} // namespace
