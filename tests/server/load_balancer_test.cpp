// Two instances on one PostgreSQL database and one shared folder, behind nginx: whatever one
// instance hands out, the other honours; one instance killed mid-upload leaves nothing half
// registered, and the other goes on serving. Runs in the PostgreSQL run of the suite.
#include <chrono>
#include <cstring>
#include <random>
#include <thread>

#include <QCryptographicHash>

#include "raw_connection.h"
#include "server_fixture.h"
#include "server_instances.h"

namespace {

// Returns the lowercase hex digest. The tests use SHA-1 for the value the registration and upload
// carry, and SHA-256 to check downloaded bytes.
std::string digest(const std::string &data, QCryptographicHash::Algorithm algorithm) {
    return QCryptographicHash::hash(QByteArray::fromStdString(data), algorithm)
        .toHex()
        .toStdString();
}

// Fills size bytes from a 64-bit Mersenne Twister seeded with 31, eight bytes per draw, so the
// same size always yields the same bytes. A tail shorter than eight bytes stays zero.
std::string randomBytes(size_t size) {
    std::string data(size, '\0');
    std::mt19937_64 random(31);
    for (size_t i = 0; i + 8 <= size; i += 8) {
        const uint64_t value = random();
        std::memcpy(data.data() + i, &value, 8);
    }
    return data;
}

} // namespace

// Runs two server processes on the fixture's temporary folder, database and secrets file, with
// nginx in front. The in-process server that the base SetUp starts also keeps running on the same
// data.
class LoadBalancerTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        // The base SetUp has already created the database and started its own server by this
        // point.
        if (!onPostgres()) {
            GTEST_SKIP() << "instances share a PostgreSQL database (the suite's PostgreSQL run)";
        }
        if (access("/usr/sbin/nginx", X_OK) != 0) {
            GTEST_FAIL() << "nginx is not installed (scripts/install-deps installs it)";
        }
        // The instances' links point at the balancer, so its port is chosen first.
        m_balancerPort = Balancer::freePort();
        // Each instance listens on a free loopback port of its own but advertises the balancer's
        // address as its public URL, so the links it hands out lead back through nginx.
        for (int i = 0; i < 2; ++i) {
            m_instances.push_back(std::make_unique<ServerInstance>(std::vector<std::string>{
                "--data", m_dir.path().toStdString(), "--database", m_database, "--secrets",
                m_dir.path().toStdString() + "/server-secrets.key", "--listen", "127.0.0.1:0",
                "--plain-http", "--quiet", "--public-url",
                "http://127.0.0.1:" + std::to_string(m_balancerPort)}));
            // An empty error is taken to mean the instance started.
            ASSERT_EQ(m_instances.back()->error(), "");
        }
        // nginx on m_balancerPort forwards to both instances' ports.
        m_balancer = std::make_unique<Balancer>(
            std::vector<int>{m_instances[0]->port(), m_instances[1]->port()}, m_balancerPort);
        ASSERT_TRUE(m_balancer->started()) << m_balancer->log();
        // The cheap challenge endpoint is polled every 50 ms for up to 10 s, until nginx forwards
        // a request and gets an answer.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!balanced()->Get("/api/v1/auth/work-challenge")) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "nginx does not answer";
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    std::unique_ptr<httplib::Client> balanced() const { return at(m_balancerPort); }
    // Read and write timeouts of 60 s each, so a 64 MiB body passing through nginx has a minute in
    // each direction.
    static std::unique_ptr<httplib::Client> at(int port) {
        auto c = std::make_unique<httplib::Client>("127.0.0.1", port);
        c->set_read_timeout(60, 0);
        c->set_write_timeout(60, 0);
        return c;
    }

    // Signs in through the balancer: challenge from one instance, answer at the other.
    std::string signInBalanced(const std::string &email) {
        // Two consecutive requests go through the balancer, and their X-Upstream values must
        // differ. The sign-in therefore only passes if a challenge issued by one instance is
        // accepted by the other.
        auto challenge = balanced()->Get("/api/v1/auth/work-challenge");
        EXPECT_TRUE(challenge && challenge->status == 200);
        const QJsonObject o = parse(challenge->body);
        const std::string solved =
            solve(o["challenge"].toString().toStdString(), o["iterations"].toInt());
        auto login = balanced()->Post(
            "/api/v1/auth/login", loginBody(email, passwordOf(email), solved), "application/json");
        EXPECT_TRUE(login && login->status == 200) << (login ? login->body : "no answer");
        EXPECT_NE(challenge->get_header_value("X-Upstream"), login->get_header_value("X-Upstream"))
            << "the challenge and its answer went to the same instance";
        return parse(login->body)["jwt"].toString().toStdString();
    }

    // Sends GET, PUT or, for any other method, POST with a JSON body and the bearer token. Returns
    // the status, or -1 when no answer came.
    int status(httplib::Client &client, const std::string &method, const std::string &path,
               const std::string &token, const std::string &body = {}) {
        auto res = method == "GET" ? client.Get(path.c_str(), auth(token))
                   : method == "PUT"
                       ? client.Put(path.c_str(), auth(token), body, "application/json")
                       : client.Post(path.c_str(), auth(token), body, "application/json");
        return res ? res->status : -1;
    }

    // A failed or non-200 answer is recorded as a test failure; with no answer at all, an empty
    // object comes back.
    QJsonObject getObjectAt(httplib::Client &client, const std::string &path,
                            const std::string &token) {
        auto res = client.Get(path.c_str(), auth(token));
        EXPECT_TRUE(res && res->status == 200) << path;
        return res ? parse(res->body) : QJsonObject();
    }

    // Chosen before the instances start, because their public URL embeds it.
    int m_balancerPort = 0;
    std::vector<std::unique_ptr<ServerInstance>> m_instances;
    std::unique_ptr<Balancer> m_balancer;
};

