#pragma once

#include "api/api_service.h"
#include "api/user_session_view.h"
#include "app_frame.h"
#include "l10n/app_localization_delegate.h"
#include "platform/app_paths.h"
#include "platform/preferences.h"
#include "router/app_router.h"
#include "shell/app_services.h"
#include "shell/guarded_zone.h"
#include "shell/service_registry.h"

#include <QApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>
#include <memory>

// What the scripted session answers; tests change it before the frame is built.
struct SessionScript {
    QString firstName = QStringLiteral("Ada");
    QString lastName = QStringLiteral("Lovelace");
    QString userId = QStringLiteral("user-1");
    std::optional<QString> orgName = QStringLiteral("Analytical Engines");
    std::optional<QStringList> permissions = QStringList{QStringLiteral("create_nolt")};
    int logouts = 0;
};

class ScriptedSession : public UserSessionView {
public:
    explicit ScriptedSession(SessionScript *script)
        : m_script(script) {}
    QString firstName() const override { return m_script->firstName; }
    QString lastName() const override { return m_script->lastName; }
    QString userId() const override { return m_script->userId; }
    std::optional<QString> orgName() const override { return m_script->orgName; }
    std::optional<QStringList> getOrgPermissions() const override { return m_script->permissions; }
    QCoro::Task<> logout() override {
        ++m_script->logouts;
        co_return;
    }

private:
    SessionScript *m_script;
};

// Lets posted events run and removes the widgets that were scheduled for deletion.
inline void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Waits until the program's API client has read the answer to every request it has sent (a
// reply is a child of the client's network manager until it is deleted).
[[nodiscard]] inline bool waitForRequestsAnswered(int timeoutMs = 15000) {
    auto *network =
        ServiceRegistry::instance().get<ApiService>().findChild<QNetworkAccessManager *>();
    return network &&
           QTest::qWaitFor(
               [&] {
                   const auto replies = network->findChildren<QNetworkReply *>();
                   return std::none_of(replies.begin(), replies.end(),
                                       [](QNetworkReply *reply) { return reply->isRunning(); });
               },
               timeoutMs);
}

// Delivers a language or font change and the layout requests it leads to, and those they ask
// for in turn (a child's new size asks its parent's layout again), a level per round.
inline void settleLayouts() {
    for (int round = 0; round < 8; ++round) {
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    settle();
}

// A fresh program: services registered anew with a scripted session, preferences
// and log in temporary places, the application frame shown.
class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        Preferences::useSettingsFile(m_dir.filePath(QStringLiteral("prefs.ini")));
        AppPaths::setOverride(AppPaths::Kind::ApplicationSupport, m_dir.filePath("support"));
        AppPaths::setOverride(AppPaths::Kind::Documents, m_dir.filePath("documents"));
        auto &registry = ServiceRegistry::instance();
        registry.clear();
        registerAppServices(registry, QString(), [this] { return new ScriptedSession(&m_script); });
    }

    void TearDown() override {
        m_frame.reset();
        settle();
        ServiceRegistry::instance().clear();
        AppLocalizationDelegate::load(QStringLiteral("en"));
        NavigatorKey::setRoot(nullptr);
        Preferences::useSettingsFile(QString());
        AppPaths::clearOverrides();
    }

    AppFrame &frame() {
        if (!m_frame) {
            m_frame = std::make_unique<AppFrame>();
            m_frame->show();
            settle();
        }
        return *m_frame;
    }

    void go(const QString &location) {
        frame().router()->go(location);
        settle();
    }

    template <typename T = QWidget> T *find(const QString &name) {
        return frame().findChild<T *>(name);
    }

    // The visible text of a drawer entry (empty while the drawer is closed).
    QString entryText(const QString &key) {
        auto *entry = find<QPushButton>(key);
        if (!entry) {
            return QStringLiteral("<missing>");
        }
        auto *label = entry->findChild<QWidget *>(QStringLiteral("drawerItemText"));
        return label ? label->property("text").toString() : QString();
    }

    QTemporaryDir m_dir;
    SessionScript m_script;
    std::unique_ptr<AppFrame> m_frame;
};
