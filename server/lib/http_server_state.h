#pragma once

// Internals of HttpServer shared by the listener and the connections; Asio lives only here.

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>

#include "http_server.h"
#include "worker_pool.h"

// One connection as the server keeps track of it.
class HttpConnectionBase {
public:
    virtual ~HttpConnectionBase() = default;
    // Ends the connection from any thread: its socket closes and a handler reading its body
    // stops waiting.
    virtual void abort() = 0;
};

// Connections and their coroutines refer to the state by reference: it owns the io_context that
// owns them, and outlives them (the io_context is its last member to be built, so it goes first).
struct HttpServer::State {
    State(ConnectionLimits l, SSL_CTX *tlsContext, Routes r);
    ~State();

    WorkerPool &pool(HandlerLane lane) { return *pools[static_cast<size_t>(lane)]; }
    // Reserves room for a body read whole; false when the budget is spent.
    bool reserveBufferedBody(uint64_t bytes);
    void releaseBufferedBody(uint64_t bytes) { bufferedBodyBytes -= bytes; }

    void add(uint64_t id, std::weak_ptr<HttpConnectionBase> connection);
    void remove(uint64_t id);

    const ConnectionLimits limits;
    const Routes routes;
    std::optional<boost::asio::ssl::context> tls;
    std::array<std::unique_ptr<WorkerPool>, 3> pools;
    std::atomic<bool> stopping{false};
    std::atomic<size_t> connections{0};
    std::atomic<uint64_t> bufferedBodyBytes{0};
    std::mutex registryMutex;
    std::unordered_map<uint64_t, std::weak_ptr<HttpConnectionBase>> registry;
    uint64_t nextId = 0;

    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor acceptor;
    std::optional<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> work;
    std::vector<std::thread> threads;
};

// Starts serving an accepted socket (plain, or TLS when the server has a context).
void startHttpConnection(HttpServer::State &state, boost::asio::ip::tcp::socket socket);
