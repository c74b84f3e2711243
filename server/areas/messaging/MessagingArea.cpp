// Messaging: each account's sign-in to the messaging service. Its password is made per
// account, when the account is made or seeded.
#include "server/Area.h"
#include "server/ServerState.h"
#include "server/areas/messaging/MessagingAccounts.h"

namespace server {

namespace {

bool addMessagingAccount(ServerState &state, qint64 userId) {
    return state.db.exec(QStringLiteral("INSERT OR IGNORE INTO messaging_accounts (user_id, password) VALUES (?, ?)"),
                         {userId, state.random.hex(12)}) >= 0;
}

} // namespace

QString messagingPassword(const Database &db, qint64 userId) {
    const auto row = db.selectOne(QStringLiteral("SELECT password FROM messaging_accounts WHERE user_id = ?"), {userId});
    return row ? row->value(QStringLiteral("password")).toString() : QString();
}

Area messagingArea() {
    return Area{
        "messaging",
        {
            {"messaging_accounts", "user_id INTEGER PRIMARY KEY REFERENCES users (id), password TEXT NOT NULL"},
        },
        {},
        nullptr,
        addMessagingAccount,
    };
}

} // namespace server
