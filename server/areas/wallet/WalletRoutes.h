#pragma once

// Inside the wallet area: its state and its route files.
#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>

namespace server {

class Call;
class RouteTable;
struct Reply;
struct ServerState;

struct WalletState {
    struct PayoutKey {
        QString key;
        QDateTime issued;
    };
    QHash<qint64, PayoutKey> payoutKeys; // user id -> pass code for binding the payout channel
};

// The identity check of an account, as "checkBingdCard" reports it.
enum class IdentityStatus { None = 0, Reviewing = 1, Passed = 2, Refused = 3 };
// The account's status; a review older than `Options::identityReviewSecs` has passed
// by now, as the operator would have passed it.
std::optional<IdentityStatus> identityStatus(ServerState &state, qint64 userId);

void addPeachRoutes(RouteTable &routes);      // PeachRoutes.cpp
void addWithdrawalRoutes(RouteTable &routes); // WithdrawalRoutes.cpp
void addIdentityRoutes(RouteTable &routes);   // IdentityRoutes.cpp
void addGiftRoutes(RouteTable &routes);       // GiftRoutes.cpp

} // namespace server