TEST_F(LoadBalancerTest, WhatOneInstanceHandsOutTheOtherHonours) {
    const std::string owner = signInBalanced(kAdmin);
    // The same id in every test; each test gets a fresh database.
    const std::string nolt = "demo.0123456789abcdef0123456789abcdef";
    // 64 << 20 is 67,108,864 bytes.
    const std::string content = randomBytes(64 << 20);
    const std::string sha1 = digest(content, QCryptographicHash::Sha1);
    // The registration shares the Nolt with the second demo reader and records the content's
    // SHA-1, which the upload header repeats.
    ASSERT_EQ(status(*balanced(), "POST", "/api/v1/nolts/register", owner,
                     text(registration(nolt, kAdmin, {kBlake}, sha1))),
              200);

    // An upload link from one instance, used at the other: 64 MiB in.
    auto linkAnswer = balanced()->Get("/api/v1/nolts/upload_link", auth(owner));
    ASSERT_TRUE(linkAnswer && linkAnswer->status == 200);
    const QJsonObject link = parse(linkAnswer->body);
    const std::string url = link["uploadUrl"].toString().toStdString();
    // rfind with position 0 matches only at the start, so this checks that the upload URL begins
    // with the balancer's public address followed by /b2/.
    ASSERT_EQ(url.rfind("http://127.0.0.1:" + std::to_string(m_balancerPort) + "/b2/", 0), 0u)
        << url;
    // Only the path from /b2/ on is kept and sent through the balancer. The upload link's own
    // token goes in Authorization in place of the bearer token.
    auto uploaded =
        balanced()->Post(url.substr(url.find("/b2/")).c_str(),
                         {{"Authorization", link["authorizationToken"].toString().toStdString()},
                          {"X-Bz-File-Name", "report.nolt"},
                          {"X-Bz-Content-Sha1", sha1}},
                         content, "application/octet-stream");
    ASSERT_TRUE(uploaded && uploaded->status == 200) << (uploaded ? uploaded->body : "none");
    // The bytes must land on a different instance from the one that issued the link.
    EXPECT_NE(uploaded->get_header_value("X-Upstream"), linkAnswer->get_header_value("X-Upstream"));
    const std::string fileId = parse(uploaded->body)["fileId"].toString().toStdString();
    // Registers the uploaded file id and SHA-1 against the Nolt.
    ASSERT_EQ(status(*balanced(), "POST", "/api/v1/nolts/" + nolt + "/register_upload", owner,
                     text(QJsonObject{{"file_id", QString::fromStdString(fileId)},
                                      {"sha1", QString::fromStdString(sha1)}})),
              200);

    // Its download link from one instance, the bytes from the other, digest-exact.
    auto downloadLink = balanced()->Get(
        ("/api/v1/nolts/" + nolt + "/downloads/download_link").c_str(), auth(owner));
    ASSERT_TRUE(downloadLink && downloadLink->status == 200);
    const std::string downloadUrl =
        parse(downloadLink->body)["download_url"].toString().toStdString();
    // The download URL is cut to its path the same way, with no Authorization header.
    auto downloaded = balanced()->Get(downloadUrl.substr(downloadUrl.find("/b2/")).c_str());
    ASSERT_TRUE(downloaded && downloaded->status == 200);
    EXPECT_NE(downloaded->get_header_value("X-Upstream"),
              downloadLink->get_header_value("X-Upstream"));
    // Sizes are compared first, so a truncated download shows as a size mismatch before the digest
    // check.
    EXPECT_EQ(downloaded->body.size(), content.size());
    EXPECT_EQ(digest(downloaded->body, QCryptographicHash::Sha256),
              digest(content, QCryptographicHash::Sha256));
}

