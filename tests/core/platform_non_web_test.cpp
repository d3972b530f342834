/*
 * Checks the diagnostic log and the platform details of non-web builds. The fixture points the
 * application-support path at a not-yet-created folder in a temporary directory. Each test awaits
 * its logging tasks and then reads the file back. TearDown drops every path override, including
 * one a test sets itself.
 */
#include "common/await_task.h"
#include "diagnostics/platform_non_web.h"
#include "exceptions/halvora_exception.h"
#include "platform/app_paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class DiagnosticLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        // A folder two levels below one that exists: the first write must create both.
        m_supportDir = m_root.path() + QStringLiteral("/fresh/install");
        AppPaths::setOverride(AppPaths::Kind::ApplicationSupport, m_supportDir);
    }
    void TearDown() override { AppPaths::clearOverrides(); }

    QByteArray logContents() const {
        QFile file(m_supportDir + QStringLiteral("/halvoralogs.txt"));
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions
        // returning void; on failure readAll returns an empty array, so the caller's comparison
        // fails as well.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QTemporaryDir m_root;
    QString m_supportDir;
};

TEST_F(DiagnosticLogTest, FirstWriteCreatesFolderAndFile) {
    ASSERT_FALSE(QDir(m_supportDir).exists());
    awaitTask(logMessage(QStringLiteral("started")));
    EXPECT_EQ(logFilePath(), m_supportDir + QStringLiteral("/halvoralogs.txt"));
    EXPECT_EQ(logContents(), QByteArray("started\n"));
}

TEST_F(DiagnosticLogTest, EntriesAreAppendedUnchanged) {
    awaitTask(logMessage(QString()));
    awaitTask(logMessage(QStringLiteral("two\nlines")));
    awaitTask(logMessage(QStringLiteral("ünïcode ✓")));
    // The expected bytes show that each entry ends in one newline: an empty message leaves a bare
    // newline, an inner newline stays as it is, and non-ASCII text is stored as UTF-8.
    EXPECT_EQ(logContents(), QByteArray("\ntwo\nlines\n") + QStringLiteral("ünïcode ✓\n").toUtf8());
}

TEST_F(DiagnosticLogTest, ExceptionEntryKeepsMultiLineTrace) {
    awaitTask(logException(QStringLiteral("Upload failed"),
                           QStringLiteral("Request failed: timeout"),
                           QStringLiteral("#0 a\n#1 b")));
    EXPECT_EQ(
        logContents(),
        QByteArray(
            "Error: Upload failed. Exception: Request failed: timeout Stacktrace: #0 a\n#1 b\n"));
}

TEST_F(DiagnosticLogTest, UnwritableFolderFailsToTheCaller) {
    QFile blocker(m_root.path() + QStringLiteral("/blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A regular file named blocker sits where a folder would have to be created, so the write
    // cannot make blocker/inside and the awaited task throws.
    AppPaths::setOverride(AppPaths::Kind::ApplicationSupport, blocker.fileName() + "/inside");
    EXPECT_THROW(awaitTask(logMessage(QStringLiteral("lost"))), FileSystemError);
}

TEST(PlatformDetailsTest, NamesTheBuildTarget) {
    const PlatformDetails details = awaitTask(getPlatformDetails());
#if defined(Q_OS_LINUX)
    EXPECT_EQ(details.platformName, QStringLiteral("linux"));
#endif
#if defined(Q_PROCESSOR_X86_64)
    EXPECT_EQ(details.architecture, QStringLiteral("x86_64"));
#endif
    EXPECT_FALSE(details.osVersion.isEmpty());
}

} // namespace
