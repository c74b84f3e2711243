#pragma once

#include <QString>

namespace platform {

// Where one of the program's modules lies: the file the setting names; else the one
// beside the program (an installed program's); else `buildPath`, the one the build made
// (empty: none).
QString modulePath(const QString &settingKey, const QString &fileName, const QString &buildPath);

} // namespace platform
