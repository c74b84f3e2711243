/*
 * Finds a plugin file and loads it. A configured path wins, then the file beside the program, then
 * the build path.
 */
#include "platform/foundation/ModulePath.h"

#include "platform/foundation/Logging.h"
#include "platform/foundation/Settings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPluginLoader>

namespace platform {

QString modulePath(const QString &settingKey, const QString &fileName, const QString &buildPath) {
    const QString configured = Settings::instance().value(settingKey);
    // A configured path is returned without looking whether it exists, so a wrong one fails in the
    // loader and does not fall back.
    if (!configured.isEmpty())
        return configured;
    const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') + fileName;
    if (!buildPath.isEmpty() && !QFileInfo::exists(beside))
        return buildPath;
    // Also reached when neither file nor build path is there; the loader then reports the missing
    // file.
    return beside;
}

QObject *loadModule(const QString &settingKey, const QString &fileName, const QString &buildPath) {
    // Never unloaded: what a module starts (threads, connections) lives for the run.
    auto *loader = new QPluginLoader(modulePath(settingKey, fileName, buildPath));
    QObject *entry = loader->instance();
    if (!entry)
        qCInfo(lcUi) << "no module" << fileName << ":" << loader->errorString();
    return entry;
}

} // namespace platform
