#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <memory>

struct evp_cipher_ctx_st;

// AES-256 in CBC mode without padding, on one OpenSSL context. The chain
// continues from one process() call to the next until reset() sets a new vector.
class AesCbcCipher {
public:
    enum class Direction { encrypt, decrypt };
    static constexpr qsizetype kKeySize = 32;
    static constexpr qsizetype kBlockSize = 16;

    // Throws ArgumentError when the key is not 32 bytes or the vector not 16.
    AesCbcCipher(Direction direction, QByteArrayView key, QByteArrayView iv);
    ~AesCbcCipher();
    AesCbcCipher(const AesCbcCipher &) = delete;
    AesCbcCipher &operator=(const AesCbcCipher &) = delete;

    Direction direction() const { return m_direction; }
    // Restarts the chain with another vector; the key stays.
    void reset(QByteArrayView iv);
    // Processes `size` bytes, a multiple of 16, from `in` into `out` (which may equal `in`).
    void process(const char *in, char *out, qsizetype size);

private:
    struct Free {
        void operator()(evp_cipher_ctx_st *ctx) const;
    };
    Direction m_direction;
    std::unique_ptr<evp_cipher_ctx_st, Free> m_ctx;
};
