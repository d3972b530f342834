#pragma once

// A TLS connection read and written by OpenSSL directly on the socket's descriptor, with Asio
// waiting for the socket to be ready. Compared with a TLS stream over a pair of memory buffers,
// nothing is copied between buffers, OpenSSL reads several records per system call, and one read
// or write of the caller's may take many records: a transfer costs a fraction of the time.
//
// One read and one write may be under way at a time, from the connection's strand.

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include <boost/asio/buffer.hpp>
#include <boost/asio/compose.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/error.hpp>
#include <openssl/err.h>
#include <openssl/ssl.h>

class TlsSocket {
public:
    using executor_type = boost::asio::any_io_executor;
    using error_code = boost::system::error_code;
    using Socket = boost::asio::ip::tcp::socket;

    TlsSocket(Socket socket, SSL_CTX *context)
        : m_socket(std::move(socket))
        , m_ssl(SSL_new(context)) {
        error_code ignored;
        m_socket.non_blocking(true, ignored);
        if (m_ssl) {
            SSL_set_fd(m_ssl, static_cast<int>(m_socket.native_handle()));
            SSL_set_accept_state(m_ssl);
        }
    }
    ~TlsSocket() { SSL_free(m_ssl); }
    TlsSocket(const TlsSocket &) = delete;
    TlsSocket &operator=(const TlsSocket &) = delete;

    executor_type get_executor() { return m_socket.get_executor(); }
    Socket &next_layer() { return m_socket; }

    template <typename Token> auto async_handshake(Token &&token) {
        return run([](SSL *ssl, std::size_t &) { return SSL_do_handshake(ssl); },
                   std::forward<Token>(token));
    }

    // Sends the close notice and waits for the peer's.
    template <typename Token> auto async_shutdown(Token &&token) {
        return run(
            [](SSL *ssl, std::size_t &) {
                const int result = SSL_shutdown(ssl);
                // 0: our notice is out; call again to take the peer's.
                return result == 0 ? SSL_shutdown(ssl) : result;
            },
            std::forward<Token>(token));
    }

    // Reads what is there, up to the size of the first buffer, waiting only while nothing is.
    template <typename Buffers, typename Token>
    auto async_read_some(const Buffers &buffers, Token &&token) {
        const boost::asio::mutable_buffer target = first(buffers);
        return transfer(
            [target](SSL *ssl, std::size_t &done) {
                std::size_t n = 0;
                const int result = SSL_read_ex(ssl, static_cast<char *>(target.data()) + done,
                                               target.size() - done, &n);
                done += n;
                return result;
            },
            target.size(), std::forward<Token>(token));
    }

    // Writes the buffers' bytes, small leading pieces gathered into one record.
    template <typename Buffers, typename Token>
    auto async_write_some(const Buffers &buffers, Token &&token) {
        auto source = std::make_shared<std::vector<char>>();
        boost::asio::const_buffer data = firstConst(buffers);
        const std::size_t total = boost::asio::buffer_size(buffers);
        if (data.size() < kRecord && total > data.size()) {
            source->resize(std::min(total, kRecord));
            boost::asio::buffer_copy(boost::asio::buffer(*source), buffers);
            data = boost::asio::buffer(*source);
        }
        return transfer(
            [data, source](SSL *ssl, std::size_t &done) {
                std::size_t n = 0;
                const int result = SSL_write_ex(ssl, static_cast<const char *>(data.data()) + done,
                                                data.size() - done, &n);
                done += n;
                return result;
            },
            data.size(), std::forward<Token>(token));
    }

private:
    static constexpr std::size_t kRecord = 16 * 1024;

    template <typename Buffers> static boost::asio::mutable_buffer first(const Buffers &buffers) {
        for (auto it = boost::asio::buffer_sequence_begin(buffers);
             it != boost::asio::buffer_sequence_end(buffers); ++it) {
            if (boost::asio::mutable_buffer(*it).size() > 0) {
                return *it;
            }
        }
        return {};
    }
    template <typename Buffers>
    static boost::asio::const_buffer firstConst(const Buffers &buffers) {
        for (auto it = boost::asio::buffer_sequence_begin(buffers);
             it != boost::asio::buffer_sequence_end(buffers); ++it) {
            if (boost::asio::const_buffer(*it).size() > 0) {
                return *it;
            }
        }
        return {};
    }

    // Runs `step` until it succeeds, waiting for the socket as OpenSSL asks.
    template <typename Step, typename Token> auto run(Step step, Token &&token) {
        return transfer(
            [step](SSL *ssl, std::size_t &done) {
                const int result = step(ssl, done);
                done = result == 1 ? 1 : 0;
                return result;
            },
            1, std::forward<Token>(token));
    }

    // Calls `step` (which moves bytes and adds them to `done`) until `wanted` bytes have moved,
    // or, once some have, until it would have to wait.
    template <typename Step> struct TransferOp {
        TlsSocket &tls;
        Step step;
        std::size_t wanted;
        std::size_t done = 0;
        bool started = false;

        template <typename Self> void operator()(Self &self, error_code ec = {}) {
            if (!started) {
                // Never complete from inside the call that starts the operation.
                started = true;
                boost::asio::post(tls.m_socket.get_executor(), std::move(self));
                return;
            }
            if (ec) {
                self.complete(ec, done);
                return;
            }
            if (!tls.m_ssl) {
                self.complete(boost::asio::error::no_memory, 0);
                return;
            }
            while (done < wanted) {
                ERR_clear_error();
                const int result = step(tls.m_ssl, done);
                if (result == 1) {
                    continue;
                }
                const int error = SSL_get_error(tls.m_ssl, result);
                if ((error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) && done == 0) {
                    tls.m_socket.async_wait(error == SSL_ERROR_WANT_READ ? Socket::wait_read
                                                                         : Socket::wait_write,
                                            std::move(self));
                    return;
                }
                if (done > 0) {
                    break; // what moved is answered; the rest is for the next call
                }
                ERR_clear_error();
                self.complete(error == SSL_ERROR_ZERO_RETURN
                                  ? error_code(boost::asio::error::eof)
                                  : error_code(boost::asio::ssl::error::stream_truncated),
                              0);
                return;
            }
            self.complete({}, done);
        }
    };

    template <typename Step, typename Token>
    auto transfer(Step step, std::size_t wanted, Token &&token) {
        return boost::asio::async_compose<Token, void(error_code, std::size_t)>(
            TransferOp<Step>{*this, std::move(step), wanted}, token, m_socket);
    }

    Socket m_socket;
    SSL *m_ssl;
};
