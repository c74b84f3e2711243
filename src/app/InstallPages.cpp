/*
 * Runs the install step of twelve feature modules, one after another. This list is the only thing
 * here that ties the modules together: a feature whose call is left out gets no pages registered
 * by this function.
 */
#include "app/InstallPages.h"

#include "account/AccountPages.h"
#include "circle/CirclePages.h"
#include "classifieds/ClassifiedsPages.h"
#include "friends/FriendsPages.h"
#include "me/MePages.h"
#include "messaging/MessagingPages.h"
#include "posts/PostsPages.h"
#include "shop/address/AddressPages.h"
#include "shop/groupbuy/GroupBuyPages.h"
#include "shop/orders/OrdersPages.h"
#include "treasure/TreasurePages.h"
#include "wallet/WalletPages.h"

void installAllPages() {
    AccountPages::install();
    MePages::install();
    CirclePages::install();
    FriendsPages::install();
    MessagingPages::install();
    PostsPages::install();
    WalletPages::install();
    AddressPages::install();
    OrdersPages::install();
    GroupBuyPages::install();
    TreasurePages::install();
    ClassifiedsPages::install();
}
