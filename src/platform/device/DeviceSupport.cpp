/*
 * Reads and writes on/off settings as text and postpones device answers to the main queue.
 * settingFlag accepts either word that setSettingFlag writes, so a switch survives the round trip.
 */
#include "platform/device/DeviceSupport.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Settings.h"

namespace device {

bool settingFlag(const QString &key, bool fallback) {
    const QString v = platform::Settings::instance().value(key).trimmed().toLower();
    if (v == QLatin1String("true") || v == QLatin1String("on") || v == QLatin1String("yes") || v == QLatin1String("1"))
        return true;
    if (v == QLatin1String("false") || v == QLatin1String("off") || v == QLatin1String("no") || v == QLatin1String("0"))
        return false;
    return fallback;
}

void setSettingFlag(const QString &key, bool on) {
    platform::Settings::instance().setOverride(key, on ? QStringLiteral("true") : QStringLiteral("false"));
}

void answerLater(QObject *owner, std::function<void()> fn) {
    // The guard is built now, while the owner is still alive, and asked only when the queued call
    // runs.
    platform::dispatchMain([guard = OwnerGuard(owner), fn = std::move(fn)] {
        if (guard.wanted() && fn)
            fn();
    });
}

} // namespace device
