/*
 * Runs the server with plainHttp off and talks to it through httplib's SSLClient, trusting only
 * the certificate the server wrote at certificatePath() and verifying it. One test checks that the
 * certificate is made on first start and kept across a restart. The other logs in, registers a
 * Nolt, then uploads and downloads a 3 MiB object, all over TLS.
 */
#include <filesystem>

#include "server_fixture.h"

TEST_F(ServerTest, ServesHttpsWithACertificateMadeOnFirstStart) {
    m_server.reset();
    ServerOptions o = options();
    o.plainHttp = false;
    startServer(o);
    const std::string cert = m_server->certificatePath();
    ASSERT_TRUE(std::filesystem::exists(cert));
    EXPECT_EQ(m_server->baseUrl().rfind("https://127.0.0.1:", 0), 0u);

    // The server's certificate file serves as the CA, so verification succeeds only if the server
    // presents that certificate.
    httplib::SSLClient tls("127.0.0.1", m_server->port());
    tls.set_ca_cert_path(cert.c_str());
    tls.enable_server_certificate_verification(true);
    auto res = tls.Get("/api/v1/auth/work-challenge");
    ASSERT_TRUE(res) << httplib::to_string(res.error());
    EXPECT_EQ(res->status, 200);

    // The certificate is kept across restarts.
    const auto written = std::filesystem::last_write_time(cert);
    m_server.reset();
    startServer(o);
    EXPECT_EQ(std::filesystem::last_write_time(cert), written);
}

// A file streamed in several pieces over TLS, both ways, arrives whole.
TEST_F(ServerTest, ObjectsTravelWholeOverTls) {
    m_server.reset();
    ServerOptions o = options();
    o.plainHttp = false;
    startServer(o);
    // Builds a new verifying client for each request, so each call makes its own TLS connection.
    auto tls = [&] {
        auto c = std::make_unique<httplib::SSLClient>("127.0.0.1", m_server->port());
        c->set_ca_cert_path(m_server->certificatePath().c_str());
        c->enable_server_certificate_verification(true);
        return c;
    };
    // Login needs the answer to a work challenge; solve() takes the challenge and its iteration
    // count from this answer.
    const QJsonObject c = parse(tls()->Get("/api/v1/auth/work-challenge")->body);
    auto signedIn = tls()->Post(
        "/api/v1/auth/login",
        loginBody(kAdmin, passwordOf(kAdmin),
                  solve(c["challenge"].toString().toStdString(), c["iterations"].toInt())),
        "application/json");
    ASSERT_TRUE(signedIn && signedIn->status == 200);
    const auto headers = auth(parse(signedIn->body)["jwt"].toString().toStdString());

    // One byte past 3 MiB, so the size is no round multiple. Each byte mixes i*131 with i>>9, so a
    // lost, repeated or reordered piece changes the content. For i = 1 the byte is 131; for i =
    // 512 it is (67072 ^ 1) & 0xFF = 1.
    std::string content(3 * 1024 * 1024 + 1, '\0');
    for (size_t i = 0; i < content.size(); ++i) {
        content[i] = static_cast<char>((i * 131) ^ (i >> 9));
    }
    const std::string sha1 =
        QCryptographicHash::hash(QByteArray::fromStdString(content), QCryptographicHash::Sha1)
            .toHex()
            .toStdString();
    const std::string nolt = "demo.77777777777777777777777777777777";
    // Registered with no shared users and the content's SHA-1, which register_upload checks later.
    ASSERT_EQ(tls()
                  ->Post("/api/v1/nolts/register", headers,
                         text(registration(nolt, kAdmin, {}, sha1)), "application/json")
                  ->status,
              200);
    const QJsonObject link = parse(tls()->Get("/api/v1/nolts/upload_link", headers)->body);
    const std::string uploadUrl = link["uploadUrl"].toString().toStdString();
    auto uploaded =
        tls()->Post(uploadUrl.substr(uploadUrl.find("/b2/")).c_str(),
                    {{"Authorization", link["authorizationToken"].toString().toStdString()},
                     {"X-Bz-File-Name", "/incoming/tls.nolt"},
                     {"X-Bz-Content-Sha1", sha1}},
                    content, "application/octet-stream");
    ASSERT_TRUE(uploaded && uploaded->status == 200) << (uploaded ? uploaded->body : "");
    ASSERT_EQ(tls()
                  ->Post(("/api/v1/nolts/" + nolt + "/register_upload").c_str(), headers,
                         "{\"file_id\": \"" +
                             parse(uploaded->body)["fileId"].toString().toStdString() +
                             "\", \"sha1\": \"" + sha1 + "\"}",
                         "application/json")
                  ->status,
              200);
    const std::string downloadUrl =
        parse(tls()
                  ->Get(("/api/v1/nolts/" + nolt + "/downloads/download_link").c_str(), headers)
                  ->body)["download_url"]
            .toString()
            .toStdString();
    auto downloaded = tls()->Get(downloadUrl.substr(downloadUrl.find("/b2/")).c_str());
    ASSERT_TRUE(downloaded);
    EXPECT_EQ(downloaded->status, 200);
    // Uses == so a failure prints the received size instead of 3 MiB of bytes.
    EXPECT_TRUE(downloaded->body == content) << "received " << downloaded->body.size() << " bytes";
}
