#include "platform/foundation/ModulePath.h"

#include "platform/foundation/Settings.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace platform {

QString modulePath(const QString &settingKey, const QString &fileName, const QString &buildPath) {
    const QString configured = Settings::instance().value(settingKey);
    if (!configured.isEmpty())
        return configured;
    const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') + fileName;
    if (!buildPath.isEmpty() && !QFileInfo::exists(beside))
        return buildPath;
    return beside;
}

} // namespace platform
