/*
 * Gives login tests a presented gate, a service to answer it and shortcuts for reading what each
 * side saw. A test presents the gate, types and taps through it, then looks at the requests the
 * service recorded, the session store and the fake messaging kit. Pages and service calls finish
 * only as time and events are run, so the helpers wait or settle before they look. Other helpers
 * call the service without any page, to prepare accounts. The pending login, the kits and the
 * session store are shared by the whole process, so tearing down in order matters.
 */
#pragma once

#include "Recorder.h"
#include "ServerTest.h"
#include "UiTest.h"

#include "account/JQXPendingLogin.h"
#include "account/JQXStartLoginViewController.h"
#include "account/JQXStartLoginViewModel.h"
#include "core/net/Httphelper.h"
#include "core/net/JQXSign.h"
#include "core/net/JsonMap.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "core/session/UUID.h"
#include "kits/Kits.h"
#include "kits/im/FakeIMService.h"
#include "messaging/SPKitFacade.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "server/Database.h"
#include "server/StandInServer.h"
#include "server/areas/partners/PartnerProofs.h"

#include <QJsonObject>
#include <QPointer>

#include <memory>
#include <optional>

namespace test {

// The seeded demo account.
inline const QString kDemoMobile = QStringLiteral("13800138000");
inline const QString kDemoAccountId = QStringLiteral("yunduo10001");
inline const QString kDemoPassword = QStringLiteral("taozi2026");
inline const QString kNetworkTip = QStringLiteral("请检查您的网络,稍后再试");

// The login gate presented over a plain page of a window of its own, against the
// stand-in service, fake vendor kits and the program's messaging facade started on
// the fake messaging kit.
class LoginGateTest : public ServerTest {
protected:
    // The fakes go in before the messaging facade starts, because the facade would otherwise start
    // on whatever kits were installed before.
    void SetUp() override {
        ServerTest::SetUp();
        fakes = kits::Kits::instance().useFakes();
        SPKitFacade::sharedInstance().callThisInDidFinishLaunching();
        window = std::make_unique<ui::Window>();
        host = new ui::ViewController;
        window->setRootViewController(host);
        window->makeKeyAndVisible();
        processEvents();
    }
    // Undoes the set-up from the top down. A login still held is dropped first, since it lives in
    // a shared object and would reach the next test; the pages then go while kits and service are
    // still there for them.
    void TearDown() override {
        JQXPendingLogin::shared().discard();
        window.reset();
        processEvents();
        kits::Kits::instance().reset();
        ServerTest::TearDown();
    }

    // The default argument makes a fresh model on each call; a test passes its own when it wants
    // to keep hold of it. The model is set before the presentation so that the page appears with
    // it. A second call makes `gate` point to the newer page.
    JQXStartLoginViewController *presentGate(JQXStartLoginViewModel *model = new JQXStartLoginViewModel) {
        auto *page = new JQXStartLoginViewController;
        gate = page;
        page->setViewModel(model);
        host->presentViewController(new ui::NavigationController(page), true);
        settle();
        return gate;
    }
    // Lets a push, pop, presentation or dismissal finish.
    void settle() { advance(ui::ViewController::kTransitionMs); }
    // Lets a tip close, so the page takes taps again.
    void tipGone() { advance(4000); }

    // The page presented over the host, inside its navigation controller.
    ui::ViewController *presentedTop() const {
        // The cast also gives null when nothing is presented, so a null answer can mean that the
        // gate has closed.
        auto *nav = qobject_cast<ui::NavigationController *>(host->presentedViewController());
        return nav ? nav->topViewController() : nullptr;
    }
    // What the gate presents: the binding or new-device page.
    template <typename Page> Page *checkPage() const {
        // The gate is destroyed after a finished login, and its guarded pointer is null from then
        // on.
        if (!gate)
            return nullptr;
        auto *nav = qobject_cast<ui::NavigationController *>(gate->presentedViewController());
        // Null as well when the top page is of another kind, so a test can tell which of the two
        // checks was opened.
        return nav ? qobject_cast<Page *>(nav->topViewController()) : nullptr;
    }

