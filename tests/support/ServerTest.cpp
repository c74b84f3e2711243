/*
 * Gives each test its own service, points the program's settings at it, and creates or logs in
 * accounts through real HTTP calls. SetUp() starts listening before it writes the host overrides,
 * since the base URL holds the port chosen at that moment. The account helpers wait for one answer
 * before sending the next call, because later calls carry what earlier ones produced. TearDown()
 * undoes this in reverse, with the base fixture last.
 */
#include "ServerTest.h"

#include "EchoRoute.h"
#include "Recorder.h"

#include "core/net/Httphelper.h"
#include "core/session/JQXLoginModel.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "kits/common/SessionSource.h"
#include "platform/foundation/Settings.h"

namespace test {

namespace {

// The answer object of one call, or an empty object when none came.
QJsonObject serverAnswerOf(const rx::Observable<QJsonValue> &call) {
    // Waits until the call completes or fails. A timeout, or an error or completion without a
    // value, gives an empty object, and toObject() does the same for an answer of another JSON
    // type. Callers then read a code of 0, which is not the success code 10000.
    Recorder<QJsonValue> answer(call);
    if (!waitUntil([&] { return answer.finished(); }) || answer.values.empty())
        return QJsonObject();
    return answer.last().toObject();
}

} // namespace

server::Options ServerTest::testOptions(const QString &dataDir) {
    server::Options options;
    options.dataDir = dataDir;
    options.seedDir = server::defaultSeedDir();
    // A fixed seed makes the service's random choices the same in each run.
    options.randomSeed = kRandomSeed;
    options.testRoutes = addEchoRoute;
    options.recordForTesting = true;
    return options;
}

void ServerTest::SetUp() {
    AppTest::SetUp();
    m_server = std::make_unique<server::StandInServer>(testOptions());
    // A failed ASSERT leaves SetUp() at once; GoogleTest then skips the test body but still calls
    // TearDown().
    ASSERT_TRUE(m_server->isReady());
    // Port 0 lets the system choose a free port, so tests running side by side do not collide.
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
    // Cleared so that the kits stop reading the session's token once this test is over.
    kits::setSessionTokenSource(nullptr);
    // The server goes first: it may hold timers on the test's clock.
    m_server.reset();
    // Lets events queued by the server's end run before the base fixture is taken down.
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

// Asks for a signature, uses it to request an SMS code, then registers with the code the server
// recorded for the phone. The result rests on the last answer alone: a refusal earlier only leaves
// an empty signature or code for the next call to carry.
bool ServerTest::registerAccount(const QString &phone, const QString &password) {
    const QString host = mainHost();
    const QJsonObject sign =
        serverAnswerOf(Httphelper::AFGET(host + QStringLiteral("public/getsigncode"),
                                         {{QStringLiteral("mobile"), phone}, {QStringLiteral("type"), "1"}}));
    const QString signature = sign.value("resultCode").toObject().value("sign").toString();
    // The answer is not read, but it must be awaited: lastSmsCode() below needs the code this call
    // produces.
    serverAnswerOf(Httphelper::AFGET(
        host + QStringLiteral("public/getcode"),
        {{QStringLiteral("mobile"), phone}, {QStringLiteral("sign"), signature}, {QStringLiteral("type"), "1"}}));
    const QJsonObject registered = serverAnswerOf(Httphelper::AFPOST(
        host + QStringLiteral("user/register"), {{QStringLiteral("uname"), phone},
                                                 {QStringLiteral("mobile"), phone},
                                                 {QStringLiteral("passwd"), password},
                                                 {QStringLiteral("code"), m_server->lastSmsCode(phone)}}));
    return registered.value("code").toInt() == 10000;
}

bool ServerTest::registerAndLogIn(const QString &phone, const QString &password) {
    if (!registerAccount(phone, password))
        return false;
    const JQXLoginModel login = JQXLoginModel::fromJson(
        serverAnswerOf(Httphelper::AFPOST(mainHost() + QStringLiteral("user/login"),
                                          {{QStringLiteral("uname"), phone}, {QStringLiteral("passwd"), password}})));
    // A success code without a token also counts as failure, since the session would have nothing
    // to act under.
    if (login.code != 10000 || login.accessToken.isEmpty())
        return false;
    auto &session = JQXUserInfoManagerShared::sharedInstance();
    session.loginSuccessfulSaveData(login);
    session.loginSaveAmount(phone);
    return true;
}

} // namespace test
