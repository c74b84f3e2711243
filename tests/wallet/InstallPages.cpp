// The pages these tests open in other features, installed in the router as the shell
// installs them at start-up.
#include "account/AccountPages.h"
#include "me/MePages.h"
#include "messaging/MessagingPages.h"
#include "shop/address/AddressPages.h"
#include "shop/groupbuy/GroupBuyPages.h"
#include "shop/orders/OrdersPages.h"
#include "wallet/WalletPages.h"

namespace {
[[maybe_unused]] const bool kWalletPagesInstalled = [] {
    AccountPages::install();
    MePages::install();
    MessagingPages::install();
    AddressPages::install();
    GroupBuyPages::install();
    OrdersPages::install();
    WalletPages::install();
    return true;
}();
} // namespace