    // Replaces the field's text instead of adding to it. Empty text ends after the clearing. A
    // failed ASSERT leaves only this function, so the caller carries on with the test already
    // marked as failed.
    void fill(ui::TextField *field, const QString &text) {
        field->setText(QString());
        if (!text.isEmpty()) {
            ASSERT_TRUE(typeText(field, text));
        }
    }
    // Returns right after the tap, with the answer still to come. Callers wait with awaitRequest()
    // or expectSessionOf().
    void tapLogin(const QString &account, const QString &password) {
        ASSERT_TRUE(gate);
        fill(gate->amountField(), account);
        fill(gate->psdField(), password);
        ASSERT_TRUE(tap(gate->loginButton()));
    }

    // The last request to "main/<path>" the service received.
    std::optional<server::RecordedRequest> lastRequest(const QString &path) {
        // Walks a copy of the record from its newest entry backwards, so the first match is the
        // latest request. Host and path are compared apart, so "main/user/login" is asked for as
        // "user/login".
        const auto all = server().requests();
        for (auto it = all.crbegin(); it != all.crend(); ++it) {
            if (it->host == QLatin1String("main") && it->path == path)
                return *it;
        }
        return std::nullopt;
    }
    bool awaitRequest(const QString &path) {
        // An earlier request to the same path satisfies this at once, so clear the record first
        // when waiting for a repeated one.
        return waitUntil([&] { return lastRequest(path).has_value(); });
    }
    // The first pair with the name wins, and a name that is not there gives a null string.
    static QString valueOf(const server::NameValues &values, const QString &name) {
        for (const auto &pair : values) {
            if (pair.first == name)
                return pair.second;
        }
        return QString();
    }
    // The fields inside the "sign" of a request's form.
    QJsonObject signedFields(const server::RecordedRequest &request) {
        // A missing or undecodable "sign" gives an empty object, so comparisons of its fields fail
        // instead of the test crashing.
        return server().decodeSign(valueOf(request.form, QStringLiteral("sign"))).value_or(QJsonObject());
    }

    JQXUserInfoManagerShared &store() { return JQXUserInfoManagerShared::sharedInstance(); }
    // Waits for the session, then checks whose it is and that messaging signs them in.
    void expectSessionOf(const QString &accountId, const QString &remembered) {
        // The answer arrives asynchronously, so the session is awaited. The events processed next
        // let work queued by the login run before the messaging kit is looked at.
        ASSERT_TRUE(waitUntil([this] { return store().checkUserIsLogin(); }));
        processEvents();
        EXPECT_EQ(store().readAccountId(), accountId);
        EXPECT_EQ(store().readAmount(), remembered);
        // Only its presence is checked, since the caller has no value to compare it with.
        EXPECT_FALSE(store().readLoginPwd().isEmpty());
        EXPECT_TRUE(messagingLogin().preLogins.contains(accountId));
    }
    // Nothing of a login answer may be stored while a check is still open.
    void expectNoSessionKeys() {
        // Looks at the stored keys one by one, because a session written only in part could still
        // count as not logged in.
        for (QLatin1String key :
             {session_key::kAccessToken, session_key::kUserId, session_key::kAccountId, session_key::kPwd,
              session_key::kBind, session_key::kType, session_key::kSex, session_key::kHeaderUrl})
            EXPECT_FALSE(stored(key)) << "stored before the check: " << key.data();
        EXPECT_FALSE(store().checkUserIsLogin());
        EXPECT_TRUE(messagingLogin().preLogins.isEmpty());
    }
    static bool stored(QLatin1String key) { return platform::UserDefaults::standard().contains(key); }
    kits::FakeIMLoginService &messagingLogin() { return fakes.im->login(); }

