#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

class KeyringBackend;

// The desktop's keyring: a Secret Service on the session bus, reached through
// QtKeychain in a module of its own (yd_keyring) that the first call loads, so a
// program that never needs the keyring never maps it. Main thread only; each call
// waits for the service's answer.
class Keyring {
public:
    static constexpr const char *kSecretService = "org.freedesktop.secrets";

    // Whether a Secret Service runs on the session bus now (asked each time).
    static bool isRunning();

    // nullopt when there is no such item or the keyring did not answer.
    static std::optional<QByteArray> read(const QString &key);
    static bool write(const QString &key, const QByteArray &data);
    // True also when there was no such item.
    static bool remove(const QString &key);

private:
    static KeyringBackend *backend();
};

} // namespace platform
