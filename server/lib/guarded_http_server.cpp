#include "guarded_http_server.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A wait is cut into slices so that a stopping server is noticed soon.
constexpr milliseconds kWaitSlice{100};
// After an answer whose request was not read to its end, the rest is read and dropped for this
// long before the socket closes, so that the peer sees the answer rather than a reset.
constexpr milliseconds kLingerTime{2000};

int waitMs(Clock::duration left) {
    const auto ms = std::chrono::duration_cast<milliseconds>(left).count();
    return static_cast<int>(std::clamp<int64_t>(ms, 0, kWaitSlice.count()));
}

void addressOf(int fd, bool peer, std::string &ip, int &port) {
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    auto *raw = reinterpret_cast<sockaddr *>(&address);
    if ((peer ? ::getpeername(fd, raw, &length) : ::getsockname(fd, raw, &length)) != 0) {
        return;
    }
    char host[NI_MAXHOST];
    char service[NI_MAXSERV];
    if (::getnameinfo(raw, length, host, sizeof(host), service, sizeof(service),
                      NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
        ip = host;
        port = std::atoi(service);
    }
}

// One accepted connection, plain or TLS, read and written without blocking under the limits.
class GuardedStream : public httplib::Stream {
public:
    GuardedStream(int fd, SSL *ssl, const ConnectionLimits &limits,
                  const std::atomic<socket_t> &listening)
        : m_fd(fd)
        , m_ssl(ssl)
        , m_limits(limits)
        , m_listening(listening)
        , m_acceptedAt(Clock::now()) {}

    bool is_readable() const override { return m_begin < m_end || pending(); }
    bool is_writable() const override {
        return waitFor(POLLOUT, Clock::now() + m_limits.writeTimeout);
    }
    ssize_t read(char *ptr, size_t size) override;
    ssize_t write(const char *ptr, size_t size) override;
    void get_remote_ip_and_port(std::string &ip, int &port) const override {
        addressOf(m_fd, true, ip, port);
    }
    void get_local_ip_and_port(std::string &ip, int &port) const override {
        addressOf(m_fd, false, ip, port);
    }
    socket_t socket() const override { return m_fd; }

    bool handshake();
    // Waits for the first byte of a further request on a kept-alive connection.
    bool awaitRequest();
    // A request begins: its line and headers must be complete by the deadline.
    void beginRequest(bool first);
    // The headers are read; what follows is the body.
    void noteHeaders(const httplib::Request &req);
    bool headersNoted() const { return m_headersNoted; }
    // The body that the answer left unread: its size, or UINT64_MAX when it cannot be told.
    uint64_t unreadBody() const;
    bool discardUnreadBody();
    void lingeringClose();
    void closeTls();

    bool closeAfterAnswer = false;
    // Set when the peer was cut off for being too slow: it gets no lingering close.
    bool cut = false;

private:
    bool stopping() const { return m_listening == INVALID_SOCKET; }
    bool pending() const { return m_ssl && SSL_pending(m_ssl) > 0; }
    bool waitFor(short events, Clock::time_point deadline) const;
    bool waitToRead(short events);
    bool fill();

    int m_fd;
    SSL *m_ssl;
    const ConnectionLimits &m_limits;
    const std::atomic<socket_t> &m_listening;
    Clock::time_point m_acceptedAt;
    Clock::time_point m_headerDeadline;
    bool m_headersNoted = false;
    uint64_t m_declaredBody = 0;
    bool m_chunked = false;
    uint64_t m_bodyDelivered = 0;
    Clock::duration m_waitedInWindow{};
    uint64_t m_bytesInWindow = 0;
    char m_buffer[16 * 1024];
    size_t m_begin = 0;
    size_t m_end = 0;
};

bool GuardedStream::waitFor(short events, Clock::time_point deadline) const {
    for (;;) {
        const auto now = Clock::now();
        if (now >= deadline || stopping()) {
            return false;
        }
        pollfd p{m_fd, events, 0};
        const int ready = ::poll(&p, 1, std::max(1, waitMs(deadline - now)));
        if (ready > 0) {
            return true;
        }
        if (ready < 0 && errno != EINTR) {
            return false;
        }
    }
}

// Waits for the socket while reading a request: within the header deadline for the line and
// headers, at the minimum rate for the body.
bool GuardedStream::waitToRead(short events) {
    if (!m_headersNoted) {
        cut = !waitFor(events, m_headerDeadline);
        return !cut;
    }
    for (;;) {
        if (m_waitedInWindow >= m_limits.bodyRateWindow) {
            const auto windowSeconds =
                std::chrono::duration_cast<milliseconds>(m_limits.bodyRateWindow).count() / 1000.0;
            if (m_bytesInWindow < m_limits.minBodyBytesPerSecond * windowSeconds) {
                cut = true;
                return false;
            }
            m_waitedInWindow = {};
            m_bytesInWindow = 0;
        }
        if (stopping()) {
            return false;
        }
        pollfd p{m_fd, events, 0};
        const auto start = Clock::now();
        const int ready =
            ::poll(&p, 1, std::max(1, waitMs(m_limits.bodyRateWindow - m_waitedInWindow)));
        m_waitedInWindow += Clock::now() - start;
        if (ready > 0) {
            return true;
        }
        if (ready < 0 && errno != EINTR) {
            return false;
        }
    }
}

// Reads what the peer has sent into the buffer. False at the end of the stream, on an error, or
// when the peer is too slow.
bool GuardedStream::fill() {
    m_begin = 0;
    m_end = 0;
    for (;;) {
        short events = POLLIN;
        if (m_ssl) {
            const int n = SSL_read(m_ssl, m_buffer, sizeof(m_buffer));
            if (n > 0) {
                m_end = static_cast<size_t>(n);
                m_bytesInWindow += m_end;
                return true;
            }
            const int error = SSL_get_error(m_ssl, n);
            if (error == SSL_ERROR_WANT_WRITE) {
                events = POLLOUT;
            } else if (error != SSL_ERROR_WANT_READ) {
                return false;
            }
        } else {
            const ssize_t n = ::recv(m_fd, m_buffer, sizeof(m_buffer), 0);
            if (n > 0) {
                m_end = static_cast<size_t>(n);
                m_bytesInWindow += m_end;
                return true;
            }
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
                return false;
            }
        }
        if (!waitToRead(events)) {
            return false;
        }
    }
}

