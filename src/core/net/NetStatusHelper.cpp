/*
 * Maps Qt's reachability onto three coarse codes and keeps the last one in the shared instance.
 * Until startNotifier() or getNetStatus() runs, the stored code stays as initialised or set by
 * hand; after startNotifier(), each system change refreshes it and is posted as a notification.
 */
#include "core/net/NetStatusHelper.h"

#include "core/Notifications.h"
#include "platform/foundation/NotificationCenter.h"

#include <QNetworkInformation>

NetStatusHelper &NetStatusHelper::sharedInstance() {
    static NetStatusHelper instance; // thread-safe initialisation
    return instance;
}

int NetStatusHelper::currentStatus(int fallback) {
    if (!QNetworkInformation::instance() && !QNetworkInformation::loadDefaultBackend())
        return fallback;
    auto *info = QNetworkInformation::instance();
    switch (info->reachability()) {
    case QNetworkInformation::Reachability::Disconnected:
        return kNoNetwork;
    case QNetworkInformation::Reachability::Online:
    case QNetworkInformation::Reachability::Site:
    case QNetworkInformation::Reachability::Local:
        // A site-only or local-only network counts as connected too; a medium other than cellular,
        // even an unknown one, gives kWifi.
        return info->transportMedium() == QNetworkInformation::TransportMedium::Cellular ? kMobile : kWifi;
    default:
        return fallback;
    }
}

void NetStatusHelper::startNotifier() {
    // A second call does nothing, so the signal is connected once. When no backend loads,
    // m_observing stays false and a later call can try again.
    if (m_observing || (!QNetworkInformation::instance() && !QNetworkInformation::loadDefaultBackend()))
        return;
    m_observing = true;
    connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, this,
            &NetStatusHelper::reachabilityChanged);
    // Publishes the present state at once, as the signal comes only with the next change.
    reachabilityChanged();
}

void NetStatusHelper::reachabilityChanged() {
    m_netStatus = currentStatus(m_netStatus);
    platform::NotificationCenter::defaultCenter().post(notifications::kNetChanged, {},
                                                       {{QStringLiteral("netstatus"), m_netStatus}});
}

int NetStatusHelper::getNetStatus() {
    const int status = currentStatus(m_netStatus);
    if (status == kWifi || status == kMobile)
        m_netStatus = status;
    return m_netStatus;
}
