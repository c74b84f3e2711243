#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

namespace server {

// Slows password guessing: past a few wrong passwords an account, and past more an
// address, has to wait before its next try, the wait doubling with every further
// failure up to a ceiling. A user who mistypes now and then never waits.
class LoginThrottle {
public:
    static constexpr int kFreeAccountFailures = 5;
    static constexpr int kFreeAddressFailures = 20;
    static constexpr qint64 kFirstWaitSecs = 2;
    static constexpr qint64 kLongestWaitSecs = 15 * 60;
    // Failures older than this are forgotten.
    static constexpr qint64 kMemorySecs = 15 * 60;

    // Whether a try may be checked now.
    bool mayTry(qint64 userId, const QString &address) const;
    // A try counts as failed from its start, so tries checked side by side cannot
    // all slip through before the first is known.
    void started(qint64 userId, const QString &address);
    // It was right after all: the account's failures are forgiven, and the address's
    // count loses this try.
    void succeeded(qint64 userId, const QString &address);

private:
    struct Failures {
        int count = 0;
        QDateTime first;
        QDateTime last;
    };
    static bool waiting(const Failures *failures, int free);
    static void count(Failures &failures);
    void forgetOld();

    QHash<qint64, Failures> m_accounts;
    QHash<QString, Failures> m_addresses;
};

} // namespace server
