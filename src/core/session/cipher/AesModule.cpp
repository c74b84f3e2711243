// OpenSSL's AES behind aes::Engine, loaded with the first value stored, read or signed.
#include "core/session/AesCipher.h"
#include "core/session/AesEngine.h"

#include <QObject>

#include <openssl/evp.h>

#include <limits>
#include <memory>

namespace aes {

namespace {

// Lets the unique_ptr in run() free the context on each early return.
struct CtxFree {
    void operator()(EVP_CIPHER_CTX *ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

// The key length follows from the choice: 32 bytes for AES-256, 16 for AES-128.
const EVP_CIPHER *cipherOf(Mode mode) {
    return mode == Mode::Cbc256ZeroIv ? EVP_aes_256_cbc() : EVP_aes_128_ecb();
}

std::optional<QByteArray> run(Mode mode, QByteArrayView key, QByteArrayView input, bool encrypting) {
    const EVP_CIPHER *cipher = cipherOf(mode);
    // OpenSSL gets only a bare pointer and reads as many bytes as the cipher needs, so a shorter
    // key has to be stopped here.
    if (key.size() != EVP_CIPHER_get_key_length(cipher))
        return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx)
        return std::nullopt;

    static constexpr unsigned char kZeroIv[16] = {};
    // ECB has an IV length of 0 and gets null.
    const unsigned char *iv = EVP_CIPHER_get_iv_length(cipher) > 0 ? kZeroIv : nullptr;
    const auto *keyBytes = reinterpret_cast<const unsigned char *>(key.data());
    if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, keyBytes, iv, encrypting ? 1 : 0) != 1)
        return std::nullopt;

    // One block more than the input covers the padding block of encryption.
    const qsizetype block = EVP_CIPHER_get_block_size(cipher);
    // OpenSSL takes and reports lengths as int, so input and output sizes must both fit.
    if (input.size() > std::numeric_limits<int>::max() - block)
        return std::nullopt;
    // Encrypting 20 bytes gives 32, within the 20 + 16 = 36 reserved; 16 bytes also give 32, which
    // fills the buffer exactly.
    QByteArray out(input.size() + block, Qt::Uninitialized);
    auto *outBytes = reinterpret_cast<unsigned char *>(out.data());
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), outBytes, &written, reinterpret_cast<const unsigned char *>(input.data()),
                         static_cast<int>(input.size())) != 1)
        return std::nullopt;
    int tail = 0;
    // When decrypting, bad padding shows up only here, and the output so far is dropped.
    if (EVP_CipherFinal_ex(ctx.get(), outBytes + written, &tail) != 1)
        return std::nullopt;
    out.truncate(written + tail);
    return out;
}

} // namespace

class AesModule : public QObject, public Engine {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID YD_AES_ENGINE_IID)
    Q_INTERFACES(aes::Engine)
public:
    std::optional<QByteArray> run(int mode, QByteArrayView key, QByteArrayView input, bool encrypting) override {
        // Qualified to reach the free function; a plain run would name this method.
        return aes::run(Mode(mode), key, input, encrypting);
    }
};

} // namespace aes

#include "AesModule.moc"
