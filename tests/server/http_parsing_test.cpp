// Requests read strictly: framing that two readers could take differently is refused and ends
// the connection, and headers are bounded in lines and bytes however fast they arrive.
#include <atomic>
#include <cstdio>
#include <thread>

#include "raw_connection.h"
#include "server_fixture.h"

namespace {

using namespace std::chrono_literals;

std::string hex(size_t value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%zx", value);
    return text;
}

// Headers of `count` lines in all (Host included) for a request of the challenge.
std::string challengeWithHeaderLines(size_t count, size_t fillerLength = 8) {
    std::string request = "GET /api/v1/auth/work-challenge HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (size_t i = 1; i < count; ++i) {
        request += "X-Filler-" + std::to_string(i) + ": " + std::string(fillerLength, 'f') + "\r\n";
    }
    return request + "\r\n";
}

// The challenge request padded with one header to exactly `size` bytes of line and headers.
std::string challengeOfSize(size_t size) {
    const std::string start = "GET /api/v1/auth/work-challenge HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    const std::string name = "X-Padding: ";
    const size_t fixed = start.size() + name.size() + 4; // the line's CRLF and the final CRLF
    return start + name + std::string(size - fixed, 'p') + "\r\n\r\n";
}

} // namespace

class HttpParsingTest : public ServerTest {};

TEST_F(HttpParsingTest, AmbiguousFramingIsRefusedAndEndsTheConnection) {
    const std::string token = signIn(kAdmin);
    // Were the body of the refused request read as a request, it would fetch the signed-in
    // user's catalogue.
    const std::string smuggled = "GET /api/v1/nolts/owned HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                 "Authorization: Bearer " +
                                 token + "\r\n\r\n";
    const std::string chunked = hex(smuggled.size()) + "\r\n" + smuggled + "\r\n0\r\n\r\n";
    const std::string n = std::to_string(smuggled.size());
    struct Case {
        const char *name;
        std::string headers;
        std::string body;
        int status;
    };
    const std::vector<Case> cases = {
        {"chunked, capitalised", "Transfer-Encoding: Chunked\r\n", chunked, 411},
        {"chunked, upper case", "Transfer-Encoding: CHUNKED\r\n", chunked, 411},
        {"chunked after another coding", "Transfer-Encoding: gzip, chunked\r\n", chunked, 411},
        {"identity", "Transfer-Encoding: identity\r\n", smuggled, 400},
        {"chunked, then another coding", "Transfer-Encoding: chunked, gzip\r\n", chunked, 400},
        {"chunked twice", "Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n", chunked,
         400},
        {"a length and chunked", "Content-Length: " + n + "\r\nTransfer-Encoding: chunked\r\n",
         chunked, 400},
        {"chunked and a length", "Transfer-Encoding: chunked\r\nContent-Length: " + n + "\r\n",
         chunked, 400},
        {"two equal lengths", "Content-Length: " + n + "\r\nContent-Length: " + n + "\r\n",
         smuggled, 400},
        {"two lengths, the first 0", "Content-Length: 0\r\nContent-Length: " + n + "\r\n", smuggled,
         400},
        {"a list of lengths", "Content-Length: " + n + ", " + n + "\r\n", smuggled, 400},
        {"a hexadecimal length", "Content-Length: 0x" + hex(smuggled.size()) + "\r\n", smuggled,
         400},
        {"a signed length", "Content-Length: +" + n + "\r\n", smuggled, 400},
        {"an empty length", "Content-Length: \r\n", smuggled, 400},
        {"a space before the colon", "Content-Length : " + n + "\r\n", smuggled, 400},
        {"a second Host", "Host: example.org\r\nContent-Length: " + n + "\r\n", smuggled, 400},
    };
    for (const auto &c : cases) {
        RawConnection connection(m_server->port());
        ASSERT_TRUE(connection.connected());
        // Refused for want of a token, were it read at all.
        ASSERT_TRUE(connection.send("POST /api/v1/nolts/x HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
                                    c.headers + "\r\n" + c.body));
        const auto answer = connection.readAnswer();
        ASSERT_TRUE(answer) << c.name;
        EXPECT_EQ(answer->status, c.status) << c.name;
        EXPECT_NE(answer->headers.find("\r\nConnection: close\r\n"), std::string::npos) << c.name;
        EXPECT_TRUE(connection.closedByPeer(5s)) << c.name;
        EXPECT_FALSE(connection.readAnswer(100ms)) << c.name << ": the body ran as a request";
    }

    // Request lines and versions outside HTTP/1.1.
    const std::vector<std::pair<std::string, int>> lines = {
        {"GET /api/v1/auth/work-challenge HTTP/1.1\r\n\r\n", 400}, // no Host
        {"GET /api/v1/auth/work-challenge HTTP/2.0\r\nHost: 127.0.0.1\r\n\r\n", 400},
        {"GET /api/v1/auth/work-challenge HTTP/1.1\nHost: 127.0.0.1\n\n", 400},
        {"GET /api/v1/auth/work challenge HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", 400},
    };
    for (const auto &[line, status] : lines) {
        RawConnection connection(m_server->port());
        ASSERT_TRUE(connection.send(line));
        const auto answer = connection.readAnswer();
        ASSERT_TRUE(answer) << line;
        EXPECT_EQ(answer->status, status) << line;
        EXPECT_TRUE(connection.closedByPeer(5s)) << line;
    }
}

