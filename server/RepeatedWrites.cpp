/*
 * Runs a write that carries an idempotency key once and gives its repeats the same reply where
 * that reply may be kept. An entry is found by a hash of route, caller, token and key header: a
 * new one is entered as pending, the handler runs, and finish records the outcome. A repeat with
 * other content is a conflict; otherwise it gets the kept reply, waits for the pending one or runs
 * its own handler. Callbacks hold the shared state weakly, because a later reply may arrive after
 * the owner is gone.
 */
#include "server/RepeatedWrites.h"

#include "platform/foundation/Clock.h"

#include <QCryptographicHash>

namespace server {

namespace {

// The length goes in before the bytes so that neighbouring fields cannot run together: "ab", "c"
// and "a", "bc" hash differently.
void addField(QCryptographicHash &hash, QByteArrayView field) {
    const quint64 size = quint64(field.size());
    hash.addData(QByteArrayView(reinterpret_cast<const char *>(&size), sizeof size));
    hash.addData(field);
}

// What makes a repeat the same request: its route and what it carries, not how the
// body was framed (a multipart boundary differs on each send).
QByteArray fingerprint(const RecordedRequest &request) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    addField(hash, request.route().toUtf8());
    for (const NameValues *pairs : {&request.query, &request.form}) {
        // Marks where each list begins, so a pair moved from the query to the form gives another
        // fingerprint.
        addField(hash, "|");
        for (const auto &[name, value] : *pairs) {
            addField(hash, name.toUtf8());
            addField(hash, value.toUtf8());
        }
    }
    for (const RecordedRequest::Part &part : request.parts) {
        if (part.fileName.isEmpty())
            continue; // a text field is in `form`
        addField(hash, part.name.toUtf8());
        addField(hash, part.fileName.toUtf8());
        addField(hash, part.contentType);
        addField(hash, part.data);
    }
    return hash.result();
}

Reply conflict() {
    Reply reply = envelope(422, QStringLiteral("同一请求标识已用于另一请求"));
    reply.status = 422;
    return reply;
}

} // namespace

struct RepeatedWrites::State {
    struct Waiter {
        std::function<void(Reply)> done;
        std::function<Reply()> again;
    };
    struct Entry {
        // Tells this entry from a later one under the same key, so an old Ref cannot reach the new
        // one.
        quint64 serial = 0;
        QString caller;
        QByteArray fingerprint;
        qint64 atMs = 0;
        // With kept this makes three states: waiting for the first answer, answered with the reply
        // stored, and answered with only the fingerprint remembered.
        bool pending = true;
        bool kept = false;
        Reply reply;
        qsizetype bytes = 0;
        std::vector<Waiter> waiters;
    };
    struct Ref {
        QByteArray key;
        quint64 serial = 0;
    };
    struct Caller {
        std::deque<Ref> order; // answered entries, oldest first
        qsizetype count = 0;
        qsizetype bytes = 0;
    };

    QHash<QByteArray, Entry> entries;
    QHash<QString, Caller> callers;
    std::deque<Ref> order; // every answered entry, oldest first
    qsizetype bytes = 0;
    qsizetype keptCount = 0;
    quint64 nextSerial = 1;

    // The pointer holds only until entries next changes.
    Entry *find(const Ref &ref) {
        const auto it = entries.find(ref.key);
        return it != entries.end() && it->serial == ref.serial ? &it.value() : nullptr;
    }

    void drop(const QByteArray &key) {
        const auto it = entries.find(key);
        if (it == entries.end())
            return;
        // A pending entry has not been added to the totals yet; finish does that.
        if (!it->pending) {
            bytes -= it->bytes;
            keptCount -= it->kept ? 1 : 0;
            const auto caller = callers.find(it->caller);
            if (caller != callers.end()) {
                caller->bytes -= it->bytes;
                if (--caller->count <= 0)
                    callers.erase(caller);
            }
        }
        entries.erase(it);
    }

    // The oldest go first: past their time, over the caller's bounds, over the total.
    void prune(const QString &callerName) {
        const qint64 now = platform::Clock::current().nowMs();
        // Pending entries are in neither queue, so pruning never removes one. A Ref whose entry
        // has already gone is simply popped.
        while (!order.empty()) {
            const Entry *entry = find(order.front());
            if (entry && now - entry->atMs <= kKeepMs && bytes <= kMaxTotalBytes)
                break;
            if (entry)
                drop(order.front().key);
            order.pop_front();
        }
        const auto caller = callers.find(callerName);
        if (caller == callers.end())
            return;
        while (!caller->order.empty() && (caller->count > kMaxKeptPerCaller || caller->bytes > kMaxBytesPerCaller ||
                                          !find(caller->order.front()))) {
            const Ref front = caller->order.front();
            caller->order.pop_front();
            if (find(front)) {
                // Read before drop, which erases the caller's book with its last entry and leaves
                // this iterator dangling.
                const bool last = caller->count <= 1;
                drop(front.key);
                if (last)
                    return; // the caller's book went with it
            }
        }
    }

