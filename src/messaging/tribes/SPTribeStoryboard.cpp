/*
 * Turns a page's identifier into a new controller by exact, case-sensitive comparison. Each call
 * makes a fresh object without passing a parent, and a page that shows given data, such as
 * SPTribeQRCodeViewController with its tribe, must get it before its view loads.
 */
#include "messaging/tribes/SPTribeStoryboard.h"

#include "messaging/tribes/SPSearchTribeViewController.h"
#include "messaging/tribes/SPTribeInfoEditViewController.h"
#include "messaging/tribes/SPTribeListViewController.h"
#include "messaging/tribes/SPTribeMemberListViewController.h"
#include "messaging/tribes/SPTribeProfileViewController.h"
#include "messaging/tribes/SPTribeQRCodeViewController.h"
#include "messaging/tribes/SPTribeSystemConversationViewController.h"

ui::ViewController *SPTribeStoryboard::instantiate(const QString &identifier) {
    if (identifier == QLatin1String("SPSearchTribeViewController"))
        return new SPSearchTribeViewController;
    if (identifier == QLatin1String("SPTribeInfoEditViewController"))
        return new SPTribeInfoEditViewController;
    if (identifier == QLatin1String("SPTribeProfileViewController"))
        return new SPTribeProfileViewController;
    if (identifier == QLatin1String("SPTribeMemberListViewController"))
        return new SPTribeMemberListViewController;
    if (identifier == QLatin1String("SPTribeQRCodeViewController"))
        return new SPTribeQRCodeViewController;
    if (identifier == QLatin1String("SPTribeSystemConversationViewController"))
        return new SPTribeSystemConversationViewController;
    // An unknown identifier gives null, so the caller has to check the result.
    return nullptr;
}

// The list page is made only here; its class name is not among the identifiers that instantiate
// accepts.
ui::ViewController *SPTribeStoryboard::instantiateInitial() {
    return new SPTribeListViewController;
}
