/*
 * Keeps the latest API key set for each map service and names the services for the log.
 */
#include "kits/map/MapKit.h"

#include "kits/common/KitSettings.h"
#include "platform/foundation/Logging.h"

namespace kits {

QString MapKit::serviceName(Service service) {
    switch (service) {
    case Service::Navigation:
        return QStringLiteral("navigation");
    case Service::Map:
        return QStringLiteral("map");
    case Service::Location:
        return QStringLiteral("location");
    case Service::Search:
        return QStringLiteral("search");
    }
    return {};
}

void LocalMapKit::setApiKey(Service service, const QString &apiKey) {
    // The enum value is the index into four slots, so a fifth service needs a larger array.
    m_keys[int(service)] = apiKey;
    qCDebug(lcKits) << "map:" << serviceName(service) << "key" << redacted(apiKey);
}

} // namespace kits
