#pragma once

#include <QByteArray>
#include <QString>
#include <QtPlugin>

namespace platform {

// What the keyring module does: items of a service by key, each call answered before
// it returns.
class KeyringBackend {
public:
    enum class Result { Ok, NotFound, Failed };
    virtual ~KeyringBackend() = default;
    virtual Result read(const QString &service, const QString &key, QByteArray *data) = 0;
    virtual Result write(const QString &service, const QString &key, const QByteArray &data) = 0;
    virtual Result remove(const QString &service, const QString &key) = 0;
    // Drops what it holds of the service it spoke to: another has taken the bus name.
    virtual void reconnect() = 0;
};

} // namespace platform

Q_DECLARE_INTERFACE(platform::KeyringBackend, "yunduoli.KeyringBackend/1")
