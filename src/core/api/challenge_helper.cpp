/*
 * Solves a password-reset challenge by hashing the challenge text with SHA-256 repeatedly, each
 * round hashing the lowercase hex of the previous digest, for the iteration count the server
 * sends. Sha256HexChain keeps one OpenSSL context and a fixed 64-character buffer across rounds.
 * ChallengeHelper runs the chain either in one blocking call or as a coroutine that works in time
 * slices and waits on a zero Delay between them; both refuse counts above
 * AnswerLimits::kMaxChallengeIterations first.
 */
#include "api/challenge_helper.h"

#include "api/answer_limits.h"
#include "api/api_service.h"
#include "exceptions/halvora_exception.h"
#include "l10n/error_texts.h"
#include "platform/timer_wait.h"

#include <QElapsedTimer>

#include <openssl/evp.h>

#include <array>
#include <memory>

namespace {

// One link of the chain after another on a reused digest context: the state between links is
// the 64 hexadecimal characters of the last digest. Gives the same digests as
// CryptoService::hashData of the text's UTF-8 bytes, without a new context and two string
// conversions per link.
class Sha256HexChain {
public:
    // Throws when the context or the SHA-256 algorithm cannot be had; the start text is kept as
    // UTF-8 until the first round.
    explicit Sha256HexChain(const QString &start)
        : m_ctx(EVP_MD_CTX_new())
        , m_md(EVP_MD_fetch(nullptr, "SHA256", nullptr))
        , m_value(start.toUtf8()) {
        if (!m_ctx || !m_md)
            throw GeneralError(QStringLiteral("SHA-256 is not available"),
                               ErrorTexts::digestFailed());
    }

    void advance(qint64 steps) {
        static constexpr char kHex[] = "0123456789abcdef";
        std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
        unsigned int length = 0;
        for (qint64 i = 0; i < steps; ++i) {
            // The first round hashes the UTF-8 start text, every later round the 64 hex characters
            // of the previous digest.
            const char *data = m_hexValid ? m_hex.data() : m_value.constData();
            const size_t size = m_hexValid ? m_hex.size() : size_t(m_value.size());
            if (EVP_DigestInit_ex2(m_ctx.get(), m_md.get(), nullptr) != 1 ||
                EVP_DigestUpdate(m_ctx.get(), data, size) != 1 ||
                EVP_DigestFinal_ex(m_ctx.get(), digest.data(), &length) != 1 || length != 32)
                throw GeneralError(QStringLiteral("SHA-256 failed"), ErrorTexts::digestFailed());
            // Each digest byte becomes two characters, high nibble first, e.g. 0xa7 gives "a7".
            for (unsigned int b = 0; b < 32; ++b) {
                m_hex[2 * b] = kHex[digest[b] >> 4];
                m_hex[2 * b + 1] = kHex[digest[b] & 0x0f];
            }
            m_hexValid = true;
        }
    }

    // Before any round the start text comes back unchanged.
    QString value() const {
        return m_hexValid ? QString::fromLatin1(m_hex.data(), qsizetype(m_hex.size()))
                          : QString::fromUtf8(m_value);
    }

private:
    struct FreeCtx {
        void operator()(EVP_MD_CTX *ctx) const { EVP_MD_CTX_free(ctx); }
    };
    struct FreeMd {
        void operator()(EVP_MD *md) const { EVP_MD_free(md); }
    };
    std::unique_ptr<EVP_MD_CTX, FreeCtx> m_ctx;
    std::unique_ptr<EVP_MD, FreeMd> m_md;
    QByteArray m_value;
    std::array<char, 64> m_hex{};
    bool m_hexValid = false;
};

} // namespace

ChallengeHelper::ChallengeHelper(ApiService &api, CryptoService &crypto)
    : m_api(api)
    , m_crypto(crypto) {}

QCoro::Task<QString> ChallengeHelper::requestAndResolveChallenge() {
    const ResetPasswordChallengeResponse challenge = co_await m_api.requestPasswordResetChallenge();
    co_return co_await resolveChallenge(challenge.challenge, challenge.iterations);
}

// A count equal to the limit is still allowed.
void ChallengeHelper::refuseTooLong(qint64 iterations) {
    if (iterations > AnswerLimits::kMaxChallengeIterations)
        throw AnswerLimitError::challengeTooLong(iterations);
}

QString ChallengeHelper::resolveBlocking(const QString &challenge, qint64 iterations) {
    refuseTooLong(iterations);
    Sha256HexChain chain(challenge);
    // Zero or negative iterations return the challenge text itself.
    if (iterations > 0)
        chain.advance(iterations);
    return chain.value();
}

QCoro::Task<QString> ChallengeHelper::resolveChallenge(QString challenge, qint64 iterations,
                                                       std::chrono::microseconds slice) {
    refuseTooLong(iterations);
    Sha256HexChain chain(challenge);
    const qint64 sliceNs = std::chrono::duration_cast<std::chrono::nanoseconds>(slice).count();
    // Steps between clock readings; adjusted so that one batch takes about a tenth of a slice.
    qint64 batch = 256;
    qint64 remaining = std::max<qint64>(iterations, 0);
    QElapsedTimer clock;
    while (remaining > 0) {
        clock.start();
        // Batches run until the slice's time is used up, then the coroutine yields.
        while (remaining > 0 && clock.nsecsElapsed() < sliceNs) {
            const qint64 steps = std::min(batch, remaining);
            const qint64 before = clock.nsecsElapsed();
            chain.advance(steps);
            remaining -= steps;
            const qint64 took = std::max<qint64>(clock.nsecsElapsed() - before, 1);
            // e.g. a 10 ms slice has a tenth of 1,000,000 ns; 256 steps taking 500,000 ns give the
            // next batch 512, held between 16 and 1,048,576 steps.
            batch = std::clamp<qint64>(steps * (sliceNs / 10) / took, 16, 1 << 20);
        }
        // The wait is skipped once the chain is done, so no extra suspension follows the last
        // round.
        if (remaining > 0)
            co_await Delay(std::chrono::milliseconds(0));
    }
    co_return chain.value();
}
