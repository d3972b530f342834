#pragma once

// The creation wizard as the user sees it, against the reference server signed in as the
// demo creator, with scripted dialogs.
#include "shell_fixture.h"

#include "common/await_task.h"
#include "common/reference_server.h"
#include "common/scripted_dialogs.h"
#include "models/login_request.h"
#include "providers/create_nolt_provider.h"
#include "screens/create_nolt/create_nolt_content.h"
#include "screens/create_nolt/step_bar.h"
#include "services/api_service.h"
#include "services/async_processor.h"
#include "services/challenge_helper.h"
#include "services/crypto_service.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace wizard_support {

constexpr const char *kAdmin = "avery.admin@demo.halvora.test";
constexpr const char *kReader = "blake.reader@demo.halvora.test";

class WizardTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        m_server = std::make_unique<ReferenceServer>();
        const QString failure = m_server->start();
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        qputenv("HALVORA_CA_FILE", m_server->certificate().toUtf8());
        auto &registry = ServiceRegistry::instance();
        registry.clear();
        registerAppServices(registry, QString());
        api().setServerUrl(m_server->url());
        m_dialogs = std::make_unique<ScriptedDialogs>();
        ASSERT_TRUE(QDir().mkpath(m_dir.filePath("input")));
    }

    void TearDown() override {
        m_frame.reset();
        settle();
        m_dialogs.reset();
        ShellFixture::TearDown();
        m_server.reset();
        qunsetenv("HALVORA_CA_FILE");
    }

    ApiService &api() { return ServiceRegistry::instance().get<ApiService>(); }
    CreateNoltDataProvider &state() {
        return ServiceRegistry::instance().get<CreateNoltDataProvider>();
    }
    AsyncProcessor &processor() { return ServiceRegistry::instance().get<AsyncProcessor>(); }

    void signIn(const char *email) {
        QString password;
        for (const auto &user : m_server->users())
            if (user.email == QLatin1String(email))
                password = user.password;
        ChallengeHelper helper(api(), ServiceRegistry::instance().get<CryptoService>());
        const QString solved = awaitTask(helper.requestAndResolveChallenge());
        awaitTask(api().login(LoginRequest{QString::fromLatin1(email), password, solved}));
    }

    void injectFault(const QJsonObject &rule) {
        const ApiResponse response = awaitTask(api()._sendRequest(
            QStringLiteral("POST"), QUrl(m_server->url() + QStringLiteral("/__faults")),
            QJsonDocument(rule).toJson(QJsonDocument::Compact)));
        ASSERT_EQ(response.statusCode, 200) << response.text().toStdString();
    }

    QString writeFile(const QString &relative, const QByteArray &bytes) {
        const QString path = m_dir.filePath(QStringLiteral("input/") + relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Opens "/create-nolt" and waits until the licences are loaded and the author is known.
    CreateNoltContent *openWizard() {
        go(QStringLiteral("/create-nolt"));
        CreateNoltContent *wizard = find<CreateNoltContent>(QStringLiteral("createNoltContent"));
        EXPECT_TRUE(wizard);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !state().requiredLicenses().isEmpty() && !state().author().isEmpty(); },
            10000));
        settle();
        return wizard;
    }

    template <typename T = QWidget> T *in(QWidget *scope, const QString &name) {
        T *widget = scope->findChild<T *>(name);
        EXPECT_TRUE(widget) << name.toStdString();
        return widget;
    }

    void click(QWidget *scope, const QString &name) {
        auto *button = in<QAbstractButton>(scope, name);
        ASSERT_TRUE(button);
        button->click();
        settle();
    }

    // Types into a text field as a user does (the field had the focus).
    void type(QWidget *scope, const QString &name, const QString &text) {
        auto *field = in<QLineEdit>(scope, name);
        ASSERT_TRUE(field);
        field->setFocus();
        QTest::keyClicks(field, text);
        settle();
    }

    void fillInformation(QWidget *wizard, const QString &title, const QString &description) {
        type(wizard, QStringLiteral("createNoltTitleTextbox"), title);
        type(wizard, QStringLiteral("createNoltDescriptionTextbox"), description);
    }

    // Adds files through the "Add files" button and waits until they are listed.
    void addFiles(QWidget *wizard, const QStringList &paths) {
        const qsizetype before = state().files().size();
        m_dialogs->files = paths;
        click(wizard, QStringLiteral("createNoltAddFilesButton"));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return state().files().size() == before + paths.size() && !state().isLoading(); },
            10000));
        settle();
    }

    // From the first step to the summary of a Nolt with one file.
    void toSummary(QWidget *wizard, const QString &title) {
        fillInformation(wizard, title, QStringLiteral("About ") + title);
        click(wizard, QStringLiteral("createNoltNextButton"));
        addFiles(wizard,
                 {writeFile(title + QStringLiteral(".txt"), "content of " + title.toUtf8())});
        for (int step = 1; step < 4; ++step)
            click(wizard, QStringLiteral("createNoltNextButton"));
        ASSERT_EQ(state().currentStep(), 4);
    }

    const AsyncJob *lastJob() {
        static AsyncJob copy;
        const QList<AsyncJob> jobs = processor().jobs();
        if (jobs.isEmpty())
            return nullptr;
        copy = jobs.last();
        return &copy;
    }

    bool waitForJobsToEnd(int timeout = 30000) {
        return QTest::qWaitFor(
            [&] {
                const QList<AsyncJob> jobs = processor().jobs();
                if (jobs.isEmpty())
                    return false;
                for (const AsyncJob &job : jobs)
                    if (job.state != JobState::completed && job.state != JobState::failed)
                        return false;
                return true;
            },
            timeout);
    }

    std::unique_ptr<ReferenceServer> m_server;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
};

} // namespace wizard_support
