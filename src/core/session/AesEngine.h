#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtPlugin>

#include <optional>

namespace aes {

// OpenSSL's AES in the module `yd_cipher`, loaded by the first value stored, read or
// signed, so start-up maps no libcrypto.
class Engine {
public:
    virtual ~Engine() = default;
    // `mode` as aes::Mode; nullopt as aes::encrypt and aes::decrypt say.
    virtual std::optional<QByteArray> run(int mode, QByteArrayView key, QByteArrayView input, bool encrypting) = 0;
};

} // namespace aes

#define YD_AES_ENGINE_IID "com.yunduoli.AesEngine/1"
Q_DECLARE_INTERFACE(aes::Engine, YD_AES_ENGINE_IID)