    // The first answer is in: kept unless it carries a secret or is large (then only
    // its request is remembered, so another under its key is still a conflict); those
    // who waited for it get it, or do their own request again when it was not kept.
    void finish(const Ref &ref, const Reply &given) {
        Entry *entry = find(ref);
        if (!entry)
            return;
        // Taken out first, because prune below may drop the entry before the waiters are served.
        std::vector<Waiter> waiters = std::move(entry->waiters);
        entry->waiters.clear();
        entry->pending = false;
        entry->atMs = platform::Clock::current().nowMs();
        entry->kept = !given.secret && given.body.size() <= kMaxKeptBytes;
        if (entry->kept)
            entry->reply = given;
        // The overhead counts even when the reply is not kept, so many small entries still reach
        // the byte bounds.
        entry->bytes = (entry->kept ? given.body.size() : 0) + kEntryOverhead;
        bytes += entry->bytes;
        keptCount += entry->kept ? 1 : 0;
        Caller &caller = callers[entry->caller];
        caller.order.push_back(ref);
        ++caller.count;
        caller.bytes += entry->bytes;
        order.push_back(ref);
        // Copied because prune may drop the entry that holds the name.
        const QString callerName = entry->caller;
        prune(callerName);
        for (Waiter &waiter : waiters) {
            // Looked up afresh for each waiter: prune or an earlier waiter's callback may have
            // removed the entry.
            if (const Entry *now = find(ref); now && now->kept)
                waiter.done(now->reply);
            else
                whenGiven(waiter.again(), waiter.done);
        }
    }
};

RepeatedWrites::RepeatedWrites() : m_state(std::make_shared<State>()) {}

namespace {

QByteArray keyHeader(const RecordedRequest &request) {
    // Whatever the method: some writes travel as GET.
    const QByteArray header = request.headers.value(QByteArrayLiteral("idempotency-key")).trimmed();
    // A key that is too long counts as none, so the request is handled without being recorded.
    return header.size() > RepeatedWrites::kMaxKeyLength ? QByteArray() : header;
}

} // namespace

bool RepeatedWrites::applies(const RecordedRequest &request) {
    return !keyHeader(request).isEmpty();
}

Reply RepeatedWrites::answer(const RecordedRequest &request, const QString &token, qint64 userId,
                             const std::function<Reply()> &handle) {
    const QByteArray header = keyHeader(request);
    if (header.isEmpty())
        return handle();
    // Who the answer belongs to: the session, else the address it came from.
    const QString caller = userId > 0 ? QStringLiteral("user ") + QString::number(userId)
                                      : QStringLiteral("address ") + request.remoteAddress;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    addField(hash, request.route().toUtf8());
    addField(hash, caller.toUtf8());
    // The same key header under another token makes a separate entry.
    addField(hash, token.toUtf8());
    addField(hash, header);
    const QByteArray key = hash.result();
    const QByteArray print = fingerprint(request);

    State &state = *m_state;
    // Done before the lookup, so a key whose answer is past kKeepMs counts as new.
    state.prune(caller);
    if (const auto it = state.entries.find(key); it != state.entries.end()) {
        if (it->fingerprint != print)
            return conflict();
        if (it->kept)
            return it->reply;
        if (!it->pending)
            return handle(); // not kept: done again, as its own one-time values allow
        const std::weak_ptr<State> weak = m_state;
        const State::Ref ref{key, it->serial};
        return replyLater([weak, ref, handle](std::function<void(Reply)> done) {
            const auto held = weak.lock();
            // The first answer may have arrived before this runs, so the entry's state is read
            // again here and not taken from the lookup above.
            State::Entry *entry = held ? held->find(ref) : nullptr;
            if (entry && entry->pending)
                entry->waiters.push_back(State::Waiter{std::move(done), handle});
            else if (entry && entry->kept)
                done(entry->reply);
            else
                whenGiven(handle(), std::move(done));
        });
    }

    const State::Ref ref{key, state.nextSerial++};
    State::Entry entry;
    entry.serial = ref.serial;
    entry.caller = caller;
    entry.fingerprint = print;
    entry.atMs = platform::Clock::current().nowMs();
    // Entered before the handler runs, so a repeat that comes in meanwhile waits instead of doing
    // the write again.
    state.entries.insert(key, std::move(entry));

    Reply first = handle();
    if (!first.later) {
        state.finish(ref, first);
        return first;
    }
    const std::shared_ptr<LaterReply> inner = first.later;
    const std::weak_ptr<State> weak = m_state;
    return replyLater([inner, weak, ref](std::function<void(Reply)> done) {
        (*inner)([weak, ref, done = std::move(done)](Reply given) {
            // Waiters are served before the first request's own done. If the state has gone, that
            // request still gets its reply.
            if (const auto held = weak.lock())
                held->finish(ref, given);
            done(std::move(given));
        });
    });
}

qsizetype RepeatedWrites::keptCount() const {
    return m_state->keptCount;
}

// Includes the overhead of every answered entry, also of those whose reply was not kept.
qsizetype RepeatedWrites::keptBytes() const {
    return m_state->bytes;
}

} // namespace server
