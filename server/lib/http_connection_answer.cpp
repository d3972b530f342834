#include "http_connection.h"

namespace http_connection {

// Writes `first` and then `second`. Empty parts are left out: a TLS stream takes an empty
// first buffer for the end of what it was given.
// Writes `first` and then `second`, cutting the peer off when it takes nothing for the write
// time-out. Empty parts are left out (a TLS stream takes an empty first buffer for the end).
template <bool Tls>
auto HttpConnection<Tls>::writeSome(std::string_view first, std::string_view second)
    -> awaitable<bool> {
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
template <bool Tls>
auto HttpConnection<Tls>::writeResponse(const HttpResponse &response, bool close, bool headOnly)
    -> awaitable<bool> {
    const uint64_t length = response.isStreamed() ? response.streamLength : response.body.size();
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
template <bool Tls> auto HttpConnection<Tls>::sayGoodbye() -> awaitable<void> {
    if constexpr (Tls) {
        setDeadline(Clock::now() + kTlsCloseTime);
        error_code ignored;
        co_await m_stream.async_shutdown(asio::redirect_error(use_awaitable, ignored));
    }
    co_return;
}

template <bool Tls> auto HttpConnection<Tls>::closeGracefully() -> awaitable<void> {
    co_await sayGoodbye();
    error_code ignored;
    lowest().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
}

// Closes after an answer that left input unread: the rest is dropped for a while first.
template <bool Tls> auto HttpConnection<Tls>::linger() -> awaitable<void> {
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

// The members above for plain and for TLS connections (the class is defined in its header).
template auto HttpConnection<true>::writeSome(std::string_view first, std::string_view second)
    -> awaitable<bool>;
template auto HttpConnection<true>::writeResponse(const HttpResponse &response, bool close,
                                                  bool headOnly) -> awaitable<bool>;
template auto HttpConnection<true>::sayGoodbye() -> awaitable<void>;
template auto HttpConnection<true>::closeGracefully() -> awaitable<void>;
template auto HttpConnection<true>::linger() -> awaitable<void>;
template auto HttpConnection<false>::writeSome(std::string_view first, std::string_view second)
    -> awaitable<bool>;
template auto HttpConnection<false>::writeResponse(const HttpResponse &response, bool close,
                                                   bool headOnly) -> awaitable<bool>;
template auto HttpConnection<false>::sayGoodbye() -> awaitable<void>;
template auto HttpConnection<false>::closeGracefully() -> awaitable<void>;
template auto HttpConnection<false>::linger() -> awaitable<void>;

} // namespace http_connection
