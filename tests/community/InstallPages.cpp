// The pages these tests open in other features, installed in the router as the shell
// installs them at start-up.
#include "account/AccountRoutes.h"
#include "circle/JQXCirclePages.h"
#include "friends/FriendsRoutes.h"
#include "me/MeRoutes.h"
#include "messaging/MessagingRoutes.h"
#include "posts/PostsRoutes.h"
#include "shop/address/AddressRoutes.h"
#include "shop/groupbuy/JQXGroupBuyPages.h"
#include "shop/orders/OrdersRoutes.h"

namespace {
[[maybe_unused]] const bool kSocialPagesInstalled = [] {
    AccountRoutes::install();
    JQXCirclePages::install();
    FriendsRoutes::install();
    MeRoutes::install();
    MessagingRoutes::install();
    PostsRoutes::install();
    AddressRoutes::install();
    JQXGroupBuyPages::install();
    OrdersRoutes::install();
    return true;
}();
} // namespace
