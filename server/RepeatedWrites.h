#pragma once

#include "server/Reply.h"
#include "server/Request.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <deque>
#include <functional>
#include <memory>

namespace server {

// A write sent again under the key it first carried ("Idempotency-Key", whatever the
// method: some writes travel as GET): a client that resends a write whose connection dropped before the answer
// (QtNetwork does so by itself), or a user's retry of the same action, gets the first answer again and nothing is done
// twice. A request without the header is done as it comes.
//
// An answer is kept for its caller alone: per session on the routes that check one,
// else per address, and for the same route and key. A repeat must carry the same
// request as the first (the same fields and files): another under a key already used is
// refused as a conflict (422), and a repeat that comes while the first is still being
// answered waits for it. An answer that carries a secret (a session token, a
// password, a one-time value) is never kept: its repeat is done again, which the one-time
// values those calls stand on refuse. Each caller keeps a bounded number and size of
// answers, and all of them together a bounded size; the oldest go first.
class RepeatedWrites {
public:
    static constexpr qint64 kKeepMs = 10 * 60 * 1000;
    static constexpr qsizetype kMaxKeyLength = 128;
    // A write answers little; a larger answer is a read's, done again at no harm.
    static constexpr qsizetype kMaxKeptBytes = 64 * 1024;
    static constexpr qsizetype kMaxKeptPerCaller = 64;
    static constexpr qsizetype kMaxBytesPerCaller = 1024 * 1024;
    static constexpr qsizetype kMaxTotalBytes = 32 * 1024 * 1024;
    // What an answer costs beyond its body (keys, bookkeeping), so empty ones count too.
    static constexpr qsizetype kEntryOverhead = 256;

    RepeatedWrites();

    // Whether the request carries a key this store answers by.
    static bool applies(const RecordedRequest &request);

    // The answer to `request`: `handle()` done once, or the first answer again. `token`
    // is the checked session on a token route (else empty), `userId` its account.
    Reply answer(const RecordedRequest &request, const QString &token, qint64 userId,
                 const std::function<Reply()> &handle);

    qsizetype keptCount() const;
    qsizetype keptBytes() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace server
