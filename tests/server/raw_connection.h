/*
 * Holds one blocking loopback socket and a buffer of received bytes not yet consumed. send writes
 * everything it is given. readAnswer and closedByPeer both read through receive, which appends to
 * that buffer, so bytes beyond one answer wait there for the next readAnswer call. A failed
 * connect leaves the descriptor at -1, and connected reports that.
 */
#pragma once

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// A TCP connection to 127.0.0.1 that sends bytes as they are given and reads answers as they
// come, for requests that no well-behaved client would send.
class RawConnection {
public:
    struct Answer {
        int status = 0;
        std::string headers;
        std::string body;
    };

    explicit RawConnection(int port) {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // On failure the socket is closed and m_fd set to -1, which connected() and the destructor
        // check.
        if (::connect(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~RawConnection() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    RawConnection(const RawConnection &) = delete;
    RawConnection &operator=(const RawConnection &) = delete;

    bool connected() const { return m_fd >= 0; }

    // Loops until every byte is written, since one send may take only part. MSG_NOSIGNAL makes a
    // closed peer return an error instead of raising SIGPIPE, so any failure shows up as false.
    bool send(const std::string &bytes) {
        size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                return false;
            }
            sent += static_cast<size_t>(n);
        }
        return true;
    }

    // The next answer (status line, headers and a Content-Length body), or nothing when the
    // connection ends or stays silent for the timeout.
    std::optional<Answer> readAnswer(std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        size_t headerEnd;
        // The timeout applies to each wait for more bytes, not to the whole answer.
        while ((headerEnd = m_pending.find("\r\n\r\n")) == std::string::npos) {
            if (receive(timeout) != Received::data) {
                return std::nullopt;
            }
        }
        Answer answer;
        // Keeps the status line and ends with the last header's CRLF. contentLength searches for a
        // CRLF before the header name, and the status line always comes first.
        answer.headers = m_pending.substr(0, headerEnd + 2);
        // Reads the number after the first space, so "HTTP/1.1 200 OK" gives 200.
        answer.status = std::atoi(answer.headers.substr(answer.headers.find(' ') + 1).c_str());
        const size_t length = contentLength(answer.headers);
        // Waits until the header block, the blank line and length body bytes are all buffered.
        while (m_pending.size() < headerEnd + 4 + length) {
            if (receive(timeout) != Received::data) {
                return std::nullopt;
            }
        }
        answer.body = m_pending.substr(headerEnd + 4, length);
        // Bytes of any following answer stay in m_pending.
        m_pending.erase(0, headerEnd + 4 + length);
        return answer;
    }

    // True when the peer closes the connection (or resets it) within the timeout, with nothing
    // more to read than what was already received.
    bool closedByPeer(std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                return false;
            }
            const Received received = receive(left);
            // Data that arrives is buffered and the wait continues; silence up to the deadline
            // gives false.
            if (received != Received::data) {
                return received == Received::closed;
            }
        }
    }

private:
    // Matches only this exact spelling of the header; when it is absent the body is taken as
    // empty.
    static size_t contentLength(const std::string &headers) {
        const std::string key = "\r\nContent-Length: ";
        const size_t at = headers.find(key);
        return at == std::string::npos
                   ? 0
                   : std::strtoul(headers.c_str() + at + key.size(), nullptr, 10);
    }

    enum class Received { data, closed, silent };
    // A poll timeout or poll error both count as silent; recv returning 0 or an error counts as
    // closed.
    Received receive(std::chrono::milliseconds timeout) {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(timeout.count())) <= 0) {
            return Received::silent;
        }
        char buffer[4096];
        const ssize_t n = ::recv(m_fd, buffer, sizeof(buffer), 0);
        if (n <= 0) {
            return Received::closed;
        }
        m_pending.append(buffer, static_cast<size_t>(n));
        return Received::data;
    }

    int m_fd = -1;
    std::string m_pending;
};
