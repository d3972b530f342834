#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <openssl/evp.h>

// Small wrappers over OpenSSL for the server: digests, HMAC, password hashing, random values,
// Base64url, sealing of stored secrets and the self-signed certificate.
namespace server_crypto {

std::string toHex(const unsigned char *data, size_t length);
// False unless `hex` is an even number of hexadecimal digits.
bool fromHex(std::string_view hex, std::string &bytes);
std::string sha256Hex(std::string_view data);
// The answer to a work challenge: the text hashed `iterations` times with SHA-256, each step
// over the lower-case hex text of the one before.
std::string sha256HexChain(std::string_view text, int iterations);
std::string randomBytes(size_t count);
std::string randomHex(size_t byteCount);
std::string hmacSha256(std::string_view key, std::string_view data);
bool constantTimeEquals(std::string_view a, std::string_view b);

std::string base64UrlEncode(std::string_view data);
// Answers false on characters outside the alphabet.
bool base64UrlDecode(std::string_view text, std::string &out);

// PBKDF2-HMAC-SHA256, 32 bytes of output.
std::string pbkdf2Sha256(std::string_view password, std::string_view salt, int iterations);

// AES-256-GCM with a random nonce; the result is nonce + ciphertext + tag.
std::string sealSecret(std::string_view key, std::string_view plaintext);
// Answers false when the data was not sealed under this key or was changed.
bool openSecret(std::string_view key, std::string_view sealed, std::string &plaintext);

// Streaming SHA-1 over an upload.
class Sha1Stream {
public:
    Sha1Stream();
    ~Sha1Stream();
    Sha1Stream(const Sha1Stream &) = delete;
    Sha1Stream &operator=(const Sha1Stream &) = delete;
    void update(const char *data, size_t length);
    std::string finalHex();

private:
    EVP_MD_CTX *m_context;
};

// Writes a new RSA key and a self-signed certificate for localhost and 127.0.0.1 (and for the
// given extra host when it is not empty). Throws std::runtime_error on failure.
void writeSelfSignedCertificate(const std::string &certPath, const std::string &keyPath,
                                const std::string &extraHost);

} // namespace server_crypto
