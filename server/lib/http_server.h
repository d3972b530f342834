#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "connection_limits.h"
#include "http_message.h"

typedef struct ssl_ctx_st SSL_CTX;

// Where a request's handler runs (see ConnectionLimits).
enum class HandlerLane { Quick, Heavy, Stream };

// What to do with a request once its headers are in; decided without blocking.
struct RequestPlan {
    // Streamed: the handler runs at once and reads the body from HttpRequest::bodyStream.
    // Otherwise the whole body is read first, up to maxBody bytes (413 beyond).
    bool streamBody = false;
    uint64_t maxBody = 0;
    HandlerLane lane = HandlerLane::Quick;
    // Answered at once, without reading the body or running the handler.
    std::optional<HttpResponse> answer;
    // The request waits this long before it is handled.
    std::chrono::milliseconds delay{0};
    // Only this many bytes of the answer's body are sent, then the connection closes.
    std::optional<uint64_t> cutAfter;
};

// HTTP/1.1 server on Asio: a few threads move the bytes of all connections without blocking;
// handlers run on worker threads once a request's headers (and, unless it streams, its body) are
// complete, so slow or idle peers hold no thread. Requests are parsed strictly: ambiguous framing
// (a Transfer-Encoding, repeated or malformed Content-Length) is answered and the connection
// closed, so a body can never be taken for a request.
class HttpServer {
public:
    using Planner = std::function<RequestPlan(const HttpRequest &)>;
    using Handler = std::function<void(HttpRequest &, HttpResponse &)>;
    using Logger =
        std::function<void(const HttpRequest &, const HttpResponse &, std::chrono::microseconds)>;
    struct Routes {
        Planner plan;
        Handler handle;
        Logger log; // optional; called as each answer is sent
    };

    // Serves TLS when given a context (taken over).
    HttpServer(ConnectionLimits limits, SSL_CTX *tls, Routes routes);
    ~HttpServer();
    HttpServer(const HttpServer &) = delete;
    HttpServer &operator=(const HttpServer &) = delete;

    // Binds and listens; port 0 picks a free one. Answers the port. Throws std::runtime_error.
    int listen(const std::string &host, int port);
    void start();
    // Closes every connection and waits for the handlers running. Idempotent.
    void stop();

    // Makes a TLS context from PEM files; nullptr when they do not load.
    static SSL_CTX *makeTlsContext(const std::string &certPath, const std::string &keyPath);

    struct State;

private:
    std::unique_ptr<State> m_state;
};