// Access that ends is refused at the next request, whichever instance answers it.
TEST_F(LoadBalancerTest, AccessEndsAtOnceOnEveryInstance) {
    const std::string owner = signInBalanced(kAdmin);
    const std::string blake = signInBalanced(kBlake);
    const std::string nolt = "demo.0123456789abcdef0123456789abcdef";
    ASSERT_EQ(status(*balanced(), "POST", "/api/v1/nolts/register", owner,
                     text(registration(nolt, kAdmin, {kBlake}))),
              200);
    // Clients straight to each instance, bypassing nginx, so each check is known to reach that
    // instance.
    auto first = at(m_instances[0]->port());
    auto second = at(m_instances[1]->port());
    const std::string base = "/api/v1/nolts/" + nolt;
    for (auto *instance : {first.get(), second.get()}) {
        // Before unsharing, the reader gets the Nolt's details from both instances.
        EXPECT_EQ(status(*instance, "GET", base, blake), 200);
    }
    // Unshared at the first instance: refused at both at once (details, key, link, events).
    ASSERT_EQ(status(*first, "POST", base + "/shared_with", owner,
                     R"({"users": [], "send_invite": false})"),
              200);
    // An empty users list replaces the share list. Each of the four reader calls must then be
    // refused on both instances, with no wait in between. The key path uses the object id that
    // registration records.
    for (auto *instance : {first.get(), second.get()}) {
        EXPECT_EQ(status(*instance, "GET", base, blake), 403);
        EXPECT_EQ(
            status(*instance, "GET", base + "/objects/0123456789abcdef0123456789abcdef/key", blake),
            403);
        EXPECT_EQ(status(*instance, "GET", base + "/downloads/download_link", blake), 403);
        EXPECT_EQ(status(*instance, "GET", base + "/events", blake), 403);
    }
    // A permission given at one instance and taken at the other.
    const std::string member = std::string("/api/v1/orgs/demo/users/") + kBlake;
    // Granting manage_users at the first instance must let the reader list the organisation's
    // users at the second.
    ASSERT_EQ(status(*first, "PUT", member, owner,
                     R"({"permissions": ["manage_users"], "send_invite": false})"),
              200);
    EXPECT_EQ(status(*second, "GET", "/api/v1/orgs/demo/users", blake), 200);
    // The grant is withdrawn at the second instance with an empty list, and the next listing at
    // either instance must be refused.
    ASSERT_EQ(status(*second, "PUT", member, owner, R"({"permissions": [], "send_invite": false})"),
              200);
    for (auto *instance : {first.get(), second.get()}) {
        EXPECT_EQ(status(*instance, "GET", "/api/v1/orgs/demo/users", blake), 403);
    }
    // A member removed from the organisation (by the administration, outside the protocol).
    EXPECT_EQ(status(*first, "GET", "/api/v1/orgs/demo/licenses", blake), 200);
    // The membership row is deleted directly in the shared database, outside either instance's
    // API, and both must refuse at the very next request.
    openServerDatabase()->execute(
        "DELETE FROM org_members WHERE user_id = 'blake.reader@demo.halvora.test'");
    for (auto *instance : {first.get(), second.get()}) {
        EXPECT_EQ(status(*instance, "GET", "/api/v1/orgs/demo/licenses", blake), 403);
    }
}

