/*
 * Keeps one static count of vibration requests, shared by asking, reading and resetting.
 */
#include "platform/device/Vibration.h"

namespace device {

namespace {
quint64 &counter() {
    static quint64 n = 0;
    return n;
}
} // namespace

void Vibration::vibrate() {
    ++counter();
}

quint64 Vibration::count() {
    return counter();
}

void Vibration::resetCountForTesting() {
    counter() = 0;
}

} // namespace device
