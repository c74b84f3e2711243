#pragma once

#include "ServerTest.h"
#include "UiTest.h"

#include "app/AppDelegate.h"
#include "app/JQXRootViewController.h"
#include "app/JQXRootViewModel.h"
#include "app/KeyboardManager.h"
#include "app/NewFeatureGuide.h"
#include "app/UrlOpener.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "kits/Kits.h"
#include "kits/system/SystemEvents.h"
#include "messaging/SPKitFacade.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QUrl>

#include <memory>

namespace test {

// A session as a login leaves it.
struct Session {
    QString token = QStringLiteral("token-5f2c");
    QString accountId = QStringLiteral("13800138000");
    QString password = QStringLiteral("pw-2468");
    QString remembered = QStringLiteral("13800138000");
};

// An empty field removes its key instead of storing an empty value, so a session without a token
// also clears a token stored earlier.
inline void storeSession(const Session &s) {
    auto write = [](QLatin1String key, const QString &value) {
        if (value.isEmpty())
            platform::UserDefaults::standard().removeObjectForKey(key);
        else
            JQXUserInfoManagerShared::writeEncrypted(key, value);
    };
    write(session_key::kAccessToken, s.token);
    write(session_key::kAccountId, s.accountId);
    write(session_key::kPwd, s.password);
    write(session_key::kAmount, s.remembered);
}

// The shell against fake kits, a messaging facade of its own, the stand-in service and,
// for the version check, a canned answer unless a case asks for the stand-in's.
class ShellTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        kits::SystemEvents::instance().resetForTesting();
        fakes = kits::Kits::instance().useFakes();
        facade = std::make_unique<SPKitFacade>();
        KeyboardManager::sharedManager().setEnableAutoToolbar(true);
        // Addresses are recorded here and not passed to the desktop.
        UrlOpener::setHandlerForTesting([this](const QUrl &url) { openedUrls << url; });
        // The default answer is "no", so a launch raises no update alert unless the test sets
        // another answer first.
        answerVersionCheckWith(
            QJsonObject{{QStringLiteral("code"), 10000},
                        {QStringLiteral("message"), QStringLiteral("成功")},
                        {QStringLiteral("resultCode"), QJsonObject{{QStringLiteral("update"), QStringLiteral("no")}}}});
    }

    void TearDown() override {
        // The delegate goes first because it holds a bare pointer to the facade; events are then
        // processed while the facade still exists. The address handler is cleared because it
        // captures this fixture.
        delegate.reset();
        processEvents();
        facade.reset();
        UrlOpener::setHandlerForTesting({});
        kits::SystemEvents::instance().resetForTesting();
        kits::Kits::instance().reset();
        canned.reset();
        ServerTest::TearDown();
    }

    // The version check gets this body from a small server of its own.
    void answerVersionCheckWith(const QJsonObject &body) {
        cannedBody = QJsonDocument(body).toJson(QJsonDocument::Compact);
        // The server starts once. Its route reads cannedBody at each request, so a later call
        // changes the answer without a new server or port.
        if (!canned) {
            canned = std::make_unique<QHttpServer>();
            canned->route(QStringLiteral("/main/version/checkversion"),
                          [this] { return QHttpServerResponse(QByteArrayLiteral("application/json"), cannedBody); });
            // Port 0 lets the system pick a free port, and the host address is built from the one
            // it returns.
            const quint16 port = canned->listen(QHostAddress::LocalHost, 0);
            ASSERT_NE(port, 0);
            cannedHost = QStringLiteral("http://127.0.0.1:%1/main/").arg(port);
        }
        platform::Settings::instance().setOverride(QStringLiteral("hosts/main"), cannedHost);
    }
    // The stand-in service answers every call, the version check included.
    void useStandIn() { platform::Settings::instance().setOverride(QStringLiteral("hosts/main"), mainHost()); }

    // The guide counts as seen for this version, so the tab bar comes at once.
    void guideAlreadySeen() {
        platform::UserDefaults::standard().setString(NewFeatureGuide::currentVersion(), NewFeatureGuide::kVersionKey);
    }

    void launch(const QVariantMap &options = {}) {
        // The old delegate is gone before the new one is made, so a second launch acts as a
        // restart: the facade and the stored defaults carry over, the controllers do not.
        delegate.reset();
        processEvents();
        delegate = std::make_unique<AppDelegate>(facade.get());
        ASSERT_TRUE(delegate->didFinishLaunchingWithOptions(options));
        processEvents();
    }

    // Launches and waits until the version answer has been handled.
    void launchAndAwaitVersion() {
        launch();
        auto *nav = delegate->navVC();
        // The start page is the first controller on the stack; an empty stack or a missing one
        // gives null and fails the assertion below.
        auto *start = nav ? qobject_cast<JQXRootViewController *>(nav->viewControllers().value(0)) : nullptr;
        ASSERT_TRUE(start);
        JQXRootViewModel *model = start->viewModel();
        // The flag also turns true for a refused answer, which is why the refusal tests can wait
        // here.
        ASSERT_TRUE(waitUntil([model] { return model->rootModel().mapped; }));
        processEvents();
    }

    ui::Window *window() const { return delegate ? delegate->window() : nullptr; }
    ui::ViewController *root() const { return window() ? window()->rootViewController() : nullptr; }

    kits::FakeKits fakes;
    // Declared before the delegate, so even plain member destruction, which runs in reverse, ends
    // the delegate first.
    std::unique_ptr<SPKitFacade> facade;
    std::unique_ptr<AppDelegate> delegate;
    QList<QUrl> openedUrls;

private:
    std::unique_ptr<QHttpServer> canned;
    QByteArray cannedBody;
    QString cannedHost;
};

} // namespace test
