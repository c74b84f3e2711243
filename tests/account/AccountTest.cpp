/*
 * Sets up the stage for the account tests and gives them their tools. A window holds a shell page,
 * and over it stands a plain gate page on which the pages under test are pushed or presented. Some
 * helpers look up widgets and recorded requests, others move the clock or wait for a condition,
 * and two log in through the service without any page. SetUp must have run before any of them,
 * since they rely on the server, the fakes and the gate.
 */
#include "AccountTest.h"

#include "Recorder.h"
#include "account/JQXLoginService.h"
#include "core/net/Httphelper.h"
#include "core/net/JQXSign.h"
#include "core/net/JsonMap.h"
#include "core/net/NetworkCall.h"
#include "core/session/UUID.h"
#include "kits/im/FakeIMService.h"
#include "kits/push/FakePushKit.h"
#include "messaging/SPKitFacade.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace account_test {

// The first match wins. A missing name gives a null string, which fieldOf tells apart from an
// empty value.
QString valueOf(const server::NameValues &pairs, const QString &name) {
    for (const auto &[key, value] : pairs)
        if (key == name)
            return value;
    return QString();
}

QString fieldOf(const server::RecordedRequest &request, const QString &name) {
    const QString inQuery = valueOf(request.query, name);
    // Tests for null and not for empty, so a parameter present in the query with an empty value
    // still wins over the form.
    return inQuery.isNull() ? valueOf(request.form, name) : inQuery;
}

void AccountTest::SetUp() {
    ServerTest::SetUp();
    // The fakes are in place before SPKitFacade starts.
    fakes = kits::Kits::instance().useFakes();
    fakes.push->deviceId = QStringLiteral("push-device-7");
    SPKitFacade::sharedInstance().callThisInDidFinishLaunching();
    // The pending login is a shared object that outlives a test, so it is dropped here and again
    // in TearDown.
    JQXPendingLogin::shared().discard();

    window = std::make_unique<ui::Window>();
    auto *root = new ui::ViewController;
    root->setTitle(QStringLiteral("shell"));
    window->setRootViewController(new ui::NavigationController(root));
    window->makeKeyAndVisible();
    shell = root;
    presentGate();
}

void AccountTest::TearDown() {
    JQXPendingLogin::shared().discard();
    // The pages go first and pending events run while the fakes and the server are still there, so
    // late work from a page does not meet a half-dismantled test.
    window.reset();
    test::processEvents();
    kits::Kits::instance().reset();
    ServerTest::TearDown();
}

void AccountTest::settle() {
    // Goes 50 ms beyond the length of a transition, so that it has ended.
    advance(ui::ViewController::kTransitionMs + 50);
}

ui::ViewController *AccountTest::presentGate() {
    auto *page = new ui::ViewController;
    page->setTitle(QStringLiteral("gate"));
    shell->presentViewController(new ui::NavigationController(page), false);
    settle();
    // `gate` is the page inside the navigation controller, not the controller itself; pushing goes
    // through its navigationController().
    gate = page;
    return page;
}

bool AccountTest::gateIsShowing() const {
    return shell && shell->presentedViewController() != nullptr;
}

void AccountTest::pushOnGateImpl(ui::ViewController *page) {
    gate->navigationController()->pushViewController(page, true);
    settle();
    page->view();
}

// Finds the page on top of a navigation controller presented over the gate. Null when there is no
// gate, nothing is presented, or what is presented is no navigation controller.
ui::ViewController *AccountTest::checkPageImpl() const {
    if (!gate)
        return nullptr;
    auto *nav = qobject_cast<ui::NavigationController *>(gate->presentedViewController());
    return nav ? nav->topViewController() : nullptr;
}

QList<server::RecordedRequest> AccountTest::requestsTo(const QString &route) const {
    QList<server::RecordedRequest> out;
    // The cast only gets at server() from a const method; the requests are read and not changed.
    for (const auto &request : const_cast<AccountTest *>(this)->server().requests())
        if (request.route() == route)
            out << request;
    return out;
}

bool AccountTest::waitForRequests(const QString &route, int count) {
    // More requests than asked for also satisfy the wait, so a test that needs an exact count must
    // check requestsTo itself.
    return test::waitUntil([&] { return requestsTo(route).size() >= count; });
}

bool AccountTest::waitForTip(const QString &text) {
    return test::waitUntil([&] { return test::currentTipText() == text; });
}

void AccountTest::letTipGo() {
    advance(3000);
}

QString AccountTest::waitForSmsCode(const QString &mobile) {
    QString code;
    // The wait's result is not checked: if no code arrives, the caller gets an empty string and no
    // failure is recorded here.
    test::waitUntil([&] {
        code = server().lastSmsCode(mobile);
        return !code.isEmpty();
    });
    // The page must have its answer before a test moves the clock past the time-out.
    test::waitUntil([] { return net::requestsInFlight() == 0; });
    return code;
}

// Logs in with two requests: the first fetches a nonce for the account, the second sends the
// signed fields. If either gives no value, a default model comes back and the test goes on, so
// callers should check what they got.
JQXLoginModel AccountTest::passwordLogin(const QString &account, const QString &password) {
    test::Recorder<QJsonValue> nonce(
        Httphelper::AFPOST(mainHost() + QStringLiteral("public/getnonce"), {{QStringLiteral("uname"), account}}));
    EXPECT_TRUE(test::waitUntil([&] { return nonce.finished(); }));
    if (nonce.values.empty())
        return {};
    // The nonce from the first answer is signed together with the other fields, and the login
    // receives them as the single parameter "sign".
    const QJsonObject fields{{QStringLiteral("uname"), account},
                             {QStringLiteral("password"), password},
                             {QStringLiteral("deviceId"), UUID::getUUID()},
                             {QStringLiteral("source"), QStringLiteral("ios")},
                             {QStringLiteral("pushToken"), QString()},
                             {QStringLiteral("nonce"), json::text(nonce.last(), u"resultCode.nonce")}};
    JQXLoginService service;
    test::Recorder<JQXLoginModel> login(
        service.serviceRequestLogin({{QStringLiteral("sign"), *JQXSign::signedValue(fields)}}, true));
    EXPECT_TRUE(test::waitUntil([&] { return login.finished(); }));
    return login.values.empty() ? JQXLoginModel{} : login.last();
}

// Asks the test server for an authCode issued for this same partnerId, then logs in with it. A
// login without a value gives a default model.
JQXLoginModel AccountTest::partnerLogin(const QString &partnerId) {
    JQXLoginService service;
    test::Recorder<JQXLoginModel> login(service.serviceRequestThirdLogin(
        {{QStringLiteral("oauthType"), QStringLiteral("2")},
         {QStringLiteral("accountId"), partnerId},
         {QStringLiteral("nickName"), QStringLiteral("桃友")},
         {QStringLiteral("authCode"), server().partnerCodeForTesting(QStringLiteral("wxsession"), partnerId)}}));
    EXPECT_TRUE(test::waitUntil([&] { return login.finished(); }));
    return login.values.empty() ? JQXLoginModel{} : login.last();
}

QStringList AccountTest::messagingSignIns() const {
    return fakes.im->login().preLogins;
}

int AccountTest::messagingSignOuts() const {
    return fakes.im->login().logoutCalls;
}

ui::TextField *AccountTest::field(ui::ViewController *page, const QString &name) const {
    return test::find<ui::TextField>(page->view(), name);
}

ui::Button *AccountTest::button(ui::ViewController *page, const QString &name) const {
    return test::find<ui::Button>(page->view(), name);
}

} // namespace account_test
