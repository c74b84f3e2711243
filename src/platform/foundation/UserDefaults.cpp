/*
 * Stores key-value pairs in an INI file in the data folder through QSettings. The single store is
 * made at the first use, when its path is fixed. Each change goes to QSettings, is synced to disk,
 * and then the file's permissions are narrowed again.
 */
#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/Paths.h"

#include <QFile>
#include <QSettings>

namespace platform {

namespace {
std::unique_ptr<UserDefaults> &slot() {
    static std::unique_ptr<UserDefaults> instance;
    return instance;
}

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
} // namespace

UserDefaults &UserDefaults::standard() {
    auto &s = slot();
    if (!s)
        s.reset(new UserDefaults());
    return *s;
}

// References obtained from standard() before this call dangle afterwards.
void UserDefaults::resetForTesting() {
    slot().reset();
}

UserDefaults::UserDefaults() {
    const QString path = Paths::dataDir() + QStringLiteral("/userdefaults.ini");
    // The file is created empty so that its permissions can be narrowed before any value is
    // written to it.
    if (!QFile::exists(path)) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.close();
    }
    QFile::setPermissions(path, kOwnerOnly);
    m_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
}

// Defined here because the header only declares QSettings, and unique_ptr needs the full type to
// delete it.
UserDefaults::~UserDefaults() = default;

QString UserDefaults::filePath() const {
    return m_settings->fileName();
}

QVariant UserDefaults::objectForKey(const QString &key) const {
    return m_settings->value(key);
}

QString UserDefaults::stringForKey(const QString &key) const {
    return m_settings->value(key).toString();
}

bool UserDefaults::boolForKey(const QString &key) const {
    return m_settings->value(key).toBool();
}

bool UserDefaults::contains(const QString &key) const {
    return m_settings->contains(key);
}

void UserDefaults::setObject(const QVariant &value, const QString &key) {
    // An invalid value means removal; removeObjectForKey() does its own sync.
    if (!value.isValid()) {
        removeObjectForKey(key);
        return;
    }
    m_settings->setValue(key, value);
    synchronize();
}

void UserDefaults::removeObjectForKey(const QString &key) {
    // QSettings also removes the keys below this one: removing "user" takes "user/name" with it.
    m_settings->remove(key);
    synchronize();
}

// Entries are applied in order, so for a repeated key the last one counts. The single sync at the
// end spares a file write per key.
void UserDefaults::setObjects(const QList<std::pair<QString, QVariant>> &entries) {
    for (const auto &[key, value] : entries) {
        if (value.isValid())
            m_settings->setValue(key, value);
        else
            m_settings->remove(key);
    }
    synchronize();
}

void UserDefaults::synchronize() {
    m_settings->sync();
    // The file is replaced on each write, so its mode is set again each time.
    QFile::setPermissions(m_settings->fileName(), kOwnerOnly);
}

} // namespace platform
