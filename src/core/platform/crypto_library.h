#pragma once

// Called first thing in main(), before anything uses OpenSSL (Qt's TLS included).
//
// By default OpenSSL frees its global state from an exit handler. Threads that used it, Qt's
// pool threads among them, may still be running their own thread-local OpenSSL clean-up while
// the process exits, and would then work on freed memory and corrupt the heap ("double free"
// aborts at exit). Skipping that handler is safe: the system reclaims the memory at exit.
void keepCryptoLibraryStateUntilExit();
