#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace platform {

class KeyringBackend;

// The desktop's keyring: a Secret Service on the session bus, reached through
// QtKeychain in a module of its own (yd_keyring) that the first call loads, so a
// program that never needs the keyring never maps it. Main thread only.
class Keyring {
public:
    static constexpr const char *kSecretService = "org.freedesktop.secrets";

    // Whether a Secret Service runs on the session bus now (asked each time).
    static bool isRunning();

    enum class Op { Read, Write, Remove };
    struct Call {
        Op op = Op::Read;
        QString key;
        QByteArray data; // what a write stores
    };
    // Per call: a read's data (nullopt: no such item, or no answer); for a write or a
    // remove, empty data when done (a remove of what is not there is done too), nullopt
    // when refused.
    using Answers = QList<std::optional<QByteArray>>;
    // Runs the calls one after another, each once the one before has answered, and then
    // hands their answers to `done` on the main thread, never before it returns.
    static void run(const QList<Call> &calls, std::function<void(const Answers &)> done);

    // The same, one call waited for (user input stays queued meanwhile).
    static std::optional<QByteArray> read(const QString &key);
    static bool write(const QString &key, const QByteArray &data);
    // True also when there was no such item.
    static bool remove(const QString &key);

private:
    static KeyringBackend *backend();
    static std::optional<QByteArray> waitFor(const Call &call);
};

} // namespace platform
