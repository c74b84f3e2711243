#include "server/areas/account/Sessions.h"

#include "server/ServerState.h"
#include "server/areas/messaging/MessagingAccounts.h"

#include "platform/foundation/Clock.h"

#include <QCryptographicHash>

namespace server {

namespace {

constexpr qint64 kUseRecordSecs = 60;

QString tokenHash(const QString &token) {
    return QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// The times a session is judged by, as the store writes times: a session last used
// at or before `ended` has ended, one used at or before `recordDue` gets its use
// written. Made once a second of the clock, since reading the wall clock's zone costs
// more than the rest of the check.
struct Cutoffs {
    QString ended;
    QString recordDue;
};

const Cutoffs &cutoffs(const ServerState &state) {
    struct Cache {
        std::weak_ptr<void> clock; // the clock's life, so a new clock at the same place counts as new
        qint64 second = -1;
        qint64 idleSecs = -1;
        Cutoffs cutoffs;
    };
    static Cache cache;
    const platform::Clock &clock = platform::Clock::current();
    const qint64 second = clock.nowMs() / 1000;
    const std::weak_ptr<void> life = clock.life().weak();
    const bool sameClock = !cache.clock.expired() && !cache.clock.owner_before(life) && !life.owner_before(cache.clock);
    if (!sameClock || cache.second != second || cache.idleSecs != state.options.sessionIdleSecs) {
        const QDateTime current = now();
        // Whole seconds apart, as QDateTime::secsTo counts: idle > limit.
        cache = Cache{life, second, state.options.sessionIdleSecs,
                      Cutoffs{timeText(current.addSecs(-(state.options.sessionIdleSecs + 1))),
                              timeText(current.addSecs(-kUseRecordSecs))}};
    }
    return cache.cutoffs;
}

} // namespace

QString issueToken(ServerState &state, qint64 userId) {
    const QString token = state.random.hex(32);
    if (state.db.insert(QStringLiteral("INSERT INTO sessions (token_hash, user_id, created_at) VALUES (?, ?, ?)"),
                        {tokenHash(token), userId, timeText(now())}) < 0)
        return QString();
    return token;
}

std::optional<qint64> userForToken(ServerState &state, const QString &token) {
    if (token.isEmpty())
        return std::nullopt;
    Database &db = state.db;
    const QString hash = tokenHash(token);
    const auto row =
        db.selectOne(QStringLiteral("SELECT s.user_id, COALESCE(u.last_used_at, s.created_at) AS used"
                                    " FROM sessions s LEFT JOIN session_uses u ON u.token_hash = s.token_hash"
                                    " WHERE s.token_hash = ?"),
                     {hash});
    if (!row)
        return std::nullopt;
    // Times are written "yyyy-MM-dd HH:mm:ss", which sorts as time does.
    const QString used = row->value(QStringLiteral("used")).toString();
    const Cutoffs &at = cutoffs(state);
    if (!used.isEmpty() && used <= at.ended) {
        // Ended either way: a store that cannot drop it now drops it on a later use.
        (void)revokeToken(db, token);
        const qint64 userId = row->value(QStringLiteral("user_id")).toLongLong();
        // The last of the account's sessions ended: so does its messaging access.
        if (accountSessions(state, userId).kind != AccountSessions::Live)
            endRelayAccess(state, userId);
        return std::nullopt;
    }
    // Written at most once a minute, so busy sessions do not write on every call.
    // A use not written (a full disk) only ends the session sooner.
    if (used.isEmpty() || used <= at.recordDue)
        (void)db.exec(QStringLiteral("INSERT OR REPLACE INTO session_uses (token_hash, last_used_at) VALUES (?, ?)"),
                      {hash, timeText(now())});
    return row->value(QStringLiteral("user_id")).toLongLong();
}

bool revokeToken(Database &db, const QString &token) {
    const QString hash = tokenHash(token);
    return db.exec(QStringLiteral("DELETE FROM sessions WHERE token_hash = ?"), {hash}) >= 0 &&
           db.exec(QStringLiteral("DELETE FROM session_uses WHERE token_hash = ?"), {hash}) >= 0;
}

bool revokeSessions(Database &db, qint64 userId) {
    return db.exec(QStringLiteral("DELETE FROM session_uses WHERE token_hash IN"
                                  " (SELECT token_hash FROM sessions WHERE user_id = ?)"),
                   {userId}) >= 0 &&
           db.exec(QStringLiteral("DELETE FROM sessions WHERE user_id = ?"), {userId}) >= 0;
}

AccountSessions accountSessions(ServerState &state, qint64 userId) {
    const auto row =
        state.db.selectOne(QStringLiteral("SELECT COUNT(*) AS n, MAX(COALESCE(u.last_used_at, s.created_at)) AS used"
                                          " FROM sessions s LEFT JOIN session_uses u ON u.token_hash = s.token_hash"
                                          " WHERE s.user_id = ?"),
                           {userId});
    if (!row || row->value(QStringLiteral("n")).toLongLong() == 0)
        return {};
    const QDateTime used =
        QDateTime::fromString(row->value(QStringLiteral("used")).toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QDateTime until = used.addSecs(state.options.sessionIdleSecs);
    if (!used.isValid() || until < now())
        return {AccountSessions::Ended, {}};
    return {AccountSessions::Live, until};
}

} // namespace server