TEST_F(LoadBalancerTest, AnInstanceKilledMidUploadLeavesNothingHalfRegistered) {
    const std::string owner = signInBalanced(kAdmin);
    const std::string nolt = "demo.0123456789abcdef0123456789abcdef";
    // 8 << 20 is 8,388,608 bytes.
    const std::string content = randomBytes(8 << 20);
    const std::string sha1 = digest(content, QCryptographicHash::Sha1);
    ASSERT_EQ(status(*balanced(), "POST", "/api/v1/nolts/register", owner,
                     text(registration(nolt, kAdmin, {}, sha1))),
              200);
    // Only the link comes through the balancer; the bytes go straight to the first instance.
    const QJsonObject link = getObjectAt(*balanced(), "/api/v1/nolts/upload_link", owner);
    const std::string url = link["uploadUrl"].toString().toStdString();

    // Half the body reaches the first instance, which is then killed.
    RawConnection raw(m_instances[0]->port());
    // The headers announce the full Content-Length but only the first half of the body follows, so
    // the first instance is left waiting mid-body.
    raw.send("POST " + url.substr(url.find("/b2/")) + " HTTP/1.1\r\nHost: x\r\nAuthorization: " +
             link["authorizationToken"].toString().toStdString() +
             "\r\nX-Bz-File-Name: report.nolt\r\nX-Bz-Content-Sha1: " + sha1 +
             "\r\nContent-Length: " + std::to_string(content.size()) + "\r\n\r\n" +
             content.substr(0, content.size() / 2));
    // Opened before the kill and used for the checks that follow.
    const auto database = openServerDatabase();
    // Counts rows in uploads_in_flight; the first instance is taken to have begun the upload once
    // a row appears.
    auto underWay = [&] {
        auto query = database->prepare("SELECT COUNT(*) FROM uploads_in_flight");
        query.step();
        return query.integer(0);
    };
    // Polled every 20 ms for up to 20 s.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (underWay() == 0) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the upload never started";
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Killed while half the body is still outstanding.
    m_instances[0]->killHard();

    // Nothing registered without its bytes: no stored file, the Nolt not hosted.
    auto stored = database->prepare("SELECT COUNT(*) FROM stored_files");
    stored.step();
    // No stored_files row may remain after the partial upload.
    EXPECT_EQ(stored.integer(0), 0);
    // The details come through the balancer from the remaining instance and must not report the
    // Nolt as hosted.
    EXPECT_FALSE(getObjectAt(*balanced(), "/api/v1/nolts/" + nolt, owner)["is_hosted"].toBool());

    // The other instance goes on serving, the whole protocol included.
    for (int i = 0; i < 6; ++i) {
        // Six requests pass through the balancer after one upstream is gone, and each must answer
        // 200.
        EXPECT_EQ(status(*balanced(), "GET", "/api/v1/nolts/owned", owner), 200);
    }
    // A fresh link and the full body, this time through the balancer.
    const QJsonObject again = getObjectAt(*balanced(), "/api/v1/nolts/upload_link", owner);
    const std::string againUrl = again["uploadUrl"].toString().toStdString();
    auto uploaded =
        balanced()->Post(againUrl.substr(againUrl.find("/b2/")).c_str(),
                         {{"Authorization", again["authorizationToken"].toString().toStdString()},
                          {"X-Bz-File-Name", "report.nolt"},
                          {"X-Bz-Content-Sha1", sha1}},
                         content, "application/octet-stream");
    ASSERT_TRUE(uploaded && uploaded->status == 200);
    // fileId is passed on as the JSON value the upload answer gave.
    EXPECT_EQ(status(*balanced(), "POST", "/api/v1/nolts/" + nolt + "/register_upload", owner,
                     text(QJsonObject{{"file_id", parse(uploaded->body)["fileId"]},
                                      {"sha1", QString::fromStdString(sha1)}})),
              200);
}
