// The jobs page against the reference server, as a user follows real work: a "Create & Upload"
// row that shows each phase with the upload's own bytes, "Cancel" on a running row, "Show in
// folder" on a completed download, and the completion notice taking the place of the start
// notice.
#include "server_shell_fixture.h"

#include "jobs/async_processor.h"
#include "platform/url_launcher.h"
#include "screens/jobs/async_jobs_page.h"
#include "screens/jobs/job_tile.h"
#include "widgets/job_notice_board.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QToolButton>

namespace {

// Account the tests sign in as. sealed() builds Nolt ids from the organisation of whoever is
// signed in.
constexpr const char *kAdmin = "avery.admin@demo.halvora.test";

class JobsPageServerTest : public ServerShellFixture {
protected:
    AsyncProcessor &processor() { return ServiceRegistry::instance().get<AsyncProcessor>(); }

    // Clicks the header's jobs button and returns the first AsyncJobsPage found under the frame,
    // or nullptr if there is none.
    AsyncJobsPage *openJobs() {
        QTest::mouseClick(find<QToolButton>(QStringLiteral("jobsButton")), Qt::LeftButton);
        settle();
        return frame().findChild<AsyncJobsPage *>();
    }

    // True once there is at least one job and the newest is finished. The isEmpty test keeps
    // last() off an empty list. The default wait is 30 s.
    bool waitLastFinished(int ms = 30000) {
        return QTest::qWaitFor(
            [&] { return !processor().jobs().isEmpty() && processor().jobs().last().isFinished(); },
            ms);
    }

    // A Nolt sealed by the admin from `bytes`, uploaded when asked.
    SealRequest sealed(const QByteArray &bytes, bool upload) {
        // Writes the input into the fixture's directory under a fixed name, replacing any earlier
        // file; the entry's size is taken from the bytes given.
        const QString input = m_dir.filePath(QStringLiteral("input.txt"));
        QFile file(input);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        FileModel entry;
        entry.name = QStringLiteral("input.txt");
        entry.localPath = input;
        entry.mimeType = QStringLiteral("text/plain");
        entry.size = bytes.size();
        SealRequest request;
        // The completion notice quotes this label followed by the Nolt name, e.g. Task 'NOLT -
        // Create & Upload - Title'.
        request.label =
            upload ? QStringLiteral("NOLT - Create & Upload") : QStringLiteral("NOLT - Create");
        // The id is the organisation id, a dot and a fresh id from CryptoService. If getOrgId
        // yields nothing, the id begins with the dot.
        request.noltId = awaitTask(api().getOrgId()).value_or(QString()) + QLatin1Char('.') +
                         CryptoService().createId();
        request.noltName = QStringLiteral("Title");
        request.files = {entry};
        request.outputFile = m_dir.filePath(QStringLiteral("out.nolt"));
        request.upload = upload;
        return request;
    }

    // Scrolls the row to the bottom of the view, asks the view where the action's button is drawn
    // on that row, and clicks the viewport at its centre. An empty rect fails the test, since the
    // row then shows no such button.
    void click(AsyncJobsPage *page, int row, JobTile::Action action) {
        JobListView *list = page->list();
        list->scrollTo(list->jobModel()->index(row), QAbstractItemView::PositionAtBottom);
        settle();
        const QRect target = list->buttonRect(row, action);
        ASSERT_FALSE(target.isEmpty());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, target.center());
        settle();
    }

    // Builds a JobTile from the model's current copy of the job to read the detail line the row
    // shows.
    QString rowDetail(AsyncJobsPage *page, int row) {
        return JobTile(page->list()->jobModel()->job(row)).detail();
    }
};

TEST_F(JobsPageServerTest, CreateAndUploadShowsTheUploadItselfAndCompletesWhenItIsRegistered) {
    signIn(kAdmin);
    go(QStringLiteral("/dashboard"));
    settle();
    // The object store holds its answer back a while: the row is seen uploading.
    injectFault(QJsonObject{{"path", "/b2/upload"}, {"delay_ms", 1500}});
    // 8 bytes repeated 40000 times gives 320000 bytes of input, so the upload has a byte count to
    // report.
    const SealRequest request = sealed(QByteArray("harbour\n").repeated(40000), true);
    // Awaiting createNolt does not wait for the job to end; the row is then watched until its
    // detail begins with Uploading · .
    awaitTask(processor().createNolt(request));
    AsyncJobsPage *page = openJobs();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return rowDetail(page, 0).startsWith(QStringLiteral("Uploading · ")); }, 20000));
    EXPECT_EQ(page->list()->jobModel()->job(0).state, JobState::inProgress);
    // The detail also holds the bytes sent against the total, joined by of.
    EXPECT_TRUE(rowDetail(page, 0).contains(QStringLiteral(" of ")));
    // While the upload runs, the row offers Cancel.
    EXPECT_FALSE(page->list()->buttonRect(0, JobTile::Action::cancel).isEmpty());
    ASSERT_TRUE(waitLastFinished());
    EXPECT_EQ(processor().jobs().last().state, JobState::completed);
    // isHosted, read back from the server, shows the upload was registered there, not only that
    // the job ended.
    EXPECT_TRUE(awaitTask(api().getNoltDetails(request.noltId)).isHosted);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return JobNoticeBoard::of(&frame())->texts().contains(
            QStringLiteral("Task 'NOLT - Create & Upload - Title' completed successfully! "));
    }));
}

