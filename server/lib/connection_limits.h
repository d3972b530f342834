#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

// What one connection may make the server hold, and for how long; and the threads that serve
// them all.
struct ConnectionLimits {
    // From the accepted connection (or from the first byte of a later request on a kept-alive
    // one) to the end of the request line and headers, TLS handshake included. Enforced while
    // bytes keep arriving.
    std::chrono::milliseconds headerTimeout{5000};
    // Request line and headers together, and the number of header lines.
    std::size_t maxHeaderBytes = 16 * 1024;
    std::size_t maxHeaderFields = 100;
    // A kept-alive connection that starts no new request within this time is closed.
    std::chrono::milliseconds keepAliveTimeout{5000};
    size_t maxRequestsPerConnection = 100;
    // A request body must keep up this rate: every byte buys 1/rate seconds of waiting, and at
    // most one window of waiting can be saved up.
    uint64_t minBodyBytesPerSecond = 1024;
    std::chrono::milliseconds bodyRateWindow{10000};
    // A body read whole before its handler runs (a JSON body) must be complete within this time
    // of its headers.
    std::chrono::milliseconds bufferedBodyTimeout{60000};
    // Bytes of such bodies held for all connections together; a request beyond gets 503.
    uint64_t maxBufferedBodyBytes = uint64_t(512) * 1024 * 1024;
    // An answer that makes no progress for this long is abandoned.
    std::chrono::milliseconds writeTimeout{30000};
    // A body left unread by an early answer is read and discarded up to this size so that the
    // connection can carry the next request; a larger one closes the connection.
    uint64_t maxDiscardedBodyBytes = 8 * 1024 * 1024;
    // Connections open at once; more wait in the listening queue.
    size_t maxConnections = 10000;
    // Threads that move bytes for all connections.
    size_t ioThreads = 2;
    // Threads that run handlers: most requests, the costly ones (sign-in, challenges), and those
    // that stream their body (uploads), each lane apart so that one kind cannot crowd out another.
    size_t handlerThreads = 8;
    size_t heavyThreads = 2;
    size_t streamThreads = 64;
};
