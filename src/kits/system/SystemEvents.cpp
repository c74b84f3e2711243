/*
 * Stands between the sources of system events and the application's delegate. Events that come
 * before a delegate is set are kept as closures and replayed in order by setDelegate; later ones
 * go straight through. Most take the path through post, while openURL branches itself because it
 * has an answer to return. Nothing here locks, so all calls belong on one thread.
 */
#include "kits/system/SystemEvents.h"

#include "kits/common/LocalDevice.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Logging.h"

#include <QCryptographicHash>
#include <QGuiApplication>

namespace kits {

SystemEvents &SystemEvents::instance() {
    static SystemEvents events;
    return events;
}

void SystemEvents::setDelegate(ApplicationEvents *delegate) {
    m_delegate = delegate;
    if (!m_delegate)
        return;
    // Moved out first, so an event that posts another or sets the delegate does not change the
    // list being walked. The delegate is tested before each event because a handler may clear it.
    auto waiting = std::move(m_waiting);
    m_waiting.clear();
    for (auto &event : waiting)
        if (m_delegate)
            event(*m_delegate);
}

void SystemEvents::post(std::function<void(ApplicationEvents &)> event) {
    if (m_delegate)
        event(*m_delegate);
    else
        m_waiting.push_back(std::move(event));
}

// False can mean refused, declined by the delegate or merely queued; the delegate's answer to a
// queued URL is not passed back.
bool SystemEvents::openURL(const QUrl &url, const QString &sourceApplication) {
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    qCDebug(lcKits) << "system: open URL of scheme" << url.scheme() << "from" << sourceApplication;
    if (m_delegate)
        return m_delegate->openURL(url, sourceApplication);
    m_waiting.push_back([url, sourceApplication](ApplicationEvents &d) { d.openURL(url, sourceApplication); });
    return false;
}

void SystemEvents::openURLLater(const QUrl &url, const QString &sourceApplication, qint64 ms) {
    // The URL is checked when the delay ends, and the delegate set at that time receives it.
    answerLater(
        m_life, [this, url, sourceApplication] { openURL(url, sourceApplication); }, ms);
}

void SystemEvents::receiveRemoteNotification(const QVariantMap &payload) {
    post([payload](ApplicationEvents &d) { d.didReceiveRemoteNotification(payload); });
}

QByteArray SystemEvents::localDeviceToken() {
    // Always 32 bytes, and the same for as long as the device id stays the same.
    return QCryptographicHash::hash(localPushDeviceId().toUtf8(), QCryptographicHash::Sha256);
}

void SystemEvents::registerForRemoteNotifications() {
    // With the kits' latency, as a real registration takes a round trip: storing the
    // token starts the cipher library, which the first frame does not need.
    answerLater(m_life, [this] {
        const QByteArray token = localDeviceToken();
        post([token](ApplicationEvents &d) { d.didRegisterForRemoteNotificationsWithDeviceToken(token); });
    });
}

void SystemEvents::enterForeground() {
    post([](ApplicationEvents &d) { d.willEnterForeground(); });
}

void SystemEvents::becomeActive() {
    post([](ApplicationEvents &d) { d.didBecomeActive(); });
}

void SystemEvents::followApplicationState() {
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    // Connects once; a second connection would report each change twice.
    if (!app || m_following)
        return;
    m_following = true;
    // Only changes are reported, so an application already active here gets no becomeActive until
    // it has left that state.
    auto last = std::make_shared<Qt::ApplicationState>(QGuiApplication::applicationState());
    QObject::connect(app, &QGuiApplication::applicationStateChanged, app,
                     m_life.guard([this, last](Qt::ApplicationState state) {
                         const Qt::ApplicationState before = *last;
                         *last = state;
                         if (state != Qt::ApplicationActive || before == Qt::ApplicationActive)
                             return;
                         // Hidden to active gives enterForeground, then becomeActive; inactive to
                         // active gives becomeActive alone.
                         if (before == Qt::ApplicationHidden || before == Qt::ApplicationSuspended)
                             enterForeground();
                         becomeActive();
                     }));
}

void SystemEvents::resetForTesting() {
    // The state connection and its flag are kept, so following again does not connect twice.
    m_delegate = nullptr;
    m_waiting.clear();
    m_launchOptions.clear();
}

} // namespace kits
