#include "KitClient.h"

#include "core/session/JQXUserInfoManagerShared.h"
#include "kits/Kits.h"
#include "messaging/SPKitFacade.h"
#include "server/ServerState.h"
#include "server/areas/messaging/MessagingAccounts.h"

namespace messaging_test {

KitClient::KitClient() : m_service(std::make_unique<kits::LocalIMService>()) {
    m_service->syncInit(QStringLiteral("23245218"));
    m_kit = m_service->kitForApp();
    // Added before a sign-in can start, so the statuses of the first connection attempt are
    // recorded too.
    m_kit->loginService().connectionStatusHandlers().add(QStringLiteral("test"), 1, [this](int s) { statuses << s; });
}

KitClient::~KitClient() {
    // The kit goes before the service that handed it out; the events then run so that work left
    // over from either does not spill into the next step.
    m_kit.reset();
    m_service.reset();
    test::processEvents();
}

rx::Error KitClient::signIn(const QString &account, const QString &password) {
    // The provider holds copies of both strings, so it stays usable after the caller's arguments
    // are gone.
    m_kit->loginService().setLoginInfoProvider([account, password] {
        return kits::IMLoginInfo{true, account, password, {}, {}};
    });
    return wait([this](auto done) { m_kit->loginService().asyncLogin(done); });
}

void KitClient::signOut() {
    bool done = false;
    m_kit->loginService().asyncLogout([&] { done = true; });
    test::waitUntil([&] { return done; });
}

kits::IMConversationPtr KitClient::withPerson(const QString &account) {
    return m_kit->conversationService().conversationForPerson(kits::IMPerson(account));
}

kits::IMConversationPtr KitClient::withTribe(const QString &tribeId) {
    return m_kit->conversationService().conversationForId(QStringLiteral("tribe:") + tribeId);
}

rx::Error KitClient::send(const kits::IMConversationPtr &c, const kits::IMMessageBody &body) {
    return wait([&](auto done) {
        c->sendMessage(body, {}, nullptr, [done](const rx::Error &e, const kits::IMMessagePtr &) { done(e); });
    });
}

QString messagingPasswordOf(server::StandInServer &server, const QString &account) {
    server::Database &db = server.databaseForTesting();
    const auto row = db.selectOne(QStringLiteral("SELECT id FROM users WHERE account_id = ?"), {account});
    // An unknown account gives an empty string, not an error; signedInClient then reports the
    // failed sign-in with the account's name.
    return row ? server::messagingPassword(db, row->value(QStringLiteral("id")).toLongLong()) : QString();
}

std::unique_ptr<KitClient> signedInClient(server::StandInServer &server, const QString &account) {
    auto client = std::make_unique<KitClient>();
    const rx::Error e = client->signIn(account, messagingPasswordOf(server, account));
    EXPECT_EQ(e.code, 0) << account.toStdString() << ": " << e.message.toStdString();
    // The kit's start-up requests (conversations, friends, tribes...) went out with the
    // sign-in; the service answers a connection's frames in order, so once a ping sent
    // after them is answered, so are they.
    const rx::Error barrier = client->wait([&](auto done) {
        client->kit().request(QStringLiteral("ping"), {}, [done](const QJsonObject &, const rx::Error &e) { done(e); });
    });
    EXPECT_EQ(barrier.code, 0) << account.toStdString() << ": " << barrier.message.toStdString();
    test::processEvents();
    return client;
}

QString MessagingRoad::passwordOf(const QString &account) {
    return messagingPasswordOf(server(), account);
}

std::unique_ptr<KitClient> MessagingRoad::signedIn(const QString &account) {
    return signedInClient(server(), account);
}

void ProgramRoad::SetUp() {
    MessagingRoad::SetUp();
    kits::Kits::instance().setIm(std::make_unique<kits::LocalIMService>());
    window = std::make_unique<ui::Window>();
    nav = new ui::NavigationController(new ui::ViewController);
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    SPKitFacade &facade = SPKitFacade::sharedInstance();
    // The hook holds this fixture's pointer, so TearDown has to clear it before the fixture ends.
    facade.hooks().window = [this] { return window.get(); };
    facade.callThisInDidFinishLaunching();
    ASSERT_TRUE(facade.imKit());
    bool done = false;
    facade.callThisAfterISVAccountLoginSuccessWithIMLoginId(kXiaotao, passwordOf(kXiaotao), {}, [&] { done = true; });
    // The wait is asserted because the tests start from a signed-in facade.
    ASSERT_TRUE(settle([&] { return done; }));
    JQXUserInfoManagerShared::writeEncrypted(session_key::kAccessToken,
                                             server().issueTokenForTesting(QStringLiteral("13800138000")));
    JQXUserInfoManagerShared::writeEncrypted(session_key::kAccountId, kXiaotao);
}

void ProgramRoad::TearDown() {
    // The window goes first, while the kits its pages use still exist.
    window.reset();
    SPKitFacade::sharedInstance().hooks().window = nullptr;
    kits::Kits::instance().reset();
    test::processEvents();
    MessagingRoad::TearDown();
}

} // namespace messaging_test
