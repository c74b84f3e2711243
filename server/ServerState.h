#pragma once

#include "server/Database.h"
#include "server/OneTimeValues.h"
#include "server/Random.h"
#include "server/StandInServer.h"

#include <QTemporaryDir>
#include <QThreadPool>

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace server {

// What the routes share: the store, the random source, the short-lived values every
// area uses, and each area's own state.
struct ServerState {
    explicit ServerState(Options opts) : options(std::move(opts)), random(options.randomSeed), db(options.dataDir) {}
    ~ServerState() { workers.waitForDone(); }

    Options options;
    Random random;
    Database db;
    bool ready = false;
    NonceBook nonces{random, options.maxCodesPerName};
    SmsCodes sms{random};
    // Slow work (password hashes) runs here, off the thread that answers; its results
    // come back through `owner`, the server, on the answering thread.
    QThreadPool workers;
    QObject *owner = nullptr;

    // Runs work() on a worker, then then(result) on the answering thread, unless the
    // server has gone meanwhile.
    template <class Work, class Then> void offload(Work work, Then then) {
        QObject *target = owner;
        workers.start([target, work = std::move(work), then = std::move(then)]() mutable {
            auto result = work();
            QMetaObject::invokeMethod(
                target, [then = std::move(then), result = std::move(result)]() mutable { then(std::move(result)); },
                Qt::QueuedConnection);
        });
    }

    // An area's in-memory state (a default-constructible struct of its own), made on
    // first use and kept while the server runs: call.state.area<WalletState>().
    template <class T> T &area() {
        std::shared_ptr<void> &slot = m_areas[std::type_index(typeid(T))];
        if (!slot)
            slot = std::make_shared<T>();
        return *static_cast<T *>(slot.get());
    }

    // The folder files are kept in: the data folder, or for an in-memory store a
    // temporary one that goes with the server. Empty when none can be made.
    QString filesDir() {
        if (!options.dataDir.isEmpty())
            return options.dataDir;
        if (!m_tempFiles)
            m_tempFiles = std::make_unique<QTemporaryDir>();
        return m_tempFiles->isValid() ? m_tempFiles->path() : QString();
    }

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_areas;
    std::unique_ptr<QTemporaryDir> m_tempFiles;
};

} // namespace server
