/*
 * Settles for each data folder whether the session's secrets are used from the keyring or from the
 * user defaults, and moves them when the marker and the wanted place disagree. Reads and writes go
 * through place(), which starts an opening and, where it must, spins a nested event loop until
 * finishOpening() settles the result. Keyring answers arrive in callbacks tagged with a generation
 * number, so those of an abandoned opening are dropped. Both moves write the marker in the same
 * call as the values it describes.
 */
#include "core/session/SessionSecrets.h"

#include "core/session/JQXAESCryptTool.h"
#include "core/session/JQXUserInfoManagerShared.h"
#include "platform/foundation/Keyring.h"
#include "platform/foundation/Logging.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"

#include <QEventLoop>
#include <QList>
#include <QRandomGenerator>
#include <QVariant>

#include <algorithm>
#include <utility>

namespace {

// In the user defaults, not secret: where this data folder's secrets are.
const QString kInKeyringKey = QStringLiteral("jqx_secrets_inKeyring");
// The keyring item of the values' key.
const QString kValueKeyItem = QStringLiteral("jqx_session_key");
constexpr qsizetype kKeySize = 32;

// The order matters: keyring answers are matched to these keys by position.
const QString kSecretKeys[] = {session_key::kAccessToken, session_key::kPwd};
constexpr qsizetype kSecretCount = qsizetype(std::size(kSecretKeys));

platform::UserDefaults &store() {
    return platform::UserDefaults::standard();
}

// One data folder's items apart from another's (two programs side by side).
QString itemName(const QString &key) {
    return key + QLatin1Char(' ') + platform::Paths::dataDir();
}

bool keyringWanted() {
    // Only the text "off" opts out; an unset or different value leaves the choice to whether a
    // keyring is running.
    if (platform::Settings::instance().value(QStringLiteral("keyring/use")) == QLatin1String("off"))
        return false;
    return platform::Keyring::isRunning();
}

// A missing value and one that does not decrypt under this key both come back empty, so callers
// cannot tell them apart.
QString fileValue(const QString &key, const QByteArray &cipherKey) {
    const QString stored = store().stringForKey(key);
    return stored.isEmpty() ? QString() : JQXAESCryptTool::decrypt(stored, cipherKey).value_or(QString());
}

bool hasStoredSecret() {
    return store().contains(session_key::kAccessToken) || store().contains(session_key::kPwd);
}

// The other values under another key, as entries for one write.
QList<std::pair<QString, QVariant>> rekeyed(const QByteArray &from, const QByteArray &to) {
    QList<std::pair<QString, QVariant>> entries;
    for (const QLatin1String key : session_key::kEncryptedValues) {
        // Keys with nothing stored are left out, so the write does not create them.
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
    m_opening = false;
    m_moving = false;
    ++m_generation; // an answer still on its way is no longer this run's
    m_waiting.clear();
    // Reads waiting in nested loops wake up, find no opening under way and an unknown place, and
    // fall back to the file.
    for (QEventLoop *loop : std::as_const(m_loops))
        loop->quit();
    m_waits = 0;
}

// A write has to know its place, so it opens in any case; a read opens only when the marker is set
// or the file holds a secret.
bool SessionSecrets::needsOpening(bool writing) {
    return writing || store().boolForKey(kInKeyringKey) || hasStoredSecret();
}

SessionSecrets::Place SessionSecrets::place(bool writing) {
    // Item names contain the data folder, so whatever was learned for another folder does not
    // apply here.
    if (!m_dir.isEmpty() && platform::Paths::dataDir() != m_dir)
        resetForTesting();
    if (!m_opening && m_place == Place::Unknown) {
        if (!needsOpening(writing))
            return Place::File; // nothing stored to move, nothing to ask the bus yet
        startOpening();
    }
    if (m_opening) {
        // Being moved into the keyring, the secrets are still the file's to read.
        if (m_moving && !writing)
            return Place::File;
        // A write waits even during a move: the move's closing batch removes the secrets from the
        // file, so a token written there meanwhile would be dropped.
        waitForOpening();
    }
    return m_place == Place::Unknown ? Place::File : m_place;
}

bool SessionSecrets::isOpen() {
    if (m_opening)
        return m_moving;
    if (m_place != Place::Unknown && platform::Paths::dataDir() == m_dir)
        return true;
    // Without the marker an opening either stays with the file or moves from it, and the file
    // answers reads during a move, so neither makes a read wait.
    return !store().boolForKey(kInKeyringKey);
}

bool SessionSecrets::keyringAway() {
    return !m_opening && m_place == Place::LostKeyring && platform::Paths::dataDir() == m_dir;
}

void SessionSecrets::whenOpen(std::function<void()> fn) {
    if (!m_dir.isEmpty() && platform::Paths::dataDir() != m_dir)
        resetForTesting();
    // During a move fn is queued as well, although reads already answer from the file then.
    if (!m_opening && (m_place != Place::Unknown || !needsOpening(false))) {
        fn();
        return;
    }
    // Queued before the opening starts, because startOpening() can finish within the call and run
    // the waiting list at once.
    m_waiting.push_back(std::move(fn));
    if (!m_opening)
        startOpening();
}

// The marker tells where the secrets are, the setting and the bus where they should be. Agreement
// keeps the place and disagreement starts a move, except that a marked session without a running
// keyring becomes LostKeyring. Its marker stays, so a later run can find the session again.
void SessionSecrets::startOpening() {
    m_opening = true;
    m_moving = false;
    m_dir = platform::Paths::dataDir();
    // Callbacks carry this number and give up once it no longer matches, as after a reset or a
    // newer opening.
    const quint64 generation = ++m_generation;
    const bool marked = store().boolForKey(kInKeyringKey);
    const bool wanted = keyringWanted();
    if (marked && wanted) {
        readKeyring(generation, false);
    } else if (marked) {
        // Turned away from a keyring that still runs: the session comes back to the file.
        if (platform::Keyring::isRunning())
            readKeyring(generation, true);
        else
            finishOpening(generation, Place::LostKeyring);
    } else if (wanted) {
        // Set before the keyring is called, so that reads arriving during the move are answered
        // from the file instead of waiting.
        m_moving = true;
        moveToKeyring(generation);
    } else {
        finishOpening(generation, Place::File);
    }
}

void SessionSecrets::finishOpening(quint64 generation, Place place) {
    if (generation != m_generation)
        return;
    // The state is complete before loops and callbacks are released, since both may read secrets
    // straight away.
    m_place = place;
    m_opening = false;
    m_moving = false;
    for (QEventLoop *loop : std::as_const(m_loops))
        loop->quit();
    // The list is emptied before it is walked, so a callback that calls whenOpen() or causes a
    // reset does not change the list under the loop.
    for (auto &fn : std::exchange(m_waiting, {}))
        fn();
}

void SessionSecrets::waitForOpening() {
    ++m_waits;
    // Checked again after each loop ends, because a reset can quit the loop while a new opening is
    // already out.
    while (m_opening) {
        QEventLoop loop;
        // Nested waits each register their own loop, and finishOpening() quits them all.
        m_loops.append(&loop);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        m_loops.removeOne(&loop);
    }
}

void SessionSecrets::readKeyring(quint64 generation, bool thenToFile) {
    using platform::Keyring;
    // Answer 0 is the values' key; the secret at index i of kSecretKeys is answer i + 1.
    QList<Keyring::Call> calls{{Keyring::Op::Read, itemName(kValueKeyItem), {}}};
    for (const QString &s : kSecretKeys)
        calls.append({Keyring::Op::Read, itemName(s), {}});
    Keyring::run(calls, [this, generation, thenToFile](const Keyring::Answers &answers) {
        if (generation != m_generation)
            return;
        const std::optional<QByteArray> key = answers.value(0);
        // Without a full 32-byte key the other stored values cannot be decrypted, so the file and
        // its marker are left untouched.
        if (!key || key->size() != kKeySize) {
            qCWarning(lcStore) << "session: the keyring holds no key for this data folder";
            finishOpening(generation, Place::LostKeyring);
            return;
        }
        // A secret the keyring lacks becomes empty text and does not fail the opening.
        QHash<QString, QString> secrets;
        for (qsizetype i = 0; i < kSecretCount; ++i)
            secrets.insert(kSecretKeys[i], QString::fromUtf8(answers.value(i + 1).value_or(QByteArray())));
        if (thenToFile) {
            // Open once the keyring has let go too.
            writeToFile(*key, secrets, [this, generation] { finishOpening(generation, Place::File); });
            return;
        }
        m_key = *key;
        m_secrets = secrets;
        finishOpening(generation, Place::Keyring);
    });
}

void SessionSecrets::moveToKeyring(quint64 generation) {
    using platform::Keyring;
    const QByteArray phrase = JQXAESCryptTool::passPhraseKey();
    QByteArray key(kKeySize, '\0');
    // The generator fills 32-bit words, so 32 / 4 = 8 of them cover the whole key.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(key.data()), kKeySize / 4);
    QHash<QString, QString> secrets;
    for (const QString &s : kSecretKeys)
        secrets.insert(s, fileValue(s, phrase));

    QList<Keyring::Call> calls{{Keyring::Op::Write, itemName(kValueKeyItem), key}};
    for (const QString &s : kSecretKeys) {
        // An empty secret removes its item, so a leftover from an earlier session cannot be read
        // back in its place.
        if (secrets[s].isEmpty())
            calls.append({Keyring::Op::Remove, itemName(s), {}});
        else
            calls.append({Keyring::Op::Write, itemName(s), secrets[s].toUtf8()});
    }
    // The file lets go only of what the keyring gives back.
    calls.append({Keyring::Op::Read, itemName(kValueKeyItem), {}});
    for (const QString &s : kSecretKeys)
        calls.append({Keyring::Op::Read, itemName(s), {}});
    Keyring::run(calls, [this, generation, key, secrets, phrase](const Keyring::Answers &answers) {
        if (generation != m_generation)
            return;
        // With two secrets, writes is 1 + 2 = 3 and 3 + 1 + 2 = 6 answers are required: 0 to 2 for
        // the writes and removals, 3 for the key read back, 4 and 5 for the secrets.
        const qsizetype writes = 1 + kSecretCount;
        bool stored = answers.size() == writes + 1 + kSecretCount;
        for (qsizetype i = 0; stored && i < writes; ++i)
            stored = answers[i].has_value();
        stored = stored && answers[writes] == key;
        // A removed secret reads back as no answer, which counts as equal to its empty text.
        for (qsizetype i = 0; stored && i < kSecretCount; ++i)
            stored = answers[writes + 1 + i].value_or(QByteArray()) == secrets[kSecretKeys[i]].toUtf8();
        if (!stored) {
            qCWarning(lcStore) << "session: the keyring did not take the secrets; they stay in the file";
            finishOpening(generation, Place::File);
            return;
        }
        // Read now, not when the move began: values written meanwhile are taken along.
        QList<std::pair<QString, QVariant>> entries = rekeyed(phrase, key);
        for (const QString &s : kSecretKeys)
            entries.append({s, QVariant()});
        entries.append({kInKeyringKey, true});
        // One call carries the re-encrypted values, the removed secrets and the marker. A marker
        // stored without the new encryption would make the next start decrypt the values with the
        // wrong key.
        store().setObjects(entries);
        m_key = key;
        m_secrets = secrets;
        finishOpening(generation, Place::Keyring);
    });
}

void SessionSecrets::writeToFile(const QByteArray &key, const QHash<QString, QString> &secrets,
                                 std::function<void()> done) {
    const QByteArray phrase = JQXAESCryptTool::passPhraseKey();
    QList<std::pair<QString, QVariant>> entries = rekeyed(key, phrase);
    for (const QString &s : kSecretKeys) {
        const QString value = secrets.value(s);
        entries.append({s, value.isEmpty() ? QVariant() : QVariant(JQXAESCryptTool::encrypt(value, phrase))});
    }
    entries.append({kInKeyringKey, QVariant()});
    // This has to come before the removals, as the keyring may hold the only other copy of the
    // secrets.
    store().setObjects(entries);
    // The file holds them again: the keyring's copies go.
    using platform::Keyring;
    QList<Keyring::Call> removals{{Keyring::Op::Remove, itemName(kValueKeyItem), {}}};
    for (const QString &s : kSecretKeys)
        removals.append({Keyring::Op::Remove, itemName(s), {}});
    Keyring::run(removals, [done = std::move(done)](const Keyring::Answers &answers) {
        if (std::any_of(answers.begin(), answers.end(), [](const auto &a) { return !a.has_value(); }))
            qCWarning(lcStore) << "session: a keyring item could not be removed";
        // Runs even if a removal failed, since the marker is gone and the file is already in use.
        if (done)
            done();
    });
    // setSecret() passes m_key itself by reference, so it may be cleared only after the values
    // have been re-encrypted with it.
    m_key.clear();
    m_secrets.clear();
}

QString SessionSecrets::secret(const QString &key) {
    switch (place(false)) {
    case Place::Keyring:
        return m_secrets.value(key);
    case Place::LostKeyring:
        return QString();
    default:
        return fileValue(key, JQXAESCryptTool::passPhraseKey());
    }
}

void SessionSecrets::setSecret(const QString &key, const QString &value) {
    const Place where = place(true);
    if (where == Place::Keyring) {
        const QString item = itemName(key);
        // The copy in memory changes only after the keyring has accepted the value; an empty value
        // removes the item.
        if (value.isEmpty() ? platform::Keyring::remove(item) : platform::Keyring::write(item, value.toUtf8())) {
            m_secrets.insert(key, value);
            return;
        }
        // The keyring refused: the session goes back to the file rather than lose this.
        qCWarning(lcStore) << "session: the keyring refused a secret; the session goes back to the file";
        // A copy, since writeToFile() clears m_secrets; it carries the new value and the other
        // secret into the file together.
        QHash<QString, QString> secrets = m_secrets;
        secrets.insert(key, value);
        writeToFile(m_key, secrets);
        m_place = Place::File;
        return;
    }
    store().setString(JQXAESCryptTool::encrypt(value, JQXAESCryptTool::passPhraseKey()), key);
    // A new session where the keyring's old one cannot be read: the file is its place now.
    if (where == Place::LostKeyring && key == session_key::kAccessToken && !value.isEmpty()) {
        // Without the marker the next opening starts from the file's new session instead of
        // looking for the old one in the keyring. A password or an empty token alone does not
        // cause this.
        store().removeObjectForKey(kInKeyringKey);
        m_place = Place::File;
    }
}

void SessionSecrets::removeSecret(const QString &key) {
    // A removal is a write: a move into the keyring under way takes it along first.
    if (place(true) == Place::Keyring) {
        if (platform::Keyring::remove(itemName(key)))
            m_secrets.remove(key);
        return;
    }
    store().removeObjectForKey(key);
}

// The answer changes when the session moves between file and keyring, so callers need to ask for
// each use rather than keep it.
QByteArray SessionSecrets::valueKey() {
    return place(false) == Place::Keyring ? m_key : JQXAESCryptTool::passPhraseKey();
}

bool SessionSecrets::inKeyring() {
    return place(false) == Place::Keyring;
}
