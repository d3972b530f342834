/*
 * Tests the server's object store end to end over HTTP. The flow is: fetch an upload link, post
 * the bytes with their SHA-1, then register the returned file id with a Nolt through
 * register_upload. After that, fetch a download link and read the bytes back. SetUp registers one
 * Nolt owned by the admin, shares it with one other user and records the content's SHA-1, which
 * later registrations of an upload are checked against. Several tests restart the server with
 * changed ServerOptions to check link expiry, per-user caps, removal of unregistered or partial
 * files, and that download links follow current access.
 */
#include <fstream>

#include <QCryptographicHash>

#include "server_fixture.h"

namespace {

const std::string kNolt = "demo.0123456789abcdef0123456789abcdef";

// Lowercase hex, 40 characters, the form sent in the upload header and in register_upload bodies.
std::string sha1Hex(const std::string &data) {
    return QCryptographicHash::hash(QByteArray::fromStdString(data), QCryptographicHash::Sha1)
        .toHex()
        .toStdString();
}

// The upload token and the URL's path from "/b2/" on, which the test client sends to the server it
// is bound to.
struct Link {
    std::string token;
    std::string path;
};

} // namespace

class StoreTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        m_owner = signIn(kAdmin);
        // 300000 filler bytes plus a 15-byte trailer make 300015 bytes; the cap test sizes its
        // limit from this length.
        m_content = std::string(300000, 'x') + "end of the Nolt";
        ASSERT_EQ(call("POST", "/api/v1/nolts/register", m_owner,
                       text(registration(kNolt, kAdmin, {kBlake}, sha1Hex(m_content)))),
                  200);
    }

    // The path is cut at "/b2/", so a URL without it makes substr throw std::out_of_range; the
    // EXPECT checks that the URL names plain HTTP on loopback.
    Link uploadLink() {
        const QJsonObject link = getObject("/api/v1/nolts/upload_link", m_owner);
        const std::string url = link["uploadUrl"].toString().toStdString();
        EXPECT_EQ(url.rfind("http://127.0.0.1:", 0), 0u) << url;
        return {link["authorizationToken"].toString().toStdString(), url.substr(url.find("/b2/"))};
    }

    // An empty token sends the link's own token; a given one replaces it, so a test can send a
    // wrong one.
    httplib::Result upload(const Link &link, const std::string &data, const std::string &sha1,
                           const std::string &token = {}) {
        return client()->Post(link.path.c_str(),
                              {{"Authorization", token.empty() ? link.token : token},
                               {"X-Bz-File-Name", "/incoming/report.nolt"},
                               {"X-Bz-Content-Sha1", sha1}},
                              data, "application/octet-stream");
    }

    std::string m_owner;
    std::string m_content;
};

TEST_F(StoreTest, UploadRegisterAndDownloadRoundTrip) {
    auto res = upload(uploadLink(), m_content, sha1Hex(m_content));
    ASSERT_EQ(res->status, 200) << res->body;
    const QJsonObject info = parse(res->body);
    EXPECT_EQ(info["contentSha1"].toString().toStdString(), sha1Hex(m_content));
    EXPECT_EQ(info["contentLength"].toInteger(), qint64(m_content.size()));
    EXPECT_EQ(info["fileName"].toString(), "/incoming/report.nolt");
    const std::string fileId = info["fileId"].toString().toStdString();

    // Forty zeros have the right form but not the registered hash, so the server answers 400 and
    // the correct call below still succeeds.
    const std::string wrongSha1 =
        "{\"file_id\": \"" + fileId + "\", \"sha1\": \"" + std::string(40, '0') + "\"}";
    EXPECT_EQ(call("POST", "/api/v1/nolts/" + kNolt + "/register_upload", m_owner, wrongSha1), 400);
    const std::string body =
        "{\"file_id\": \"" + fileId + "\", \"sha1\": \"" + sha1Hex(m_content) + "\"}";
    ASSERT_EQ(call("POST", "/api/v1/nolts/" + kNolt + "/register_upload", m_owner, body), 200);
    // Registering the same file id a second time gives 409.
    EXPECT_EQ(call("POST", "/api/v1/nolts/" + kNolt + "/register_upload", m_owner, body), 409);
    EXPECT_TRUE(getObject("/api/v1/nolts/" + kNolt, m_owner)["is_hosted"].toBool());

    // The shared user may download too; the link needs no token of the API.
    const QJsonObject link =
        getObject("/api/v1/nolts/" + kNolt + "/downloads/download_link", signIn(kBlake));
    const std::string url = link["download_url"].toString().toStdString();
    const std::string path = url.substr(url.find("/b2/"));
    auto download = client()->Get(path.c_str());
    ASSERT_EQ(download->status, 200);
    EXPECT_EQ(download->body, m_content);
    EXPECT_EQ(download->get_header_value("Content-Length"), std::to_string(m_content.size()));
    // HEAD answers as GET would, without the body.
    auto head = client()->Head(path.c_str());
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 200);
    EXPECT_EQ(head->get_header_value("Content-Length"), std::to_string(m_content.size()));
    EXPECT_TRUE(head->body.empty());

    // A changed signature or another file with the same signature is refused.
    std::string forged = path;
    // Flips the last character between '0' and '1', so it always changes: a path ending in 'a' or
    // '1' ends in '0', one ending in '0' ends in '1'.
    forged.back() = forged.back() == '0' ? '1' : '0';
    EXPECT_EQ(client()->Get(forged.c_str())->status, 403);
    // A bare download path, with no signature or grant, is refused as well.
    EXPECT_EQ(client()->Get(("/b2/download/" + fileId).c_str())->status, 403);

    // After a restart the file is still there and still downloads.
    restartServer();
    EXPECT_EQ(client()->Get(path.c_str())->body, m_content);
    EXPECT_TRUE(getObject("/api/v1/nolts/" + kNolt, m_owner)["is_hosted"].toBool());
}

