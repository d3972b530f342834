// The job processor's behaviour that needs no server: the job list, sealing failures inside the
// worker, the download target and the progress throttle. The flows through the server are in
// async_processor_server_test.cpp.
#include "api/api_service.h"
#include "api/in_memory_session_storage.h"
#include "common/await_task.h"
#include "common/case_name.h"
#include "diagnostics/platform_non_web.h"
#include "jobs/async_processor.h"
#include "jobs/worker_channel.h"
#include "local/local_nolt_index.h"
#include "platform/app_paths.h"
#include "platform/settings_preference_store.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 20000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

class AsyncProcessorOffline : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        AppPaths::setOverride(AppPaths::Kind::ApplicationSupport, m_dir.filePath("support"));
        awaitTask(m_session.save(QStringLiteral("userId"), QStringLiteral("u1")));
        awaitTask(m_session.save(QStringLiteral("orgId"), QStringLiteral("org")));
        m_api.setServerUrl(QStringLiteral("https://127.0.0.1:1"));
        QObject::connect(&m_processor, &AsyncProcessor::changed, [this] { ++m_announcements; });
    }
    void TearDown() override { AppPaths::clearOverrides(); }

    QString log() const {
        QFile file(logFilePath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir m_dir;
    SettingsPreferenceStore m_store{m_dir.filePath("settings.ini")};
    InMemorySessionStorage m_session;
    ApiService m_api{m_session, &m_store};
    LocalNoltIndex m_index{m_api, m_store};
    AsyncProcessor m_processor{m_api, CryptoService(), m_index};
    int m_announcements = 0;
};

TEST_F(AsyncProcessorOffline, SealingFailureInTheWorkerFailsTheJobAfterAProgressOfZero) {
    FileModel missing;
    missing.name = QStringLiteral("gone.txt");
    missing.localPath = m_dir.filePath("does-not-exist.txt");
    missing.size = 10;
    QStringList notices;
    m_processor.setNotificationCallback([&](const QString &text) { notices << text; });

    awaitTask(m_processor.createNolt(QStringLiteral("NOLT - Create"), QStringLiteral("org.1"),
                                     QStringLiteral("Title"), {}, {missing}, false, false, {},
                                     m_dir.filePath("out.nolt"), {}, false, false));
    ASSERT_EQ(m_processor.jobs().size(), 1);
    EXPECT_EQ(m_processor.jobs()[0].name, QStringLiteral("NOLT - Create - Title"));
    ASSERT_TRUE(waitUntil([&] { return m_processor.jobs()[0].state == JobState::failed; }));
    EXPECT_EQ(m_processor.jobs()[0].progress, 0.0);
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_TRUE(log().startsWith(QStringLiteral("Error: Failed creating NOLT. Exception: ")));
    EXPECT_FALSE(QFile::exists(m_dir.filePath("out.nolt")));
    // Asking for the server address (for the header) leaves the client's address in place.
    EXPECT_EQ(m_api.baseUrl(), QStringLiteral("https://127.0.0.1:1"));
}

TEST_F(AsyncProcessorOffline, SeenDismissAndDismissAllAnnounceEachChange) {
    FileModel missing;
    missing.name = QStringLiteral("x");
    missing.localPath = m_dir.filePath("none");
    for (const char *title : {"A", "B", "C"})
        awaitTask(m_processor.createNolt(QStringLiteral("L"), QStringLiteral("org.") + title,
                                         QString::fromLatin1(title), {}, {missing}, false, false,
                                         {}, m_dir.filePath(title), {}, false, false));
    ASSERT_TRUE(waitUntil([&] {
        for (const AsyncJob &job : m_processor.jobs())
            if (job.state != JobState::failed)
                return false;
        return true;
    }));
    int before = m_announcements;
    m_processor.setSeenJobs();
    EXPECT_EQ(m_announcements, before + 1);
    for (const AsyncJob &job : m_processor.jobs())
        EXPECT_TRUE(job.seen);

    const AsyncJob middle = m_processor.jobs()[1];
    m_processor.dismissJob(middle);
    ASSERT_EQ(m_processor.jobs().size(), 2);
    EXPECT_EQ(m_processor.jobs()[0].name, QStringLiteral("L - A"));
    EXPECT_EQ(m_processor.jobs()[1].name, QStringLiteral("L - C"));
    m_processor.dismissAll();
    EXPECT_TRUE(m_processor.jobs().isEmpty());
    EXPECT_EQ(m_announcements, before + 3);
}

struct TargetCase {
    const char *id;
    bool keptAsGiven;
};

class DownloadTarget : public ::testing::TestWithParam<TargetCase> {};

TEST_P(DownloadTarget, StaysInsideTheDownloadFolder) {
    const QString documents = QStringLiteral("C:\\Users\\me\\Documents");
    const QString folder = QStringLiteral("C:/Users/me/Documents/Halvora Vantrel Ruzi/");
    const QString id = QString::fromUtf8(GetParam().id);
    const QString target = AsyncProcessor::downloadTargetPath(documents, id);
    ASSERT_TRUE(target.startsWith(folder)) << target.toStdString();
    const QString name = target.mid(folder.size());
    EXPECT_TRUE(name.endsWith(QStringLiteral(".nolt")));
    EXPECT_FALSE(name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')));
    EXPECT_FALSE(name.contains(QStringLiteral("..")));
    EXPECT_TRUE(AsyncProcessor::isSafeFileName(name)) << name.toStdString();
    if (GetParam().keptAsGiven) {
        EXPECT_EQ(name, id + QStringLiteral(".nolt"));
    }
    // The same id always gives the same file, so a second download replaces the first.
    EXPECT_EQ(AsyncProcessor::downloadTargetPath(documents, id), target);
}

INSTANTIATE_TEST_SUITE_P(
    Ids, DownloadTarget,
    ::testing::Values(TargetCase{"org1.0123456789abcdef0123456789abcdef", true},
                      TargetCase{"My Nolt", true}, TargetCase{"../../evil", false},
                      TargetCase{"..", false}, TargetCase{"a/b", false},
                      TargetCase{"a\\..\\b", false}, TargetCase{"/etc/passwd", false},
                      TargetCase{"C:evil", false}, TargetCase{"con", false},
                      TargetCase{"name\nwith\ttabs", false}, TargetCase{"trailing.", false},
                      TargetCase{"", false}),
    [](const auto &info) { return caseName(info.param.id); });

TEST(DownloadTargetNames, DifferentHostileIdsNeverShareAFile) {
    const QString a = AsyncProcessor::downloadTargetPath("/d", "a/b");
    const QString b = AsyncProcessor::downloadTargetPath("/d", "a\\b");
    const QString c = AsyncProcessor::downloadTargetPath("/d", "a_b");
    EXPECT_NE(a, b);
    EXPECT_NE(a, c);
    EXPECT_NE(b, c);
}

TEST(ProgressThrottle, SendsAFewMessagesAndTheLastValueOnFlush) {
    WorkerChannel channel;
    QList<double> received;
    QObject::connect(&channel, &WorkerChannel::message,
                     [&](const QVariant &value) { received << value.toDouble(); });
    ProgressThrottle throttle(channel, 1000);
    for (int i = 1; i <= 10000; ++i)
        throttle.report(i / 10000.0);
    throttle.flush();
    ASSERT_EQ(received.size(), 2); // the first report at once, the last one on flush
    EXPECT_EQ(received.last(), 1.0);
    throttle.flush();
    EXPECT_EQ(received.size(), 2);
}

} // namespace
