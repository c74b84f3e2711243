#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// Where the session's secrets live: the token, the password kept for the messaging
// keep-alive, and the key the session's other stored values are encrypted under.
// With a Secret Service on the session bus they are items of the desktop's keyring
// (the key a random one of this data folder); without one the token and password stay
// in the owner-only user defaults, encrypted like the other values under the pass
// phrase's key. A session kept one way is moved the other way when it is next opened
// where the other is the way ("keyring/use" "off" turns the keyring away): nothing is
// lost, and once the keyring holds the secrets the file keeps none of them.
//
// Nothing reaches the bus before the session is first read; a launch with no stored
// session never asks. Main thread only.
class SessionSecrets {
public:
    static SessionSecrets &instance();

    static bool isSecret(const QString &key); // the token or the password
    QString secret(const QString &key);
    void setSecret(const QString &key, const QString &value);
    void removeSecret(const QString &key);
    // The key the other values are encrypted and decrypted with.
    QByteArray valueKey();
    bool inKeyring();

    // Forgets what this run learned: the next use opens the store again (tests, and a
    // test's "next launch").
    void resetForTesting();

private:
    enum class Place { Unknown, File, Keyring, LostKeyring };
    SessionSecrets() = default;
    Place open(bool writing);
    bool moveToKeyring();
    bool moveToFile();
    // The secrets and the values back under the pass phrase's key; the keyring lets go.
    void writeToFile(const QByteArray &key, const QHash<QString, QString> &secrets);

    Place m_place = Place::Unknown;
    QHash<QString, QString> m_secrets; // the keyring's, as read or written this run
    QByteArray m_key;
    QString m_dir; // the data folder the place was found for
    bool m_opening = false;
};
