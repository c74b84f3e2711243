// Accounts and their ways in: the core account table every area keys its per-account
// rows on, login passwords, sessions, trusted devices and partner accounts.
#include "server/Area.h"
#include "server/Routes.h"
#include "server/ServerState.h"
#include "server/areas/account/AccountRoutes.h"
#include "server/areas/account/Accounts.h"
#include "server/areas/account/Sessions.h"

namespace server {

namespace {

// Looks the account up by phone number and hands its row id straight to issueToken, so no
// password, device check or throttle is involved. An unknown number gives an empty string, and so
// does an empty one, because userIdByMobile never matches an empty value.
QString issueTokenFor(ServerState &state, const QString &mobile) {
    const auto user = userIdByMobile(state.db, mobile);
    return user ? issueToken(state, *user) : QString();
}

// The left side of the && guards the dereference: an unknown number yields false before
// trustDevice runs. For a known number an empty device id still yields true, although no row is
// written.
bool trustDeviceOf(ServerState &state, const QString &mobile, const QString &deviceId) {
    const auto user = userIdByMobile(state.db, mobile);
    return user && trustDevice(state.db, *user, deviceId);
}

} // namespace

// Gathers the tables, routes and hooks of the area into one value. Two table rules carry logic
// elsewhere: "mobile" is UNIQUE but nullable, so any number of accounts can wait without a phone
// as long as they hold NULL and not an empty text, and a missing "credentials" row is how an
// account without a password is told apart. The key of "partner_accounts" ties one partner
// identity to one account.
Area accountArea() {
    Area area{
        "account",
        {
            {"users", "id INTEGER PRIMARY KEY,"
                      " account_id TEXT NOT NULL UNIQUE,"
                      " mobile TEXT UNIQUE,"
                      " nick_name TEXT NOT NULL DEFAULT '',"
                      " img_path TEXT NOT NULL DEFAULT '',"
                      " sex INTEGER NOT NULL DEFAULT 0,"
                      " login_type TEXT NOT NULL DEFAULT '0',"
                      " member_type TEXT NOT NULL DEFAULT '0',"
                      " account_status TEXT NOT NULL DEFAULT '0',"
                      " province_id INTEGER REFERENCES regions (id),"
                      " city_id INTEGER REFERENCES regions (id),"
                      " country_id INTEGER REFERENCES regions (id)"},
            {"credentials", "user_id INTEGER PRIMARY KEY REFERENCES users (id), password_hash TEXT NOT NULL"},
            {"sessions", "token_hash TEXT PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users (id),"
                         " created_at TEXT NOT NULL"},
            // When each session was last used, once a minute at most.
            {"session_uses", "token_hash TEXT PRIMARY KEY, last_used_at TEXT NOT NULL"},
            {"trusted_devices", "user_id INTEGER NOT NULL REFERENCES users (id), device_id TEXT NOT NULL,"
                                " added_at TEXT NOT NULL, PRIMARY KEY (user_id, device_id)"},
            {"partner_accounts",
             "oauth_type TEXT NOT NULL, partner_id TEXT NOT NULL,"
             " user_id INTEGER NOT NULL REFERENCES users (id), PRIMARY KEY (oauth_type, partner_id)"},
        },
        {},
        [](RouteTable &routes) {
            addLoginRoutes(routes);
            addCodeRoutes(routes);
        },
        nullptr,
    };
    area.userForToken = userForToken;
    area.forTesting.issueToken = issueTokenFor;
    area.forTesting.trustDevice = trustDeviceOf;
    return area;
}

} // namespace server
