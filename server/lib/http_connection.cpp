// One connection: its requests read, answered and their bodies moved, all on its strand without
// blocking; handlers run on the worker pools.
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

namespace {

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
    static awaitable<void> watch(std::shared_ptr<HttpConnection> self) {
        while (!self->m_finished) {
            self->m_armedAt = self->m_deadline;
            self->m_watchdog.expires_at(self->m_armedAt);
            error_code ignored;
            co_await self->m_watchdog.async_wait(asio::redirect_error(use_awaitable, ignored));
            if (!self->m_finished && Clock::now() >= self->m_deadline) {
                self->lowest().close(ignored);
                break;
            }
        }
    }
    // Waits for a signal or for `until` with nothing read or written meanwhile.
    awaitable<void> idle(Clock::time_point until = Clock::time_point::max()) {
        setDeadline(Clock::time_point::max());
        co_await m_signal.wait(until);
    }
    bool stopping() const { return m_stopping || m_state.stopping; }

    static awaitable<void> run(std::shared_ptr<HttpConnection> self) {
        asio::co_spawn(self->m_executor, watch(self), asio::detached);
        try {
            const Next next = co_await self->serve();
            if (next == Next::CloseGracefully) {
                co_await self->closeGracefully();
            } else if (next == Next::Linger) {
                co_await self->linger();
            }
        } catch (const std::exception &) {
            // A broken connection ends here; the server goes on.
        }
        self->m_finished = true;
        self->m_watchdog.cancel();
        error_code ignored;
        self->lowest().close(ignored);
    }

    awaitable<Next> serve() {
        if constexpr (Tls) {
            setDeadline(m_acceptedAt + m_limits.headerTimeout);
            error_code ec;
            co_await m_stream.async_handshake(asio::redirect_error(use_awaitable, ec));
            if (ec) {
                co_return Next::Close;
            }
        }
        Clock::time_point begun = m_acceptedAt;
        for (std::size_t served = 0; !stopping(); ++served) {
            if (served > 0) {
                const bool more = co_await awaitNextRequest(begun);
                if (!more) {
                    co_return Next::Close;
                }
            }
            const bool last = served + 1 >= m_limits.maxRequestsPerConnection;
            const Next next = co_await serveRequest(begun + m_limits.headerTimeout, last);
            if (next != Next::KeepGoing) {
                co_return next;
            }
        }
        co_return Next::CloseGracefully;
    }

    // Waits, within the kept-alive limit, for the first byte of another request.
    awaitable<bool> awaitNextRequest(Clock::time_point &begun) {
        if (m_buffer.size() == 0) {
            setDeadline(Clock::now() + m_limits.keepAliveTimeout);
            error_code ec;
            // A small first read: an idle connection keeps only what it was sent.
            const std::size_t n = co_await m_stream.async_read_some(
                m_buffer.prepare(kFirstRead), asio::redirect_error(use_awaitable, ec));
            if (ec) {
                co_return false;
            }
            m_buffer.commit(n);
        }
        begun = Clock::now();
        co_return true;
    }

