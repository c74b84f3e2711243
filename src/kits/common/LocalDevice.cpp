/*
 * Returns the stored push device id, or on first use makes and stores a random UUID written as 32
 * hexadecimal digits without dashes.
 */
#include "kits/common/LocalDevice.h"

#include "platform/foundation/UserDefaults.h"

#include <QUuid>

namespace kits {

QString localPushDeviceId() {
    static const QString key = QStringLiteral("kits.push.deviceId");
    auto &defaults = platform::UserDefaults::standard();
    QString id = defaults.stringForKey(key);
    if (id.isEmpty()) {
        id = QUuid::createUuid().toString(QUuid::Id128);
        defaults.setString(id, key);
    }
    return id;
}

} // namespace kits
