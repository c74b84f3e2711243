#pragma once

#include "kits/system/SystemEvents.h"
#include "platform/foundation/Clock.h"
#include "platform/rx/Disposable.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <memory>

class SPKitFacade;

namespace rx {
struct Error;
}
namespace ui {
class NavigationController;
class Window;
} // namespace ui

// The application's delegate: at launch it starts every vendor kit, makes the window
// with the start page, registers for remote notifications, seeds the sound and
// vibration switches and keeps the messaging session alive every 30 seconds. While the
// program runs it takes the device token, remote notifications and returning URLs, and
// carries out the forced logout that anyone may ask for with "NOTIFICATION_LOGOUT".
class AppDelegate : public QObject, public kits::ApplicationEvents {
    Q_OBJECT
public:
    static constexpr qint64 kKeepAliveMs = 30000;
    static constexpr qint64 kLoginGateDelayMs = 500;
    // A session kept in a keyring that does not run reads as logged out: said once.
    static inline const QString kKeyringAwayTitle = QStringLiteral("钥匙环没有运行");
    static inline const QString kKeyringAwayDetail =
        QStringLiteral("登录信息仍保存在钥匙环中，钥匙环运行后重新打开即可恢复");
    static inline const QString kLogoutTitle = QStringLiteral(
        "您的账号已在其他设备上登录，如果这不是您的操作，您的云朵狸密码可能已经泄露。请尽快登录云朵狸修改密码。");

    // The facade defaults to the program's one; it must outlive the delegate.
    explicit AppDelegate(SPKitFacade *facade = nullptr, QObject *parent = nullptr);
    ~AppDelegate() override;

    // The delegate of the running program, if any.
    static AppDelegate *sharedDelegate();

    // The launch sequence; answers true.
    bool didFinishLaunchingWithOptions(const QVariantMap &launchOptions);
    void didFailToRegisterForRemoteNotificationsWithError(const rx::Error &error);
    // The older URL entry without a source application: the sharing kit alone.
    bool handleOpenURL(const QUrl &url);

    // What the system tells the application.
    bool openURL(const QUrl &url, const QString &sourceApplication) override;
    void didReceiveRemoteNotification(const QVariantMap &payload) override;
    void didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray &deviceToken) override;
    void willEnterForeground() override;
    void didBecomeActive() override;

    // The messaging keep-alive.
    void timerFired();
    void registerAPNS(const QVariantMap &launchOptions);
    // Starts the e-commerce session and push channel; also its retry.
    void init_tae();
    void forceLogout();

    ui::Window *window() const;
    ui::NavigationController *navVC() const;
    // The push channel's device id; empty until the e-commerce session started. Kept
    // in PushToken, where the login calls read it.
    QString pushToken() const;
    void setPushToken(const QString &token);
    bool logout() const { return m_logout; }
    void setLogout(bool logout) { m_logout = logout; }

private:
    void startKits();
    void setUpSpeech();
    void configureSharing();
    void showStartPage();
    void seedSwitches();
    void observeLogout();
    void showLogoutAlert();
    void presentLoginGate();
    // The session's place is known: the messaging signs in, and a session the keyring
    // keeps while it does not answer is told of.
    void sessionOpened();

    SPKitFacade &m_facade;
    std::unique_ptr<ui::Window> m_window;
    QPointer<ui::NavigationController> m_navVC;
    bool m_logout = false;
    // Set from the forced-logout alert until the login gate is up, so one logout makes
    // one alert even while the alert is still on its way.
    bool m_logoutInProgress = false;
    rx::Disposable m_logoutObserver;
    platform::ScopedTimer m_keepAlive;
    platform::ScopedTimer m_loginGateTimer;
};
