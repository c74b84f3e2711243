#pragma once

// Inside the account area: its state and its route files.
#include "server/OneTimeValues.h"
#include "server/areas/account/LoginThrottle.h"

namespace server {

class RouteTable;

struct AccountState {
    PendingLogins deviceChecks;  // logins from devices that still owe the SMS check
    PendingLogins phoneBindings; // partner logins of accounts without a phone
    PendingLogins firstLogins;   // the automatic login right after registering
    LoginThrottle throttle;      // repeated wrong passwords
};

void addLoginRoutes(RouteTable &routes); // LoginRoutes.cpp
void addCodeRoutes(RouteTable &routes);  // CodeRoutes.cpp

} // namespace server
