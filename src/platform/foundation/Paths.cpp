/*
 * Chooses the folders for data, cache and temporary files and creates them on request. One root,
 * when set, holds all three as subfolders; otherwise each comes from the system's standard
 * locations.
 */
#include "platform/foundation/Paths.h"

#include <QDir>
#include <QStandardPaths>

namespace platform {

namespace {
QString g_root;

// The root set by code wins over the environment variable. Both are looked at on each call, so a
// change applies from the next call but moves no existing files. With the root "/tmp/a", dataDir()
// gives "/tmp/a/data".
QString root() {
    if (!g_root.isEmpty())
        return g_root;
    const QString env = qEnvironmentVariable("YUNDUOLI_DATA_DIR");
    return env;
}
} // namespace

QString Paths::ensure(const QString &dir) {
    QDir().mkpath(dir);
    return dir;
}

QString Paths::dataDir() {
    const QString r = root();
    if (!r.isEmpty())
        return ensure(r + QStringLiteral("/data"));
    return ensure(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString Paths::cacheDir() {
    const QString r = root();
    if (!r.isEmpty())
        return ensure(r + QStringLiteral("/cache"));
    return ensure(QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
}

QString Paths::tempDir() {
    const QString r = root();
    if (!r.isEmpty())
        return ensure(r + QStringLiteral("/tmp"));
    return ensure(QDir::tempPath());
}

void Paths::setRootForTesting(const QString &r) {
    g_root = r;
}

} // namespace platform
