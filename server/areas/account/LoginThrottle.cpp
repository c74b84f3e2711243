#include "server/areas/account/LoginThrottle.h"

#include "server/OneTimeValues.h"

namespace server {

bool LoginThrottle::waiting(const Failures *failures, int free) {
    if (!failures || failures->count < free || failures->first.secsTo(now()) >= kMemorySecs)
        return false;
    const int doublings = qMin(failures->count - free, 20);
    const qint64 wait = qMin(kLongestWaitSecs, kFirstWaitSecs << doublings);
    return failures->last.secsTo(now()) < wait;
}

void LoginThrottle::count(Failures &failures) {
    const QDateTime at = now();
    if (failures.count == 0 || failures.first.secsTo(at) >= kMemorySecs)
        failures = Failures{0, at, at};
    ++failures.count;
    failures.last = at;
}

bool LoginThrottle::mayTry(qint64 userId, const QString &address) const {
    const auto account = m_accounts.constFind(userId);
    const auto from = m_addresses.constFind(address);
    return !waiting(account == m_accounts.constEnd() ? nullptr : &account.value(), kFreeAccountFailures) &&
           !waiting(from == m_addresses.constEnd() ? nullptr : &from.value(), kFreeAddressFailures);
}

void LoginThrottle::started(qint64 userId, const QString &address) {
    forgetOld();
    count(m_accounts[userId]);
    count(m_addresses[address]);
}

void LoginThrottle::succeeded(qint64 userId, const QString &address) {
    m_accounts.remove(userId);
    const auto it = m_addresses.find(address);
    if (it != m_addresses.end() && --it->count <= 0)
        m_addresses.erase(it);
}

void LoginThrottle::forgetOld() {
    constexpr qsizetype kKeptBeforePruning = 1024;
    if (m_accounts.size() + m_addresses.size() < kKeptBeforePruning)
        return;
    const QDateTime at = now();
    m_accounts.removeIf([&at](const QHash<qint64, Failures>::iterator &it) { return it->first.secsTo(at) >= kMemorySecs; });
    m_addresses.removeIf([&at](const QHash<QString, Failures>::iterator &it) { return it->first.secsTo(at) >= kMemorySecs; });
}

} // namespace server
