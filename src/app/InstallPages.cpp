#include "app/InstallPages.h"

#include "account/AccountRoutes.h"
#include "circle/JQXCirclePages.h"
#include "classifieds/ClassifiedsRoutes.h"
#include "friends/FriendsRoutes.h"
#include "me/MeRoutes.h"
#include "messaging/MessagingRoutes.h"
#include "posts/PostsRoutes.h"
#include "shop/address/AddressRoutes.h"
#include "shop/groupbuy/JQXGroupBuyPages.h"
#include "shop/orders/OrdersRoutes.h"
#include "treasure/TreasureRoutes.h"
#include "wallet/WalletRoutes.h"

void installAllPages() {
    AccountRoutes::install();
    MeRoutes::install();
    JQXCirclePages::install();
    FriendsRoutes::install();
    MessagingRoutes::install();
    PostsRoutes::install();
    WalletRoutes::install();
    AddressRoutes::install();
    OrdersRoutes::install();
    JQXGroupBuyPages::install();
    TreasureRoutes::install();
    ClassifiedsRoutes::install();
}
