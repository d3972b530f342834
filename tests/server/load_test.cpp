// The server under load, bounded (at most 600 connections, well under a minute each): slow peers
// hold connections, not the threads that serve everyone else. Figures are printed, not judged.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <random>
#include <thread>

#include <sys/resource.h>

#include <QCryptographicHash>

#include "raw_connection.h"
#include "server_fixture.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Both ends of every connection live in this process.
bool raiseFileLimit(rlim_t wanted) {
    // Raises only the soft limit on open descriptors, capped at the hard limit. Returns true when
    // the soft limit already reaches wanted, and false when getrlimit or setrlimit fails or the
    // hard limit is below wanted.
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return false;
    }
    if (limit.rlim_cur >= wanted) {
        return true;
    }
    limit.rlim_cur = std::min(wanted, limit.rlim_max);
    return setrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur >= wanted;
}

double milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Latency samples in milliseconds, added from several threads under the mutex.
struct Latencies {
    std::mutex mutex;
    std::vector<double> values;
    void add(double value) {
        std::lock_guard lock(mutex);
        values.push_back(value);
    }
    // Sorts the samples and takes index floor(p × count), capped at the last. With 10 samples, 0.5
    // gives index 5 and 1.0 gives index 9, the largest. With no samples it returns 0.
    double percentile(double p) {
        std::lock_guard lock(mutex);
        if (values.empty()) {
            return 0;
        }
        std::sort(values.begin(), values.end());
        return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
    }
};

} // namespace

class LoadTest : public ServerTest {
protected:
    void SetUp() override {
        // The limit is raised before the base SetUp starts the server; without 4096 open files
        // allowed, the test is skipped.
        if (!raiseFileLimit(4096)) {
            GTEST_SKIP() << "needs 4096 open files";
        }
        ServerTest::SetUp();
    }

    // Verifies the server against the certificate at certificatePath, with 30 s connection, read
    // and write timeouts.
    std::unique_ptr<httplib::SSLClient> tlsClient() const {
        auto c = std::make_unique<httplib::SSLClient>("127.0.0.1", m_server->port());
        c->set_ca_cert_path(m_server->certificatePath().c_str());
        c->enable_server_certificate_verification(true);
        c->set_connection_timeout(30, 0);
        c->set_read_timeout(30, 0);
        c->set_write_timeout(30, 0);
        return c;
    }
};

TEST_F(LoadTest, ASignedInUserIsServedWhile560SlowPeersHoldConnections) {
    const std::string token = signIn(kAdmin);
    // 280 peers trickle an 8 MiB body at 1.5 KiB/s; 280 ask something cheap every 3 s and keep
    // their connection. None is slow enough to be cut (kept-alive connections wait 5 s).
    constexpr int kEach = 280;
    const std::string cheap = "GET /api/v1/auth/work-challenge HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    std::vector<std::unique_ptr<RawConnection>> trickling;
    std::vector<std::unique_ptr<RawConnection>> asking;
    // Each round opens one trickling and one asking connection. Trickling ones send only headers
    // announcing 8,388,608 bytes. Each asking one sends one cheap request, which the starting
    // value of asked counts.
    for (int i = 0; i < kEach; ++i) {
        trickling.push_back(std::make_unique<RawConnection>(m_server->port()));
        ASSERT_TRUE(trickling.back()->send("POST /api/v1/nolts/register HTTP/1.1\r\n"
                                           "Host: 127.0.0.1\r\nContent-Length: 8388608\r\n\r\n"));
        asking.push_back(std::make_unique<RawConnection>(m_server->port()));
        ASSERT_TRUE(asking.back()->send(cheap));
    }
    std::atomic<bool> stop = false;
    std::atomic<int> failedSends = 0;
    int asked = kEach;
    // Every 100 ms each trickling connection gets 150 spaces, 1,500 bytes a second, so its 8 MiB
    // body stays far from complete during the test. Every 3 s each asking connection sends another
    // cheap request. Any send that fails counts in failedSends.
    std::thread peers([&] {
        auto nextAsk = Clock::now() + 3s;
        for (auto tick = Clock::now(); !stop; tick += 100ms) {
            for (auto &connection : trickling) {
                failedSends += connection->send(std::string(150, ' ')) ? 0 : 1;
            }
            if (Clock::now() >= nextAsk) {
                for (auto &connection : asking) {
                    failedSends += connection->send(cheap) ? 0 : 1;
                }
                asked += kEach;
                nextAsk += 3s;
            }
            // Sleeping until a tick that advances by exactly 100 ms keeps the rate fixed however
            // long the sends took.
            std::this_thread::sleep_until(tick + 100ms);
        }
    });

    // The signed-in user asks for the catalogue again and again for 8 s, a new connection each.
    Latencies latencies;
    int requests = 0;
    int answered = 0;
    // Each call opens a new connection through the fixture's client, so the latencies include
    // connecting.
    for (const auto end = Clock::now() + 8s; Clock::now() < end; ++requests) {
        const auto start = Clock::now();
        const int status = call("GET", "/api/v1/nolts/owned?skip=0&limit=5", token);
        latencies.add(milliseconds(Clock::now() - start));
        answered += status == 200 ? 1 : 0;
        EXPECT_EQ(status, 200);
    }
    // The peer thread checks stop once per tick, so join waits for it to finish its current round.
    stop = true;
    peers.join();
    int answers = 0;
    // Drains the asking connections. While the total count is below asked minus one round, each
    // wait may last 2 s; after that only 50 ms, so connections whose last round is unanswered do
    // not hold the loop long.
    for (auto &connection : asking) {
        while (connection->readAnswer(answers < asked - kEach ? 2s : 50ms)) {
            ++answers;
        }
    }
    EXPECT_EQ(failedSends, 0) << "a slow peer within the limits was cut";
    EXPECT_EQ(answered, requests);
    std::printf(
        "[ figures  ] 560 slow peers: %d of %d catalogue requests answered, median %.1f ms, "
        "worst %.1f ms; the cheap requests got %d of %d answers\n",
        answered, requests, latencies.percentile(0.5), latencies.percentile(1.0), answers, asked);
}

