#pragma once

#include "core/net/ClientMapping.h"
#include "core/net/NetworkCall.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/Observable.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

// A write whose answer is lost (none in time, a broken one, the line cut) may have been
// done all the same, and sending it again would do it twice. Before a write goes out the
// records it adds to are read (a post's gifts, the writer's own posts); after a lost
// answer they are read again, and a record that was not there before and that the write
// makes means it arrived. While that is not known the write stays unsettled: the same
// write again first looks once more and goes out only when it is not there.
//
// The request layer sends a write again under the key of its lost answer, so the
// service answers it as the first; only a write looked for and proved missing goes
// with a new key.
//
// Without the records before, a write that arrived could not be told from an older one
// like it: records that cannot be read are no reason to hold the write back, only to
// look less sharply (the last ones read stay the ones known).
template <typename Record> class LostWrite {
public:
    using Records = QList<Record>;
    using Found = std::function<void(const Records &)>;
    using Failed = std::function<void(const rx::Error &)>;

    struct Ways {
        // The records the write adds to, newest first.
        std::function<rx::Observable<Records>(const QVariantMap &write)> read;
        std::function<QString(const Record &)> id;
        // Whether the record is one the write makes.
        std::function<bool(const QVariantMap &write, const Record &record)> makes;
        // Whether two writes are the same one sent again.
        std::function<bool(const QVariantMap &a, const QVariantMap &b)> same;
        // The ids of the records known without a read (a list on show); unset: read.
        std::function<QSet<QString>()> shown = nullptr;
    };

    explicit LostWrite(Ways ways) : m_ways(std::move(ways)) {}
    LostWrite(const LostWrite &) = delete;
    LostWrite &operator=(const LostWrite &) = delete;

    bool unsettled() const { return m_unsettled.has_value(); }

    // Sends `write` through `go`. The same write unsettled is looked for first: `found`
    // when it arrived, `unknown` when that cannot be read, `go` when it is not there.
    void send(const QVariantMap &write, std::function<void()> go, Found found, Failed unknown) {
        if (m_unsettled && m_ways.same(*m_unsettled, write)) {
            look(
                std::move(found),
                [go](const rx::Error &) {
                    const net::FreshWriteKeys fresh;
                    go();
                },
                std::move(unknown));
            return;
        }
        m_unsettled.reset();
        if (m_ways.shown) {
            m_known = m_ways.shown();
            go();
            return;
        }
        const std::weak_ptr<int> alive = m_alive;
        m_bag << m_ways.read(write).subscribe(
            [this, alive, go](const Records &records) {
                if (alive.expired())
                    return;
                m_known = idsOf(records);
                go();
            },
            [alive, go](const rx::Error &) {
                if (!alive.expired())
                    go();
            });
    }

    // The write's answer was read, taken or refused: nothing is left to look for.
    void answered() { m_unsettled.reset(); }

    // send() of the write `stream` makes, answered the usual way: an answer settles it
    // (`onAnswer`), a refusal too (`failed`), a loss looks for it (`found`, else `failed`).
    template <typename Answer>
    void sendStream(const QVariantMap &write, std::function<rx::Observable<Answer>()> stream,
                    std::function<void(const Answer &)> onAnswer, Found found, Failed failed) {
        const std::weak_ptr<int> alive = m_alive;
        auto go = [this, alive, write, stream = std::move(stream), onAnswer = std::move(onAnswer), found, failed] {
            if (alive.expired())
                return;
            m_bag << stream().subscribe(
                [this, alive, onAnswer](const Answer &answer) {
                    if (alive.expired())
                        return;
                    answered();
                    onAnswer(answer);
                },
                [this, alive, write, found, failed](const rx::Error &error) {
                    if (alive.expired())
                        return;
                    if (mapping::isRefusal(error)) {
                        answered();
                        return failed(error);
                    }
                    lost(write, error, found, failed);
                });
        };
        send(write, std::move(go), std::move(found), std::move(failed));
    }

    // The write's answer was lost: `found` when the write arrived; else the write stays
    // unsettled, and `missing` runs with `error` when it is not there, `unknown` when
    // that cannot be read.
    void lost(const QVariantMap &write, const rx::Error &error, Found found, Failed missing, Failed unknown) {
        m_unsettled = write;
        look(
            std::move(found), [missing, error](const rx::Error &) { missing(error); },
            [unknown, error](const rx::Error &) { unknown(error); });
    }
    void lost(const QVariantMap &write, const rx::Error &error, Found found, Failed failed) {
        lost(write, error, std::move(found), failed, failed);
    }

private:
    QSet<QString> idsOf(const Records &records) const {
        QSet<QString> ids;
        for (const Record &record : records)
            ids.insert(m_ways.id(record));
        return ids;
    }

    // Reads the records for the unsettled write: `found`, `missing` or `unknown`.
    void look(Found found, Failed missing, Failed unknown) {
        const QVariantMap write = *m_unsettled;
        const std::weak_ptr<int> alive = m_alive;
        m_bag << m_ways.read(write).subscribe(
            [this, alive, write, found, missing](const Records &records) {
                if (alive.expired())
                    return;
                for (const Record &record : records) {
                    if (!m_known.contains(m_ways.id(record)) && m_ways.makes(write, record)) {
                        m_unsettled.reset();
                        found(records);
                        return;
                    }
                }
                missing(rx::Error{});
            },
            [alive, unknown](const rx::Error &error) {
                if (!alive.expired())
                    unknown(error);
            });
    }

    Ways m_ways;
    std::optional<QVariantMap> m_unsettled;
    QSet<QString> m_known;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    rx::DisposeBag m_bag; // last: reads end first
};

// Whether two writes carry the same values under `keys`.
inline bool sameWrite(const QVariantMap &a, const QVariantMap &b, std::initializer_list<const char *> keys) {
    for (const char *key : keys) {
        if (a.value(QLatin1String(key)).toString() != b.value(QLatin1String(key)).toString())
            return false;
    }
    return true;
}
