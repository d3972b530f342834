/*
 * Wraps OpenSSL for the server: hex and unpadded base64url coding, SHA-256 and HMAC-SHA256, PBKDF2
 * password hashing, AES-256-GCM sealing of short secrets, a streaming SHA-1, and the creation of a
 * self-signed TLS certificate with its key. The two decoders report bad input by returning false
 * after clearing their output, while several OpenSSL and random-source failures throw
 * std::runtime_error. OpenSSL objects are held by unique_ptr with the small deleters below, so
 * early returns and throws free them.
 */
#include "server_crypto.h"

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>

#include <openssl/crypto.h>
#include <openssl/hmac.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>

namespace server_crypto {

namespace {

// Deleters for unique_ptr, each calling the matching OpenSSL or C release function.
struct EvpPkeyFree {
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
struct X509Free {
    void operator()(X509 *cert) const { X509_free(cert); }
};
struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX *ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
struct FileClose {
    void operator()(FILE *file) const { std::fclose(file); }
};
struct ExtensionFree {
    void operator()(X509_EXTENSION *ext) const { X509_EXTENSION_free(ext); }
};

// The AES-GCM layout shared by sealSecret and openSecret: a 12-byte nonce before the ciphertext
// and a 16-byte tag after it.
constexpr size_t kNonceLength = 12;
constexpr size_t kTagLength = 16;

// Adds one v3 extension from its text form, with cert as both issuer and subject and no
// configuration database; throws if OpenSSL rejects the text or the certificate.
void addExtension(X509 *cert, int nid, const std::string &value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    std::unique_ptr<X509_EXTENSION, ExtensionFree> ext(
        X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str()));
    if (!ext || X509_add_ext(cert, ext.get(), -1) != 1) {
        throw std::runtime_error("cannot add certificate extension");
    }
}

} // namespace

bool fromHex(std::string_view hex, std::string &bytes) {
    auto digit = [](char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                      : -1;
    };
    bytes.clear();
    // Odd lengths are refused before anything is written; a bad digit later returns false with the
    // bytes decoded before it still in bytes.
    if (hex.size() % 2 != 0) {
        return false;
    }
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int high = digit(hex[i]);
        const int low = digit(hex[i + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        // Hex letters may be either case, so "Ab" and "ab" give the same byte.
        bytes.push_back(static_cast<char>(high * 16 + low));
    }
    return true;
}

// Output is lowercase, two characters per byte, high nibble first.
std::string toHex(const unsigned char *data, size_t length) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (size_t i = 0; i < length; ++i) {
        out.push_back(digits[data[i] >> 4]);
        out.push_back(digits[data[i] & 0x0f]);
    }
    return out;
}

std::string sha256Hex(std::string_view data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr);
    return toHex(digest, length);
}

// Each round hashes the 64-character lowercase hex text of the previous digest, not its raw 32
// bytes. One iteration therefore equals sha256Hex(text), and zero or fewer iterations return text
// unchanged.
std::string sha256HexChain(std::string_view text, int iterations) {
    static const char digits[] = "0123456789abcdef";
    std::string value(text);
    if (iterations <= 0) {
        return value;
    }
    // One context for all steps: setting one up costs more than hashing 64 bytes.
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                    &EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    char hex[64];
    for (int i = 0; i < iterations; ++i) {
        unsigned int length = 0;
        // The same context is reinitialised every round; any failed step, or a digest that is not
        // 32 bytes long, throws.
        if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1 ||
            EVP_DigestUpdate(context.get(), value.data(), value.size()) != 1 ||
            EVP_DigestFinal_ex(context.get(), digest, &length) != 1 || length != 32) {
            throw std::runtime_error("SHA-256 failed");
        }
        for (unsigned int j = 0; j < 32; ++j) {
            hex[2 * j] = digits[digest[j] >> 4];
            hex[2 * j + 1] = digits[digest[j] & 0x0f];
        }
        value.assign(hex, sizeof(hex));
    }
    return value;
}

std::string randomBytes(size_t count) {
    std::string out(count, '\0');
    // Throws when RAND_bytes reports failure, so callers never receive the zero-filled string.
    if (RAND_bytes(reinterpret_cast<unsigned char *>(out.data()), static_cast<int>(count)) != 1) {
        throw std::runtime_error("random source failed");
    }
    return out;
}

// Returns 2 × byteCount characters.
std::string randomHex(size_t byteCount) {
    const std::string bytes = randomBytes(byteCount);
    return toHex(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size());
}

// Returns the raw 32-byte MAC, not hex; issueToken base64url-encodes it.
std::string hmacSha256(std::string_view key, std::string_view data) {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char *>(data.data()), data.size(), mac, &length);
    return std::string(reinterpret_cast<const char *>(mac), length);
}

