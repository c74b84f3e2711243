/*
 * Passes push payloads, from the launch options or received while running, to the local messaging
 * service through one shared helper. The device id comes from LocalDevice and does not depend on
 * registerDevice having run.
 */
#include "kits/push/LocalPushKit.h"

#include "kits/Kits.h"
#include "kits/common/LocalDevice.h"
#include "kits/im/LocalIMService.h"
#include "platform/foundation/Logging.h"

#include <QGuiApplication>

namespace kits {

void LocalPushKit::handleLaunching(const QVariantMap &launchOptions) {
    const QVariant pushed = launchOptions.value(kLaunchOptionsRemoteNotificationKey);
    // A normal launch has no such key; value() then gives an invalid QVariant, which does not
    // convert, and nothing is forwarded.
    if (pushed.canConvert<QVariantMap>())
        forwardToMessaging(pushed.toMap(), true);
}

void LocalPushKit::registerDevice(const QByteArray &deviceToken) {
    m_registered = !deviceToken.isEmpty();
    qCDebug(lcKits) << "push: device registered:" << m_registered;
}

void LocalPushKit::handleReceiveRemoteNotification(const QVariantMap &payload) {
    qCDebug(lcKits) << "push: notification with keys" << payload.keys();
    forwardToMessaging(payload, false);
}

QString LocalPushKit::getDeviceId() const {
    return localPushDeviceId();
}

void LocalPushKit::forwardToMessaging(const QVariantMap &payload, bool launching) const {
    // When the messaging kit is another implementation, the cast gives null and the payload is
    // dropped.
    auto *im = dynamic_cast<LocalIMService *>(&Kits::instance().im());
    if (!im)
        return;
    // Without a QGuiApplication the cast fails first, and the program counts as not active.
    const bool active = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) &&
                        QGuiApplication::applicationState() == Qt::ApplicationActive;
    im->handlePushPayload(payload, launching, active ? 0 : 2);
}

} // namespace kits
