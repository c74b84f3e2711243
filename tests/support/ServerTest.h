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
    QString baseUrl() const;  // "http://127.0.0.1:PORT/"
    QString mainHost() const; // baseUrl() + "main/"
    QString communityHost() const;
    QString shopHost() const;
    QString testHost() const;
    QString imageHost() const;

    // A new account made as the registration page makes it: sign, SMS code, register.
    // False when the service refused a step.
    bool registerAccount(const QString &phone, const QString &password);
    // A new account, then the registration's own first login, kept in the session as
    // a login keeps it (token, account id, phone). False when a step was refused.
    bool registerAndLogIn(const QString &phone, const QString &password);

private:
    std::unique_ptr<server::StandInServer> m_server;
};

} // namespace test
