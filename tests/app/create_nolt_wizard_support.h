/*
 * Provides a gtest base for the wizard tests that adds scripted dialogs and an input folder to the
 * server shell fixture. It also adds helpers that find widgets by object name under a scope and
 * act on them as a user would. Each action helper ends with settle(), so the next check runs after
 * the queued UI work. Files reach the wizard along one path: writeFile puts them under the input
 * folder, addFiles hands the paths to the scripted file dialog and presses the button, and state()
 * and processor() read the results from the service registry. Tests must open the wizard through
 * openWizard before using the step helpers.
 */
#pragma once

// The creation wizard as the user sees it, against the reference server signed in as the
// demo creator, with scripted dialogs.
#include "server_shell_fixture.h"

#include "api/api_service.h"
#include "common/await_task.h"
#include "common/scripted_dialogs.h"
#include "format/crypto_service.h"
#include "jobs/async_processor.h"
#include "providers/create_nolt_provider.h"
#include "screens/create_nolt/create_nolt_content.h"
#include "screens/create_nolt/step_bar.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace wizard_support {

constexpr const char *kAdmin = "avery.admin@demo.halvora.test";
constexpr const char *kReader = "blake.reader@demo.halvora.test";

class WizardTest : public ServerShellFixture {
protected:
    // The base SetUp runs first because m_dir comes from it; if the input folder cannot be made,
    // the ASSERT ends SetUp and the test body does not run.
    void SetUp() override {
        ServerShellFixture::SetUp();
        m_dialogs = std::make_unique<ScriptedDialogs>();
        ASSERT_TRUE(QDir().mkpath(m_dir.filePath("input")));
    }

    // The frame is dropped first and settle() runs before the dialogs are reset, so events queued
    // while the frame closes are handled while the scripted dialogs still exist.
    void TearDown() override {
        m_frame.reset();
        settle();
        m_dialogs.reset();
        ServerShellFixture::TearDown();
    }

    // Both accessors look the service up in the registry on every call instead of keeping a
    // reference.
    CreateNoltDataProvider &state() {
        return ServiceRegistry::instance().get<CreateNoltDataProvider>();
    }
    AsyncProcessor &processor() { return ServiceRegistry::instance().get<AsyncProcessor>(); }

    // Paths are relative to the input folder, and missing parent folders are created. For example,
    // "tree/sub/deep.txt" becomes m_dir/input/tree/sub/deep.txt. A failed open is recorded with
    // EXPECT, not ASSERT, so the path is still returned.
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

    // On a miss the failure names the object and nullptr is returned. Callers that dereference the
    // result straight away crash instead of failing cleanly.
    template <typename T = QWidget> T *in(QWidget *scope, const QString &name) {
        T *widget = scope->findChild<T *>(name);
        EXPECT_TRUE(widget) << name.toStdString();
        return widget;
    }

    // ASSERT_TRUE in a void helper only returns from the helper; the calling test carries on after
    // the recorded failure.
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
        // The count taken before the press lets this work when files are already listed. It waits
        // for exactly before + paths.size() files and for loading to have stopped.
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
        // Step 0 gets a title and a description, and Next moves to step 1, where one file named
        // title + ".txt" is added. The loop presses Next three times, going 1→2→3→4.
        fillInformation(wizard, title, QStringLiteral("About ") + title);
        click(wizard, QStringLiteral("createNoltNextButton"));
        addFiles(wizard,
                 {writeFile(title + QStringLiteral(".txt"), "content of " + title.toUtf8())});
        for (int step = 1; step < 4; ++step)
            click(wizard, QStringLiteral("createNoltNextButton"));
        ASSERT_EQ(state().currentStep(), 4);
    }

    // Returns a pointer to one static copy that every call overwrites, or nullptr when no job
    // exists. Chained calls such as lastJob()->state therefore all read the newest job.
    const AsyncJob *lastJob() {
        static AsyncJob copy;
        const QList<AsyncJob> jobs = processor().jobs();
        if (jobs.isEmpty())
            return nullptr;
        copy = jobs.last();
        return &copy;
    }

    // Returns false while no job exists, so this waits for at least one job to appear and then for
    // every job to be completed or failed. The default limit is 30 s.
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

    // Destroyed explicitly in TearDown, after the frame, so widgets closing with the frame can
    // still reach it.
    std::unique_ptr<ScriptedDialogs> m_dialogs;
};

} // namespace wizard_support
