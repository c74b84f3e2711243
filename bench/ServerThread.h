#pragma once

#include "server/StandInServer.h"

#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <memory>
#include <utility>

namespace bench {

// Runs a server (or any object that lives in an event loop) on a thread of its own:
// made, running and torn down there.
class ServerThread : public QThread {
public:
    // make() runs on the thread, answers the object (owned) and its port.
    using Make = std::function<std::pair<QObject *, quint16>()>;
    explicit ServerThread(Make make) : m_make(std::move(make)) {
        start();
        m_ready.acquire();
    }
    ~ServerThread() override {
        quit();
        wait();
    }
    quint16 port() const { return m_port; }

protected:
    void run() override {
        auto [server, port] = m_make();
        m_port = port;
        m_ready.release();
        exec();
        delete server;
    }

private:
    Make m_make;
    QSemaphore m_ready;
    quint16 m_port = 0;
};

// The stand-in on its thread, on a store in a data folder (so writes are durable), with
// a session of a seeded account.
struct StandIn {
    QTemporaryDir data;
    QString token;
    std::unique_ptr<ServerThread> thread;
    // `prepare` runs on its store before it listens.
    explicit StandIn(const std::function<void(server::Database &)> &prepare = {}) {
        thread = std::make_unique<ServerThread>([this, prepare]() -> std::pair<QObject *, quint16> {
            server::Options options;
            options.seedDir = server::defaultSeedDir();
            options.dataDir = data.path();
            auto *standIn = new server::StandInServer(options);
            token = standIn->issueTokenForTesting(QStringLiteral("13800138000"));
            if (prepare && standIn->isReady())
                prepare(standIn->databaseForTesting());
            return {standIn, standIn->isReady() ? standIn->listen(0) : quint16(0)};
        });
    }
};

} // namespace bench
