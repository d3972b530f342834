// Cancelling each kind of job from outside, as the jobs page's "Cancel" does: the job fails as
// cancelled, and nothing it made is left behind: no file, no partial file, no Nolt registered
// without its upload.
#include "jobs_server_fixture.h"

#include "exceptions/api_service_exception.h"

namespace {

// Every test signs in as the admin first; the helpers seal a Nolt to work on, cancel the running
// job on a condition and check that a cancel ends as a failure marked cancelled.
class JobCancel : public JobsServerTest {
protected:
    void SetUp() override {
        JobsServerTest::SetUp();
        signIn(kAdmin);
    }

    // Cancels the last job as soon as `ready` holds for it.
    void cancelWhen(const std::function<bool(const AsyncJob &)> &ready) {
        // The connection is held in a shared_ptr so the lambda can disconnect itself; it cancels
        // at most once, on the first change where the last job is unfinished, cancellable and
        // ready, and never if that does not happen.
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(m_processor.get(), &AsyncProcessor::changed, [=, this] {
            // Only the newest job is looked at, so the job to cancel must be the last one started.
            const AsyncJob job = m_processor->jobs().last();
            if (!job.isFinished() && job.cancellable && ready(job)) {
                QObject::disconnect(*connection);
                m_processor->cancelJob(job.id);
            }
        });
    }

    void expectCancelled(const AsyncJob &job) {
        EXPECT_EQ(job.state, JobState::failed);
        ASSERT_TRUE(job.failure.has_value());
        EXPECT_TRUE(job.failure->cancelled);
        // An empty error together with the cancelled flag shows that a cancel is reported apart
        // from real failures.
        EXPECT_TRUE(job.failure->error.isEmpty());
        EXPECT_FALSE(log().contains(QStringLiteral("Cancelled"))) << "a cancel is not an error";
    }

    // Any ApiServiceException from the details call counts as not registered.
    bool registered(const QString &noltId) {
        try {
            awaitTask(m_api->getNoltDetails(noltId));
            return true;
        } catch (const ApiServiceException &) {
            return false;
        }
    }

