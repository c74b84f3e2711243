/*
 * Gives out short-lived values kept in memory and checks them when they come back. Nonces and SMS
 * signs go through OneTimeBook, while pending logins and SMS codes keep their own maps. Ages are
 * read from the platform clock, and a value has expired once its age reaches the lifetime. Stale
 * records leave when something new is added, so each lookup tests the age for itself.
 * waitBeforeCheckMs only reports a delay: consumeCode does not apply it, so the caller has to wait
 * first.
 */
#include "server/OneTimeValues.h"

#include "server/Random.h"

#include "platform/foundation/Clock.h"

#include <QCryptographicHash>

namespace server {

QDateTime now() {
    return platform::Clock::current().currentDateTime();
}

QString timeText(const QDateTime &time) {
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString nowText() {
    struct Cache {
        std::weak_ptr<void> clock; // the clock's life: a new clock at the same place is new
        qint64 second = -1;
        QString text;
    };
    static Cache cache;
    const platform::Clock &clock = platform::Clock::current();
    const std::weak_ptr<void> life = clock.life().weak();
    const qint64 second = clock.nowMs() / 1000;
    // Two weak pointers share an owner when neither orders before the other. The cache starts with
    // an empty one, which counts as expired, so the first call builds the text.
    const bool sameClock = !cache.clock.expired() && !cache.clock.owner_before(life) && !life.owner_before(cache.clock);
    if (!sameClock || cache.second != second)
        cache = Cache{life, second, timeText(now())};
    return cache.text;
}

namespace {

bool expired(const QDateTime &issued, qint64 lifetimeSecs) {
    return issued.secsTo(now()) >= lifetimeSecs;
}

} // namespace

bool sameSecret(const QString &given, const QString &expected) {
    // Digests have one fixed length, so the loop below does equal work for inputs of any size and
    // never reads past the end of b.
    const QByteArray a = QCryptographicHash::hash(given.toUtf8(), QCryptographicHash::Sha256);
    const QByteArray b = QCryptographicHash::hash(expected.toUtf8(), QCryptographicHash::Sha256);
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0 && !expected.isEmpty();
}

bool OneTimeBook::live(const Entry &entry) const {
    return platform::Clock::current().nowMs() - entry.issuedMs < m_lifetimeMs;
}

// The value stays in m_order, where finding it would take a walk; prune passes it over once it
// reaches the front.
void OneTimeBook::forget(const QString &value) {
    const auto it = m_entries.find(value);
    if (it == m_entries.end())
        return;
    const auto holder = m_byHolder.find(it->holder);
    if (holder != m_byHolder.end()) {
        // value may refer into this very list, as add passes held->first(), so it must not be read
        // after this line.
        holder->removeOne(value);
        if (holder->isEmpty())
            m_byHolder.erase(holder);
    }
    m_entries.erase(it);
}

void OneTimeBook::prune() {
    while (!m_order.empty()) {
        const auto it = m_entries.constFind(m_order.front());
        // At the cap the oldest go even if live, until one place is free: with m_total entries one
        // leaves, and the add that follows fills the book again.
        if (it != m_entries.constEnd() && live(*it) && m_entries.size() < m_total)
            break;
        forget(m_order.front());
        m_order.pop_front();
    }
}

void OneTimeBook::add(const QString &value, const QString &holder) {
    prune();
    // Loops because setPerHolder may have lowered the limit below what the holder has. The list is
    // looked up again each time, since forget erases it when it becomes empty.
    for (auto held = m_byHolder.constFind(holder); held != m_byHolder.constEnd() && held->size() >= m_perHolder;
         held = m_byHolder.constFind(holder))
        forget(held->first());
    m_byHolder[holder].append(value);
    m_entries.insert(value, Entry{holder, platform::Clock::current().nowMs()});
    m_order.push_back(value);
}

std::optional<QString> OneTimeBook::take(const QString &value) {
    const auto it = m_entries.constFind(value);
    if (it == m_entries.constEnd())
        return std::nullopt;
    // Copied because forget erases the entry, and done before the age test so that an expired
    // value goes too.
    const Entry entry = *it;
    forget(value);
    if (!live(entry))
        return std::nullopt;
    return entry.holder;
}

std::optional<QString> OneTimeBook::holderOf(const QString &value) const {
    const auto it = m_entries.constFind(value);
    if (it == m_entries.constEnd() || !live(*it))
        return std::nullopt;
    return it->holder;
}

QString NonceBook::issue(const QString &uname) {
    if (uname.isEmpty() || uname.size() > kMaxNameLength)
        return QString();
    QString nonce = m_random.hex(16);
    m_book.add(nonce, uname);
    return nonce;
}

bool NonceBook::consume(const QString &nonce) {
    return m_book.take(nonce).has_value();
}

bool NonceBook::consume(const QString &nonce, const QString &uname) {
    // An unknown or expired nonce gives nullopt, which equals no name, not even an empty one.
    return m_book.take(nonce) == uname;
}

void PendingLogins::open(qint64 userId, const QString &deviceId, const QString &key) {
    // Expired logins are swept only here; live reports them as absent but leaves them in the map.
    m_entries.removeIf(
        [](const QHash<qint64, Entry>::iterator &it) { return expired(it.value().opened, kLifetimeSecs); });
    m_entries.insert(userId, Entry{deviceId, now(), key});
}

std::optional<QString> PendingLogins::live(qint64 userId) const {
    const auto it = m_entries.constFind(userId);
    if (it == m_entries.constEnd() || expired(it->opened, kLifetimeSecs))
        return std::nullopt;
    return it->deviceId;
}

std::optional<QString> PendingLogins::live(qint64 userId, const QString &key) const {
    const auto it = m_entries.constFind(userId);
    if (it == m_entries.constEnd() || expired(it->opened, kLifetimeSecs) || it->key.isEmpty())
        return std::nullopt;
    if (!sameSecret(key, it->key))
        return std::nullopt;
    return it->deviceId;
}

void PendingLogins::close(qint64 userId) {
    m_entries.remove(userId);
}

QString SmsCodes::key(const QString &mobile, int type) {
    return mobile + QLatin1Char('#') + QString::number(type);
}

QString SmsCodes::issueSign(const QString &mobile) {
    QString sign = m_random.hex(16);
    m_signs.add(sign, mobile);
    return sign;
}

bool SmsCodes::consumeSign(const QString &mobile, const QString &sign) {
    return m_signs.take(sign) == mobile;
}

// Drops from the front of `order` what is gone, replaced, past `lifetimeMs` or over the
// cap; nothing behind the first live record is looked at.
template <class Record>
void SmsCodes::pruneFront(std::deque<Given> &order, QHash<QString, Record> &records, qint64 lifetimeMs,
                          qint64 Record::*at) {
    const qint64 nowMs = platform::Clock::current().nowMs();
    while (!order.empty()) {
        const auto it = records.constFind(order.front().key);
        // The time ties an order entry to its record. When a code given at 0 ms is replaced at
        // 60000 ms, the entry for 0 no longer matches and is popped alone, leaving the new code in
        // place.
        if (it != records.constEnd() && (*it).*at == order.front().atMs) {
            if (nowMs - (*it).*at < lifetimeMs && records.size() < kMaxKept)
                break;
            records.erase(it);
        }
        order.pop_front();
    }
}

void SmsCodes::prune() {
    pruneFront(m_codeOrder, m_codes, kCodeLifetimeSecs * 1000, &Code::issuedMs);
    pruneFront(m_failureOrder, m_failures, kFailureMemoryMs, &Failures::firstMs);
}

std::optional<QString> SmsCodes::issueCode(const QString &mobile, int type) {
    const QString k = key(mobile, type);
    const qint64 nowMs = platform::Clock::current().nowMs();
    // A used code still holds back the next one, since only its age is looked at.
    if (const auto it = m_codes.constFind(k); it != m_codes.constEnd() && nowMs - it->issuedMs < kResendSecs * 1000)
        return std::nullopt;
    prune();
    Code code{m_random.digits(6), nowMs};
    m_codes.insert(k, code);
    m_codeOrder.push_back(Given{k, nowMs});
    m_last.insert(mobile, code.code);
    // m_last keeps no order of age, so past the cap it is emptied whole.
    if (m_last.size() > kMaxKept)
        m_last.clear();
    return code.code;
}

qint64 SmsCodes::waitBeforeCheckMs(const QString &mobile, int type) const {
    const auto it = m_failures.constFind(key(mobile, type));
    if (it == m_failures.constEnd() || it->count < kFreeWrongTries ||
        platform::Clock::current().nowMs() - it->firstMs >= kFailureMemoryMs)
        return 0;
    // The fifth wrong try brings a wait of 1000 ms, the sixth 2000, the seventh 4000, and from the
    // eighth on it stays at 8000. Limiting the shift to 16 keeps the product far from overflow.
    const int doublings = qMin(it->count - kFreeWrongTries, 16);
    return qMin(kLongestWaitMs, kFirstWaitMs << doublings);
}

SmsCodes::Check SmsCodes::consumeCode(const QString &mobile, int type, const QString &code) {
    const QString k = key(mobile, type);
    const auto it = m_codes.find(k);
    if (it == m_codes.end() || it->used)
        return Check::Missing;
    const qint64 nowMs = platform::Clock::current().nowMs();
    if (nowMs - it->issuedMs >= kCodeLifetimeSecs * 1000)
        return Check::Expired;
    if (!sameSecret(code, it->code)) {
        const auto known = m_failures.constFind(k);
        // The memory runs from the first wrong try and later ones do not extend it; once it has
        // run out, counting starts again from zero.
        if (known == m_failures.constEnd() || nowMs - known->firstMs >= kFailureMemoryMs) {
            // This may erase from both maps, so neither iterator is used after it.
            prune();
            m_failures.insert(k, Failures{0, nowMs});
            m_failureOrder.push_back(Given{k, nowMs});
        }
        ++m_failures[k].count;
        return Check::Wrong;
    }
    // The record stays, marked used: another try finds Missing, and the resend interval still runs
    // from its issue time.
    it->used = true;
    m_failures.remove(k);
    return Check::Ok;
}

QString SmsCodes::lastCode(const QString &mobile) const {
    return m_last.value(mobile);
}

} // namespace server