    // One call to the service outside the pages, for the set-up of a case.
    QJsonObject call(const rx::Observable<QJsonValue> &stream) {
        // Answers the last value of the stream. An error, an empty stream or a value that is no
        // object all come out as an empty object, which callers notice by its missing fields.
        Recorder<QJsonValue> answer(stream);
        EXPECT_TRUE(waitUntil([&] { return answer.finished(); }));
        return answer.values.empty() ? QJsonObject() : answer.values.back().toObject();
    }
    QJsonObject signedPost(const QString &path, const QJsonObject &fields) {
        // All fields travel inside the single form field "sign", the one signedFields() reads
        // back. A failed signature marks the test as failed, and the post still goes out with an
        // empty value.
        const auto sign = JQXSign::signedValue(fields);
        EXPECT_TRUE(sign.has_value());
        return call(Httphelper::AFPOST(mainHost() + path, {{QStringLiteral("sign"), sign.value_or(QString())}}));
    }
    // A partner account that logged in once from `deviceId` and then bound `mobile`,
    // which makes that device trusted.
    void bindPartnerAccount(const QString &oauthType, const QString &partnerId, const QString &mobile,
                            const QString &deviceId) {
        // Goes the way a real user would: partner login, SMS code, then binding. The login's
        // answer supplies the id and token that the last step has to send.
        const QJsonObject login =
            signedPost(QStringLiteral("user/oauthlogin"),
                       {{QStringLiteral("oauthType"), oauthType},
                        {QStringLiteral("nickName"), QStringLiteral("桃友")},
                        {QStringLiteral("accountId"), partnerId},
                        {QStringLiteral("pic"), QString()},
                        {QStringLiteral("parentId"), QStringLiteral("0")},
                        {QStringLiteral("deviceId"), deviceId},
                        {QStringLiteral("pushToken"), QString()},
                        {QStringLiteral("authCode"),
                         server().partnerCodeForTesting(server::partners::platformOfType(oauthType), partnerId)}});
        // "0" means no phone is bound yet. A partner account that was already bound stops the
        // set-up here.
        ASSERT_EQ(json::text(login, u"resultCode.bind"), QStringLiteral("0"));
        // A code takes two calls: the first answers a sign, and the second must send that sign
        // along to have the message sent.
        const QJsonObject step1 = call(
            Httphelper::AFGET(mainHost() + QStringLiteral("public/getsigncode"), {{QStringLiteral("mobile"), mobile}}));
        call(Httphelper::AFGET(mainHost() + QStringLiteral("public/getcode"),
                               {{QStringLiteral("mobile"), mobile},
                                {QStringLiteral("sign"), json::text(step1, u"resultCode.sign")},
                                {QStringLiteral("type"), 2}}));
        const QJsonObject bound = signedPost(QStringLiteral("user/bindmobile"),
                                             {{QStringLiteral("uid"), json::text(login, u"resultCode.id")},
                                              {QStringLiteral("mobile"), mobile},
                                              {QStringLiteral("passwd"), kDemoPassword},
                                              {QStringLiteral("codeStr"), server().lastSmsCode(mobile)},
                                              {QStringLiteral("token"), json::text(login, u"resultCode.token")}});
        ASSERT_TRUE(json::isSuccess(bound)) << json::text(bound, u"message").toStdString();
        // Forgets the set-up's own calls, so that lastRequest() and awaitRequest() find only what
        // the pages send afterwards.
        server().clearRequests();
    }
    // The id the service knows a partner's account by (not its phone).
    QString partnerAccountId(const QString &partnerId) {
        // Searches by partner id alone, so a case should give each of its partner accounts an id
        // of its own. Without a match the result is an empty string.
        const auto row = server().databaseForTesting().selectOne(
            QStringLiteral("SELECT u.account_id FROM users u JOIN partner_accounts p ON p.user_id = u.id"
                           " WHERE p.partner_id = ?"),
            {partnerId});
        return row ? row->value(QStringLiteral("account_id")).toString() : QString();
    }

    kits::FakeKits fakes;
    std::unique_ptr<ui::Window> window;
    // Both pages belong to the window's page tree and are only watched here. `gate` becoming null
    // is a normal outcome of a login, so helpers test it before use.
    QPointer<ui::ViewController> host;
    QPointer<JQXStartLoginViewController> gate;
};

} // namespace test
