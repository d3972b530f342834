// Parts of the API client that need no server: base URL rules, request pieces, decoding.
#include "api/api_service.h"
#include "api/challenge_helper.h"
#include "api/environment_proxy_factory.h"
#include "api/in_memory_session_storage.h"
#include "build_info.h"
#include "common/await_task.h"
#include "common/memory_preference_store.h"
#include "exceptions/api_service_exception.h"
#include "format/crypto_service.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Sets an environment variable for the scope of a test and restores it afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char *name, const QByteArray &value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name)) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnv() {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

} // namespace

TEST(ApiServiceBaseUrlTest, StoredPreferenceEnvironmentAndDefault) {
    const QString compiled = QString::fromUtf8(halvora::build::kDefaultServerUrl);
    const QString marker = QString::fromUtf8(halvora::build::kLegacyHostMarker);
    InMemorySessionStorage session;
    {
        ScopedEnv env("HALVORA_SERVER_URL", QByteArray());
        MemoryPreferenceStore prefs;
        EXPECT_EQ(ApiService(session, &prefs).baseUrl(), compiled);
        prefs.setString(QStringLiteral("server_url"), QStringLiteral("https://mine.example/"));
        EXPECT_EQ(ApiService(session, &prefs).baseUrl(), QStringLiteral("https://mine.example/"));
        // A stored URL of the legacy host is passed over and left stored.
        const QString legacy = QStringLiteral("https://") + marker + QStringLiteral(":8443");
        prefs.setString(QStringLiteral("server_url"), legacy);
        EXPECT_EQ(ApiService(session, &prefs).baseUrl(), compiled);
        EXPECT_EQ(prefs.getString(QStringLiteral("server_url")), legacy);
    }
    {
        ScopedEnv env("HALVORA_SERVER_URL", "https://127.0.0.1:9");
        MemoryPreferenceStore prefs;
        ApiService api(session, &prefs);
        EXPECT_EQ(api.baseUrl(), QStringLiteral("https://127.0.0.1:9"));
        // setServerUrl takes the text as it is and stores it.
        api.setServerUrl(QStringLiteral(" https://x.example// "));
        EXPECT_EQ(awaitTask(api.getServerName()), QStringLiteral(" https://x.example// "));
        EXPECT_EQ(prefs.getString(QStringLiteral("server_url")),
                  QStringLiteral(" https://x.example// "));
        // A stored preference wins over the environment.
        EXPECT_EQ(ApiService(session, &prefs).baseUrl(), QStringLiteral(" https://x.example// "));
    }
}

