// The hand-over between a second launch and the running instance, through the real file in a
// private folder, with scripted dialogs and a recording navigator.
#include "common/await_task.h"
#include "diagnostics/platform_non_web.h"
#include "l10n/composed_texts.h"
#include "local/instance_communication_helper.h"
#include "platform/app_paths.h"
#include "platform/dialogs.h"
#include "platform/navigator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>

namespace {

// Records every notice and question; confirm answers from the front of the queue and falls back to
// no when the queue is empty, so an unexpected extra question reads as a refusal. onQuestion runs
// before the answer, letting a test act while a question is open.
class ScriptedDialogs : public Dialogs {
public:
    QCoro::Task<> showOk(QString title, QString text, QString) override {
        notices << title + QStringLiteral(": ") + text;
        co_return;
    }
    QCoro::Task<bool> confirm(QString, QString text, QString, QString) override {
        questions << text;
        if (onQuestion)
            onQuestion();
        const bool answer = answers.empty() ? false : answers.front();
        if (!answers.empty())
            answers.pop_front();
        co_return answer;
    }
    QCoro::Task<QStringList> pickFiles(QString) override { co_return QStringList(); }
    QCoro::Task<std::optional<QString>> pickFolder(QString) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QString>> saveBytes(QByteArray, QString, QString) override {
        co_return std::nullopt;
    }