ssize_t GuardedStream::read(char *ptr, size_t size) {
    if (m_begin == m_end && !fill()) {
        return -1;
    }
    const size_t n = std::min(size, m_end - m_begin);
    std::memcpy(ptr, m_buffer + m_begin, n);
    m_begin += n;
    if (m_headersNoted) {
        m_bodyDelivered += n;
    }
    return static_cast<ssize_t>(n);
}

ssize_t GuardedStream::write(const char *ptr, size_t size) {
    const size_t chunk = std::min<size_t>(size, INT_MAX);
    for (;;) {
        short events = POLLOUT;
        if (m_ssl) {
            const int n = SSL_write(m_ssl, ptr, static_cast<int>(chunk));
            if (n > 0) {
                return n;
            }
            const int error = SSL_get_error(m_ssl, n);
            if (error == SSL_ERROR_WANT_READ) {
                events = POLLIN;
            } else if (error != SSL_ERROR_WANT_WRITE) {
                return -1;
            }
        } else {
            const ssize_t n = ::send(m_fd, ptr, chunk, MSG_NOSIGNAL);
            if (n >= 0) {
                return n;
            }
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                return -1;
            }
        }
        if (!waitFor(events, Clock::now() + m_limits.writeTimeout)) {
            return -1;
        }
    }
}

bool GuardedStream::handshake() {
    m_headerDeadline = m_acceptedAt + m_limits.headerTimeout;
    for (;;) {
        const int result = SSL_accept(m_ssl);
        if (result == 1) {
            return true;
        }
        const int error = SSL_get_error(m_ssl, result);
        if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) {
            return false;
        }
        if (!waitFor(error == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT, m_headerDeadline)) {
            return false;
        }
    }
}

bool GuardedStream::awaitRequest() {
    return is_readable() || waitFor(POLLIN, Clock::now() + m_limits.keepAliveTimeout);
}

void GuardedStream::beginRequest(bool first) {
    m_headerDeadline = (first ? m_acceptedAt : Clock::now()) + m_limits.headerTimeout;
    m_headersNoted = false;
    m_declaredBody = 0;
    m_chunked = false;
    m_bodyDelivered = 0;
    closeAfterAnswer = false;
}

void GuardedStream::noteHeaders(const httplib::Request &req) {
    m_headersNoted = true;
    m_declaredBody = req.get_header_value<uint64_t>("Content-Length");
    m_chunked = req.get_header_value("Transfer-Encoding").find("chunked") != std::string::npos;
    m_waitedInWindow = {};
    m_bytesInWindow = 0;
}

uint64_t GuardedStream::unreadBody() const {
    if (m_chunked) {
        return UINT64_MAX; // its end is known only to the reader of the chunks
    }
    return m_declaredBody > m_bodyDelivered ? m_declaredBody - m_bodyDelivered : 0;
}

bool GuardedStream::discardUnreadBody() {
    uint64_t left = unreadBody();
    if (left > m_limits.maxDiscardedBodyBytes) {
        return false;
    }
    char scratch[16 * 1024];
    while (left > 0) {
        const ssize_t n = read(scratch, std::min<uint64_t>(left, sizeof(scratch)));
        if (n <= 0) {
            return false;
        }
        left -= static_cast<uint64_t>(n);
    }
    return true;
}

void GuardedStream::closeTls() {
    if (m_ssl) {
        SSL_shutdown(m_ssl); // one attempt: the close notice, without waiting for the peer's
    }
}

void GuardedStream::lingeringClose() {
    closeTls();
    ::shutdown(m_fd, SHUT_WR);
    const auto deadline = Clock::now() + kLingerTime;
    char scratch[16 * 1024];
    while (waitFor(POLLIN, deadline)) {
        const ssize_t n = ::recv(m_fd, scratch, sizeof(scratch), 0);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
            break;
        }
    }
}

