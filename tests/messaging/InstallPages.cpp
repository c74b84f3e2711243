// The pages these tests open in other features, installed in the router as the shell
// installs them at start-up.
#include "account/AccountPages.h"
#include "friends/FriendsPages.h"
#include "messaging/MessagingPages.h"
#include "wallet/WalletPages.h"

namespace {
[[maybe_unused]] const bool kMessagingPagesInstalled = [] {
    AccountPages::install();
    FriendsPages::install();
    MessagingPages::install();
    WalletPages::install();
    return true;
}();
} // namespace