    std::deque<bool> answers;
    QStringList questions;
    QStringList notices;
    std::function<void()> onQuestion;
};

class RecordingNavigator : public Navigator {
public:
    // Records each visit and moves the current location, so later decisions see where the helper
    // sent the program.
    void go(const QString &location) override {
        visited << location;
        where = location;
    }
    QString currentLocation() const override { return where; }
    QString where = QStringLiteral("/dashboard");
    QStringList visited;
};

// SetUp points the support folder and the dialogs at test-owned objects before the running
// instance starts listening; TearDown undoes both so later tests see the defaults.
class InstanceHandOverTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // Keeps every file the helper writes under the temporary folder.
        AppPaths::setOverride(AppPaths::Kind::ApplicationSupport, m_dir.filePath("support"));
        Dialogs::setInstance(&m_dialogs);
        m_running.setNavigator(&m_navigator);
        // The open target gives the helper three hooks: opening a path, reporting whether a file
        // picker is open, and a coroutine counted in m_loads; each one only records what happened.
        m_running.setOpenTarget({[this](const QString &path) { m_opened << path; },
                                 [this] { return m_pickerOpen; },
                                 [this]() -> QCoro::Task<> {
                                     ++m_loads;
                                     co_return;
                                 }});
        // Done in SetUp, so each test starts with the running instance already listening.
        awaitTask(m_running.listenForIncomingMessages());
    }
    void TearDown() override {
        Dialogs::setInstance(nullptr);
        AppPaths::clearOverrides();
    }

    // A second launch in the same private folder.
    bool send(const QStringList &arguments) {
        // A separate helper on the same private folder plays the second launch, writing the
        // message that the running instance reads on poll.
        InstanceCommunicationHelper second(folder());
        return awaitTask(second.sendArgsToOpenInstance(arguments));
    }
    QString folder() const { return m_dir.filePath(QStringLiteral("private")); }
    QString log() const {
        QFile file(logFilePath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir m_dir;
    ScriptedDialogs m_dialogs;
    RecordingNavigator m_navigator;
    // Built from folder(), which reads m_dir; m_dir is declared earlier, so it already exists when
    // this member is initialised.
    InstanceCommunicationHelper m_running{folder()};
    QStringList m_opened;
    bool m_pickerOpen = false;
    int m_loads = 0;
};

TEST_F(InstanceHandOverTest, TheFileIsPrivateAndWrittenWhole) {
    EXPECT_EQ(QFileInfo(m_running.filePath()).path(), folder());
    // In Qt's permission flags 0x0077 covers the group and other bits and 0x7000 the owner's read,
    // write and execute bits, so the folder is open to its owner only.
    EXPECT_EQ(QFileInfo(folder()).permissions() & 0x0077, 0); // no group or other bits
    EXPECT_EQ(QFileInfo(folder()).permissions() & 0x7000, 0x7000);
    ASSERT_TRUE(send({QStringLiteral("/a.nolt")}));
    const QFileInfo file(m_running.filePath());
    EXPECT_EQ(file.permissions() & 0x0077, 0);
    QFile message(file.filePath());
    ASSERT_TRUE(message.open(QIODevice::ReadOnly));
    // The message is JSON whose first key is timestamp.
    EXPECT_TRUE(message.readAll().startsWith("{\"timestamp\":"));
    EXPECT_TRUE(log().contains(QStringLiteral("Arguments written to file: {\"timestamp\":")));
}

// The question, the answer and where the program is decide what happens with the first path.
TEST_F(InstanceHandOverTest, QuestionAnswerAndLocationDecide) {
    // One scenario: where the program is, the answer to the prompt, whether a picker is open, and
    // what is expected to be opened, visited, loaded and noticed.
    struct Case {
        const char *name;
        QString location;
        bool answer;
        bool pickerOpen;
        QStringList opened;
        QStringList visited;
        int loads;
        int notices;
    };
    const QString path = QStringLiteral("/nolts/q3 report.nolt");
    // On the dashboard a yes opens the path and moves to /open-nolt; on the login screen even a
    // yes drops the path; already on /open-nolt the path is opened and the hook runs without
    // moving, and with a picker open a notice is shown as well.
    const QList<Case> cases{
        {"dashboard yes", "/dashboard", true, false, {path}, {"/open-nolt"}, 0, 0},
        {"dashboard no", "/dashboard", false, false, {}, {}, 0, 0},
        {"login yes drops", "/login", true, false, {}, {}, 0, 0},
        {"open screen loads", "/open-nolt", true, false, {path}, {}, 1, 0},
        {"open screen picker warns", "/open-nolt", true, true, {path}, {}, 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_opened.clear();
        m_navigator.visited.clear();
        m_navigator.where = c.location;
        m_dialogs.answers = {c.answer};
        m_dialogs.notices.clear();
        m_dialogs.questions.clear();
        m_pickerOpen = c.pickerOpen;
        m_loads = 0;
        // Only the first path is acted on; the second is sent to show that it is ignored but still
        // logged.
        ASSERT_TRUE(send({path, QStringLiteral("/second/ignored.nolt")}));
        awaitTask(m_running.poll());
        EXPECT_EQ(m_dialogs.questions, QStringList{ComposedTexts::openNoltPrompt(path)});
        EXPECT_EQ(m_opened, c.opened);
        EXPECT_EQ(m_navigator.visited, c.visited);
        EXPECT_EQ(m_loads, c.loads);
        EXPECT_EQ(m_dialogs.notices.size(), c.notices);
        // isBusy must be false again after each hand-over, whatever the outcome.
        EXPECT_FALSE(m_running.isBusy());
        // Handled once: the next poll finds nothing.
        awaitTask(m_running.poll());
        // The count stays at one because the first poll consumed the message.
        EXPECT_EQ(m_dialogs.questions.size(), 1);
    }
    EXPECT_TRUE(log().contains(QStringLiteral("Received arguments from file: [") + path +
                               QStringLiteral(", /second/ignored.nolt] at ")));
    EXPECT_TRUE(log().contains(QStringLiteral("User canceled opening file path: ") + path));
    EXPECT_TRUE(log().contains(QStringLiteral("Navigating to /open-nolt with file path: ") + path));
}

TEST_F(InstanceHandOverTest, AMessageWrittenWhileAnotherIsHandledIsKept) {
    m_dialogs.answers = {true, true};
    // While the first question is open, a third launch writes its path.
    m_dialogs.onQuestion = [this] {
        m_dialogs.onQuestion = {};
        ASSERT_TRUE(send({QStringLiteral("/later.nolt")}));
    };
    ASSERT_TRUE(send({QStringLiteral("/first.nolt")}));
    // The first poll handles /first.nolt; the second finds the message written during the
    // question, which must survive the handling of the first.
    awaitTask(m_running.poll());
    awaitTask(m_running.poll());
    EXPECT_EQ(m_opened, (QStringList{"/first.nolt", "/later.nolt"}));
}

TEST_F(InstanceHandOverTest, RelativePathsAreMadeAbsoluteBySender) {
    m_dialogs.answers = {true};
    const QString before = QDir::currentPath();
    // The sender resolves the relative path against its own current folder, set here, before
    // writing; that folder is restored before the running side polls, so the absolute result has
    // to come from the sender.
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    ASSERT_TRUE(send({QStringLiteral("in here/x.nolt")}));
    QDir::setCurrent(before);
    awaitTask(m_running.poll());
    EXPECT_EQ(m_opened, QStringList{QDir(m_dir.path()).filePath(QStringLiteral("in here/x.nolt"))});
}

TEST_F(InstanceHandOverTest, MessagesThatAreNotHandled) {
    // No arguments: written, not handled.
    ASSERT_TRUE(send({}));
    awaitTask(m_running.poll());
    EXPECT_TRUE(m_dialogs.questions.isEmpty());

    // Garbage is logged once, not at every poll.
    {
        // Overwrites the message file with text that is not JSON.
        QFile garbage(m_running.filePath());
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        garbage.write("{not json");
    }
    for (int i = 0; i < 3; ++i)
        awaitTask(m_running.poll());
    // Three polls, one log line: an unreadable file is reported once.
    EXPECT_EQ(log().count(QStringLiteral("Error reading communication file: ")), 1);
    EXPECT_TRUE(m_dialogs.questions.isEmpty());

    // A later good message still gets through.
    m_dialogs.answers = {true};
    ASSERT_TRUE(send({QStringLiteral("/good.nolt")}));
    awaitTask(m_running.poll());
    EXPECT_EQ(m_opened, QStringList{"/good.nolt"});
}

TEST_F(InstanceHandOverTest, AFailedWriteIsReported) {
    // The folder cannot be written: the second launch learns it (and exits with a failure).
    const QString blocked = m_dir.filePath(QStringLiteral("blocked"));
    // A plain file where the private folder should be makes the write fail.
    QFile plain(blocked);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly)); // a file where the folder should be
    plain.close();
    InstanceCommunicationHelper second(blocked);
    // The failure comes back as false and a log line, not as an exception.
    EXPECT_FALSE(awaitTask(second.sendArgsToOpenInstance({QStringLiteral("/x.nolt")})));
    EXPECT_TRUE(log().contains(QStringLiteral("Failed to write arguments to file: ")));
}

} // namespace
