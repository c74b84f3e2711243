// The pages these tests open in other features, installed in the router as the shell
// installs them at start-up.
#include "account/AccountRoutes.h"
#include "friends/FriendsRoutes.h"
#include "messaging/MessagingRoutes.h"
#include "wallet/WalletRoutes.h"

namespace {
[[maybe_unused]] const bool kMessagingPagesInstalled = [] {
    AccountRoutes::install();
    FriendsRoutes::install();
    MessagingRoutes::install();
    WalletRoutes::install();
    return true;
}();
} // namespace