TEST_F(LoadTest, CatalogueRequestsAreAnsweredDuringTwentyUploads) {
    // The default server speaks plain HTTP, so it is stopped and started again with TLS on the
    // same folder and database.
    m_server.reset();
    ServerOptions o = options();
    o.plainHttp = false;
    startServer(o);
    // Signs in over TLS directly, because the fixture's helpers use plain-HTTP clients. An empty
    // token means the sign-in failed.
    const std::string token = [&] {
        auto tls = tlsClient();
        const QJsonObject c = parse(tls->Get("/api/v1/auth/work-challenge")->body);
        auto res = tls->Post(
            "/api/v1/auth/login",
            loginBody(kAdmin, passwordOf(kAdmin),
                      solve(c["challenge"].toString().toStdString(), c["iterations"].toInt())),
            "application/json");
        return res && res->status == 200 ? parse(res->body)["jwt"].toString().toStdString()
                                         : std::string();
    }();
    ASSERT_FALSE(token.empty());

    constexpr int kUploads = 20;
    // 64 MiB per upload, 1.25 GiB across all twenty.
    constexpr size_t kUploadBytes = size_t(64) << 20;
    std::string content(kUploadBytes, '\0');
    // Seeded with 7 and filled eight bytes per draw.
    std::mt19937_64 random(7);
    for (size_t i = 0; i + 8 <= content.size(); i += 8) {
        const uint64_t value = random();
        std::memcpy(content.data() + i, &value, 8);
    }
    // fromRawData wraps the string's bytes without copying the 64 MiB.
    const std::string sha1 =
        QCryptographicHash::hash(QByteArray::fromRawData(content.data(), qsizetype(content.size())),
                                 QCryptographicHash::Sha1)
            .toHex()
            .toStdString();
    std::vector<std::pair<std::string, std::string>> links; // path, token
    // All twenty links are fetched before any upload starts. Each keeps its path from /b2/ on and
    // its own token.
    for (int i = 0; i < kUploads; ++i) {
        auto res = tlsClient()->Get("/api/v1/nolts/upload_link", auth(token));
        ASSERT_TRUE(res && res->status == 200);
        const QJsonObject link = parse(res->body);
        const std::string url = link["uploadUrl"].toString().toStdString();
        links.emplace_back(url.substr(url.find("/b2/")),
                           link["authorizationToken"].toString().toStdString());
    }

    // Counts down as each upload thread finishes; the catalogue clients read it to tell whether
    // uploads were still running.
    std::atomic<int> uploadsRunning = kUploads;
    std::atomic<int> uploadsStored = 0;
    const auto uploadStart = Clock::now();
    std::vector<std::thread> uploads;
    for (const auto &[path, uploadToken] : links) {
        // path and uploadToken are copied into each thread; content and sha1 are shared by
        // reference.
        uploads.emplace_back([&, path = path, uploadToken = uploadToken] {
            auto tls = tlsClient();
            auto res = tls->Post(
                path.c_str(),
                {{"Authorization", uploadToken},
                 {"X-Bz-File-Name", "/incoming/load.nolt"},
                 {"X-Bz-Content-Sha1", sha1}},
                content.size(),
                [&](size_t offset, size_t length, httplib::DataSink &sink) {
                    // Each call hands the sink at most 256 KiB from offset, so the 64 MiB body
                    // goes out in pieces.
                    return sink.write(content.data() + offset,
                                      std::min<size_t>(length, 256 * 1024));
                },
                "application/octet-stream");
            // Only a 200 answer counts as stored.
            uploadsStored += res && res->status == 200 ? 1 : 0;
            --uploadsRunning;
        });
    }

    // 600 catalogue requests from 20 clients, each a new TLS connection.
    constexpr int kClients = 20;
    // 20 clients × 30 requests gives 600.
    constexpr int kEach = 30;
    std::atomic<int> answered = 0;
    std::atomic<int> answeredDuringUploads = 0;
    Latencies latencies;
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.emplace_back([&] {
            for (int j = 0; j < kEach; ++j) {
                const auto start = Clock::now();
                auto res = tlsClient()->Get("/api/v1/nolts/owned?skip=0&limit=5", auth(token));
                latencies.add(milliseconds(Clock::now() - start));
                if (res && res->status == 200) {
                    ++answered;
                    // Reads uploadsRunning at the moment each answer arrives.
                    answeredDuringUploads += uploadsRunning > 0 ? 1 : 0;
                }
            }
        });
    }
    // Clients are joined first and uploads after, so uploadSeconds runs until the last upload
    // ends.
    for (auto &thread : clients) {
        thread.join();
    }
    for (auto &thread : uploads) {
        thread.join();
    }
    const double uploadSeconds = std::chrono::duration<double>(Clock::now() - uploadStart).count();
    EXPECT_EQ(answered, kClients * kEach);
    EXPECT_EQ(uploadsStored, kUploads);
    std::printf("[ figures  ] %d of %d catalogue requests answered (%d while uploads ran), "
                "median %.1f ms, worst %.1f ms; %d uploads of 64 MiB stored in %.1f s\n",
                answered.load(), kClients * kEach, answeredDuringUploads.load(),
                latencies.percentile(0.5), latencies.percentile(1.0), uploadsStored.load(),
                uploadSeconds);
}
