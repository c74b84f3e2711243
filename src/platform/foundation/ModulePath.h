#pragma once

#include <QObject>
#include <QString>

namespace platform {

// Where one of the program's modules lies: the file the setting names; else the one
// beside the program (an installed program's); else `buildPath`, the one the build made
// (empty: none).
QString modulePath(const QString &settingKey, const QString &fileName, const QString &buildPath);

// Loads that module and gives its entry; null (with a note in the log) where it is
// missing. Call once and keep the answer: the module stays loaded for the whole run.
QObject *loadModule(const QString &settingKey, const QString &fileName, const QString &buildPath);

// The entry as the module's interface T (declared with Q_DECLARE_INTERFACE).
template <typename T> T *loadModule(const QString &settingKey, const QString &fileName, const QString &buildPath) {
    return qobject_cast<T *>(loadModule(settingKey, fileName, buildPath));
}

} // namespace platform
