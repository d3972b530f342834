#pragma once

// The pieces a connection is made of: its wake-up signal, the clock of a body's minimum rate,
// one request with its answer, and the text of an answer's head.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility> // before Asio's coroutine headers, which need std::exchange

#include <boost/asio/awaitable.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>

#include "body_pipe.h"
#include "http_server_state.h"

namespace http_exchange {

using Clock = std::chrono::steady_clock;
using error_code = boost::system::error_code;

// A wake-up for a connection's coroutine, raised from its own strand.
class Signal {
public:
    explicit Signal(const boost::asio::any_io_executor &executor)
        : m_timer(executor) {}

    // Returns when raised (at once if raised since the last wait) or at `until`.
    boost::asio::awaitable<void> wait(Clock::time_point until = Clock::time_point::max()) {
        if (!m_raised) {
            m_timer.expires_at(until);
            error_code ignored;
            co_await m_timer.async_wait(
                boost::asio::redirect_error(boost::asio::use_awaitable, ignored));
        }
        m_raised = false;
    }
    void raise() {
        m_raised = true;
        m_timer.cancel();
    }

private:
    boost::asio::steady_timer m_timer;
    bool m_raised = false;
};

// How long a peer may take for the rest of a body: each byte buys 1/rate seconds, at most one
// window can be saved up, and time spent waiting for the handler does not count.
class BodyClock {
public:
    BodyClock(const ConnectionLimits &limits, Clock::time_point hardLimit)
        : m_window(limits.bodyRateWindow)
        , m_rate(std::max<uint64_t>(limits.minBodyBytesPerSecond, 1))
        , m_deadline(Clock::now() + m_window)
        , m_hardLimit(hardLimit) {}

    void received(std::size_t bytes) {
        const auto credit = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(double(bytes) / double(m_rate)));
        m_deadline = std::min(m_deadline + credit, Clock::now() + m_window);
    }
    void paused(Clock::duration pause) { m_deadline += pause; }
    Clock::time_point deadline() const { return std::min(m_deadline, m_hardLimit); }

private:
    Clock::duration m_window;
    uint64_t m_rate;
    Clock::time_point m_deadline;
    Clock::time_point m_hardLimit;
};

// One request and its answer; shared with the handler's thread, which may outlive the
// connection's interest in it.
struct Exchange {
    explicit Exchange(HttpServer::State &s)
        : state(s) {}
    ~Exchange() { state.releaseBufferedBody(budgeted); }
    Exchange(const Exchange &) = delete;
    Exchange &operator=(const Exchange &) = delete;

    // Takes room for body bytes from the server's budget, given back with the exchange.
    bool budget(uint64_t bytes) {
        if (!state.reserveBufferedBody(bytes)) {
            return false;
        }
        budgeted += bytes;
        return true;
    }
    void unbudget(uint64_t bytes) {
        state.releaseBufferedBody(bytes);
        budgeted -= bytes;
    }

    HttpServer::State &state;
    uint64_t budgeted = 0;
    HttpRequest request;
    HttpResponse response;
    std::shared_ptr<BodyPipe> pipe;
};

enum class BodyRead { Complete, Broken, OverBudget };

// A text answer.
HttpResponse textAnswer(int status, const std::string &text);
// The status line and headers of an answer with a body of `bodyLength` bytes.
std::string responseHead(const HttpResponse &response, uint64_t bodyLength, bool close);

} // namespace http_exchange
