#include "platform/foundation/Keyring.h"

#include "platform/foundation/KeyringBackend.h"
#include "platform/foundation/Logging.h"
#include "platform/foundation/ModulePath.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QPluginLoader>

namespace platform {

namespace {

const QString kService = QStringLiteral("yunduoli");

QString keyringModulePath() {
#ifdef YD_KEYRING_MODULE
    const QString built = QStringLiteral(YD_KEYRING_MODULE);
#else
    const QString built;
#endif
    // "keyring/module" is YUNDUOLI_KEYRING_MODULE.
    return modulePath(QStringLiteral("keyring/module"), QStringLiteral("yd_keyring.so"), built);
}

} // namespace

bool Keyring::isRunning() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface() &&
           bus.interface()->isServiceRegistered(QString::fromLatin1(kSecretService)).value();
}

KeyringBackend *Keyring::backend() {
    // Loaded once and never unloaded: QtKeychain keeps its D-Bus and GLib state.
    static KeyringBackend *loaded = [] {
        auto *loader = new QPluginLoader(keyringModulePath());
        auto *found = qobject_cast<KeyringBackend *>(loader->instance());
        if (!found)
            qCWarning(lcStore) << "keyring: no module:" << loader->errorString();
        return found;
    }();
    // A keyring daemon that started again is another service: what was opened with the
    // last one is dropped first.
    static QString lastOwner;
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    const QString owner = bus ? bus->serviceOwner(QString::fromLatin1(kSecretService)).value() : QString();
    if (loaded && !lastOwner.isEmpty() && owner != lastOwner)
        loaded->reconnect();
    if (!owner.isEmpty())
        lastOwner = owner;
    return loaded;
}

std::optional<QByteArray> Keyring::read(const QString &key) {
    KeyringBackend *b = backend();
    QByteArray data;
    if (!b || b->read(kService, key, &data) != KeyringBackend::Result::Ok)
        return std::nullopt;
    return data;
}

bool Keyring::write(const QString &key, const QByteArray &data) {
    KeyringBackend *b = backend();
    return b && b->write(kService, key, data) == KeyringBackend::Result::Ok;
}

bool Keyring::remove(const QString &key) {
    KeyringBackend *b = backend();
    if (!b)
        return false;
    if (b->remove(kService, key) != KeyringBackend::Result::Failed)
        return true;
    // Some keyrings refuse to remove what is not there: gone is gone.
    QByteArray data;
    return b->read(kService, key, &data) == KeyringBackend::Result::NotFound;
}

} // namespace platform