TEST_F(JobsPageServerTest, CancelOnTheRowStopsADownloadAndShowInFolderOpensTheFolder) {
    signIn(kAdmin);
    go(QStringLiteral("/dashboard"));
    settle();
    awaitTask(processor().createNolt(sealed("to download\n", true)));
    ASSERT_TRUE(waitLastFinished());
    const QString noltId = awaitTask(api().getOwnedNolts(0)).data.first().noltId;
    // Clears the creation job, so the download becomes row 0.
    processor().dismissAll();

    // Held at the object store, then cancelled from its row.
    injectFault(QJsonObject{{"path", "/b2/download"}, {"delay_ms", 20000}});
    // The download is held 20 s at the object store, leaving time to find and click its Cancel
    // button.
    awaitTask(
        processor().downloadNolt(QStringLiteral("NOLT Download"), noltId, QStringLiteral("Title")));
    AsyncJobsPage *page = openJobs();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !page->list()->buttonRect(0, JobTile::Action::cancel).isEmpty(); }));
    click(page, 0, JobTile::Action::cancel);
    // The cancelled job counts as finished; its tile then reads Cancelled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->list()->jobModel()->job(0).isFinished(); }));
    const AsyncJob cancelled = page->list()->jobModel()->job(0);
    EXPECT_TRUE(cancelled.isCancelled());
    EXPECT_EQ(JobTile(cancelled).state(), QStringLiteral("Cancelled"));
    // The documents folder holds no files, hidden ones included, after the cancel.
    EXPECT_TRUE(QDir(m_dir.filePath(QStringLiteral("documents/Halvora Vantrel Ruzi")))
                    .entryList(QDir::Files | QDir::Hidden)
                    .isEmpty());

    // Downloaded for real this time: its row shows the folder it went to.
    awaitTask(api()._sendRequest(QStringLiteral("DELETE"),
                                 QUrl(m_server->url() + QStringLiteral("/__faults"))));
    // With the faults deleted, this download runs unheld and becomes row 1, under the cancelled
    // one.
    awaitTask(
        processor().downloadNolt(QStringLiteral("NOLT Download"), noltId, QStringLiteral("Title")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return page->rowCount() == 2 && page->list()->jobModel()->job(1).isFinished(); }));
    QList<QUrl> opened;
    // The handler records the URL instead of opening it, and is cleared right after the click, so
    // no later code reaches this test's list.
    UrlLauncher::setHandler([&](const QUrl &url) { opened << url; });
    click(page, 1, JobTile::Action::showInFolder);
    UrlLauncher::setHandler({});
    ASSERT_EQ(opened.size(), 1);
    // Both paths are made canonical before comparing, so different spellings of the same folder
    // still match.
    EXPECT_EQ(QFileInfo(opened.first().toLocalFile()).canonicalFilePath(),
              QFileInfo(m_dir.filePath(QStringLiteral("documents/Halvora Vantrel Ruzi")))
                  .canonicalFilePath());
}

TEST_F(JobsPageServerTest, AJobEndingBeforeItsStartNoticeIsClosedTakesItsPlace) {
    signIn(kAdmin);
    go(QStringLiteral("/dashboard"));
    settle();
    JobNoticeBoard *board = JobNoticeBoard::of(&frame());
    // No upload here: sealed(..., false) labels the job NOLT - Create.
    const quint64 id = awaitTask(processor().createNolt(sealed("noticed\n", false)));
    // The start notice is posted with the job's id; that id is what lets the board replace it when
    // the job ends.
    board->showStarted(id, QStringLiteral("Started."));
    EXPECT_EQ(board->texts(), QStringList{QStringLiteral("Started.")});
    // Not modal: the window takes input meanwhile.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Once the job is done, the board holds the completion text alone: the start notice was
    // replaced, not joined.
    ASSERT_TRUE(waitLastFinished());
    settle();
    EXPECT_EQ(board->texts(),
              QStringList{QStringLiteral("Task 'NOLT - Create - Title' completed successfully! ")});

    // A failed job replaces its start notice as well, with what happened.
    const quint64 failing = awaitTask(processor().downloadNolt(
        QStringLiteral("NOLT Download"), QStringLiteral("demo.unknown"), QStringLiteral("Gone")));
    // The test expects this download of demo.unknown to fail. Its start notice must then give way
    // to the failure text.
    board->showStarted(failing, QStringLiteral("Started again."));
    ASSERT_TRUE(waitLastFinished());
    settle();
    // The board's texts are joined with | into the failure message, to show what it held.
    EXPECT_TRUE(board->texts().contains(
        QStringLiteral("Task 'NOLT Download - Gone' Something went wrong!")))
        << board->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(board->texts().contains(QStringLiteral("Started again.")));
}

} // namespace
