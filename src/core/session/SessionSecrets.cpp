#include "core/session/SessionSecrets.h"

#include "core/session/JQXAESCryptTool.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "platform/foundation/Keyring.h"
#include "platform/foundation/Logging.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"

#include <QList>
#include <QRandomGenerator>
#include <QVariant>

#include <utility>

namespace {

// In the user defaults, not secret: where this data folder's secrets are.
const QString kInKeyringKey = QStringLiteral("jqx_secrets_inKeyring");
// The keyring item of the values' key.
const QString kValueKeyItem = QStringLiteral("jqx_session_key");
constexpr qsizetype kKeySize = 32;

const QString kSecretKeys[] = {session_key::kAccessToken, session_key::kPwd};

platform::UserDefaults &store() {
    return platform::UserDefaults::standard();
}

// One data folder's items apart from another's (two programs side by side).
QString itemName(const QString &key) {
    return key + QLatin1Char(' ') + platform::Paths::dataDir();
}

bool keyringWanted() {
    if (platform::Settings::instance().value(QStringLiteral("keyring/use")) == QLatin1String("off"))
        return false;
    return platform::Keyring::isRunning();
}

QString fileValue(const QString &key, const QByteArray &cipherKey) {
    const QString stored = store().stringForKey(key);
    return stored.isEmpty() ? QString() : JQXAESCryptTool::decrypt(stored, cipherKey).value_or(QString());
}

// The other values under another key, as entries for one write.
QList<std::pair<QString, QVariant>> rekeyed(const QByteArray &from, const QByteArray &to) {
    QList<std::pair<QString, QVariant>> entries;
    for (const QLatin1String key : session_key::kEncryptedValues) {
        if (store().contains(key))
            entries.append({key, JQXAESCryptTool::encrypt(fileValue(key, from), to)});
    }
    return entries;
}

} // namespace

SessionSecrets &SessionSecrets::instance() {
    static SessionSecrets secrets;
    return secrets;
}

bool SessionSecrets::isSecret(const QString &key) {
    return key == session_key::kAccessToken || key == session_key::kPwd;
}

void SessionSecrets::resetForTesting() {
    m_place = Place::Unknown;
    m_secrets.clear();
    m_key.clear();
    m_dir.clear();
}

SessionSecrets::Place SessionSecrets::open(bool writing) {
    const QString dir = platform::Paths::dataDir();
    if (m_place != Place::Unknown && dir != m_dir)
        resetForTesting();
    // A keyring call waits in an event loop: whatever asks meanwhile reads the file.
    if (m_place != Place::Unknown || m_opening)
        return m_place == Place::Unknown ? Place::File : m_place;
    const bool marked = store().boolForKey(kInKeyringKey);
    if (!marked && !writing && !store().contains(session_key::kAccessToken) && !store().contains(session_key::kPwd))
        return Place::File; // nothing stored to move, nothing to ask the bus yet
    m_opening = true;
    m_dir = dir;
    const bool wanted = keyringWanted();
    if (marked && wanted) {
        const auto key = platform::Keyring::read(itemName(kValueKeyItem));
        if (key && key->size() == kKeySize) {
            m_key = *key;
            for (const QString &s : kSecretKeys)
                m_secrets.insert(s, QString::fromUtf8(platform::Keyring::read(itemName(s)).value_or(QByteArray())));
            m_place = Place::Keyring;
        } else {
            qCWarning(lcStore) << "session: the keyring holds no key for this data folder";
            m_place = Place::LostKeyring;
        }
    } else if (marked) {
        // Turned away from a keyring that still runs: the session comes back to the file.
        m_place = platform::Keyring::isRunning() && moveToFile() ? Place::File : Place::LostKeyring;
    } else if (wanted) {
        m_place = moveToKeyring() ? Place::Keyring : Place::File;
    } else {
        m_place = Place::File;
    }
    m_opening = false;
    return m_place;
}

