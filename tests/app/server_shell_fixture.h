#pragma once

#include "shell_fixture.h"

#include "api/api_service.h"
#include "api/challenge_helper.h"
#include "common/await_task.h"
#include "common/reference_server.h"
#include "models/login_request.h"
#include "providers/home_screen_provider.h"

#include <QJsonDocument>
#include <QJsonObject>

// The program against the reference server (the demo organisation), with the real session store
// and API client, signed in as the program signs in. Base is the shell fixture, or one that adds
// helpers for a page.
template <class Base = ShellFixture> class ServerShellFixtureOn : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        m_server = std::make_unique<ReferenceServer>();
        const QString failure = m_server->start();
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        qputenv("HALVORA_CA_FILE", m_server->certificate().toUtf8());
        auto &registry = ServiceRegistry::instance();
        registry.clear();
        registerAppServices(registry, QString());
        api().setServerUrl(m_server->url());
    }

    void TearDown() override {
        Base::TearDown();
        m_server.reset();
        qunsetenv("HALVORA_CA_FILE");
    }

    ApiService &api() { return ServiceRegistry::instance().get<ApiService>(); }

    void signIn(const char *email) {
        QString password;
        for (const auto &user : m_server->users())
            if (user.email == QLatin1String(email))
                password = user.password;
        auto &registry = ServiceRegistry::instance();
        const QString challenge =
            awaitTask(registry.get<ChallengeHelper>().requestAndResolveChallenge());
        awaitTask(api().login(LoginRequest{QString::fromLatin1(email), password, challenge}));
        registry.get<HomeScreenProvider>().refreshUserData();
    }

    // Plans a misbehaviour of the server, e.g. {"path": "/api/v1/feedback", "delay_ms": 700}.
    void injectFault(const QJsonObject &rule) {
        const ApiResponse response = awaitTask(api()._sendRequest(
            QStringLiteral("POST"), QUrl(m_server->url() + QStringLiteral("/__faults")),
            QJsonDocument(rule).toJson(QJsonDocument::Compact)));
        ASSERT_EQ(response.statusCode, 200) << response.text().toStdString();
    }

    std::unique_ptr<ReferenceServer> m_server;
};

using ServerShellFixture = ServerShellFixtureOn<>;
