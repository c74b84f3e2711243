/*
 * Keeps failure counts per account and per address in memory and turns them into the standing of a
 * login try. A caller reads standing() first, then started() charges the try to both counts, and
 * succeeded() takes it back, given the standing read earlier. Each count runs in a window of
 * kMemorySecs that starts at its first failure and does not slide with later ones.
 */
#include "server/areas/account/LoginThrottle.h"

#include "server/OneTimeValues.h"

namespace server {

bool LoginThrottle::waiting(const Failures *failures, int free) {
    if (!failures || failures->count < free || failures->first.secsTo(now()) >= kMemorySecs)
        return false;
    // The cap of 20 keeps the shift from overflowing however high the count climbs. With 5 free,
    // the fifth failure waits 2 s, the eighth 2 << 3 = 16 s, and the fourteenth 1024 s, cut to
    // 900.
    const int doublings = qMin(failures->count - free, 20);
    const qint64 wait = qMin(kLongestWaitSecs, kFirstWaitSecs << doublings);
    return failures->last.secsTo(now()) < wait;
}

void LoginThrottle::count(Failures &failures) {
    const QDateTime at = now();
    // A count of 0 is an entry operator[] has just made, its times still null; it opens a window
    // as an expired one does.
    if (failures.count == 0 || failures.first.secsTo(at) >= kMemorySecs)
        failures = Failures{0, at, at};
    ++failures.count;
    failures.last = at;
}

bool LoginThrottle::past(const Failures *failures, int free) {
    return failures && failures->count >= free && failures->first.secsTo(now()) < kMemorySecs;
}

LoginThrottle::Standing LoginThrottle::standing(qint64 userId, const QString &address) const {
    const auto account = m_accounts.constFind(userId);
    const auto from = m_addresses.constFind(address);
    const Failures *accountFailures = account == m_accounts.constEnd() ? nullptr : &account.value();
    if (waiting(accountFailures, kFreeAccountFailures) ||
        waiting(from == m_addresses.constEnd() ? nullptr : &from.value(), kFreeAddressFailures))
        return Standing::Blind;
    return past(accountFailures, kFreeAccountFailures) ? Standing::Gated : Standing::Open;
}

void LoginThrottle::started(qint64 userId, const QString &address) {
    forgetOld();
    count(m_accounts[userId]);
    count(m_addresses[address]);
}

void LoginThrottle::succeeded(qint64 userId, const QString &address, Standing was) {
    // Unless the account stood open, only this try is taken back, so earlier failures still count.
    if (was == Standing::Open) {
        m_accounts.remove(userId);
    } else if (const auto it = m_accounts.find(userId); it != m_accounts.end() && --it->count <= 0) {
        m_accounts.erase(it);
    }
    const auto it = m_addresses.find(address);
    if (it != m_addresses.end() && --it->count <= 0)
        m_addresses.erase(it);
}

void LoginThrottle::forgive(qint64 userId) {
    m_accounts.remove(userId);
}

void LoginThrottle::forgetOld() {
    constexpr qsizetype kKeptBeforePruning = 1024;
    // Expired entries may linger below this size: waiting(), past() and count() check the window
    // themselves.
    if (m_accounts.size() + m_addresses.size() < kKeptBeforePruning)
        return;
    const QDateTime at = now();
    m_accounts.removeIf(
        [&at](const QHash<qint64, Failures>::iterator &it) { return it->first.secsTo(at) >= kMemorySecs; });
    m_addresses.removeIf(
        [&at](const QHash<QString, Failures>::iterator &it) { return it->first.secsTo(at) >= kMemorySecs; });
}

} // namespace server
