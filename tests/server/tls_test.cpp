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
