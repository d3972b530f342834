/*
 * Runs the listening side and the lifetime of an HttpServer. The State built here owns the
 * io_context, a strand-bound acceptor, one WorkerPool per HandlerLane and a registry of live
 * connections, and one accept coroutine hands each new socket to startHttpConnection. listen has
 * to open and bind the acceptor before start: otherwise the accept loop finds it closed and ends
 * at once. start spawns that loop and runs the io_context on ioThreads threads, at least one. stop
 * runs once, and in this order: it closes the acceptor, aborts every registered connection, stops
 * the pools, then stops the io_context and joins its threads.
 */
#include "http_server.h"

#include <stdexcept>
#include <utility>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <openssl/ssl.h>

#include "http_server_state.h"

namespace asio = boost::asio;
using asio::ip::tcp;

namespace {

asio::awaitable<void> acceptConnections(HttpServer::State &state) {
    // One timer serves both pauses. Its errors land in ec and are ignored, so a cancelled wait
    // simply loops back to the stopping check.
    asio::steady_timer pause(co_await asio::this_coro::executor);
    while (!state.stopping) {
        boost::system::error_code ec;
        // At the connection limit nothing is accepted; the count is polled every 20 ms instead.
        if (state.connections >= state.limits.maxConnections) {
            // The listening queue holds the rest until a connection ends.
            pause.expires_after(std::chrono::milliseconds(20));
            co_await pause.async_wait(asio::redirect_error(asio::use_awaitable, ec));
            continue;
        }
        // Each socket gets its own strand of the shared io_context, so one connection's handlers
        // never run at the same time even with several io threads.
        tcp::socket socket(asio::make_strand(state.io));
        co_await state.acceptor.async_accept(socket, asio::redirect_error(asio::use_awaitable, ec));
        // stop closes the acceptor, which aborts a pending accept. An acceptor that listen never
        // opened is also closed here; either case ends the loop and the detached coroutine
        // completes.
        if (ec == asio::error::operation_aborted || !state.acceptor.is_open()) {
            break;
        }
        if (ec) {
            // Out of file descriptors, or the peer left before it was taken in: try again soon
            // rather than spin.
            pause.expires_after(std::chrono::milliseconds(50));
            co_await pause.async_wait(asio::redirect_error(asio::use_awaitable, ec));
            continue;
        }
        // The socket is moved into the connection, and the loop goes straight back to accepting.
        startHttpConnection(state, std::move(socket));
    }
}

} // namespace

// The acceptor's strand is made from io, which relies on io being declared before acceptor in
// State. A null tlsContext leaves tls empty, so connections are served in plain text.
HttpServer::State::State(ConnectionLimits l, SSL_CTX *tlsContext, Routes r)
    : limits(l)
    , routes(std::move(r))
    , acceptor(asio::make_strand(io)) {
    if (tlsContext) {
        tls.emplace(tlsContext);
    }
    pools[static_cast<size_t>(HandlerLane::Quick)] =
        std::make_unique<WorkerPool>(limits.handlerThreads);
    pools[static_cast<size_t>(HandlerLane::Heavy)] =
        std::make_unique<WorkerPool>(limits.heavyThreads);
    pools[static_cast<size_t>(HandlerLane::Stream)] =
        std::make_unique<WorkerPool>(limits.streamThreads);
}

HttpServer::State::~State() = default;

// Compare-and-swap loop: when another thread changed the total, compare_exchange_weak reloads held
// and the limit is checked again against the fresh value. Example: a limit of 10 MiB with 9 MiB
// held turns down a 2 MiB body and leaves the total unchanged.
bool HttpServer::State::reserveBufferedBody(uint64_t bytes) {
    uint64_t held = bufferedBodyBytes.load();
    do {
        if (held + bytes > limits.maxBufferedBodyBytes) {
            return false;
        }
    } while (!bufferedBodyBytes.compare_exchange_weak(held, held + bytes));
    return true;
}

// The registry holds weak pointers, so it never keeps a connection alive; stop only reaches
// connections that still exist.
void HttpServer::State::add(uint64_t id, std::weak_ptr<HttpConnectionBase> connection) {
    std::lock_guard lock(registryMutex);
    registry.emplace(id, std::move(connection));
}

void HttpServer::State::remove(uint64_t id) {
    std::lock_guard lock(registryMutex);
    registry.erase(id);
}

