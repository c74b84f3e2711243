// The pages these tests open in other features, installed in the router as the shell
// installs them at start-up.
#include "account/AccountRoutes.h"
#include "circle/JQXCirclePages.h"
#include "me/MeRoutes.h"
#include "shop/address/AddressRoutes.h"
#include "shop/groupbuy/JQXGroupBuyPages.h"
#include "shop/orders/OrdersRoutes.h"
#include "treasure/TreasureRoutes.h"
#include "wallet/WalletRoutes.h"

namespace {
[[maybe_unused]] const bool kMePagesInstalled = [] {
    AccountRoutes::install();
    JQXCirclePages::install();
    MeRoutes::install();
    AddressRoutes::install();
    JQXGroupBuyPages::install();
    OrdersRoutes::install();
    TreasureRoutes::install();
    WalletRoutes::install();
    return true;
}();
} // namespace
