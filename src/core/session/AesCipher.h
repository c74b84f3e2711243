#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// The two AES forms the program speaks, on raw bytes, with PKCS#7 padding. OpenSSL
// stays inside the .cpp so the rest of the code never sees its headers.
namespace aes {

enum class Mode {
    Cbc256ZeroIv, // stored session values: 32-byte key, 16 zero bytes as IV
    Ecb128,       // the "sign" field: 16-byte key, no IV
};

// nullopt when the key length does not fit the mode or the cipher refuses
// (on decryption: a length that is not whole blocks, or bad padding).
std::optional<QByteArray> encrypt(Mode mode, QByteArrayView key, QByteArrayView plain);
std::optional<QByteArray> decrypt(Mode mode, QByteArrayView key, QByteArrayView cipher);

} // namespace aes
