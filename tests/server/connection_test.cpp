/*
 * Drives the server's connection handling through raw sockets, where requests, pipelined requests
 * and partial bodies are written byte for byte. The checks are that a body left unread after an
 * early answer is skipped rather than parsed as the next request, that an oversized body ends the
 * connection after its answer, that idle or slow peers are cut, and that idle connections do not
 * delay others over plain HTTP or TLS. Tests that need other server options reset m_server before
 * starting a new server.
 */
#include <memory>
#include <thread>
#include <vector>

#include "raw_connection.h"
#include "server_fixture.h"

namespace {

using namespace std::chrono_literals;

std::string request(const std::string &method, const std::string &path, const std::string &body,
                    const std::string &extraHeaders = {}) {
    return method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extraHeaders +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// A request hidden in a body: answered 401 if it were ever read as a request.
const std::string kSmuggled = "GET /api/v1/nolts/owned HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
// Needs no token and its answer holds "challenge", so a 200 with that key shows the connection
// reached the request after a body.
const std::string kChallenge = request("GET", "/api/v1/auth/work-challenge", "");

} // namespace

class ConnectionTest : public ServerTest {
protected:
    // The old server is reset before a new one starts with 1 s header and keep-alive timeouts and
    // a minimum of 1024 body bytes per second over 1 s windows, short enough to be seen within a
    // test of a few seconds.
    void restartWithShortLimits() {
        m_server.reset();
        ServerOptions o = options();
        o.connections.headerTimeout = 1000ms;
        o.connections.keepAliveTimeout = 1000ms;
        o.connections.bodyRateWindow = 1000ms;
        o.connections.minBodyBytesPerSecond = 1024;
        startServer(o);
    }
};

// Each first request is answered without using its body, which is kSmuggled. Exactly two answers
// must come, the second being the challenge, because a smuggled GET read as a request would add a
// third answer, a 401.
TEST_F(ConnectionTest, BodyOfAnEarlyAnswerIsNeverReadAsTheNextRequest) {
    const std::string token = signIn(kAdmin);
    struct Case {
        const char *name;
        std::string first;
        int status;
    };
    const std::vector<Case> cases = {
        {"401 without a token", request("PUT", "/api/v1/nolts/x", kSmuggled), 401},
        {"404 unknown path", request("POST", "/nothing", kSmuggled), 404},
        {"405 wrong method", request("PUT", "/api/v1/auth/work-challenge", kSmuggled), 405},
        {"401 unknown upload link",
         request("POST", "/b2/upload/unknown", kSmuggled, "Authorization: x\r\n"), 401},
        {"a body on a GET",
         request("GET", "/api/v1/nolts/owned", kSmuggled,
                 "Authorization: Bearer " + token + "\r\n"),
         200},
    };
    for (const auto &c : cases) {
        RawConnection connection(m_server->port());
        // Both requests go in one send, so the challenge's bytes directly follow the body on the
        // wire.
        ASSERT_TRUE(connection.send(c.first + kChallenge)) << c.name;
        const auto first = connection.readAnswer();
        ASSERT_TRUE(first) << c.name;
        EXPECT_EQ(first->status, c.status) << c.name;
        const auto second = connection.readAnswer();
        ASSERT_TRUE(second) << c.name;
        EXPECT_EQ(second->status, 200) << c.name << ": the next request is the challenge";
        EXPECT_NE(second->body.find("\"challenge\""), std::string::npos) << c.name;
        EXPECT_FALSE(connection.readAnswer(300ms)) << c.name << ": nothing more was asked";
    }
}

// A 100 MiB length cannot be drained, so the server answers 413 with Connection: close and shuts
// the socket, leaving the trailing kSmuggled bytes unanswered.
TEST_F(ConnectionTest, BodyTooLargeToDropClosesTheConnectionAfterTheAnswer) {
    RawConnection connection(m_server->port());
    // Declared far beyond the JSON limit; only the start is sent, then another request.
    ASSERT_TRUE(connection.send("PUT /api/v1/nolts/x HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                "Content-Length: 104857600\r\n\r\n" +
                                kSmuggled));
    const auto answer = connection.readAnswer();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 413);
    EXPECT_NE(answer->headers.find("Connection: close"), std::string::npos);
    EXPECT_TRUE(connection.closedByPeer(5s));
    EXPECT_FALSE(connection.readAnswer(100ms));
}

