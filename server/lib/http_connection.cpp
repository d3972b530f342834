/*
 * Serves HTTP/1.0 and 1.1 connections as Asio coroutines, compiled for plain and for TLS streams.
 * run starts a watchdog and then serve, which loops over requests: awaitNextRequest waits for the
 * first byte of the next one, and serveRequest reads the headers, asks the routes for a plan,
 * reads or streams the body, runs the handler, writes the answer and decides whether the
 * connection stays open. Each phase moves one deadline through setDeadline; watch closes the
 * lowest-layer socket once that deadline has passed, which makes the pending read or write fail.
 * The shared_ptr self keeps the connection alive while both coroutines run. startHttpConnection
 * gives each accepted socket an id, registers it with the server state and starts it.
 */
#include "http_connection.h"

// GCC 12 takes the frame of an awaitable it inlined for one allocated by plain new and warns
// that Asio's frame deallocation does not match; it does (GCC bug 109224).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace http_connection {

template <bool Tls>
auto HttpConnection<Tls>::watch(std::shared_ptr<HttpConnection> self) -> awaitable<void> {
    // The timer is re-armed at the current deadline on every wake-up, so a deadline moved later
    // meanwhile (for example from t+10 to t+40) only re-arms the timer and does not close.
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

template <bool Tls>
auto HttpConnection<Tls>::run(std::shared_ptr<HttpConnection> self) -> awaitable<void> {
    // The watchdog runs detached next to serve and holds its own reference to the connection.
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
    // m_finished is set before the cancel, so the woken watchdog leaves its loop instead of
    // re-arming.
    self->m_finished = true;
    self->m_watchdog.cancel();
    error_code ignored;
    self->lowest().close(ignored);
}

template <bool Tls> auto HttpConnection<Tls>::serve() -> awaitable<Next> {
    if constexpr (Tls) {
        // The TLS handshake uses the same header timeout, counted from acceptance.
        setDeadline(m_acceptedAt + m_limits.headerTimeout);
        error_code ec;
        co_await m_stream.async_handshake(asio::redirect_error(use_awaitable, ec));
        if (ec) {
            co_return Next::Close;
        }
    }
    // The first request's header timeout counts from acceptance; later ones count from their first
    // byte.
    Clock::time_point begun = m_acceptedAt;
    for (std::size_t served = 0; !stopping(); ++served) {
        if (served > 0) {
            const bool more = co_await awaitNextRequest(begun);
            if (!more) {
                co_return Next::Close;
            }
        }
        // With maxRequestsPerConnection 100, the request with index 99 is the last one and is
        // answered without keep-alive.
        const bool last = served + 1 >= m_limits.maxRequestsPerConnection;
        const Next next = co_await serveRequest(begun + m_limits.headerTimeout, last);
        if (next != Next::KeepGoing) {
            co_return next;
        }
    }
    co_return Next::CloseGracefully;
}

// Waits, within the kept-alive limit, for the first byte of another request.
template <bool Tls>
auto HttpConnection<Tls>::awaitNextRequest(Clock::time_point &begun) -> awaitable<bool> {
    // Bytes already buffered, such as a pipelined request, count as arrival and need no read.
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
    // The header timeout for this request starts now.
    begun = Clock::now();
    co_return true;
}

template <bool Tls>
auto HttpConnection<Tls>::serveRequest(Clock::time_point headerDeadline, bool last)
    -> awaitable<Next> {
    HttpRequestParser parser(m_limits.maxHeaderBytes, m_limits.maxHeaderFields);
    setDeadline(headerDeadline);
    error_code ec;
    co_await http::async_read_header(m_stream, m_buffer, parser,
                                     asio::redirect_error(use_awaitable, ec));
    // The exchange is made even when reading failed, so refuse can log what was received.
    auto exchange = std::make_shared<Exchange>(m_state);
    exchange->request = std::move(parser.request);
    HttpRequest &request = exchange->request;
    request.remoteAddress = m_remoteAddress;
    if (ec) {
        if (ec == http::error::header_limit || ec == http::error::buffer_overflow) {
            co_return co_await refuse(*exchange, 431, "request headers too large");
        }
        // Only genuine parser errors get a 400; an end of stream, a partial message or a socket
        // closed by the watchdog ends the connection without an answer.
        if (ec.category() == http::make_error_code(http::error::bad_method).category() &&
            ec != http::error::end_of_stream && ec != http::error::partial_message) {
            co_return co_await refuse(*exchange, 400, "malformed request");
        }
        // (The parser takes HTTP/1.0 and 1.1 only.)
        co_return Next::Close; // the peer left or was too slow
    }
    const auto headersAt = Clock::now();
    // Every Transfer-Encoding is refused: 411 when chunked is the last coding, 400 otherwise.
    if (parser.transferEncodings > 0) {
        // No body of this protocol is chunked; any other coding leaves its length unknown.
        co_return co_await refuse(*exchange, parser.chunkedLast ? 411 : 400,
                                  parser.chunkedLast ? "a body needs a Content-Length"
                                                     : "unsupported Transfer-Encoding");
    }
    // HTTP/1.1 needs exactly one Host header; HTTP/1.0 may have none but not more than one.
    if (parser.hosts > 1 || (request.version == 11 && parser.hosts == 0)) {
        co_return co_await refuse(*exchange, 400, "exactly one Host header is required");
    }
    const bool keepAlive = request.version == 11 && !parser.connectionClose && !last;
    const uint64_t length = request.contentLength.value_or(0);

    RequestPlan plan;
    // A target with bad percent-encoding still goes through the normal answer path below, with its
    // body left unread.
    if (!parseTarget(request.target, request.path, request.params)) {
        plan.answer = textAnswer(400, "bad percent-encoding in the request target");
    } else {
        try {
            plan = m_state.routes.plan(request);
        } catch (const std::exception &) {
            plan.answer = textAnswer(500, "internal error");
        }
    }
    // The plan may hold the request back before anything is read; a stop during that wait ends the
    // connection.
    if (plan.delay.count() > 0) {
        co_await idle(Clock::now() + plan.delay);
        if (stopping()) {
            co_return Next::Close;
        }
    }

    uint64_t unread = length;
    // A ready answer is sent without reading the body, so all of it stays unread.
    if (plan.answer) {
        exchange->response = std::move(*plan.answer);
        // A peer waiting for "100 Continue" may or may not send its body now.
        exchange->response.closeConnection |= parser.expectContinue && length > 0;
    } else if (!plan.streamBody) {
        // An oversized body is never read, and the connection closes after the 413.
        if (length > plan.maxBody) {
            exchange->response = textAnswer(413, "request body too large");
            exchange->response.closeConnection = true;
        } else {
            // The whole body must arrive within bufferedBodyTimeout of the headers.
            const BodyRead read = co_await readWholeBody(*exchange, length, parser.expectContinue,
                                                         headersAt + m_limits.bufferedBodyTimeout);
            if (read == BodyRead::Broken) {
                co_return Next::Close;
            }
            // Whatever the read left of the declared length is counted as unread.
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
        // A streamed body that breaks gives no count and ends the connection.
        if (!left) {
            co_return Next::Close;
        }
        unread = *left;
    }
    // A handler that sets retryAt is run again at that time with a fresh response; reruns lets it
    // see the attempt.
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
    // Unread body bytes above the discard limit close the connection instead of being drained: 2
    // MB left with a 1 MB limit means close.
    const bool close =
        response.closeConnection || !keepAlive || unread > m_limits.maxDiscardedBodyBytes;
    if (m_state.routes.log) {
        m_state.routes.log(
            request, response,
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - headersAt));
    }
    // For HEAD only the headers are written.
    const bool written = co_await writeResponse(response, close, request.method == "HEAD");
    if (!written) {
        co_return Next::Close;
    }
    if (close) {
        // A closing connection lingers when body bytes remain unread.
        co_return unread > 0 ? Next::Linger : Next::CloseGracefully;
    }
    // The rest of the body is read and dropped, so the next request starts at its own first byte.
    if (unread > 0) {
        const bool dropped = co_await discard(unread);
        if (!dropped) {
            co_return Next::Close;
        }
    }
    co_return Next::KeepGoing;
}

// Answers a request that cannot be served, and ends the connection.
template <bool Tls>
auto HttpConnection<Tls>::refuse(Exchange &exchange, int status, const std::string &text)
    -> awaitable<Next> {
    // Every refusal closes the connection.
    const HttpResponse response = textAnswer(status, text);
    if (m_state.routes.log) {
        // The path as sent, without the query, which may carry link signatures.
        HttpRequest &request = exchange.request;
        // The path is cut from the raw target because the target has not been parsed yet.
        request.path = request.target.substr(0, request.target.find('?'));
        m_state.routes.log(request, response, std::chrono::microseconds(0));
    }
    const bool written = co_await writeResponse(response, true, false);
    // The connection lingers after a written refusal; when the write fails it closes at once.
    co_return written ? Next::Linger : Next::Close;
}

// The members above for plain and for TLS connections (the class is defined in its header).
template auto HttpConnection<true>::watch(std::shared_ptr<HttpConnection> self) -> awaitable<void>;
template auto HttpConnection<true>::run(std::shared_ptr<HttpConnection> self) -> awaitable<void>;
template auto HttpConnection<true>::serve() -> awaitable<Next>;
template auto HttpConnection<true>::awaitNextRequest(Clock::time_point &begun) -> awaitable<bool>;
template auto HttpConnection<true>::serveRequest(Clock::time_point headerDeadline, bool last)
    -> awaitable<Next>;
template auto HttpConnection<true>::refuse(Exchange &exchange, int status, const std::string &text)
    -> awaitable<Next>;
template auto HttpConnection<false>::watch(std::shared_ptr<HttpConnection> self) -> awaitable<void>;
template auto HttpConnection<false>::run(std::shared_ptr<HttpConnection> self) -> awaitable<void>;
template auto HttpConnection<false>::serve() -> awaitable<Next>;
template auto HttpConnection<false>::awaitNextRequest(Clock::time_point &begun) -> awaitable<bool>;
template auto HttpConnection<false>::serveRequest(Clock::time_point headerDeadline, bool last)
    -> awaitable<Next>;
template auto HttpConnection<false>::refuse(Exchange &exchange, int status, const std::string &text)
    -> awaitable<Next>;

} // namespace http_connection

using http_connection::HttpConnection;

void startHttpConnection(HttpServer::State &state, asio::ip::tcp::socket socket) {
    std::shared_ptr<HttpConnectionBase> connection;
    uint64_t id = 0;
    {
        std::lock_guard lock(state.registryMutex);
        // Ids are taken under the registry mutex, so each connection gets a different one.
        id = state.nextId++;
    }
    ++state.connections;
    if (state.tls) {
        auto tls = std::make_shared<HttpConnection<true>>(state, std::move(socket), id);
        // The connection is registered in the state before it starts.
        state.add(id, tls);
        tls->start();
    } else {
        auto plain = std::make_shared<HttpConnection<false>>(state, std::move(socket), id);
        state.add(id, plain);
        plain->start();
    }
}
