/*
 * Moves request bodies and runs handlers. A body is either read whole into the request before the
 * handler runs (readWholeBody) or handed to the handler while it arrives through a BodyPipe read
 * on a pool thread (streamBody); what the handler leaves unread can then be dropped with discard.
 * Handlers run off the strand, and their completion is posted back to m_executor, where
 * m_handlerDone, m_reading and the signal are touched, so the coroutine waiting in idle() wakes
 * and a body read under way is cancelled.
 */
#include "http_connection.h"

namespace http_connection {

// Sends the interim answer that a peer sending Expect: 100-continue waits for before its body;
// false when the write failed.
template <bool Tls> auto HttpConnection<Tls>::writeInterimContinue() -> awaitable<bool> {
    const bool written = co_await writeSome("HTTP/1.1 100 Continue\r\n\r\n", {});
    co_return written;
}

// Reads a body of `length` bytes into the request at the minimum rate, within `hardLimit`
// and within the server's budget for such bodies.
template <bool Tls>
auto HttpConnection<Tls>::readWholeBody(Exchange &exchange, uint64_t length, bool expectContinue,
                                        Clock::time_point hardLimit) -> awaitable<BodyRead> {
    std::string &body = exchange.request.body;
    body.clear();
    // The interim answer goes out only when no body bytes are buffered yet, since a peer that
    // already began sending has not waited for it; an empty body needs none.
    if (length > 0 && expectContinue && m_buffer.size() == 0) {
        const bool sent = co_await writeInterimContinue();
        if (!sent) {
            co_return BodyRead::Broken;
        }
    }
    BodyClock clock(m_limits, hardLimit);
    while (body.size() < length) {
        // Buffered bytes are taken first, all at once; otherwise a read of at most kReadChunk. For
        // length 100000 with 10000 bytes buffered: want 65536, take 10000; next round take is 0,
        // and 65536 is budgeted before the read.
        const std::size_t want =
            std::min<uint64_t>(length - body.size(), std::max(m_buffer.size(), kReadChunk));
        const std::size_t take = std::min(want, m_buffer.size());
        // Room is taken from the budget before the bytes are held, so a body over the server's
        // budget is refused without being stored.
        if (!exchange.budget(take > 0 ? take : want)) {
            co_return BodyRead::OverBudget;
        }
        if (take > 0) {
            body.append(static_cast<const char *>(m_buffer.data().data()), take);
            m_buffer.consume(take);
            continue;
        }
        const std::size_t before = body.size();
        // The read lands directly in the body; the unused part of `want` is cut off and given back
        // to the budget, also when the read failed.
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
template <bool Tls>
auto HttpConnection<Tls>::runHandler(const std::shared_ptr<Exchange> &exchange, HandlerLane lane)
    -> awaitable<void> {
    // Cleared before posting; only the completion posted back to m_executor sets it again, so the
    // wait below ends once the handler has returned.
    m_handlerDone = false;
    auto self = this->shared_from_this();
    const bool posted = m_state.pool(lane).post([self, exchange] {
        self->handle(*exchange);
        if (exchange->pipe) {
            exchange->pipe->close();
        }
        // The flags are touched only on the connection's executor; a body read under way in
        // streamBody is cancelled so it ends without waiting for the peer.
        asio::post(self->m_executor, [self] {
            self->m_handlerDone = true;
            if (self->m_reading) {
                self->lowest().cancel(); // the handler has read all it wants
            }
            self->m_signal.raise();
        });
    });
    // A pool that refuses the work yields a 503 that closes the connection; the handler never
    // runs.
    if (!posted) {
        exchange->response = textAnswer(503, "the server is stopping");
        exchange->response.closeConnection = true;
        co_return;
    }
    while (!m_handlerDone) {
        co_await idle();
    }
}

// Hands the body to the handler while it arrives. Answers the bytes the handler left unread,
// or nothing when the peer went away or was cut off.
template <bool Tls>
auto HttpConnection<Tls>::streamBody(const std::shared_ptr<Exchange> &exchange, uint64_t length,
                                     bool expectContinue) -> awaitable<std::optional<uint64_t>> {
    // Published under m_pipeMutex so that abort(), called from another thread, can fail the pipe.
    auto pipe = std::make_shared<BodyPipe>(kPipeCapacity);
    {
        std::lock_guard lock(m_pipeMutex);
        m_pipe = pipe;
    }
    exchange->pipe = pipe;
    exchange->request.bodyStream = pipe.get();
    bool broken = false;
    // When the interim answer cannot be written the pipe is failed, yet the handler still runs and
    // meets the failure when it reads.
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
        // awaitRoom answers whether room came at once; if not, the coroutine idles until its
        // callback raises the signal, and the pause is taken off the rate clock so a handler
        // reading slowly does not cut the peer off.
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
        // Bytes already buffered go first, filling the two free regions in order.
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
                asio::buffer(room[0].data, room[0].size), asio::buffer(room[1].data, room[1].size)};
            setDeadline(clock.deadline());
            error_code ec;
            m_reading = true;
            n = co_await m_stream.async_read_some(buffers, asio::redirect_error(use_awaitable, ec));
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
    // The handler sees the end only when every byte arrived; a failure is passed on only when the
    // peer or the server is the cause, and when the handler returned early the pipe is left as it
    // is.
    if (received == length) {
        pipe->finish();
    } else if (broken || stopping()) {
        pipe->fail();
    }
    // m_pipe is dropped only once the handler is done, so abort() can reach the pipe until then.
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
    // The bytes the handler left unread, for the caller to drop: with length 10 MiB and the
    // handler returning after 3 MiB, 7 MiB.
    co_return length - received;
}

// Reads and drops what is left of a body the answer did not need.
template <bool Tls> auto HttpConnection<Tls>::discard(uint64_t left) -> awaitable<bool> {
    BodyClock clock(m_limits, Clock::time_point::max());
    char scratch[16 * 1024];
    while (left > 0) {
        // Buffered bytes count first; a read never asks for more than `left`, so bytes of the next
        // request stay unread.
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

// The members above for plain and for TLS connections (the class is defined in its header).
template auto HttpConnection<true>::writeInterimContinue() -> awaitable<bool>;
template auto HttpConnection<true>::readWholeBody(Exchange &exchange, uint64_t length,
                                                  bool expectContinue, Clock::time_point hardLimit)
    -> awaitable<BodyRead>;
template auto HttpConnection<true>::runHandler(const std::shared_ptr<Exchange> &exchange,
                                               HandlerLane lane) -> awaitable<void>;
template auto HttpConnection<true>::streamBody(const std::shared_ptr<Exchange> &exchange,
                                               uint64_t length, bool expectContinue)
    -> awaitable<std::optional<uint64_t>>;
template auto HttpConnection<true>::discard(uint64_t left) -> awaitable<bool>;
template auto HttpConnection<false>::writeInterimContinue() -> awaitable<bool>;
template auto HttpConnection<false>::readWholeBody(Exchange &exchange, uint64_t length,
                                                   bool expectContinue, Clock::time_point hardLimit)
    -> awaitable<BodyRead>;
template auto HttpConnection<false>::runHandler(const std::shared_ptr<Exchange> &exchange,
                                                HandlerLane lane) -> awaitable<void>;
template auto HttpConnection<false>::streamBody(const std::shared_ptr<Exchange> &exchange,
                                                uint64_t length, bool expectContinue)
    -> awaitable<std::optional<uint64_t>>;
template auto HttpConnection<false>::discard(uint64_t left) -> awaitable<bool>;

} // namespace http_connection