TEST(ApiServiceRequestTest, UserAgentAndPathSegments) {
    InMemorySessionStorage session;
    ApiService api(session, nullptr);
    const QString agent = api._getUserAgent();
    const QString expectedStart = QStringLiteral("HalvoraVantrelPlus/%1.%2 (")
                                      .arg(QString::fromUtf8(halvora::build::kVersion),
                                           QString::fromUtf8(halvora::build::kBuildNumber));
    EXPECT_TRUE(agent.startsWith(expectedStart)) << agent.toStdString();
    EXPECT_EQ(agent.count(QLatin1Char('"')), 2);
    EXPECT_TRUE(agent.endsWith(QLatin1Char(')')));

    const struct {
        std::optional<QString> value;
        const char *segment;
    } cases[] = {
        {QStringLiteral("org.0123abcdef"), "org.0123abcdef"},
        {QStringLiteral("a/b?c#d"), "a%2Fb%3Fc%23d"},
        {QStringLiteral("ana maría@example.org"), "ana%20mar%C3%ADa%40example.org"},
        {QStringLiteral("A-z_0.9~"), "A-z_0.9~"},
        {QStringLiteral(".."), ".."},
        {std::nullopt, "null"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ApiService::pathSegment(c.value), QString::fromLatin1(c.segment));
}

TEST(ApiServiceRequestTest, ObjectStoreFileNames) {
    const struct {
        const char *path;
        const char *name;
    } cases[] = {
        {"/tmp/My Report 2024.nolt", "/incoming/MyReport2024.nolt"},
        {"/tmp/plain_name-1.0~x.nolt", "/incoming/plain_name-1.0~x.nolt"},
        {"/tmp/Árvíztűrő tükör.nolt",
         "/incoming/%C3%81rv%C3%ADzt%C5%B1r%C5%91t%C3%BCk%C3%B6r.nolt"},
        {"/tmp/a+b&c%d.nolt", "/incoming/a%2Bb%26c%25d.nolt"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ApiService::objectStoreFileName(QString::fromUtf8(c.path)), QByteArray(c.name))
            << c.path;
}

TEST(ApiResponseTest, DecodesByCharsetWithJsonDefaultingToUtf8) {
    const QByteArray utf8 = QStringLiteral("{\"name\":\"Ágnes\"}").toUtf8();
    const QByteArray latin1 = QStringLiteral("Ágnes").toLatin1();
    const struct {
        const char *contentType;
        QByteArray body;
        bool json;
        QString text;
    } cases[] = {
        {"application/json", utf8, false, QStringLiteral("{\"name\":\"Ágnes\"}")},
        {"text/plain", utf8, true, QStringLiteral("{\"name\":\"Ágnes\"}")},
        {"text/plain", latin1, false, QStringLiteral("Ágnes")},
        {"text/plain; charset=ISO-8859-1", latin1, true, QStringLiteral("Ágnes")},
        {"application/json; charset=\"utf-8\"", utf8, false,
         QStringLiteral("{\"name\":\"Ágnes\"}")},
        {"text/plain; charset=no-such-set", latin1, false, QStringLiteral("Ágnes")},
        {"", latin1, false, QStringLiteral("Ágnes")},
    };
    for (const auto &c : cases) {
        const ApiResponse response{200, c.contentType, c.body};
        EXPECT_EQ(response.text(c.json), c.text) << c.contentType;
    }
}

TEST(ApiServiceExceptionTest, TextForm) {
    const ApiServiceException e(500, QStringLiteral("boom %1"), QStringLiteral("Failed to login"));
    EXPECT_STREQ(e.what(),
                 "ApiServiceException: Failed to login. Failed with status code 500. Body boom %1");
    EXPECT_EQ(e.statusCode(), 500);
}

TEST(ChallengeHelperTest, ChainMatchesTheCryptoServiceDigest) {
    CryptoService crypto;
    const QString start = QStringLiteral("challenge-ő");
    const QString one = awaitTask(crypto.hashData(start.toUtf8()));
    const QString two = awaitTask(crypto.hashData(one.toUtf8()));
    EXPECT_EQ(ChallengeHelper::resolveBlocking(start, 0), start);
    EXPECT_EQ(ChallengeHelper::resolveBlocking(start, -3), start);
    EXPECT_EQ(ChallengeHelper::resolveBlocking(start, 1), one);
    EXPECT_EQ(ChallengeHelper::resolveBlocking(start, 2), two);
    // Sliced into many tiny steps, the chain is the same.
    const QString blocking = ChallengeHelper::resolveBlocking(start, 5000);
    EXPECT_EQ(
        awaitTask(ChallengeHelper::resolveChallenge(start, 5000, std::chrono::microseconds(20))),
        blocking);
}

TEST(EnvironmentProxyFactoryTest, ChoosesPerUrl) {
    QProcessEnvironment env;
    env.insert(QStringLiteral("https_proxy"), QStringLiteral("http://user:p%40ss@proxy.lan:3128"));
    env.insert(QStringLiteral("HTTP_PROXY"), QStringLiteral("plain.lan:8080"));
    env.insert(QStringLiteral("NO_PROXY"),
               QStringLiteral("localhost, .internal.example,127.0.0.1,store.example:8443"));
    EnvironmentProxyFactory factory(env);
    const struct {
        const char *url;
        QNetworkProxy::ProxyType type;
        const char *host;
        int port;
    } cases[] = {
        {"https://api.example/x", QNetworkProxy::HttpProxy, "proxy.lan", 3128},
        {"http://api.example/x", QNetworkProxy::HttpProxy, "plain.lan", 8080},
        {"https://localhost:9000/", QNetworkProxy::NoProxy, "", 0},
        {"https://a.internal.example/", QNetworkProxy::NoProxy, "", 0},
        {"https://internal.example/", QNetworkProxy::NoProxy, "", 0},
        {"https://notinternal.example/", QNetworkProxy::HttpProxy, "proxy.lan", 3128},
        {"https://127.0.0.1:5000/", QNetworkProxy::NoProxy, "", 0},
        {"https://store.example:8443/", QNetworkProxy::NoProxy, "", 0},
        {"https://store.example/", QNetworkProxy::HttpProxy, "proxy.lan", 3128},
    };
    for (const auto &c : cases) {
        const QNetworkProxy proxy = factory.proxyForUrl(QUrl(QString::fromLatin1(c.url)));
        EXPECT_EQ(proxy.type(), c.type) << c.url;
        if (c.type != QNetworkProxy::NoProxy) {
            EXPECT_EQ(proxy.hostName(), QString::fromLatin1(c.host)) << c.url;
            EXPECT_EQ(proxy.port(), c.port) << c.url;
        }
    }
    EXPECT_EQ(factory.proxyForUrl(QUrl(QStringLiteral("https://x.example/"))).password(),
              QStringLiteral("p@ss"));

    QProcessEnvironment all;
    all.insert(QStringLiteral("https_proxy"), QStringLiteral("socks5://s.lan"));
    all.insert(QStringLiteral("no_proxy"), QStringLiteral("*"));
    EXPECT_EQ(EnvironmentProxyFactory(all).proxyForUrl(QUrl(QStringLiteral("https://a/"))).type(),
              QNetworkProxy::NoProxy);
    all.remove(QStringLiteral("no_proxy"));
    const QNetworkProxy socks =
        EnvironmentProxyFactory(all).proxyForUrl(QUrl(QStringLiteral("https://a/")));
    EXPECT_EQ(socks.type(), QNetworkProxy::Socks5Proxy);
    EXPECT_EQ(socks.port(), 1080);
    EXPECT_EQ(EnvironmentProxyFactory(QProcessEnvironment())
                  .proxyForUrl(QUrl(QStringLiteral("https://a/")))
                  .type(),
              QNetworkProxy::NoProxy);
}

TEST(ApiServiceRequestTest, EmptyBaseUrlFailsAsRequestFailed) {
    InMemorySessionStorage session;
    ApiService api(session, nullptr);
    api.setServerUrl(QString());
    try {
        awaitTask(api.getMyOrgs());
        FAIL() << "no error";
    } catch (const GeneralError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Request failed: ")))
            << e.what();
    }
}
