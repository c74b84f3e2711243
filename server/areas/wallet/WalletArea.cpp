// The wallet area: peaches, money, withdrawals, the identity check and gifts of
// peaches, kept per account in "wallets".
#include "server/Area.h"
#include "server/Routes.h"
#include "server/ServerState.h"
#include "server/areas/account/Accounts.h"
#include "server/areas/wallet/Identity.h"
#include "server/areas/wallet/WalletRoutes.h"

namespace server {

namespace {

// Safe to repeat: for an existing wallet the insert is ignored and changes 0 rows, which still
// counts as success, hence >= 0 and not == 1. Only user_id is given, so a new NOT NULL column in
// wallets needs a default.
bool addWallet(ServerState &state, qint64 userId) {
    return state.db.exec(QStringLiteral("INSERT OR IGNORE INTO wallets (user_id) VALUES (?)"), {userId}) >= 0;
}

void addWalletRoutes(RouteTable &routes) {
    addPeachRoutes(routes);
    addWithdrawalRoutes(routes);
    addIdentityRoutes(routes);
    addGiftRoutes(routes);
}

// False for a phone number without an account as well as for an account with no review under way.
bool finishReviewOf(ServerState &state, const QString &mobile, bool passed) {
    const auto user = userIdByMobile(state.db, mobile);
    return user && finishIdentityReview(state, *user, passed);
}

} // namespace

// Describes the area to the server: its tables, an index, its routes and the step that gives an
// account its wallet row. The CHECK constraints are a last barrier behind the conditions in the
// route statements: an update that would take money_cents or peach_num below zero fails.
Area walletArea() {
    // The values are given by position, so their order must follow the fields of Area. The
    // identity_status numbers must stay equal to those of IdentityStatus, because the routes cast
    // between the two.
    Area area{
        "wallet",
        {
            // identity_status: 0 none handed in, 1 under review, 2 passed, 3 refused.
            {"wallets", "user_id INTEGER PRIMARY KEY REFERENCES users (id),"
                        " money_cents INTEGER NOT NULL DEFAULT 0 CHECK (money_cents >= 0),"
                        " frozen_cents INTEGER NOT NULL DEFAULT 0 CHECK (frozen_cents >= 0),"
                        " peach_num INTEGER NOT NULL DEFAULT 0 CHECK (peach_num >= 0),"
                        " frozen_peach INTEGER NOT NULL DEFAULT 0,"
                        " hundred_peach INTEGER NOT NULL DEFAULT 0,"
                        " thousand_peach INTEGER NOT NULL DEFAULT 0,"
                        " tenthousand_peach INTEGER NOT NULL DEFAULT 0,"
                        " payout_bound INTEGER NOT NULL DEFAULT 0,"
                        " identity_status INTEGER NOT NULL DEFAULT 0 CHECK (identity_status BETWEEN 0 AND 3),"
                        " identity_submitted_at TEXT"},
            {"withdrawals", "id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users (id),"
                            " money_cents INTEGER NOT NULL CHECK (money_cents > 0), status INTEGER NOT NULL DEFAULT 0,"
                            " add_time TEXT NOT NULL"},
            {"identity_cards", "id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users (id),"
                               " front_path TEXT NOT NULL, back_path TEXT NOT NULL, submitted_at TEXT NOT NULL"},
            {"peach_gifts",
             "id INTEGER PRIMARY KEY, from_user_id INTEGER NOT NULL REFERENCES users (id),"
             " to_user_id INTEGER NOT NULL REFERENCES users (id), count INTEGER NOT NULL CHECK (count > 0),"
             " content TEXT NOT NULL DEFAULT '', add_time TEXT NOT NULL"},
        },
        {"CREATE INDEX IF NOT EXISTS withdrawals_user ON withdrawals (user_id, add_time)"},
        addWalletRoutes,
        addWallet,
    };
    // The hook takes a phone number, while the review is kept by user id, so finishReviewOf
    // translates between them.
    area.forTesting.finishIdentityReview = finishReviewOf;
    return area;
}

} // namespace server