// Strings of different lengths are unequal at once; for equal lengths, CRYPTO_memcmp takes the
// same time wherever they differ.
bool constantTimeEquals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// Unpadded base64url: each full three-byte group gives four characters, one leftover byte gives
// two and two leftover bytes give three. For example, "ab" (0x61 0x62) gives v = 0x616200, which
// splits into 24, 22 and 8, that is "YWI".
std::string base64UrlEncode(std::string_view data) {
    static const char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    size_t i = 0;
    while (i + 2 < data.size()) {
        const unsigned v = (static_cast<unsigned char>(data[i]) << 16) |
                           (static_cast<unsigned char>(data[i + 1]) << 8) |
                           static_cast<unsigned char>(data[i + 2]);
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += alphabet[v & 63];
        i += 3;
    }
    if (i + 1 == data.size()) {
        const unsigned v = static_cast<unsigned char>(data[i]) << 16;
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
    } else if (i + 2 == data.size()) {
        const unsigned v = (static_cast<unsigned char>(data[i]) << 16) |
                           (static_cast<unsigned char>(data[i + 1]) << 8);
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
    }
    return out;
}

// Accepts only the 64 base64url characters; '=' padding, '+', '/' or whitespace make it return
// false.
bool base64UrlDecode(std::string_view text, std::string &out) {
    out.clear();
    unsigned buffer = 0;
    int bits = 0;
    for (char c : text) {
        int value;
        if (c >= 'A' && c <= 'Z') {
            value = c - 'A';
        } else if (c >= 'a' && c <= 'z') {
            value = c - 'a' + 26;
        } else if (c >= '0' && c <= '9') {
            value = c - '0' + 52;
        } else if (c == '-') {
            value = 62;
        } else if (c == '_') {
            value = 63;
        } else {
            return false;
        }
        // Bits are collected six at a time, and a byte is emitted whenever eight are available;
        // older bits shift out of the unsigned buffer and are never read again.
        buffer = (buffer << 6) | static_cast<unsigned>(value);
        bits += 6;
        // Worked check for the leftover test below: "YWI" leaves two bits from 'I' (8), both zero,
        // so it decodes to "ab". "YWJ" leaves a set bit and fails, and any length of 4n+1
        // characters leaves six bits and always fails.
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xff));
        }
    }
    // Leftover bits must be zero: each byte string has exactly one spelling, so a token whose
    // last character was changed is never taken for the original.
    return bits < 6 && (buffer & ((1U << bits) - 1)) == 0;
}

// Returns the raw 32-byte key derived by PBKDF2-HMAC-SHA256; throws when OpenSSL reports failure.
std::string pbkdf2Sha256(std::string_view password, std::string_view salt, int iterations) {
    std::string out(32, '\0');
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char *>(salt.data()),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(),
                          static_cast<int>(out.size()),
                          reinterpret_cast<unsigned char *>(out.data())) != 1) {
        throw std::runtime_error("password hashing failed");
    }
    return out;
}

// The output is the nonce, then ciphertext as long as the plaintext, then the tag, so a 5-byte
// secret seals to 33 bytes. A fresh random nonce on every call makes two seals of the same text
// differ.
std::string sealSecret(std::string_view key, std::string_view plaintext) {
    const std::string nonce = randomBytes(kNonceLength);
    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
    std::string out = nonce;
    out.resize(kNonceLength + plaintext.size() + kTagLength);
    auto *cipherText = reinterpret_cast<unsigned char *>(out.data()) + kNonceLength;
    int length = 0;
    int finalLength = 0;
    if (!ctx ||
        EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr,
                           reinterpret_cast<const unsigned char *>(key.data()),
                           reinterpret_cast<const unsigned char *>(nonce.data())) != 1 ||
        EVP_EncryptUpdate(ctx.get(), cipherText, &length,
                          reinterpret_cast<const unsigned char *>(plaintext.data()),
                          static_cast<int>(plaintext.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), cipherText + length, &finalLength) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagLength,
                            cipherText + plaintext.size()) != 1) {
        throw std::runtime_error("sealing a secret failed");
    }
    return out;
}

bool openSecret(std::string_view key, std::string_view sealed, std::string &plaintext) {
    // Input shorter than the nonce plus the tag, or a key that is not 32 bytes, is refused before
    // any decryption.
    if (sealed.size() < kNonceLength + kTagLength || key.size() != 32) {
        return false;
    }
    const size_t textLength = sealed.size() - kNonceLength - kTagLength;
    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
    plaintext.assign(textLength, '\0');
    // The tag is the last 16 bytes and must be set before the final step. That step is where a
    // wrong key or altered data makes the whole call false, and after false the plaintext must not
    // be used.
    std::string tag(sealed.substr(kNonceLength + textLength));
    int length = 0;
    int finalLength = 0;
    return ctx &&
           EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr,
                              reinterpret_cast<const unsigned char *>(key.data()),
                              reinterpret_cast<const unsigned char *>(sealed.data())) == 1 &&
           EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char *>(plaintext.data()),
                             &length,
                             reinterpret_cast<const unsigned char *>(sealed.data()) + kNonceLength,
                             static_cast<int>(textLength)) == 1 &&
           EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagLength, tag.data()) == 1 &&
           EVP_DecryptFinal_ex(ctx.get(),
                               reinterpret_cast<unsigned char *>(plaintext.data()) + length,
                               &finalLength) == 1;
}

