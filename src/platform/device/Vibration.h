#pragma once

#include <QtGlobal>

namespace device {

// A desktop cannot vibrate: vibrating does nothing but count, so tests can tell a
// vibration was asked for.
class Vibration {
public:
    static void vibrate();
    static quint64 count();
    static void resetCountForTesting();
};

} // namespace device
