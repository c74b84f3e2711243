#pragma once

#include <QString>

namespace kits {

// The device id that the local push channel reports: made once and kept in the user
// defaults, as the real channel keeps its own.
QString localPushDeviceId();

} // namespace kits
