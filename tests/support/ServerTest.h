#pragma once

#include "AppTest.h"

#include "server/StandInServer.h"

#include <memory>

namespace test {

// A stand-in service per test: in-process on a free loopback port, an in-memory store
// seeded from the source tree, the settings' hosts pointed at it, repeatable random
// values and the echo route.
class ServerTest : public AppTest {
public:
    static constexpr quint32 kRandomSeed = 20260501;
    // The options the fixture's server runs with; dataDir empty: in memory.
    static server::Options testOptions(const QString &dataDir = QString());

protected:
    void SetUp() override;
    void TearDown() override;

    server::StandInServer &server() { return *m_server; }
    QString baseUrl() const;      // "http://127.0.0.1:PORT/"
    QString mainHost() const;     // baseUrl() + "main/"
    QString communityHost() const;
    QString shopHost() const;
    QString testHost() const;
    QString imageHost() const;

private:
    std::unique_ptr<server::StandInServer> m_server;
};

} // namespace test
