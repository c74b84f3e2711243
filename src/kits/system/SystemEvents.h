#pragma once

#include "kits/common/AnswerLater.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <vector>

namespace kits {

// What the operating system tells the application's delegate; the application
// delegate implements it.
class ApplicationEvents {
public:
    virtual ~ApplicationEvents() = default;
    // Whether the URL was taken.
    virtual bool openURL(const QUrl &url, const QString &sourceApplication) = 0;
    virtual void didReceiveRemoteNotification(const QVariantMap &payload) = 0;
    virtual void didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray &deviceToken) = 0;
    virtual void willEnterForeground() = 0;
    virtual void didBecomeActive() = 0;
};

// The desktop's stand-in for the system's application events: URLs handed back by
// other applications, remote notifications, the push registration and the
// foreground changes. Events that come before the delegate is set (a URL that
// launched the program) wait for it. Main thread only.
class SystemEvents {
public:
    static SystemEvents &instance();

    // Not owned; the delegate clears itself (nullptr) before it ends.
    void setDelegate(ApplicationEvents *delegate);
    ApplicationEvents *delegate() const { return m_delegate; }

    // The options the program was launched with (a remote notification under
    // kLaunchOptionsRemoteNotificationKey).
    QVariantMap launchOptions() const { return m_launchOptions; }
    void setLaunchOptions(const QVariantMap &options) { m_launchOptions = options; }

    // False when no delegate took it (also while it waits for one).
    bool openURL(const QUrl &url, const QString &sourceApplication);
    // Another application returns to this one with `url` a little later.
    void openURLLater(const QUrl &url, const QString &sourceApplication, qint64 ms = kLocalKitLatencyMs);
    void receiveRemoteNotification(const QVariantMap &payload);
    // The device token arrives after the kits' latency, as the system's registration answers.
    void registerForRemoteNotifications();
    void enterForeground();
    void becomeActive();
    // Follows the Qt application's state: active after hidden is a return to the
    // foreground.
    void followApplicationState();

    // The token this machine registers with.
    static QByteArray localDeviceToken();

    void resetForTesting();

private:
    SystemEvents() = default;
    void post(std::function<void(ApplicationEvents &)> event);

    ApplicationEvents *m_delegate = nullptr;
    std::vector<std::function<void(ApplicationEvents &)>> m_waiting;
    QVariantMap m_launchOptions;
    bool m_following = false;
    platform::LifeToken m_life;
};

} // namespace kits