thread_local GuardedStream *t_stream = nullptr;

} // namespace

GuardedHttpServer::GuardedHttpServer(ConnectionLimits limits, SSL_CTX *tls)
    : m_limits(limits)
    , m_tls(tls) {
    const size_t maxThreads = m_limits.maxThreads;
    new_task_queue = [maxThreads] {
        return new ConnectionThreads(maxThreads);
    };
    // An error answer whose request body stays unread, and cannot be dropped cheaply, ends the
    // connection and says so.
    set_error_handler(HandlerWithResponse([this](const httplib::Request &, httplib::Response &res) {
        if (t_stream && (t_stream->unreadBody() > m_limits.maxDiscardedBodyBytes ||
                         res.get_header_value("Connection") == "close")) {
            t_stream->closeAfterAnswer = true;
            res.set_header("Connection", "close");
        }
        return HandlerResponse::Unhandled;
    }));
}

GuardedHttpServer::~GuardedHttpServer() {
    if (m_tls) {
        SSL_CTX_free(m_tls);
    }
}

SSL_CTX *GuardedHttpServer::makeTlsContext(const std::string &certPath,
                                           const std::string &keyPath) {
    SSL_CTX *ctx = SSL_CTX_new(TLS_server_method());
    if (!ctx) {
        return nullptr;
    }
    SSL_CTX_set_options(ctx, SSL_OP_NO_COMPRESSION | SSL_OP_NO_SESSION_RESUMPTION_ON_RENEGOTIATION);
    SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
    SSL_CTX_set_mode(ctx, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    if (SSL_CTX_use_certificate_chain_file(ctx, certPath.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(ctx, keyPath.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_check_private_key(ctx) != 1) {
        SSL_CTX_free(ctx);
        return nullptr;
    }
    return ctx;
}

void GuardedHttpServer::setPreRoutingHandler(HandlerWithResponse handler) {
    set_pre_routing_handler(
        [handler = std::move(handler)](const httplib::Request &req, httplib::Response &res) {
            if (t_stream) {
                t_stream->noteHeaders(req);
            }
            return handler(req, res);
        });
}

void GuardedHttpServer::widenListenQueue() {
    if (svr_sock_ != INVALID_SOCKET) {
        ::listen(svr_sock_, SOMAXCONN);
    }
}

bool GuardedHttpServer::process_and_close_socket(socket_t sock) {
    ::fcntl(sock, F_SETFL, ::fcntl(sock, F_GETFL) | O_NONBLOCK);
    // Headers and body of an answer go out in separate writes: without this the body would wait
    // for the peer's delayed acknowledgement of the headers.
    const int on = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    SSL *ssl = nullptr;
    if (m_tls) {
        ssl = SSL_new(m_tls);
        if (ssl) {
            SSL_set_fd(ssl, sock);
        }
    }
    GuardedStream stream(sock, ssl, m_limits, svr_sock_);
    bool ok = !m_tls || (ssl && stream.handshake());
    bool answered = false;
    bool unreadInput = false;
    t_stream = &stream;
    for (size_t served = 0; ok && served < m_limits.maxRequestsPerConnection; ++served) {
        if (served > 0 && !stream.awaitRequest()) {
            break;
        }
        stream.beginRequest(served == 0);
        bool peerCloses = false;
        const bool last = served + 1 == m_limits.maxRequestsPerConnection;
        answered = process_request(stream, last, peerCloses,
                                   [ssl](httplib::Request &req) { req.ssl = ssl; });
        // A request that never reached the handlers (a damaged request line or header) leaves
        // no telling where the next one starts.
        if (!answered || peerCloses || last || stream.closeAfterAnswer || !stream.headersNoted()) {
            unreadInput = answered && stream.unreadBody() > 0;
            break;
        }
        if (!stream.discardUnreadBody()) {
            unreadInput = true;
            break;
        }
    }
    t_stream = nullptr;
    if (unreadInput && !stream.cut) {
        stream.lingeringClose();
    } else if (answered) {
        stream.closeTls();
    }
    if (ssl) {
        SSL_free(ssl);
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return answered;
}

void ConnectionThreads::enqueue(std::function<void()> fn) {
    std::lock_guard lock(m_mutex);
    m_jobs.push_back(std::move(fn));
    if (m_jobs.size() > m_idle && m_threads.size() < m_max) {
        try {
            m_threads.emplace_back([this] { work(); });
        } catch (const std::system_error &) {
            // No thread to spare: the job waits for a running one.
        }
    }
    m_wake.notify_one();
}

void ConnectionThreads::work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        ++m_idle;
        m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        --m_idle;
        if (m_jobs.empty()) {
            return;
        }
        auto job = std::move(m_jobs.front());
        m_jobs.pop_front();
        lock.unlock();
        job();
        lock.lock();
    }
}

void ConnectionThreads::shutdown() {
    std::list<std::thread> threads;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        threads.swap(m_threads);
    }
    m_wake.notify_all();
    for (auto &thread : threads) {
        thread.join();
    }
}
