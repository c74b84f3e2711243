#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

class QEventLoop;

// Where the session's secrets live: the token, the password kept for the messaging
// keep-alive, and the key the session's other stored values are encrypted under.
// With a Secret Service on the session bus they are items of the desktop's keyring
// (the key a random one of this data folder); without one the token and password stay
// in the owner-only user defaults, encrypted like the other values under the pass
// phrase's key. A session kept one way is moved the other way when it is next opened
// where the other is the way ("keyring/use" "off" turns the keyring away): nothing is
// lost, and once the keyring holds the secrets the file keeps none of them.
//
// Opening asks the keyring without waiting for it (`whenOpen`): the start shows its
// first frame meanwhile and builds what reads the session once the answer is in. A
// read that comes while the answer is out waits for it (user input queued) rather than
// answer from the file, which holds nothing of a keyring's session; only while the
// file's secrets are being moved into the keyring is the file still their place.
// Nothing reaches the bus before the session is first opened; a launch with no stored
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

    // Whether a read now answers without waiting for the keyring.
    bool isOpen();
    // Runs `fn` once the session's place is known: at once when it is, else when the
    // keyring has answered (asked now, if nobody has yet).
    void whenOpen(std::function<void()> fn);
    // The session is kept in a keyring that does not answer now (not running, or it lost
    // this folder's key): it reads as logged out, and comes back with the keyring.
    bool keyringAway();
    // How often a read had to wait for the keyring's answer (the start should never).
    int waitsForKeyring() const { return m_waits; }

    // Forgets what this run learned: the next use opens the store again (tests, and a
    // test's "next launch").
    void resetForTesting();

private:
    enum class Place { Unknown, File, Keyring, LostKeyring };
    SessionSecrets() = default;
    // The place a read (or write) uses now, waiting for the keyring where it must.
    Place place(bool writing);
    bool needsOpening(bool writing);
    void startOpening();
    void finishOpening(quint64 generation, Place place);
    void waitForOpening();
    void moveToKeyring(quint64 generation);
    void readKeyring(quint64 generation, bool thenToFile);
    // The secrets and the values back under the pass phrase's key; the keyring lets go.
    // `done` once the keyring's copies are gone.
    void writeToFile(const QByteArray &key, const QHash<QString, QString> &secrets, std::function<void()> done = {});

    Place m_place = Place::Unknown;
    QHash<QString, QString> m_secrets; // the keyring's, as read or written this run
    QByteArray m_key;
    QString m_dir; // the data folder the place was found for
    bool m_opening = false;
    bool m_moving = false; // the file's secrets on their way into the keyring
    quint64 m_generation = 0;
    std::vector<std::function<void()>> m_waiting;
    QList<QEventLoop *> m_loops;
    int m_waits = 0;
};
