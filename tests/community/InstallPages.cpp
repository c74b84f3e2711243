// The pages these tests open in other features, installed in the router as the shell
// installs them at start-up.
#include "account/AccountPages.h"
#include "circle/CirclePages.h"
#include "friends/FriendsPages.h"
#include "me/MePages.h"
#include "messaging/MessagingPages.h"
#include "posts/PostsPages.h"
#include "shop/address/AddressPages.h"
#include "shop/groupbuy/GroupBuyPages.h"
#include "shop/orders/OrdersPages.h"

namespace {
[[maybe_unused]] const bool kSocialPagesInstalled = [] {
    AccountPages::install();
    CirclePages::install();
    FriendsPages::install();
    MePages::install();
    MessagingPages::install();
    PostsPages::install();
    AddressPages::install();
    GroupBuyPages::install();
    OrdersPages::install();
    return true;
}();
} // namespace
