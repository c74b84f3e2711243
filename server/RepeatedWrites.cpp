#include "server/RepeatedWrites.h"

#include "platform/foundation/Clock.h"

namespace server {

QString RepeatedWrites::keyOf(const RecordedRequest &request, const QString &token) {
    const QByteArray key = request.headers.value(QByteArrayLiteral("idempotency-key")).trimmed();
    if (key.isEmpty() || key.size() > kMaxKeyLength)
        return QString();
    return request.route() + QLatin1Char('\n') + token + QLatin1Char('\n') + QString::fromLatin1(key);
}

std::optional<Reply> RepeatedWrites::find(const QString &key) const {
    const auto it = m_store->answers.constFind(key);
    if (it == m_store->answers.constEnd() || platform::Clock::current().nowMs() - it->atMs > kKeepMs)
        return std::nullopt;
    return it->reply;
}

Reply RepeatedWrites::keep(const QString &key, Reply reply) {
    if (!reply.later) {
        m_store->put(key, reply);
        return reply;
    }
    const std::shared_ptr<LaterReply> inner = reply.later;
    const std::weak_ptr<Store> store = m_store;
    return replyLater([inner, store, key](std::function<void(Reply)> done) {
        (*inner)([store, key, done = std::move(done)](Reply given) {
            if (const auto kept = store.lock())
                kept->put(key, given);
            done(std::move(given));
        });
    });
}

void RepeatedWrites::Store::put(const QString &key, Reply reply) {
    if (reply.body.size() > kMaxKeptBytes)
        return;
    const qint64 now = platform::Clock::current().nowMs();
    if (!answers.contains(key))
        order.push_back(key);
    answers.insert(key, Kept{std::move(reply), now});
    // The oldest go first: past their time, or past the count.
    while (!order.empty() &&
           (qsizetype(order.size()) > kMaxKept || now - answers.value(order.front()).atMs > kKeepMs)) {
        answers.remove(order.front());
        order.pop_front();
    }
}

} // namespace server
