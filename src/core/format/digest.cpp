/*
 * Wraps an OpenSSL digest context so data can be fed in pieces and the digest read at any point.
 * result() finalizes a copy of the context, so the original can keep taking updates. hex() runs
 * the whole cycle for a single buffer.
 */
#include "format/digest.h"

#include "exceptions/halvora_exception.h"
#include "l10n/error_texts.h"

#include <openssl/evp.h>

void Digest::Free::operator()(evp_md_ctx_st *ctx) const {
    EVP_MD_CTX_free(ctx);
}

Digest::Digest(Algorithm algorithm)
    : m_ctx(EVP_MD_CTX_new()) {
    // Any algorithm other than sha256 selects SHA-1.
    const EVP_MD *md = algorithm == Algorithm::sha256 ? EVP_sha256() : EVP_sha1();
    if (!m_ctx || EVP_DigestInit_ex(m_ctx.get(), md, nullptr) != 1)
        throw GeneralError(QStringLiteral("Cannot set up the digest"), ErrorTexts::digestFailed());
}

Digest::~Digest() = default;

Digest::Digest(const Digest &other)
    : m_ctx(EVP_MD_CTX_new()) {
    if (!m_ctx || EVP_MD_CTX_copy_ex(m_ctx.get(), other.m_ctx.get()) != 1)
        throw GeneralError(QStringLiteral("Cannot copy the digest"), ErrorTexts::digestFailed());
}

void Digest::update(QByteArrayView data) {
    // An empty view skips the OpenSSL call and leaves the state as it was.
    if (!data.isEmpty() && EVP_DigestUpdate(m_ctx.get(), data.data(), size_t(data.size())) != 1)
        throw GeneralError(QStringLiteral("Digest update failed"), ErrorTexts::digestFailed());
}

QByteArray Digest::result() const {
    // Finalizing uses up an EVP context, so only the copy is finalized and this object can still
    // take more update calls.
    Digest copy(*this);
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(copy.m_ctx.get(), out, &length) != 1)
        throw GeneralError(QStringLiteral("Digest failed"), ErrorTexts::digestFailed());
    return QByteArray(reinterpret_cast<const char *>(out), qsizetype(length));
}

QString Digest::hex(Algorithm algorithm, QByteArrayView data) {
    Digest digest(algorithm);
    digest.update(data);
    return digest.hexResult();
}
