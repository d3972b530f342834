// The job processor's behaviour that needs no server: the job list, sealing failures inside the
// worker, the download target, and the pieces jobs report through (progress relay, transfer
// meter, cancel token, extraction plan). The flows through the server are in
// async_processor_server_test.cpp.
#include "api/api_service.h"
#include "api/in_memory_session_storage.h"
#include "common/await_task.h"
#include "common/case_name.h"
#include "diagnostics/platform_non_web.h"
#include "exceptions/operation_cancelled.h"
#include "jobs/async_processor.h"
#include "jobs/cancel_token.h"
#include "jobs/extraction_plan.h"
#include "jobs/progress_relay.h"
#include "jobs/transfer_meter.h"
#include "local/local_nolt_index.h"
#include "platform/app_paths.h"
#include "platform/settings_preference_store.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <thread>

#include <gtest/gtest.h>

namespace {

// Checks the condition and pumps the event loop for up to 20 ms between checks, so queued signals
// get handled. Returns false once timeoutMs (20 seconds by default) passes without the condition
// holding.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 20000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Builds the processor without a server. A temporary directory holds the settings file and,
// through the override, the application support folder where log() reads. The session holds a user
// and an organisation, the client points at port 1 on the loopback address, and each change signal
// is counted.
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
    // Clears the path override so later tests do not write into this test's removed directory.
    void TearDown() override { AppPaths::clearOverrides(); }

