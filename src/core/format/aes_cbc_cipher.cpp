/*
 * Wraps one OpenSSL EVP context for AES-256-CBC with padding turned off. The constructor checks
 * the key and vector lengths and fixes the direction. reset() swaps only the vector, and process()
 * pushes whole blocks through a chain that carries over from one call to the next.
 */
#include "format/aes_cbc_cipher.h"

#include "exceptions/halvora_exception.h"
#include "l10n/error_texts.h"

#include <openssl/evp.h>

#include <climits>

namespace {
const unsigned char *bytes(QByteArrayView view) {
    return reinterpret_cast<const unsigned char *>(view.data());
}
} // namespace

void AesCbcCipher::Free::operator()(evp_cipher_ctx_st *ctx) const {
    EVP_CIPHER_CTX_free(ctx);
}

AesCbcCipher::AesCbcCipher(Direction direction, QByteArrayView key, QByteArrayView iv)
    : m_direction(direction)
    , m_ctx(EVP_CIPHER_CTX_new()) {
    // The context is created before these checks; a throw here still frees it, because m_ctx is
    // already constructed and its deleter runs.
    if (key.size() != kKeySize)
        throw ArgumentError(QStringLiteral("The key must be 32 bytes long"),
                            ErrorTexts::unusableKey());
    if (iv.size() != kBlockSize)
        throw ArgumentError(QStringLiteral("The initialisation vector must be 16 bytes long"),
                            ErrorTexts::unusableKey());
    if (!m_ctx)
        throw GeneralError(QStringLiteral("Cannot create a cipher context"),
                           ErrorTexts::encryptionFailed());
    const int enc = direction == Direction::encrypt ? 1 : 0;
    // With padding off, each update returns exactly as many bytes as it takes in, which process()
    // relies on; any padding is added outside this class.
    if (EVP_CipherInit_ex(m_ctx.get(), EVP_aes_256_cbc(), nullptr, bytes(key), bytes(iv), enc) !=
            1 ||
        EVP_CIPHER_CTX_set_padding(m_ctx.get(), 0) != 1)
        throw GeneralError(QStringLiteral("Cannot set up the AES-256-CBC cipher"),
                           ErrorTexts::encryptionFailed());
}

AesCbcCipher::~AesCbcCipher() = default;

void AesCbcCipher::reset(QByteArrayView iv) {
    if (iv.size() != kBlockSize)
        throw ArgumentError(QStringLiteral("The initialisation vector must be 16 bytes long"),
                            ErrorTexts::unusableKey());
    // Null cipher and key keep the ones set before, and -1 keeps the direction, so only the vector
    // changes and the chain starts again from it.
    if (EVP_CipherInit_ex(m_ctx.get(), nullptr, nullptr, nullptr, bytes(iv), -1) != 1)
        throw GeneralError(QStringLiteral("Cannot set the initialisation vector"),
                           ErrorTexts::encryptionFailed());
}

void AesCbcCipher::process(const char *in, char *out, qsizetype size) {
    if (size % kBlockSize != 0)
        throw ArgumentError(QStringLiteral("The data length must be a multiple of 16 bytes"),
                            ErrorTexts::encryptionFailed());
    // EVP_CipherUpdate takes an int length, so the data goes in steps of 1 GiB, itself a multiple
    // of 16; a 3 GiB buffer takes three calls.
    constexpr qsizetype kStep = qsizetype(1) << 30;
    while (size > 0) {
        const int n = static_cast<int>(std::min(size, kStep));
        int written = 0;
        if (EVP_CipherUpdate(m_ctx.get(), reinterpret_cast<unsigned char *>(out), &written,
                             reinterpret_cast<const unsigned char *>(in), n) != 1 ||
            written != n)
            throw GeneralError(QStringLiteral("AES-256-CBC failed"),
                               ErrorTexts::encryptionFailed());
        in += n;
        out += n;
        size -= n;
    }
}