TEST_F(StoreTest, UploadChecks) {
    const std::string sha1 = sha1Hex(m_content);
    Link link = uploadLink();
    // A wrong token and an unknown link path both give 401.
    EXPECT_EQ(upload(link, m_content, sha1, "not-the-token")->status, 401);
    EXPECT_EQ(upload({link.token, "/b2/upload/unknown"}, m_content, sha1)->status, 401);

    link = uploadLink();
    // An upload refused for its hash still uses up the link, as the next line checks.
    EXPECT_EQ(upload(link, m_content, sha1Hex("other"))->status, 400) << "wrong SHA-1";
    EXPECT_EQ(upload(link, m_content, sha1)->status, 401) << "a link is spent by its first use";

    link = uploadLink();
    ASSERT_EQ(upload(link, m_content, sha1)->status, 200);
    EXPECT_EQ(upload(link, m_content, sha1)->status, 401) << "a used link";

    link = uploadLink();
    EXPECT_EQ(upload(link, m_content, "NOT-A-SHA1")->status, 400);

    // Only complete, checked uploads leave a file behind.
    size_t stored = 0;
    // directory_iterator does not recurse and only regular files are counted, so subdirectories
    // such as incoming are skipped. Of all the attempts above, only the one that returned 200 may
    // leave a file.
    for (const auto &entry : std::filesystem::directory_iterator(
             std::filesystem::path(m_dir.path().toStdString()) / "objects")) {
        stored += entry.is_regular_file() ? 1 : 0;
    }
    EXPECT_EQ(stored, 1u);
}

TEST_F(StoreTest, UploadLinksExpire) {
    m_server.reset();
    ServerOptions o = options();
    // With a one-second lifetime, the 2.1-second sleep outlasts the link even when expiries are
    // whole seconds.
    o.uploadLinkLifetimeSeconds = 1;
    startServer(o);
    m_owner = signIn(kAdmin);
    const Link link = uploadLink();
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    EXPECT_EQ(upload(link, m_content, sha1Hex(m_content))->status, 401);
}

TEST_F(StoreTest, LeftoversOfInterruptedUploadsAreRemovedAtStart) {
    const std::filesystem::path objects =
        std::filesystem::path(m_dir.path().toStdString()) / "objects";
    auto res = upload(uploadLink(), m_content, sha1Hex(m_content));
    ASSERT_EQ(res->status, 200);
    const std::string kept = parse(res->body)["fileId"].toString().toStdString();
    m_server.reset();
    // What a killed process can leave: a partial upload, and a file that no row knows of.
    std::ofstream(objects / "incoming" / "abc.part") << "half";
    std::ofstream(objects / "0123456789") << "orphan";
    startServer();
    EXPECT_FALSE(std::filesystem::exists(objects / "incoming" / "abc.part"));
    EXPECT_FALSE(std::filesystem::exists(objects / "0123456789"));
    EXPECT_TRUE(std::filesystem::exists(objects / kept));
}

TEST_F(StoreTest, OversizedJsonBodiesAreRefused) {
    // 9 MiB of spaces is refused by its size. The client either loses the connection and gets no
    // result, or gets 413. The next call checks that the server still answers.
    auto res = client()->Post("/api/v1/nolts/register", auth(m_owner),
                              std::string(9 * 1024 * 1024, ' '), "application/json");
    // The server answers before reading the body and closes the connection.
    EXPECT_TRUE(!res || res->status == 413);
    EXPECT_EQ(call("GET", "/api/v1/nolts/owned", m_owner), 200);
}

TEST_F(StoreTest, UploadLinksNeedThePermissionToCreateNolts) {
    // The shared user may download but may not create Nolts, so it gets no upload link.
    EXPECT_EQ(call("GET", "/api/v1/nolts/upload_link", signIn(kBlake)), 403);
    EXPECT_EQ(call("GET", "/api/v1/nolts/upload_link", m_owner), 200);
}

