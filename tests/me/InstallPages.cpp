// The pages these tests open in other features, installed in the router as the shell
// installs them at start-up.
#include "account/AccountPages.h"
#include "circle/CirclePages.h"
#include "me/MePages.h"
#include "shop/address/AddressPages.h"
#include "shop/groupbuy/GroupBuyPages.h"
#include "shop/orders/OrdersPages.h"
#include "treasure/TreasurePages.h"
#include "wallet/WalletPages.h"

namespace {
[[maybe_unused]] const bool kMePagesInstalled = [] {
    AccountPages::install();
    CirclePages::install();
    MePages::install();
    AddressPages::install();
    GroupBuyPages::install();
    OrdersPages::install();
    TreasurePages::install();
    WalletPages::install();
    return true;
}();
} // namespace