    // A Nolt sealed, registered and (when asked) uploaded, to work on.
    std::pair<QString, QString> sealed(const QByteArray &content, bool compressed, bool upload) {
        const QString input = writeFile(QStringLiteral("input.txt"), content);
        const QString output = m_dir.filePath(QStringLiteral("ready.nolt"));
        const SealRequest request = sealRequest(
            {fileEntry(input, QStringLiteral("input.txt"), compressed)}, output, upload);
        awaitTask(m_processor->createNolt(request));
        EXPECT_EQ(waitForLastJob().state, JobState::completed) << log().toStdString();
        return {request.noltId, output};
    }
};

TEST_F(JobCancel, SealingStoppedWhileItEncryptsLeavesNoFileAndRegistersNothing) {
    // 24 << 20 bytes, 24 MiB, of slowText, so sealing is still running when the first bytes are
    // reported.
    const QString input = writeFile(QStringLiteral("big.txt"), slowText(24 << 20));
    const QString output = m_dir.filePath(QStringLiteral("cancelled.nolt"));
    const SealRequest request =
        sealRequest({fileEntry(input, QStringLiteral("big.txt"), true)}, output, true);
    // Cancels once sealing has reported some bytes, so the output file may already be partly
    // written.
    cancelWhen([](const AsyncJob &job) {
        return job.detail.phase == JobPhase::sealing && job.detail.bytesDone > 0;
    });
    awaitTask(m_processor->createNolt(request));
    expectCancelled(waitForLastJob());
    EXPECT_FALSE(QFile::exists(output));
    // No partial or temporary file whose name contains "cancelled" may remain either.
    EXPECT_EQ(filesIn(m_dir.path()).filter(QStringLiteral("cancelled")), QStringList());
    EXPECT_FALSE(registered(request.noltId));
    // The local index must not list the cancelled Nolt.
    EXPECT_TRUE(awaitTask(m_index->loadLocalNolts()).isEmpty());
}

TEST_F(JobCancel, CreateAndUploadStoppedDuringItsUploadUndoesTheRegistrationAndTheFile) {
    // The object store holds its answer back, so the upload is under way when cancelled.
    injectFault(QJsonObject{{"path", "/b2/upload"}, {"delay_ms", 20000}});
    const QString input = writeFile(QStringLiteral("small.txt"), QByteArray(100000, 'x'));
    const QString output = m_dir.filePath(QStringLiteral("cancelled.nolt"));
    const SealRequest request =
        sealRequest({fileEntry(input, QStringLiteral("small.txt"), false)}, output, true);
    cancelWhen([](const AsyncJob &job) { return job.detail.phase == JobPhase::uploading; });
    awaitTask(m_processor->createNolt(request));
    expectCancelled(waitForLastJob());
    EXPECT_FALSE(QFile::exists(output));
    EXPECT_FALSE(registered(request.noltId));
    EXPECT_TRUE(awaitTask(m_index->loadLocalNolts()).isEmpty());
    // A cancel shows no error dialog.
    EXPECT_TRUE(m_dialogErrors.isEmpty());
}

TEST_F(JobCancel, UploadStoppedInTransferRegistersNoUploadAndKeepsTheFile) {
    const auto [noltId, output] = sealed("to be uploaded\n", false, false);
    const QByteArray before = readFile(output);
    injectFault(QJsonObject{{"path", "/b2/upload"}, {"delay_ms", 20000}});
    cancelWhen([](const AsyncJob &job) { return job.detail.phase == JobPhase::uploading; });
    // The file's SHA-256 hash is passed to uploadNolt along with the path.
    const QString hash = awaitTask(CryptoService().hashFileSha256(output));
    awaitTask(m_processor->uploadNolt(QStringLiteral("Upload NOLT"), noltId,
                                      QStringLiteral("Title"), output, hash));
    const AsyncJob job = waitForLastJob();
    expectCancelled(job);
    EXPECT_EQ(job.kind, JobKind::upload);
    // The Nolt stays registered but is not marked as hosted.
    EXPECT_FALSE(awaitTask(m_api->getNoltDetails(noltId)).isHosted);
    EXPECT_EQ(readFile(output), before); // the user's own file is never touched
}

TEST_F(JobCancel, DownloadStoppedLeavesNoFileInTheDownloadFolder) {
    const auto [noltId, output] = sealed("to be downloaded\n", false, true);
    injectFault(QJsonObject{{"path", "/b2/download"}, {"delay_ms", 20000}});
    // The download is held back the same way; the documents folder under m_dir must stay empty.
    cancelWhen([](const AsyncJob &job) { return job.detail.phase == JobPhase::downloading; });
    awaitTask(m_processor->downloadNolt(QStringLiteral("NOLT Download"), noltId,
                                        QStringLiteral("Title")));
    expectCancelled(waitForLastJob());
    EXPECT_EQ(filesIn(m_dir.filePath(QStringLiteral("documents"))), QStringList());
}

TEST_F(JobCancel, ExtractionStoppedMidwayLeavesNoFileAndKeepsAnEarlierOne) {
    // Stored as it is: big enough that the cancel reaches it while it decrypts.
    const auto [noltId, output] = sealed(QByteArray(64 << 20, 'n'), false, false);
    const QList<ObjectInfoDto> objects = awaitTask(m_api->getNoltObjects(noltId));
    ASSERT_EQ(objects.size(), 1);
    const FileModel file = fileFrom(objects.first());

    // One file into a chosen path: the path keeps what it held.
    const QString target = writeFile(QStringLiteral("chosen.txt"), "earlier content");
    // Cancels as soon as the extraction reports any bytes.
    cancelWhen([](const AsyncJob &job) { return job.detail.bytesDone > 0; });
    awaitTask(m_processor->extractFileFromNolt(QStringLiteral("NOLT - Download"), noltId, output,
                                               file, target));
    expectCancelled(waitForLastJob());
    EXPECT_EQ(readFile(target), QByteArray("earlier content"));
    // Only chosen.txt remains, so no temporary file was left beside it.
    EXPECT_EQ(filesIn(m_dir.path()).filter(QStringLiteral("chosen")),
              QStringList{QStringLiteral("chosen.txt")});

    // Several into a folder: the folder is left as it was.
    const QString folder = m_dir.filePath(QStringLiteral("extracted"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The same file twice, the second under /deeper/still, so the cancel after the first file has
    // both a written file and a new folder to undo.
    QList<FileModel> twice{file, file};
    twice[1].folderPath = QStringLiteral("/deeper/still");
    cancelWhen([](const AsyncJob &job) { return job.detail.filesDone == 1; });
    awaitTask(m_processor->extractFilesFromNolt(QStringLiteral("NOLT - Download"),
                                                QStringLiteral("Title"), noltId, output, twice,
                                                folder, true));
    expectCancelled(waitForLastJob());
    // The first file and the deeper folders are both gone, leaving the folder as it was before the
    // job.
    EXPECT_EQ(filesIn(folder), QStringList());
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/deeper")));
}

} // namespace
