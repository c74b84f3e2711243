// The pages these tests open in other features, installed in the router as the shell
// installs them at start-up.
#include "account/AccountRoutes.h"
#include "me/MeRoutes.h"
#include "messaging/MessagingRoutes.h"
#include "shop/address/AddressRoutes.h"
#include "shop/groupbuy/JQXGroupBuyPages.h"
#include "shop/orders/OrdersRoutes.h"
#include "wallet/WalletRoutes.h"

namespace {
[[maybe_unused]] const bool kWalletPagesInstalled = [] {
    AccountRoutes::install();
    MeRoutes::install();
    MessagingRoutes::install();
    AddressRoutes::install();
    JQXGroupBuyPages::install();
    OrdersRoutes::install();
    WalletRoutes::install();
    return true;
}();
} // namespace