TEST_F(HttpParsingTest, HeadersAreBoundedInLinesAndBytes) {
    struct Case {
        const char *name;
        std::string request;
        int status;
    };
    const std::vector<Case> cases = {
        {"100 header lines", challengeWithHeaderLines(100), 200},
        {"101 header lines", challengeWithHeaderLines(101), 431},
        {"100,000 header lines", challengeWithHeaderLines(100000, 1), 431},
        {"16 KiB of line and headers", challengeOfSize(16 * 1024), 200},
        {"one byte more", challengeOfSize(16 * 1024 + 1), 431},
        {"one line of 1 MiB", challengeOfSize(1024 * 1024), 431},
    };
    for (const auto &c : cases) {
        RawConnection connection(m_server->port());
        // The peer may stop reading once it has answered: the rest is sent alongside.
        std::thread sender([&] { connection.send(c.request); });
        const auto answer = connection.readAnswer();
        ASSERT_TRUE(answer) << c.name;
        EXPECT_EQ(answer->status, c.status) << c.name;
        if (c.status != 200) {
            EXPECT_NE(answer->headers.find("\r\nConnection: close\r\n"), std::string::npos)
                << c.name;
            EXPECT_TRUE(connection.closedByPeer(10s)) << c.name;
        }
        sender.join();
    }
}

TEST_F(HttpParsingTest, AHeaderFloodIsAnsweredAndCutWhileItFlows) {
    m_server.reset();
    ServerOptions o = options();
    o.connections.headerTimeout = 1000ms;
    startServer(o);
    // Header lines without end, as fast as the connection takes them, until the server closes.
    RawConnection flood(m_server->port());
    std::atomic<size_t> sent = 0;
    std::thread sender([&] {
        if (!flood.send("GET /api/v1/auth/work-challenge HTTP/1.1\r\nHost: 127.0.0.1\r\n")) {
            return;
        }
        const std::string lines = [] {
            std::string text;
            for (int i = 0; i < 256; ++i) {
                text += "X-Flood: " + std::to_string(i) + "\r\n";
            }
            return text;
        }();
        while (flood.send(lines)) {
            sent += lines.size();
        }
    });
    const auto start = std::chrono::steady_clock::now();
    const auto answer = flood.readAnswer(10s);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 431);
    EXPECT_TRUE(flood.closedByPeer(10s));
    sender.join();
    std::printf("[ figures  ] header flood: answered 431 and closed after %.1f s; %zu bytes sent\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                sent.load());

    // Lines that trickle in, each well within any wait between reads, are cut at the deadline.
    RawConnection trickle(m_server->port());
    ASSERT_TRUE(trickle.send("GET /api/v1/auth/work-challenge HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
    bool open = true;
    for (int i = 0; open && i < 100; ++i) {
        open = trickle.send("X-Slow: " + std::to_string(i) + "\r\n") && !trickle.closedByPeer(50ms);
    }
    EXPECT_FALSE(open) << "still reading headers after 5 s with a 1 s deadline";

    // The server serves on.
    RawConnection next(m_server->port());
    ASSERT_TRUE(next.send(challengeWithHeaderLines(1)));
    const auto served = next.readAnswer();
    ASSERT_TRUE(served);
    EXPECT_EQ(served->status, 200);
}
