#pragma once

#include "server/Reply.h"
#include "server/Request.h"

#include <QHash>
#include <QString>

#include <deque>
#include <memory>
#include <optional>

namespace server {

// A write sent again under the key it first carried ("Idempotency-Key", whatever the
// method: some writes travel as GET): a client that resends a write whose connection dropped before the answer
// (QtNetwork does so by itself), or a user's retry of the same action, gets the first answer again and nothing is done
// twice. The answers are kept per session, route and key, for a bounded time, count and
// size; a request without the header is done as it comes.
class RepeatedWrites {
public:
    static constexpr qint64 kKeepMs = 10 * 60 * 1000;
    static constexpr qsizetype kMaxKept = 256;
    static constexpr qsizetype kMaxKeyLength = 128;
    // A write answers little; a larger answer is a read's, done again at no harm.
    static constexpr qsizetype kMaxKeptBytes = 64 * 1024;

    // The text the answer of this request is kept under; empty when it is not kept.
    static QString keyOf(const RecordedRequest &request, const QString &token);

    std::optional<Reply> find(const QString &key) const;
    // Keeps the answer under `key`; a later answer is kept once it is given.
    Reply keep(const QString &key, Reply reply);

private:
    struct Kept {
        Reply reply;
        qint64 atMs = 0;
    };
    struct Store {
        QHash<QString, Kept> answers;
        std::deque<QString> order; // oldest first
        void put(const QString &key, Reply reply);
    };
    std::shared_ptr<Store> m_store = std::make_shared<Store>();
};

} // namespace server