// The 200 connections stay open and silent, and the request made through call() on its own
// connection must still finish within 1 s.
TEST_F(ConnectionTest, IdleConnectionsDoNotDelayOthers) {
    const std::string token = signIn(kAdmin);
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 200; ++i) {
        idle.push_back(std::make_unique<RawConnection>(m_server->port()));
        ASSERT_TRUE(idle.back()->connected());
    }
    // Let the server take them all in before the request that must not wait for them.
    std::this_thread::sleep_for(200ms);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(call("GET", "/api/v1/nolts/owned?skip=0&limit=5", token), 200);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
}

// Four peers that each break a different limit are checked together against the short limits, then
// a fresh connection checks that the server still serves.
TEST_F(ConnectionTest, SlowOrSilentPeersAreCut) {
    restartWithShortLimits();
    // Nothing sent at all.
    RawConnection silent(m_server->port());
    // Headers sent one byte at a time, each well within any per-read timeout.
    RawConnection dribbling(m_server->port());
    // A kept-alive connection that asks nothing more.
    RawConnection keptAlive(m_server->port());
    ASSERT_TRUE(keptAlive.send(kChallenge));
    ASSERT_TRUE(keptAlive.readAnswer());
    // A body far slower than the minimum rate.
    RawConnection trickling(m_server->port());
    ASSERT_TRUE(trickling.send("POST /api/v1/auth/login HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                               "Content-Length: 100000\r\n\r\n"));

    const std::string line = "GET /api/v1/auth/work-challenge HTTP/1.1\r\nX-Slow: ";
    const auto start = std::chrono::steady_clock::now();
    bool dribblingOpen = true;
    bool tricklingOpen = true;
    // The loop runs for 4 s, several times the 1 s limits. Every 100 ms the dribbling peer sends
    // one header byte and the trickling peer sends 10 body bytes, about 100 bytes per second
    // against the 1024 minimum. A peer stops sending after its first failed send.
    for (size_t i = 0; std::chrono::steady_clock::now() - start < 4s; ++i) {
        // Cycling through line means the headers never reach their blank line, so only a deadline
        // can end them.
        dribblingOpen = dribblingOpen && dribbling.send(std::string(1, line[i % line.size()]));
        tricklingOpen = tricklingOpen && trickling.send("{}{}{}{}{}");
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_TRUE(silent.closedByPeer(100ms));
    EXPECT_TRUE(dribbling.closedByPeer(100ms));
    EXPECT_TRUE(keptAlive.closedByPeer(100ms));
    EXPECT_TRUE(trickling.closedByPeer(100ms));

    // A request sent in good time is answered as before.
    RawConnection prompt(m_server->port());
    ASSERT_TRUE(prompt.send(kChallenge));
    const auto answer = prompt.readAnswer();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
}

// Idle raw connections never start a TLS handshake. The SSLClient verifies the server against its
// own certificate and must get the challenge within 1 s.
TEST_F(ConnectionTest, IdleConnectionsDoNotDelayOthersOverTls) {
    m_server.reset();
    ServerOptions o = options();
    o.plainHttp = false;
    startServer(o);
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 200; ++i) {
        idle.push_back(std::make_unique<RawConnection>(m_server->port()));
    }
    std::this_thread::sleep_for(200ms);
    httplib::SSLClient tls("127.0.0.1", m_server->port());
    tls.set_ca_cert_path(m_server->certificatePath().c_str());
    tls.enable_server_certificate_verification(true);
    const auto start = std::chrono::steady_clock::now();
    auto res = tls.Get("/api/v1/auth/work-challenge");
    ASSERT_TRUE(res) << httplib::to_string(res.error());
    EXPECT_EQ(res->status, 200);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
}