TEST_F(StoreTest, UploadsNoNoltRegisteredAreRemovedWhenTheirLinkExpires) {
    const std::filesystem::path objects =
        std::filesystem::path(m_dir.path().toStdString()) / "objects";
    m_server.reset();
    ServerOptions o = options();
    o.uploadLinkLifetimeSeconds = 2;
    startServer(o);
    auto res = upload(uploadLink(), m_content, sha1Hex(m_content));
    ASSERT_EQ(res->status, 200);
    const std::string fileId = parse(res->body)["fileId"].toString().toStdString();
    EXPECT_TRUE(std::filesystem::exists(objects / fileId));
    // The link expires within 2 s and the sweep runs every second; a busy machine may take longer.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    // Polls every 100 ms up to a 15-second deadline instead of sleeping a fixed time.
    while (std::filesystem::exists(objects / fileId) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_FALSE(std::filesystem::exists(objects / fileId)) << "removed while running";
    // Once the file is swept, registering its id gives 404.
    EXPECT_EQ(call("POST", "/api/v1/nolts/" + kNolt + "/register_upload", m_owner,
                   "{\"file_id\": \"" + fileId + "\", \"sha1\": \"" + sha1Hex(m_content) + "\"}"),
              404);

    // Expired while the server was down: removed at start.
    res = upload(uploadLink(), m_content, sha1Hex(m_content));
    ASSERT_EQ(res->status, 200);
    const std::string second = parse(res->body)["fileId"].toString().toStdString();
    m_server.reset();
    // 3.5 seconds outlasts the two-second lifetime even when the expiry is rounded up to a whole
    // second.
    std::this_thread::sleep_for(std::chrono::milliseconds(3500)); // expiries are whole seconds
    startServer(o);
    EXPECT_FALSE(std::filesystem::exists(objects / second)) << "removed at start";
}

TEST_F(StoreTest, PendingUploadsAreCappedPerUser) {
    m_server.reset();
    ServerOptions o = options();
    // 300015 + 1000 = 301015 bytes. One pending upload fits, but a second would make 600030, so it
    // gets 429.
    o.maxPendingUploadBytes = m_content.size() + 1000;
    o.maxOpenUploadLinks = 3;
    startServer(o);
    const std::string sha1 = sha1Hex(m_content);
    auto first = upload(uploadLink(), m_content, sha1);
    ASSERT_EQ(first->status, 200);
    EXPECT_EQ(upload(uploadLink(), m_content, sha1)->status, 429);
    // Once the first is registered, its bytes no longer count.
    const std::string fileId = parse(first->body)["fileId"].toString().toStdString();
    ASSERT_EQ(call("POST", "/api/v1/nolts/" + kNolt + "/register_upload", m_owner,
                   "{\"file_id\": \"" + fileId + "\", \"sha1\": \"" + sha1 + "\"}"),
              200);
    // Pending bytes now count only this upload, 300015, which fits under the cap.
    EXPECT_EQ(upload(uploadLink(), m_content, sha1)->status, 200);

    // Unused links are capped too.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(call("GET", "/api/v1/nolts/upload_link", m_owner), 200);
    }
    EXPECT_EQ(call("GET", "/api/v1/nolts/upload_link", m_owner), 429);
}

// A download link is checked against access as it is when used, not as it was when issued.
TEST_F(StoreTest, DownloadLinksStopWorkingWhenAccessEnds) {
    auto res = upload(uploadLink(), m_content, sha1Hex(m_content));
    ASSERT_EQ(res->status, 200);
    const std::string fileId = parse(res->body)["fileId"].toString().toStdString();
    ASSERT_EQ(call("POST", "/api/v1/nolts/" + kNolt + "/register_upload", m_owner,
                   "{\"file_id\": \"" + fileId + "\", \"sha1\": \"" + sha1Hex(m_content) + "\"}"),
              200);
    auto linkOf = [&](const std::string &token) {
        const std::string url =
            getObject("/api/v1/nolts/" + kNolt + "/downloads/download_link", token)["download_url"]
                .toString()
                .toStdString();
        return url.substr(url.find("/b2/"));
    };
    const std::string blakes = linkOf(signIn(kBlake));
    const std::string owners = linkOf(m_owner);
    EXPECT_EQ(client()->Get(blakes.c_str())->status, 200);

    // Unshared: Blake's link, issued before, no longer downloads; the owner's still does.
    ASSERT_EQ(call("POST", "/api/v1/nolts/" + kNolt + "/shared_with", m_owner,
                   "{\"users\": [], \"send_invite\": false}"),
              200);
    EXPECT_EQ(client()->Get(blakes.c_str())->status, 403);
    EXPECT_EQ(client()->Get(owners.c_str())->body, m_content);
    // A link is bound to its grant: another grant's id under the same signature is refused.
    std::string swapped = owners;
    // Takes the 32 characters after "grant=" as the grant id. The shared user's id replaces the
    // owner's while the owner's signature stays, so the two no longer match.
    const size_t grant = swapped.find("grant=") + 6;
    swapped.replace(grant, 32, blakes.substr(blakes.find("grant=") + 6, 32));
    EXPECT_EQ(client()->Get(swapped.c_str())->status, 403);
}