    awaitable<Next> serveRequest(Clock::time_point headerDeadline, bool last) {
        HttpRequestParser parser(m_limits.maxHeaderBytes, m_limits.maxHeaderFields);
        setDeadline(headerDeadline);
        error_code ec;
        co_await http::async_read_header(m_stream, m_buffer, parser,
                                         asio::redirect_error(use_awaitable, ec));
        auto exchange = std::make_shared<Exchange>(m_state);
        exchange->request = std::move(parser.request);
        HttpRequest &request = exchange->request;
        request.remoteAddress = m_remoteAddress;
        if (ec) {
            if (ec == http::error::header_limit || ec == http::error::buffer_overflow) {
                co_return co_await refuse(*exchange, 431, "request headers too large");
            }
            if (ec.category() == http::make_error_code(http::error::bad_method).category() &&
                ec != http::error::end_of_stream && ec != http::error::partial_message) {
                co_return co_await refuse(*exchange, 400, "malformed request");
            }
            // (The parser takes HTTP/1.0 and 1.1 only.)
            co_return Next::Close; // the peer left or was too slow
        }
        const auto headersAt = Clock::now();
        if (parser.transferEncodings > 0) {
            // No body of this protocol is chunked; any other coding leaves its length unknown.
            co_return co_await refuse(*exchange, parser.chunkedLast ? 411 : 400,
                                      parser.chunkedLast ? "a body needs a Content-Length"
                                                         : "unsupported Transfer-Encoding");
        }
        if (parser.hosts > 1 || (request.version == 11 && parser.hosts == 0)) {
            co_return co_await refuse(*exchange, 400, "exactly one Host header is required");
        }
        const bool keepAlive = request.version == 11 && !parser.connectionClose && !last;
        const uint64_t length = request.contentLength.value_or(0);

        RequestPlan plan;
        if (!parseTarget(request.target, request.path, request.params)) {
            plan.answer = textAnswer(400, "bad percent-encoding in the request target");
        } else {
            try {
                plan = m_state.routes.plan(request);
            } catch (const std::exception &) {
                plan.answer = textAnswer(500, "internal error");
            }
        }
        if (plan.delay.count() > 0) {
            co_await idle(Clock::now() + plan.delay);
            if (stopping()) {
                co_return Next::Close;
            }
        }

        uint64_t unread = length;
        if (plan.answer) {
            exchange->response = std::move(*plan.answer);
            // A peer waiting for "100 Continue" may or may not send its body now.
            exchange->response.closeConnection |= parser.expectContinue && length > 0;
        } else if (!plan.streamBody) {
            if (length > plan.maxBody) {
                exchange->response = textAnswer(413, "request body too large");
                exchange->response.closeConnection = true;
            } else {
                const BodyRead read =
                    co_await readWholeBody(*exchange, length, parser.expectContinue,
                                           headersAt + m_limits.bufferedBodyTimeout);
                if (read == BodyRead::Broken) {
                    co_return Next::Close;
                }
                unread = length - request.body.size();
                if (read == BodyRead::OverBudget) {
                    // Bodies held for all connections would pass the memory set aside for them.
                    exchange->response = textAnswer(503, "the server is busy; try again shortly");
                    exchange->response.closeConnection = true;
                } else {
                    co_await runHandler(exchange, plan.lane);
                }
            }
        } else {
            const auto left = co_await streamBody(exchange, length, parser.expectContinue);
            if (!left) {
                co_return Next::Close;
            }
            unread = *left;
        }
        while (exchange->response.retryAt && !stopping()) {
            co_await idle(*exchange->response.retryAt);
            exchange->response = HttpResponse();
            ++request.reruns;
            co_await runHandler(exchange, plan.lane);
        }
        if (stopping()) {
            co_return Next::Close;
        }

        HttpResponse &response = exchange->response;
        if (plan.cutAfter) {
            response.cutAfter = plan.cutAfter;
        }
        const bool close =
            response.closeConnection || !keepAlive || unread > m_limits.maxDiscardedBodyBytes;
        if (m_state.routes.log) {
            m_state.routes.log(
                request, response,
                std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - headersAt));
        }
        const bool written = co_await writeResponse(response, close, request.method == "HEAD");
        if (!written) {
            co_return Next::Close;
        }
        if (close) {
            co_return unread > 0 ? Next::Linger : Next::CloseGracefully;
        }
        if (unread > 0) {
            const bool dropped = co_await discard(unread);
            if (!dropped) {
                co_return Next::Close;
            }
        }
        co_return Next::KeepGoing;
    }

    // Answers a request that cannot be served, and ends the connection.
    awaitable<Next> refuse(Exchange &exchange, int status, const std::string &text) {
        const HttpResponse response = textAnswer(status, text);
        if (m_state.routes.log) {
            // The path as sent, without the query, which may carry link signatures.
            HttpRequest &request = exchange.request;
            request.path = request.target.substr(0, request.target.find('?'));
            m_state.routes.log(request, response, std::chrono::microseconds(0));
        }
        const bool written = co_await writeResponse(response, true, false);
        co_return written ? Next::Linger : Next::Close;
    }

    awaitable<bool> writeInterimContinue() {
        const bool written = co_await writeSome("HTTP/1.1 100 Continue\r\n\r\n", {});
        co_return written;
    }

    // Reads a body of `length` bytes into the request at the minimum rate, within `hardLimit`
    // and within the server's budget for such bodies.
    awaitable<BodyRead> readWholeBody(Exchange &exchange, uint64_t length, bool expectContinue,
                                      Clock::time_point hardLimit) {
        std::string &body = exchange.request.body;
        body.clear();
        if (length > 0 && expectContinue && m_buffer.size() == 0) {
            const bool sent = co_await writeInterimContinue();
            if (!sent) {
                co_return BodyRead::Broken;
            }
        }
        BodyClock clock(m_limits, hardLimit);
        while (body.size() < length) {
            const std::size_t want =
                std::min<uint64_t>(length - body.size(), std::max(m_buffer.size(), kReadChunk));
            const std::size_t take = std::min(want, m_buffer.size());
            if (!exchange.budget(take > 0 ? take : want)) {
                co_return BodyRead::OverBudget;
            }
            if (take > 0) {
                body.append(static_cast<const char *>(m_buffer.data().data()), take);
                m_buffer.consume(take);
                continue;
            }
            const std::size_t before = body.size();
            body.resize(before + want);
            setDeadline(clock.deadline());
            error_code ec;
            const std::size_t n = co_await m_stream.async_read_some(
                asio::buffer(body.data() + before, want), asio::redirect_error(use_awaitable, ec));
            body.resize(before + n);
            exchange.unbudget(want - n);
            if (ec) {
                co_return BodyRead::Broken;
            }
            clock.received(n);
        }
        co_return BodyRead::Complete;
    }

    // Runs the handler on its lane and waits for it.
    awaitable<void> runHandler(const std::shared_ptr<Exchange> &exchange, HandlerLane lane) {
        m_handlerDone = false;
        auto self = this->shared_from_this();
        const bool posted = m_state.pool(lane).post([self, exchange] {
            self->handle(*exchange);
            if (exchange->pipe) {
                exchange->pipe->close();
            }
            asio::post(self->m_executor, [self] {
                self->m_handlerDone = true;
                if (self->m_reading) {
                    self->lowest().cancel(); // the handler has read all it wants
                }
                self->m_signal.raise();
            });
        });
        if (!posted) {
            exchange->response = textAnswer(503, "the server is stopping");
            exchange->response.closeConnection = true;
            co_return;
        }
        while (!m_handlerDone) {
            co_await idle();
        }
    }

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
                                                  uint64_t length, bool expectContinue) {
        auto pipe = std::make_shared<BodyPipe>(kPipeCapacity);
        {
            std::lock_guard lock(m_pipeMutex);
            m_pipe = pipe;
        }
        exchange->pipe = pipe;
        exchange->request.bodyStream = pipe.get();
        bool broken = false;
        if (length > 0 && expectContinue && m_buffer.size() == 0) {
            broken = !co_await writeInterimContinue();
        }
        if (broken) {
            pipe->fail();
        }
        auto self = this->shared_from_this();
        m_handlerDone = false;
        // runHandler's loop is unrolled here: the body moves while the handler runs.
        const bool posted = m_state.pool(HandlerLane::Stream).post([self, exchange] {
            self->handle(*exchange);
            exchange->pipe->close();
            asio::post(self->m_executor, [self] {
                self->m_handlerDone = true;
                if (self->m_reading) {
                    self->lowest().cancel();
                }
                self->m_signal.raise();
            });
        });
        if (!posted) {
            co_return std::nullopt;
        }
        BodyClock clock(m_limits, Clock::time_point::max());
        uint64_t received = 0;
        while (!broken && received < length && !m_handlerDone && !stopping()) {
            // A read of a bounded size: other connections get their turn in between.
            const auto room = pipe->space(std::min<uint64_t>(length - received, kBodyRead));
            if (room[0].size == 0) {
                const bool roomNow = pipe->awaitRoom(
                    [self] { asio::post(self->m_executor, [self] { self->m_signal.raise(); }); });
                if (!roomNow) {
                    const auto pausedAt = Clock::now();
                    co_await idle();
                    clock.paused(Clock::now() - pausedAt);
                }
                continue;
            }
            std::size_t n = 0;
            if (m_buffer.size() > 0) {
                const char *data = static_cast<const char *>(m_buffer.data().data());
                const std::size_t first = std::min(room[0].size, m_buffer.size());
                std::memcpy(room[0].data, data, first);
                const std::size_t second = std::min(room[1].size, m_buffer.size() - first);
                std::memcpy(room[1].data, data + first, second);
                n = first + second;
                m_buffer.consume(n);
            } else {
                const std::array<asio::mutable_buffer, 2> buffers{
                    asio::buffer(room[0].data, room[0].size),
                    asio::buffer(room[1].data, room[1].size)};
                setDeadline(clock.deadline());
                error_code ec;
                m_reading = true;
                n = co_await m_stream.async_read_some(buffers,
                                                      asio::redirect_error(use_awaitable, ec));
                m_reading = false;
                // Cancelled because the handler stopped reading: the connection is still sound.
                broken = ec && !(ec == asio::error::operation_aborted && m_handlerDone);
            }
            if (n > 0) {
                pipe->commit(n);
                received += n;
                clock.received(n);
            }
        }
        if (received == length) {
            pipe->finish();
        } else if (broken || stopping()) {
            pipe->fail();
        }
        while (!m_handlerDone) {
            co_await idle();
        }
        {
            std::lock_guard lock(m_pipeMutex);
            m_pipe.reset();
        }
        if (broken || stopping()) {
            co_return std::nullopt;
        }
        co_return length - received;
    }

    // Reads and drops what is left of a body the answer did not need.
    awaitable<bool> discard(uint64_t left) {
        BodyClock clock(m_limits, Clock::time_point::max());
        char scratch[16 * 1024];
        while (left > 0) {
            if (m_buffer.size() > 0) {
                const std::size_t take = std::min<uint64_t>(left, m_buffer.size());
                m_buffer.consume(take);
                left -= take;
                continue;
            }
            setDeadline(clock.deadline());
            error_code ec;
            const std::size_t n = co_await m_stream.async_read_some(
                asio::buffer(scratch, std::min<uint64_t>(left, sizeof(scratch))),
                asio::redirect_error(use_awaitable, ec));
            if (ec) {
                co_return false;
            }
            left -= n;
            clock.received(n);
        }
        co_return true;
    }

    // Writes `first` and then `second`. Empty parts are left out: a TLS stream takes an empty
    // first buffer for the end of what it was given.
    // Writes `first` and then `second`, cutting the peer off when it takes nothing for the write
    // time-out. Empty parts are left out (a TLS stream takes an empty first buffer for the end).
    awaitable<bool> writeSome(std::string_view first, std::string_view second) {
        // A small answer goes out in one piece (one TLS record, one segment).
        std::string joined;
        if (!first.empty() && !second.empty() && first.size() + second.size() <= kJoinedWrite) {
            joined.reserve(first.size() + second.size());
            joined.append(first).append(second);
            first = joined;
            second = {};
        }
        for (std::string_view part : {first, second}) {
            while (!part.empty()) {
                setDeadline(Clock::now() + m_limits.writeTimeout);
                error_code ec;
                const std::size_t n = co_await m_stream.async_write_some(
                    asio::buffer(part), asio::redirect_error(use_awaitable, ec));
                if (ec) {
                    co_return false;
                }
                part.remove_prefix(n);
            }
        }
        co_return true;
    }

    // Sends the answer. False when the connection must close at once (a write failed, or the
    // answer was cut on purpose).
    awaitable<bool> writeResponse(const HttpResponse &response, bool close, bool headOnly) {
        const uint64_t length =
            response.isStreamed() ? response.streamLength : response.body.size();
        const std::string head = responseHead(response, length, close);
        uint64_t toSend = headOnly ? 0 : length;
        if (response.cutAfter) {
            toSend = std::min(toSend, *response.cutAfter);
        }
        bool headSent = false;
        uint64_t sent = 0;
        std::vector<char> chunk;
        while (!headSent || sent < toSend) {
            std::size_t n = std::min<uint64_t>(toSend - sent, kWriteChunk);
            const char *data = response.body.data() + sent;
            if (response.isStreamed() && n > 0) {
                chunk.resize(kStreamChunk);
                n = std::min<uint64_t>(toSend - sent, kStreamChunk);
                const std::ptrdiff_t got = response.stream(sent, chunk.data(), n);
                if (got <= 0) {
                    co_return false;
                }
                n = static_cast<std::size_t>(got);
                data = chunk.data();
            }
            const bool written = co_await writeSome(
                headSent ? std::string_view() : std::string_view(head), std::string_view(data, n));
            if (!written) {
                co_return false;
            }
            headSent = true;
            sent += n;
        }
        co_return toSend == (headOnly ? 0 : length);
    }

    // The TLS close notice, and the peer's in return when it comes soon.
    awaitable<void> sayGoodbye() {
        if constexpr (Tls) {
            setDeadline(Clock::now() + kTlsCloseTime);
            error_code ignored;
            co_await m_stream.async_shutdown(asio::redirect_error(use_awaitable, ignored));
        }
        co_return;
    }

    awaitable<void> closeGracefully() {
        co_await sayGoodbye();
        error_code ignored;
        lowest().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    }

    // Closes after an answer that left input unread: the rest is dropped for a while first.
    awaitable<void> linger() {
        co_await sayGoodbye();
        error_code ec;
        lowest().shutdown(asio::ip::tcp::socket::shutdown_send, ec);
        setDeadline(Clock::now() + kLingerTime);
        char scratch[16 * 1024];
        // A peer that keeps sending fast is not drained for long: that would cost a thread's time.
        for (std::size_t dropped = 0; !ec && !stopping() && dropped < kLingerBytes;) {
            dropped += co_await lowest().async_read_some(asio::buffer(scratch),
                                                         asio::redirect_error(use_awaitable, ec));
        }
    }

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

} // namespace

void startHttpConnection(HttpServer::State &state, asio::ip::tcp::socket socket) {
    std::shared_ptr<HttpConnectionBase> connection;
    uint64_t id = 0;
    {
        std::lock_guard lock(state.registryMutex);
        id = state.nextId++;
    }
    ++state.connections;
    if (state.tls) {
        auto tls = std::make_shared<HttpConnection<true>>(state, std::move(socket), id);
        state.add(id, tls);
        tls->start();
    } else {
        auto plain = std::make_shared<HttpConnection<false>>(state, std::move(socket), id);
        state.add(id, plain);
        plain->start();
    }
}
