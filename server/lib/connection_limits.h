#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

// How long and how slowly a peer may keep a connection busy.
struct ConnectionLimits {
    // From the accepted connection (or from the first byte of a later request on a kept-alive
    // one) to the end of the request line and headers, TLS handshake included.
    std::chrono::milliseconds headerTimeout{5000};
    // A kept-alive connection that starts no new request within this time is closed.
    std::chrono::milliseconds keepAliveTimeout{5000};
    // A request body must arrive at this rate at least, measured over each window of time spent
    // waiting for it; a slower one is cut.
    uint64_t minBodyBytesPerSecond = 1024;
    std::chrono::milliseconds bodyRateWindow{10000};
    // An answer that makes no progress for this long is abandoned.
    std::chrono::milliseconds writeTimeout{30000};
    size_t maxRequestsPerConnection = 100;
    // A body left unread by an early answer is read and discarded up to this size so that the
    // connection can carry the next request; a larger one closes the connection.
    uint64_t maxDiscardedBodyBytes = 8 * 1024 * 1024;
    // Connections served at once; more wait in the queue.
    size_t maxThreads = 512;
};
