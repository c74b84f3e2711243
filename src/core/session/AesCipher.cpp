/*
 * Passes AES work to an engine loaded as a module on first use; both directions share run() and
 * differ only in the encrypting flag.
 */
#include "core/session/AesCipher.h"

#include "core/session/AesEngine.h"
#include "platform/foundation/ModulePath.h"

namespace aes {

namespace {

// "cipher/module" (YUNDUOLI_CIPHER_MODULE) names another copy.
QString builtModule() {
#ifdef YD_CIPHER_MODULE
    return QStringLiteral(YD_CIPHER_MODULE);
#else
    return {};
#endif
}

Engine *engine() {
    // The static keeps the result of the first load, a null one included, so a failed load is not
    // tried again and later calls answer nullopt.
    static Engine *loaded =
        platform::loadModule<Engine>(QStringLiteral("cipher/module"), QStringLiteral("yd_cipher.so"), builtModule());
    return loaded;
}

std::optional<QByteArray> run(Mode mode, QByteArrayView key, QByteArrayView input, bool encrypting) {
    Engine *cipher = engine();
    if (!cipher)
        return std::nullopt;
    return cipher->run(int(mode), key, input, encrypting);
}

} // namespace

std::optional<QByteArray> encrypt(Mode mode, QByteArrayView key, QByteArrayView plain) {
    return run(mode, key, plain, true);
}

std::optional<QByteArray> decrypt(Mode mode, QByteArrayView key, QByteArrayView cipher) {
    return run(mode, key, cipher, false);
}

} // namespace aes
