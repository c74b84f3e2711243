#include "ServerTest.h"

#include "EchoRoute.h"

#include "core/session/JQXUserInfoManagerShared.h"
#include "kits/common/SessionSource.h"
#include "platform/foundation/Settings.h"

namespace test {

server::Options ServerTest::testOptions(const QString &dataDir) {
    server::Options options;
    options.dataDir = dataDir;
    options.seedDir = server::defaultSeedDir();
    options.randomSeed = kRandomSeed;
    options.testRoutes = addEchoRoute;
    return options;
}

void ServerTest::SetUp() {
    AppTest::SetUp();
    m_server = std::make_unique<server::StandInServer>(testOptions());
    ASSERT_TRUE(m_server->isReady());
    ASSERT_NE(m_server->listen(0), 0);
    auto &settings = platform::Settings::instance();
    settings.setOverride(QStringLiteral("hosts/main"), mainHost());
    settings.setOverride(QStringLiteral("hosts/community"), communityHost());
    settings.setOverride(QStringLiteral("hosts/shop"), shopHost());
    settings.setOverride(QStringLiteral("hosts/image"), imageHost());
    settings.setOverride(QStringLiteral("hosts/test"), testHost());
    settings.setOverride(QStringLiteral("hosts/probe"), baseUrl());
    settings.setOverride(QStringLiteral("kits/paymentHost"), baseUrl() + QStringLiteral("pay/"));
    settings.setOverride(QStringLiteral("kits/partnerHost"), baseUrl() + QStringLiteral("partner/"));
    // The kits act under the stored session, as the program's do.
    kits::setSessionTokenSource([] { return JQXUserInfoManagerShared::sharedInstance().readToken(); });
}

void ServerTest::TearDown() {
    kits::setSessionTokenSource(nullptr);
    // The server goes first: it may hold timers on the test's clock.
    m_server.reset();
    processEvents();
    AppTest::TearDown();
}

QString ServerTest::baseUrl() const {
    return m_server->baseUrl();
}

QString ServerTest::mainHost() const {
    return baseUrl() + QStringLiteral("main/");
}

QString ServerTest::communityHost() const {
    return baseUrl() + QStringLiteral("community/");
}

QString ServerTest::shopHost() const {
    return baseUrl() + QStringLiteral("shop/");
}

QString ServerTest::testHost() const {
    return baseUrl() + QStringLiteral("test/");
}

QString ServerTest::imageHost() const {
    return baseUrl() + QStringLiteral("images/");
}

} // namespace test