    // Reads the whole log file, or gives an empty string when it cannot be opened, for instance
    // before anything was logged.
    QString log() const {
        QFile file(logFilePath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Members are built in declaration order, and each uses ones above it: the store needs m_dir,
    // the client needs the session and store, the index needs the client and store, and the
    // processor needs the client and index. Reordering them would hand a member one that is not
    // built yet.
    QTemporaryDir m_dir;
    SettingsPreferenceStore m_store{m_dir.filePath("settings.ini")};
    InMemorySessionStorage m_session;
    ApiService m_api{m_session, &m_store};
    LocalNoltIndex m_index{m_api, m_store};
    AsyncProcessor m_processor{m_api, CryptoService(), m_index};
    int m_announcements = 0;
};

TEST_F(AsyncProcessorOffline, SealingFailureInTheWorkerFailsTheJobAfterAProgressOfZero) {
    // A file whose local path does not exist, so reading it fails inside the worker once the job
    // is listed.
    FileModel missing;
    missing.name = QStringLiteral("gone.txt");
    missing.localPath = m_dir.filePath("does-not-exist.txt");
    missing.size = 10;
    QStringList notices;
    m_processor.setNotificationCallback(
        [&](const AsyncJob &, const QString &text) { notices << text; });

    SealRequest request;
    request.label = QStringLiteral("NOLT - Create");
    request.noltId = QStringLiteral("org.1");
    request.noltName = QStringLiteral("Title");
    request.files = {missing};
    request.outputFile = m_dir.filePath("out.nolt");
    // createNolt yields the new job's id, which must match the single listed job.
    const quint64 id = awaitTask(m_processor.createNolt(request));
    ASSERT_EQ(m_processor.jobs().size(), 1);
    EXPECT_EQ(m_processor.jobs()[0].id, id);
    EXPECT_EQ(m_processor.jobs()[0].kind, JobKind::seal);
    // The job name is the label, " - ", then the Nolt title.
    EXPECT_EQ(m_processor.jobs()[0].name, QStringLiteral("NOLT - Create - Title"));
    ASSERT_TRUE(waitUntil([&] { return m_processor.jobs()[0].state == JobState::failed; }));
    const AsyncJob failed = m_processor.jobs()[0];
    // The failed job shows a progress of exactly zero, is not marked cancelled, carries an error
    // text and can no longer be cancelled.
    EXPECT_EQ(failed.progress, 0.0);
    ASSERT_TRUE(failed.failure.has_value());
    EXPECT_FALSE(failed.failure->cancelled);
    EXPECT_FALSE(failed.failure->error.isEmpty());
    EXPECT_FALSE(failed.cancellable);
    // A failure sends no notice, its error is the first thing in the log, and no output file is
    // left behind.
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
    // Three jobs that each fail at once, titled A, B and C, each with its own output name.
    for (const char *title : {"A", "B", "C"}) {
        SealRequest request;
        request.label = QStringLiteral("L");
        request.noltId = QStringLiteral("org.") + title;
        request.noltName = QString::fromLatin1(title);
        request.files = {missing};
        request.outputFile = m_dir.filePath(title);
        awaitTask(m_processor.createNolt(request));
    }
    // Waits until all three have failed, so no later state change adds announcements to the counts
    // below.
    ASSERT_TRUE(waitUntil([&] {
        for (const AsyncJob &job : m_processor.jobs())
            if (job.state != JobState::failed)
                return false;
        return true;
    }));
    int before = m_announcements;
    // Marking all jobs seen is one announcement, not one per job.
    m_processor.setSeenJobs();
    EXPECT_EQ(m_announcements, before + 1);
    for (const AsyncJob &job : m_processor.jobs())
        EXPECT_TRUE(job.seen);

    const AsyncJob middle = m_processor.jobs()[1];
    // The remaining jobs keep their order, A before C.
    m_processor.dismissJob(middle);
    ASSERT_EQ(m_processor.jobs().size(), 2);
    EXPECT_EQ(m_processor.jobs()[0].name, QStringLiteral("L - A"));
    EXPECT_EQ(m_processor.jobs()[1].name, QStringLiteral("L - C"));
    m_processor.dismissAll();
    EXPECT_TRUE(m_processor.jobs().isEmpty());
    // Three calls give three announcements: setSeenJobs, dismissJob and dismissAll each emit once.
    EXPECT_EQ(m_announcements, before + 3);
}

// One download id, and whether its file name must be exactly the id plus ".nolt" or may be
// rewritten.
struct TargetCase {
    const char *id;
    bool keptAsGiven;
};

class DownloadTarget : public ::testing::TestWithParam<TargetCase> {};

TEST_P(DownloadTarget, StaysInsideTheDownloadFolder) {
    // The documents folder is given with backslashes, yet the target must start with forward
    // slashes and the fixed subfolder.
    const QString documents = QStringLiteral("C:\\Users\\me\\Documents");
    const QString folder = QStringLiteral("C:/Users/me/Documents/Halvora Vantrel Ruzi/");
    const QString id = QString::fromUtf8(GetParam().id);
    const QString target = AsyncProcessor::downloadTargetPath(documents, id);
    ASSERT_TRUE(target.startsWith(folder)) << target.toStdString();
    // Whatever the id, the rest is a single path component ending in .nolt, with no separator and
    // no "..", and accepted by isSafeFileName.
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

// Ordinary ids are kept. Traversal, either separator, absolute paths, a drive prefix, the reserved
// name "con", control characters, a trailing dot and the empty id must all be rewritten. caseName
// builds each case's name from its id.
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

// Rewriting must not merge ids. If bad characters simply became '_', "a/b" and "a\\b" would both
// land on a_b.nolt, the file of the real id "a_b".
TEST(DownloadTargetNames, DifferentHostileIdsNeverShareAFile) {
    const QString a = AsyncProcessor::downloadTargetPath("/d", "a/b");
    const QString b = AsyncProcessor::downloadTargetPath("/d", "a\\b");
    const QString c = AsyncProcessor::downloadTargetPath("/d", "a_b");
    EXPECT_NE(a, b);
    EXPECT_NE(a, c);
    EXPECT_NE(b, c);
}

// All 10,000 posts are made before the test pumps any events. The relay must still hand over the
// final figure, 1.0, in at most two deliveries.
TEST(ProgressRelay, HandsOverTheLatestFigureWithFewDeliveries) {
    QObject receiver;
    QList<double> received;
    std::shared_ptr<ProgressRelay> relay =
        ProgressRelay::create(&receiver, [&](double value) { received << value; });
    // The thread holds its own copy of the shared pointer, so the relay stays alive while the
    // thread runs.
    std::thread worker([relay] {
        for (int i = 1; i <= 10000; ++i)
            relay->post(i / 10000.0);
    });
    worker.join();
    relay.reset(); // a delivery on its way still arrives
    ASSERT_TRUE(waitUntil([&] { return !received.isEmpty() && received.last() == 1.0; }));
    // One delivery waits at a time: a burst of posts costs one or two, not ten thousand.
    EXPECT_LE(received.size(), 2);
}

TEST(TransferMeter, MeasuresOverItsWindowAndTellsTheTimeLeft) {
    TransferMeter meter;
    // The second argument is a time in milliseconds: from (0, 0) to (1000, 1000) is 1,000 bytes in
    // one second.
    meter.update(0, 0);
    meter.update(100, 100);
    // Too little seen for a speed yet.
    EXPECT_EQ(meter.bytesPerSecond(), 0.0);
    EXPECT_FALSE(meter.secondsLeft(1000).has_value());
    meter.update(1000, 1000); // 1,000 bytes a second
    EXPECT_DOUBLE_EQ(meter.bytesPerSecond(), 1000.0);
    // 9,000 bytes left at 1,000 bytes a second gives 9 seconds.
    EXPECT_EQ(meter.secondsLeft(10000), 9);
    // The speed follows the last seconds: a stall shows at once, not averaged over the start.
    for (qint64 t = 2000; t <= 10000; t += 1000)
        meter.update(1000, t);
    // By t = 10000 the count has stood at 1,000 for nine seconds, so only stalled samples remain
    // to measure.
    EXPECT_DOUBLE_EQ(meter.bytesPerSecond(), 0.0);
    EXPECT_FALSE(meter.secondsLeft(10000).has_value());
    meter.update(5000, 11000);
    // 5,000 of 5,000 bytes done leaves 0 seconds, whatever the speed.
    EXPECT_EQ(meter.secondsLeft(5000), 0);
    EXPECT_FALSE(meter.secondsLeft(0).has_value()); // no total known
}

TEST(CancelToken, ReactsOnceAndStopsWorkThatChecks) {
    CancelToken token;
    int reactions = 0;
    {
        // Expecting 10 rather than 11 below shows this reaction never ran. Expecting 10 rather
        // than 20 shows the second cancel did nothing.
        const CancelToken::Registration gone = token.onCancel([&] { ++reactions; });
    } // unregistered when it went
    const CancelToken::Registration kept = token.onCancel([&] { reactions += 10; });
    // The copy shares the original's state: cancelling token makes copy report cancelled and
    // throw.
    const CancelToken copy = token;
    EXPECT_NO_THROW(copy.throwIfCancelled());
    token.cancel();
    token.cancel();
    EXPECT_EQ(reactions, 10);
    EXPECT_TRUE(copy.isCancelled());
    EXPECT_THROW(copy.throwIfCancelled(), OperationCancelled);
    // A reaction registered after the cancel runs at once.
    const CancelToken::Registration late = copy.onCancel([&] { reactions += 100; });
    // The total is 10 + 100 = 110, because the late reaction ran within onCancel itself.
    EXPECT_EQ(reactions, 110);
}

// Builds a contained file of 16 bytes at the given folder and name, so plan totals are multiples
// of 16.
FileModel contained(const QString &folder, const QString &name, bool allowed = true) {
    FileModel file;
    file.folderPath = folder;
    file.name = name;
    file.allowExtraction = allowed;
    file.size = 16;
    return file;
}

TEST(ExtractionPlan, KeepsEveryTargetInsideTheFolderAndNeverOverwrites) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = QDir(dir.path()).absolutePath();
    QFile existing(root + QStringLiteral("/docs/a.txt"));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/docs")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();

    // The list mixes a name already on disk, the same name again, a root file, traversal in the
    // folder, traversal in the name, and a file not allowed for extraction.
    const QList<FileModel> files = {
        contained(QStringLiteral("/docs"), QStringLiteral("a.txt")), // exists on disk
        contained(QStringLiteral("/docs"), QStringLiteral("a.txt")), // and twice here
        contained(QStringLiteral("/"), QStringLiteral("top.csv")),
        contained(QStringLiteral("/../../etc"), QStringLiteral("passwd")), // names from a server
        contained(QStringLiteral("/x"), QStringLiteral("../../escape")),
        contained(QStringLiteral("/secret"), QStringLiteral("s.pdf"), false),
    };
    // With false, files not allowed for extraction are skipped. With true, as at the end, all six
    // are planned.
    const ExtractionPlan plan = ExtractionPlan::make(files, root, false);
    ASSERT_EQ(plan.entries.size(), 5);
    QStringList targets;
    for (const ExtractionPlan::Entry &entry : plan.entries) {
        EXPECT_TRUE(entry.target.startsWith(root + QLatin1Char('/'))) << entry.target.toStdString();
        targets << entry.target.mid(root.size());
    }
    // Taken and repeated names get (1) and (2) before the extension. Each ".." folder step becomes
    // "_", and a name with ".." keeps only its last component.
    EXPECT_EQ(targets, (QStringList{"/docs/a(1).txt", "/docs/a(2).txt", "/top.csv",
                                    "/_/_/etc/passwd", "/x/escape"}));
    EXPECT_EQ(plan.skipped, QStringList{QStringLiteral("/secret/s.pdf")});
    // Only the five planned entries count: 5 × 16 = 80 bytes.
    EXPECT_EQ(plan.totalBytes, 5 * 16);
    // The creator extracts everything.
    EXPECT_EQ(ExtractionPlan::make(files, root, true).entries.size(), 6);
}

} // namespace