// A failed setup frees the context here, because the destructor does not run when a constructor
// throws.
Sha1Stream::Sha1Stream()
    : m_context(EVP_MD_CTX_new()) {
    if (!m_context || EVP_DigestInit_ex(m_context, EVP_sha1(), nullptr) != 1) {
        EVP_MD_CTX_free(m_context);
        throw std::runtime_error("SHA-1 setup failed");
    }
}

Sha1Stream::~Sha1Stream() {
    EVP_MD_CTX_free(m_context);
}

// Data may be fed in pieces of any size; the digest equals that of the joined input.
void Sha1Stream::update(const char *data, size_t length) {
    EVP_DigestUpdate(m_context, data, length);
}

// Finishes the digest as 40 lowercase hex characters; the context is not reinitialised, so each
// stream yields one result.
std::string Sha1Stream::finalHex() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(m_context, digest, &length);
    return toHex(digest, length);
}

// Generates a 2048-bit RSA key and a self-signed certificate for it, writes both as PEM to ".tmp"
// files beside the targets, then renames them into place, key first.
void writeSelfSignedCertificate(const std::string &certPath, const std::string &keyPath,
                                const std::string &extraHost) {
    std::unique_ptr<EVP_PKEY, EvpPkeyFree> key(EVP_RSA_gen(2048));
    std::unique_ptr<X509, X509Free> cert(X509_new());
    if (!key || !cert) {
        throw std::runtime_error("cannot create a key pair");
    }
    // Version value 2 means X.509 v3, which the extensions below require.
    X509_set_version(cert.get(), 2);
    const std::string serial = randomBytes(8);
    // Eight random bytes shifted right by one bit give a serial below 2^63, so the serial is never
    // read as negative.
    ASN1_INTEGER_set_uint64(X509_get_serialNumber(cert.get()),
                            *reinterpret_cast<const uint64_t *>(serial.data()) >> 1);
    // The certificate is valid from one hour before now for 825 days.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 60L * 60 * 24 * 825);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME *name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char *>("localhost"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char *>("halvora-server"), -1, -1,
                               0);
    // Issuer equals subject, and the certificate is signed below with its own key.
    X509_set_issuer_name(cert.get(), name);
    std::string altNames = "DNS:localhost,IP:127.0.0.1,IP:::1";
    if (!extraHost.empty() && extraHost != "localhost" && extraHost != "127.0.0.1" &&
        extraHost != "0.0.0.0") {
        const bool isAddress = extraHost.find_first_not_of("0123456789.:") == std::string::npos;
        altNames += (isAddress ? ",IP:" : ",DNS:") + extraHost;
    }
    addExtension(cert.get(), NID_subject_alt_name, altNames);
    addExtension(cert.get(), NID_basic_constraints, "critical,CA:FALSE");
    addExtension(cert.get(), NID_ext_key_usage, "serverAuth");
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0) {
        throw std::runtime_error("cannot sign the certificate");
    }
    // The key file is created readable by its owner only.
    const std::string keyTemp = keyPath + ".tmp";
    std::unique_ptr<FILE, FileClose> keyFile(std::fopen(keyTemp.c_str(), "wb"));
    if (!keyFile) {
        throw std::runtime_error("cannot write " + keyTemp);
    }
    // The mode is narrowed before any key bytes are written.
    chmod(keyTemp.c_str(), 0600);
    if (PEM_write_PrivateKey(keyFile.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) !=
        1) {
        throw std::runtime_error("cannot write the private key");
    }
    // Resetting closes and flushes the file before it is renamed.
    keyFile.reset();
    const std::string certTemp = certPath + ".tmp";
    std::unique_ptr<FILE, FileClose> certFile(std::fopen(certTemp.c_str(), "wb"));
    if (!certFile || PEM_write_X509(certFile.get(), cert.get()) != 1) {
        throw std::runtime_error("cannot write the certificate");
    }
    certFile.reset();
    // rename replaces any file already at the target path.
    if (std::rename(keyTemp.c_str(), keyPath.c_str()) != 0 ||
        std::rename(certTemp.c_str(), certPath.c_str()) != 0) {
        throw std::runtime_error("cannot store the certificate");
    }
}

} // namespace server_crypto
