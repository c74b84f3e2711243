#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <utility>

class QSettings;

namespace platform {

// The program's persistent key-value store. Every change is written through to its
// file at once; the file is readable by its owner only.
class UserDefaults {
public:
    static UserDefaults &standard();
    // Drops the loaded store so the next standard() reads the current data folder (tests).
    static void resetForTesting();

    QVariant objectForKey(const QString &key) const;
    QString stringForKey(const QString &key) const; // empty when absent
    bool boolForKey(const QString &key) const;
    bool contains(const QString &key) const;

    void setObject(const QVariant &value, const QString &key);
    void setString(const QString &value, const QString &key) { setObject(value, key); }
    void removeObjectForKey(const QString &key);
    // Sets several keys and writes them through once; an invalid value removes its key.
    void setObjects(const QList<std::pair<QString, QVariant>> &entries);
    // Writes pending changes; the setters already call it.
    void synchronize();

    QString filePath() const;

    ~UserDefaults();

private:
    UserDefaults();
    std::unique_ptr<QSettings> m_settings;
};

} // namespace platform
