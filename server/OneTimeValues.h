#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <deque>

#include <optional>

namespace server {

class Random;

// Now, from the program's clock (a virtual one in tests).
QDateTime now();
// "yyyy-MM-dd HH:mm:ss", the form the service writes times in.
QString timeText(const QDateTime &time);
// timeText(now()), made once a second of the clock: reading the wall clock's zone
// costs more than most calls.
QString nowText();

// Whether `given` is the secret `expected` (never an empty one); takes as long whatever
// they hold.
bool sameSecret(const QString &given, const QString &expected);

// One-time values, each handed to a holder (an account name, a partner account) and
// found by the value itself: at most `perHolder` live ones per holder (a new one puts
// out the holder's oldest) and `total` in all, each for a lifetime. Nothing walks the
// whole book: expired values leave from the front of the order they were given in.
class OneTimeBook {
public:
    explicit OneTimeBook(qint64 lifetimeSecs, qsizetype perHolder = 16, qsizetype total = 100'000)
        : m_lifetimeMs(lifetimeSecs * 1000), m_perHolder(perHolder), m_total(total) {}

    void setPerHolder(qsizetype perHolder) { m_perHolder = qMax<qsizetype>(1, perHolder); }
    void add(const QString &value, const QString &holder);
    // The holder of a live value; the value is gone afterwards either way.
    std::optional<QString> take(const QString &value);
    // The holder of a live value, which stays.
    std::optional<QString> holderOf(const QString &value) const;
    qsizetype size() const { return m_entries.size(); }

private:
    struct Entry {
        QString holder;
        qint64 issuedMs = 0;
    };
    bool live(const Entry &entry) const;
    void forget(const QString &value);
    void prune();

    qint64 m_lifetimeMs;
    qsizetype m_perHolder;
    qsizetype m_total;
    QHash<QString, Entry> m_entries;
    QHash<QString, QStringList> m_byHolder; // oldest first
    std::deque<QString> m_order;            // every value given, oldest first (some gone already)
};

// Nonces for signed bodies: each is handed out once and accepted once.
class NonceBook {
public:
    static constexpr qint64 kLifetimeSecs = 10 * 60;
    // Longer than any account name (a phone number or an account id) can be.
    static constexpr qsizetype kMaxNameLength = 64;

    NonceBook(Random &random, qint64 perName) : m_random(random), m_book(kLifetimeSecs, qsizetype(perName)) {}

    // Empty for a name no account can have.
    QString issue(const QString &uname);
    // True the first time a live nonce is presented; it is gone afterwards.
    bool consume(const QString &nonce);
    // Same, and only for the account name it was handed out for; gone either way.
    bool consume(const QString &nonce, const QString &uname);

private:
    Random &m_random;
    OneTimeBook m_book;
};

// What the clients ask SMS codes for ("type"). The new-device check asks for its code
// with the registration purpose.
namespace sms {
inline constexpr int kRegister = 1;
inline constexpr int kBindPhone = 2;
inline constexpr int kSellPeaches = 3;
inline constexpr int kResetPassword = 4;
} // namespace sms

// Logins waiting for their second step (the SMS check of a new device, binding a phone,
// the automatic login after registering): at most one per account and purpose book,
// live for ten minutes.
class PendingLogins {
public:
    static constexpr qint64 kLifetimeSecs = 10 * 60;

    // Replaces the account's earlier one. `key`: a one-time value handed to the login
    // that opened it, which the second step has to show.
    void open(qint64 userId, const QString &deviceId, const QString &key = QString());
    // The device id a live one was opened with.
    std::optional<QString> live(qint64 userId) const;
    // The same, only for the key it was opened with (never for an empty one).
    std::optional<QString> live(qint64 userId, const QString &key) const;
    void close(qint64 userId);

private:
    struct Entry {
        QString deviceId;
        QDateTime opened;
        QString key;
    };
    QHash<qint64, Entry> m_entries;
};

// The two-step SMS exchange: a one-time sign bound to a phone number, then a six-digit
// code per phone and purpose that lives five minutes and is used once.
//
// Wrong codes never spend the phone's code: anyone may send them, and the owner's code
// must stay good. They slow the guesser instead: past a few wrong tries of one phone
// and purpose, every try of it waits before it is checked, the wait doubling with each
// further wrong one up to a ceiling, and only a caller still waiting is checked. A
// right code forgets the phone's failures; a new code can be sent as usual.
class SmsCodes {
public:
    static constexpr qint64 kSignLifetimeSecs = 5 * 60;
    static constexpr qint64 kCodeLifetimeSecs = 5 * 60;
    static constexpr qint64 kResendSecs = 60;
    static constexpr int kFreeWrongTries = 5;
    static constexpr qint64 kFirstWaitMs = 1000;
    // Below the clients' time-out, so the owner's try is answered.
    static constexpr qint64 kLongestWaitMs = 8000;
    // Failures older than this are forgotten.
    static constexpr qint64 kFailureMemoryMs = 15 * 60 * 1000;
    // Live codes and failure records kept at most (the oldest go first).
    static constexpr qsizetype kMaxKept = 100'000;

    explicit SmsCodes(Random &random) : m_random(random) {}

    QString issueSign(const QString &mobile);
    // True when the sign was made for this phone and is still live; used up either way.
    bool consumeSign(const QString &mobile, const QString &sign);
    qsizetype signCount() const { return m_signs.size(); }

    // A fresh code replacing the phone's earlier one of the same purpose; nullopt while
    // the last one is younger than the resend interval.
    std::optional<QString> issueCode(const QString &mobile, int type);

    // How long a try of this phone and purpose waits before it is checked.
    qint64 waitBeforeCheckMs(const QString &mobile, int type) const;

    enum class Check { Ok, Wrong, Expired, Missing };
    // Ok uses the code up; a wrong one counts against the phone and purpose.
    Check consumeCode(const QString &mobile, int type, const QString &code);

    QString lastCode(const QString &mobile) const;
    qsizetype codeCount() const { return m_codes.size(); }

private:
    struct Code {
        QString code;
        qint64 issuedMs = 0;
        bool used = false;
    };
    struct Failures {
        int count = 0;
        qint64 firstMs = 0;
    };
    struct Given {
        QString key;
        qint64 atMs = 0;
    };
    static QString key(const QString &mobile, int type);
    template <class Record>
    static void pruneFront(std::deque<Given> &order, QHash<QString, Record> &records, qint64 lifetimeMs,
                           qint64 Record::*at);
    void prune();

    Random &m_random;
    OneTimeBook m_signs{kSignLifetimeSecs};
    QHash<QString, Code> m_codes;
    QHash<QString, Failures> m_failures;
    // As codes were given and failure records began, oldest first; an entry whose record
    // has been replaced since is passed over.
    std::deque<Given> m_codeOrder;
    std::deque<Given> m_failureOrder;
    QHash<QString, QString> m_last; // mobile -> newest code of any purpose (for tests)
};

} // namespace server