HttpServer::HttpServer(ConnectionLimits limits, SSL_CTX *tls, Routes routes)
    : m_state(std::make_unique<State>(limits, tls, std::move(routes))) {}

// stop returns at once when it already ran, so an explicit stop followed by destruction is fine.
HttpServer::~HttpServer() {
    stop();
}

// Only the first resolved endpoint is used. The returned port is read back from the socket, so
// port 0 reports the port the system chose. Resolver and socket errors are rethrown as
// runtime_error naming host and port.
int HttpServer::listen(const std::string &host, int port) {
    State &state = *m_state;
    try {
        tcp::resolver resolver(state.io);
        const auto endpoints =
            resolver.resolve(host, std::to_string(port), tcp::resolver::numeric_service);
        const tcp::endpoint endpoint = endpoints.begin()->endpoint();
        state.acceptor.open(endpoint.protocol());
        state.acceptor.set_option(tcp::acceptor::reuse_address(true));
        state.acceptor.bind(endpoint);
        state.acceptor.listen(asio::socket_base::max_listen_connections);
        return state.acceptor.local_endpoint().port();
    } catch (const boost::system::system_error &error) {
        throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port) + ": " +
                                 error.code().message());
    }
}

void HttpServer::start() {
    State &state = *m_state;
    // The work guard keeps io.run from returning while no handler is queued, for example before
    // the first connection.
    state.work.emplace(state.io.get_executor());
    asio::co_spawn(state.acceptor.get_executor(), acceptConnections(state), asio::detached);
    const size_t count = std::max<size_t>(state.limits.ioThreads, 1);
    for (size_t i = 0; i < count; ++i) {
        state.threads.emplace_back([&state] { state.io.run(); });
    }
}

void HttpServer::stop() {
    State &state = *m_state;
    // exchange lets only the first caller past; later and concurrent calls return at once.
    if (state.stopping.exchange(true)) {
        return;
    }
    // The close is posted to the acceptor's strand, where the accept coroutine uses the acceptor,
    // instead of being done from this thread.
    asio::post(state.acceptor.get_executor(), [&state] {
        boost::system::error_code ignored;
        state.acceptor.close(ignored);
    });
    // Strong references are taken under the lock and abort is called only after it is released, so
    // no abort runs while registryMutex is held.
    std::vector<std::shared_ptr<HttpConnectionBase>> open;
    {
        std::lock_guard lock(state.registryMutex);
        for (const auto &[id, weak] : state.registry) {
            if (auto connection = weak.lock()) {
                open.push_back(std::move(connection));
            }
        }
    }
    for (const auto &connection : open) {
        connection->abort();
    }
    open.clear();
    // Handlers still running finish (a body they wait for has failed); those not started are
    // dropped.
    for (auto &pool : state.pools) {
        pool->stop();
    }
    // Dropping the guard and then stopping io makes every run return, even with handlers still
    // queued. When start never ran, threads is empty and nothing is joined.
    state.work.reset();
    state.io.stop();
    for (auto &thread : state.threads) {
        thread.join();
    }
    state.threads.clear();
}

// Returns a context only when the certificate chain and key both load and match; on any failure
// the context is freed and nullptr is returned. TLS 1.2 is the minimum and compression is off.
SSL_CTX *HttpServer::makeTlsContext(const std::string &certPath, const std::string &keyPath) {
    SSL_CTX *ctx = SSL_CTX_new(TLS_server_method());
    if (!ctx) {
        return nullptr;
    }
    SSL_CTX_set_options(ctx, SSL_OP_NO_COMPRESSION | SSL_OP_NO_SESSION_RESUMPTION_ON_RENEGOTIATION);
    SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
    // A write may end after some records (the rest follows from where it stopped); buffers of an
    // idle connection are given back; and reads take up to four records at a time.
    SSL_CTX_set_mode(ctx, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER |
                              SSL_MODE_RELEASE_BUFFERS);
    // Read-ahead combines with the 64 KiB default read buffer to take several records per socket
    // read.
    SSL_CTX_set_read_ahead(ctx, 1);
    SSL_CTX_set_default_read_buffer_len(ctx, 64 * 1024);
    if (SSL_CTX_use_certificate_chain_file(ctx, certPath.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(ctx, keyPath.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_check_private_key(ctx) != 1) {
        SSL_CTX_free(ctx);
        return nullptr;
    }
    return ctx;
}
