#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <thread>

#include <httplib.h>
#include <openssl/ssl.h>

#include "connection_limits.h"

// A cpp-httplib server whose connections are read under ConnectionLimits: the library's own
// connection loop reads with a per-read timeout only and keeps the body of a refused request on
// the connection, where it would be taken for the next request. Serves TLS when given a context
// (taken over).
class GuardedHttpServer : public httplib::Server {
public:
    GuardedHttpServer(ConnectionLimits limits, SSL_CTX *tls);
    ~GuardedHttpServer() override;

    // Makes a TLS context from PEM files; nullptr when they do not load.
    static SSL_CTX *makeTlsContext(const std::string &certPath, const std::string &keyPath);

    // Installs the pre-routing handler; the request's headers are noted first.
    void setPreRoutingHandler(HandlerWithResponse handler);
    // Raises the listening queue after binding.
    void widenListenQueue();

private:
    bool process_and_close_socket(socket_t sock) override;

    ConnectionLimits m_limits;
    SSL_CTX *m_tls;
};

// Worker threads started as connections need them, up to a maximum.
class ConnectionThreads : public httplib::TaskQueue {
public:
    explicit ConnectionThreads(size_t maxThreads)
        : m_max(maxThreads) {}
    ~ConnectionThreads() override { shutdown(); }
    void enqueue(std::function<void()> fn) override;
    void shutdown() override;

private:
    void work();

    size_t m_max;
    size_t m_idle = 0;
    bool m_stopping = false;
    std::deque<std::function<void()>> m_jobs;
    std::list<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake;
};