bool SessionSecrets::moveToKeyring() {
    const QByteArray phrase = JQXAESCryptTool::passPhraseKey();
    QByteArray key(kKeySize, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(key.data()), kKeySize / 4);
    QHash<QString, QString> secrets;
    for (const QString &s : kSecretKeys)
        secrets.insert(s, fileValue(s, phrase));

    bool stored = platform::Keyring::write(itemName(kValueKeyItem), key);
    for (const QString &s : kSecretKeys) {
        const QString item = itemName(s);
        stored = stored && (secrets[s].isEmpty() ? platform::Keyring::remove(item)
                                                 : platform::Keyring::write(item, secrets[s].toUtf8()));
    }
    // The file lets go only of what the keyring gives back.
    stored = stored && platform::Keyring::read(itemName(kValueKeyItem)) == key;
    for (const QString &s : kSecretKeys)
        stored = stored && platform::Keyring::read(itemName(s)).value_or(QByteArray()) == secrets[s].toUtf8();
    if (!stored) {
        qCWarning(lcStore) << "session: the keyring did not take the secrets; they stay in the file";
        return false;
    }
    QList<std::pair<QString, QVariant>> entries = rekeyed(phrase, key);
    for (const QString &s : kSecretKeys)
        entries.append({s, QVariant()});
    entries.append({kInKeyringKey, true});
    store().setObjects(entries);
    m_key = key;
    m_secrets = secrets;
    return true;
}

bool SessionSecrets::moveToFile() {
    const auto key = platform::Keyring::read(itemName(kValueKeyItem));
    if (!key || key->size() != kKeySize)
        return false;
    QHash<QString, QString> secrets;
    for (const QString &s : kSecretKeys)
        secrets.insert(s, QString::fromUtf8(platform::Keyring::read(itemName(s)).value_or(QByteArray())));
    writeToFile(*key, secrets);
    return true;
}

void SessionSecrets::writeToFile(const QByteArray &key, const QHash<QString, QString> &secrets) {
    const QByteArray phrase = JQXAESCryptTool::passPhraseKey();
    QList<std::pair<QString, QVariant>> entries = rekeyed(key, phrase);
    for (const QString &s : kSecretKeys) {
        const QString value = secrets.value(s);
        entries.append({s, value.isEmpty() ? QVariant() : QVariant(JQXAESCryptTool::encrypt(value, phrase))});
    }
    entries.append({kInKeyringKey, QVariant()});
    store().setObjects(entries);
    // The file holds them again: the keyring's copies go.
    for (const QString &item : {kValueKeyItem, kSecretKeys[0], kSecretKeys[1]}) {
        if (!platform::Keyring::remove(itemName(item)))
            qCWarning(lcStore) << "session: a keyring item could not be removed";
    }
    m_key.clear();
    m_secrets.clear();
}

QString SessionSecrets::secret(const QString &key) {
    switch (open(false)) {
    case Place::Keyring:
        return m_secrets.value(key);
    case Place::LostKeyring:
        return QString();
    default:
        return fileValue(key, JQXAESCryptTool::passPhraseKey());
    }
}

void SessionSecrets::setSecret(const QString &key, const QString &value) {
    const Place place = open(true);
    if (place == Place::Keyring) {
        const QString item = itemName(key);
        if (value.isEmpty() ? platform::Keyring::remove(item) : platform::Keyring::write(item, value.toUtf8())) {
            m_secrets.insert(key, value);
            return;
        }
        // The keyring refused: the session goes back to the file rather than lose this.
        qCWarning(lcStore) << "session: the keyring refused a secret; the session goes back to the file";
        QHash<QString, QString> secrets = m_secrets;
        secrets.insert(key, value);
        writeToFile(m_key, secrets);
        m_place = Place::File;
        return;
    }
    store().setString(JQXAESCryptTool::encrypt(value, JQXAESCryptTool::passPhraseKey()), key);
    // A new session where the keyring's old one cannot be read: the file is its place now.
    if (place == Place::LostKeyring && key == session_key::kAccessToken && !value.isEmpty()) {
        store().removeObjectForKey(kInKeyringKey);
        m_place = Place::File;
    }
}

void SessionSecrets::removeSecret(const QString &key) {
    if (open(false) == Place::Keyring) {
        if (platform::Keyring::remove(itemName(key)))
            m_secrets.remove(key);
        return;
    }
    store().removeObjectForKey(key);
}

QByteArray SessionSecrets::valueKey() {
    return open(false) == Place::Keyring ? m_key : JQXAESCryptTool::passPhraseKey();
}

bool SessionSecrets::inKeyring() {
    return open(false) == Place::Keyring;
}
