/*
 * Answers settings by key from three layers: overrides set in code, then environment variables,
 * then the values loaded from the settings file. The caller's fallback comes last. Only the file
 * layer is stored at load time; the environment is read at each lookup.
 */
#include "platform/foundation/Settings.h"

#include <QFile>
#include <QSettings>

namespace platform {

Settings &Settings::instance() {
    static Settings settings;
    return settings;
}

Settings::Settings() {
    reload();
}

void Settings::reload() {
    // Cleared first so that keys gone from the file do not linger. Overrides are kept.
    m_file.clear();
    QString path = qEnvironmentVariable("YUNDUOLI_SETTINGS");
    if (path.isEmpty() || !QFile::exists(path))
        path = QStringLiteral(":/config/yunduoli.ini");
    QSettings file(path, QSettings::IniFormat);
    for (const QString &key : file.allKeys())
        m_file.insert(key, file.value(key).toString());
}

QString Settings::environmentName(const QString &key) {
    QString name = QStringLiteral("YUNDUOLI_") + key.toUpper();
    // The key "media/module" becomes YUNDUOLI_MEDIA_MODULE.
    for (QChar &c : name)
        if (!c.isLetterOrNumber())
            c = QLatin1Char('_');
    return name;
}

QString Settings::value(const QString &key, const QString &fallback) const {
    if (auto it = m_overrides.constFind(key); it != m_overrides.constEnd())
        return *it;
    // An empty variable counts as unset, whereas an empty override is returned as it stands.
    const QByteArray env = qgetenv(environmentName(key).toLatin1().constData());
    if (!env.isEmpty())
        return QString::fromUtf8(env);
    return m_file.value(key, fallback);
}

int Settings::intValue(const QString &key, int fallback) const {
    bool ok = false;
    // A missing key yields an empty string, which fails to parse just as "12px" does; both give
    // the fallback.
    const int v = value(key).toInt(&ok);
    return ok ? v : fallback;
}

void Settings::setOverride(const QString &key, const QString &v) {
    m_overrides.insert(key, v);
}

void Settings::clearOverrides() {
    m_overrides.clear();
}

} // namespace platform
