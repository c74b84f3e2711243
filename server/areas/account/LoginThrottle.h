#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

namespace server {

// Slows password guessing without locking the owner out. Past a few wrong passwords
// an account, and past more an address, waits before its next try, the wait doubling
// with every further failure up to a ceiling. A try is never refused for that: past
// the account's free failures a right password leads on through the SMS check instead
// of to a session, and during a wait the answer does not tell a right password from a
// wrong one (both lead to the SMS check, which only the phone's owner passes). A user
// who mistypes now and then never notices.
class LoginThrottle {
public:
    static constexpr int kFreeAccountFailures = 5;
    static constexpr int kFreeAddressFailures = 20;
    static constexpr qint64 kFirstWaitSecs = 2;
    static constexpr qint64 kLongestWaitSecs = 15 * 60;
    // Failures older than this are forgotten.
    static constexpr qint64 kMemorySecs = 15 * 60;

    enum class Standing {
        Open,  // answered as usual
        Gated, // a right password leads through the SMS check
        Blind, // waiting: right and wrong answer alike, through the SMS check
    };
    Standing standing(qint64 userId, const QString &address) const;
    // A try counts as failed from its start, so tries checked side by side cannot
    // all slip through before the first is known.
    void started(qint64 userId, const QString &address);
    // It was right after all: both counts lose this try, and an account that stood
    // open is forgiven.
    void succeeded(qint64 userId, const QString &address, Standing was);
    // The owner proved themselves (a password reset, the SMS check): the account's
    // failures are forgotten.
    void forgive(qint64 userId);

private:
    struct Failures {
        int count = 0;
        QDateTime first;
        QDateTime last;
    };
    static bool waiting(const Failures *failures, int free);
    static bool past(const Failures *failures, int free);
    static void count(Failures &failures);
    void forgetOld();

    QHash<qint64, Failures> m_accounts;
    QHash<QString, Failures> m_addresses;
};

} // namespace server
