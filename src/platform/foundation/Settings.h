#pragma once

#include <QHash>
#include <QString>

namespace platform {

// The settings of the build: service hosts, kit keys, the signing key and the local
// pass phrase. Read once from one file (YUNDUOLI_SETTINGS, else the built-in
// defaults that point at the local stand-in service); each key can be overridden by
// an environment variable named YUNDUOLI_ plus the key in upper case with "/" as "_"
// ("hosts/main" -> YUNDUOLI_HOSTS_MAIN). Secret values are never logged.
class Settings {
public:
    static Settings &instance();

    QString value(const QString &key, const QString &fallback = {}) const;
    int intValue(const QString &key, int fallback = 0) const;

    // Host keys, each a base URL ending in "/".
    QString mainHost() const { return value(QStringLiteral("hosts/main")); }
    QString communityHost() const { return value(QStringLiteral("hosts/community")); }
    QString shopHost() const { return value(QStringLiteral("hosts/shop")); }
    QString imageHost() const { return value(QStringLiteral("hosts/image")); }
    QString testHost() const { return value(QStringLiteral("hosts/test")); }

    // Tests and the run script point the program elsewhere without touching files.
    void setOverride(const QString &key, const QString &value);
    void clearOverrides();
    void reload();

    static QString environmentName(const QString &key);

private:
    Settings();
    QHash<QString, QString> m_file;
    QHash<QString, QString> m_overrides;
};

} // namespace platform
