#pragma once

// One connection: its requests read, answered and their bodies moved, all on its strand without
// blocking; handlers run on the worker pools. The members are defined by what they do:
// http_connection.cpp reads requests and runs the connection, http_connection_body.cpp moves
// request bodies and runs handlers, http_connection_answer.cpp writes answers and closes.

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/status.hpp>

#include "body_pipe.h"
#include "http_exchange.h"
#include "http_request_parser.h"
#include "http_server_state.h"
#include "tls_socket.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using asio::awaitable;
using asio::use_awaitable;

namespace http_connection {

using namespace http_exchange;

constexpr std::size_t kPipeCapacity = std::size_t(2) << 20;
constexpr std::size_t kReadChunk = 64 * 1024;
constexpr std::size_t kFirstRead = 4 * 1024;
constexpr std::size_t kBodyRead = 256 * 1024;
constexpr std::size_t kWriteChunk = 256 * 1024;
constexpr std::size_t kJoinedWrite = 16 * 1024;
constexpr std::size_t kStreamChunk = std::size_t(1) << 20;
// After an answer whose request was not read to its end, the rest is read and dropped for this
// long (or this much) before the socket closes, so that the peer sees the answer rather than a
// reset.
constexpr auto kLingerTime = std::chrono::seconds(2);
constexpr std::size_t kLingerBytes = std::size_t(1) << 20;
constexpr auto kTlsCloseTime = std::chrono::milliseconds(500);

template <bool Tls>
class HttpConnection : public HttpConnectionBase,
                       public std::enable_shared_from_this<HttpConnection<Tls>> {
    using Socket = asio::ip::tcp::socket;
    using Stream = std::conditional_t<Tls, TlsSocket, Socket>;

public:
    HttpConnection(HttpServer::State &state, asio::ip::tcp::socket socket, uint64_t id)
        : m_state(state)
        , m_limits(state.limits)
        , m_id(id)
        , m_executor(socket.get_executor())
        , m_stream(makeStream(state, std::move(socket)))
        , m_buffer(state.limits.maxHeaderBytes + kReadChunk)
        , m_signal(m_executor)
        , m_watchdog(m_executor)
        , m_acceptedAt(Clock::now()) {
        error_code ignored;
        const auto peer = lowest().remote_endpoint(ignored);
        m_remoteAddress = ignored ? std::string() : peer.address().to_string();
        lowest().set_option(asio::ip::tcp::no_delay(true), ignored);
    }
    ~HttpConnection() override {
        m_state.remove(m_id);
        --m_state.connections;
    }

    void start() { asio::co_spawn(m_executor, run(this->shared_from_this()), asio::detached); }

    void abort() override {
        {
            std::lock_guard lock(m_pipeMutex);
            if (m_pipe) {
                m_pipe->fail();
            }
        }
        asio::post(m_executor, [self = this->shared_from_this()] {
            self->m_stopping = true;
            error_code ignored;
            self->lowest().close(ignored);
            self->m_signal.raise();
        });
    }

private:
    enum class Next { KeepGoing, Close, CloseGracefully, Linger };

    static Stream makeStream(HttpServer::State &state, asio::ip::tcp::socket socket) {
        if constexpr (Tls) {
            return Stream(std::move(socket), state.tls->native_handle());
        } else {
            return Stream(std::move(socket));
        }
    }

    Socket &lowest() { return beast::get_lowest_layer(m_stream); }

    // The time by which the reading or writing under way must be done; the watchdog closes the
    // socket then. One timer for the connection, moved only when the time comes earlier: a
    // timer for every read of a TLS record would cost more than the read.
    void setDeadline(Clock::time_point deadline) {
        m_deadline = deadline;
        if (deadline < m_armedAt) {
            m_watchdog.cancel();
        }
    }
    static awaitable<void> watch(std::shared_ptr<HttpConnection> self);
    // Waits for a signal or for `until` with nothing read or written meanwhile.
    awaitable<void> idle(Clock::time_point until = Clock::time_point::max()) {
        setDeadline(Clock::time_point::max());
        co_await m_signal.wait(until);
    }
    bool stopping() const { return m_stopping || m_state.stopping; }

    static awaitable<void> run(std::shared_ptr<HttpConnection> self);

    awaitable<Next> serve();

    // Waits, within the kept-alive limit, for the first byte of another request.
    awaitable<bool> awaitNextRequest(Clock::time_point &begun);

    awaitable<Next> serveRequest(Clock::time_point headerDeadline, bool last);

    // Answers a request that cannot be served, and ends the connection.
    awaitable<Next> refuse(Exchange &exchange, int status, const std::string &text);

    awaitable<bool> writeInterimContinue();

    // Reads a body of `length` bytes into the request at the minimum rate, within `hardLimit`
    // and within the server's budget for such bodies.
    awaitable<BodyRead> readWholeBody(Exchange &exchange, uint64_t length, bool expectContinue,
                                      Clock::time_point hardLimit);

    // Runs the handler on its lane and waits for it.
    awaitable<void> runHandler(const std::shared_ptr<Exchange> &exchange, HandlerLane lane);

    void handle(Exchange &exchange) {
        try {
            m_state.routes.handle(exchange.request, exchange.response);
        } catch (const std::exception &) {
            exchange.response = textAnswer(500, "internal error");
        }
    }

    // Hands the body to the handler while it arrives. Answers the bytes the handler left unread,
    // or nothing when the peer went away or was cut off.
    awaitable<std::optional<uint64_t>> streamBody(const std::shared_ptr<Exchange> &exchange,
                                                  uint64_t length, bool expectContinue);

    // Reads and drops what is left of a body the answer did not need.
    awaitable<bool> discard(uint64_t left);

    // Writes `first` and then `second`. Empty parts are left out: a TLS stream takes an empty
    // first buffer for the end of what it was given.
    // Writes `first` and then `second`, cutting the peer off when it takes nothing for the write
    // time-out. Empty parts are left out (a TLS stream takes an empty first buffer for the end).
    awaitable<bool> writeSome(std::string_view first, std::string_view second);

    // Sends the answer. False when the connection must close at once (a write failed, or the
    // answer was cut on purpose).
    awaitable<bool> writeResponse(const HttpResponse &response, bool close, bool headOnly);

    // The TLS close notice, and the peer's in return when it comes soon.
    awaitable<void> sayGoodbye();

    awaitable<void> closeGracefully();

    // Closes after an answer that left input unread: the rest is dropped for a while first.
    awaitable<void> linger();

    HttpServer::State &m_state;
    const ConnectionLimits &m_limits;
    const uint64_t m_id;
    asio::any_io_executor m_executor;
    Stream m_stream;
    beast::flat_buffer m_buffer;
    Signal m_signal;
    asio::steady_timer m_watchdog;
    Clock::time_point m_deadline = Clock::time_point::max();
    Clock::time_point m_armedAt = Clock::time_point::max();
    bool m_finished = false;
    Clock::time_point m_acceptedAt;
    std::string m_remoteAddress;
    bool m_stopping = false;
    bool m_handlerDone = true;
    bool m_reading = false;
    std::mutex m_pipeMutex;
    std::shared_ptr<BodyPipe> m_pipe;
};

} // namespace http_connection
