#pragma once

#include "server/Database.h"
#include "server/OneTimeValues.h"
#include "server/StandInServer.h"

#include <QDateTime>
#include <QHash>

namespace server {

// What the routes share: the store and the short-lived values kept in memory.
struct ServerState {
    explicit ServerState(Options opts) : options(std::move(opts)), db(options.dataDir) {}

    Options options;
    Database db;
    bool ready = false;
    NonceBook nonces;
    SmsCodes sms;
    PendingLogins deviceChecks; // logins from devices that still owe the SMS check
    PendingLogins phoneBindings; // partner logins of accounts without a phone
    PendingLogins firstLogins;   // the automatic login right after registering
    struct PayoutKey {
        QString key;
        QDateTime issued;
    };
    QHash<qint64, PayoutKey> payoutKeys; // user id -> pass code for binding the payout channel
};

} // namespace server
