/*
 * Turns off OpenSSL's exit-time clean-up handler through OPENSSL_INIT_NO_ATEXIT.
 */
#include "platform/crypto_library.h"

#include <openssl/crypto.h>

void keepCryptoLibraryStateUntilExit() {
    OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
}
