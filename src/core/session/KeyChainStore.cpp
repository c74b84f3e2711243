/*
 * Converts texts to UTF-8 bytes for the platform keychain and back, treating bytes that do not
 * decode strictly like an absent item.
 */
#include "core/session/KeyChainStore.h"

#include "core/session/StrictUtf8.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Logging.h"

void KeyChainStore::save(const QString &name, const QString &data) {
    auto &keychain = platform::Keychain::instance();
    // The old item goes first, so once it is removed a failed save leaves nothing rather than the
    // earlier text.
    keychain.remove(name, name);
    keychain.save(name, name, data.toUtf8());
}

std::optional<QString> KeyChainStore::load(const QString &name) {
    const auto data = platform::Keychain::instance().load(name, name);
    if (!data)
        return std::nullopt;
    auto text = strictUtf8(*data);
    if (!text)
        qCDebug(lcStore) << "keychain item" << name << "unreadable: data is not UTF-8 text";
    return text;
}

void KeyChainStore::deleteKeyData(const QString &name) {
    platform::Keychain::instance().remove(name, name);
}
