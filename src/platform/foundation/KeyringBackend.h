#pragma once

#include <QByteArray>
#include <QString>
#include <QtPlugin>

#include <functional>

namespace platform {

// What the keyring module does: items of a service by key. Each call answers later,
// on the main thread, never before it returns.
class KeyringBackend {
public:
    enum class Result { Ok, NotFound, Failed };
    enum class Op { Read, Write, Remove };
    // The result, and a read's data.
    using Done = std::function<void(Result, const QByteArray &)>;
    virtual ~KeyringBackend() = default;
    virtual void start(Op op, const QString &service, const QString &key, const QByteArray &data, Done done) = 0;
    // Drops what it holds of the service it spoke to: another has taken the bus name.
    virtual void reconnect() = 0;
};

} // namespace platform

Q_DECLARE_INTERFACE(platform::KeyringBackend, "yunduoli.KeyringBackend/2")
