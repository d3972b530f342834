// The jobs against the reference server: sealing with registration and upload, upload, download
// and extraction, their failures and the completion notices.
#include "jobs_server_fixture.h"

#include "exceptions/file_corrupted_exception.h"
#include "l10n/app_localization_delegate.h"

#include <algorithm>

namespace {

// Runs the job tests against the reference server and records what the processor announces: each
// completion notice text goes into m_notices, and after each change signal a copy of the newest
// job goes into m_history, so a test can replay the phases and byte counts a job went through.
class AsyncProcessorJobs : public JobsServerTest {
protected:
    // The base SetUp runs first, because the hooks below need the processor it provides.
    void SetUp() override {
        JobsServerTest::SetUp();
        // Only the text is kept. Tests compare it whole, including the trailing space after
        // "successfully!" and any path appended to it.
        m_processor->setNotificationCallback(
            [this](const AsyncJob &, const QString &text) { m_notices << text; });
        QObject::connect(m_processor.get(), &AsyncProcessor::changed, [this] {
            // jobs() can be empty here, for instance right after dismissAll, and QList::last() on
            // an empty list is undefined, hence the guard.
            const auto jobs = m_processor->jobs();
            if (!jobs.isEmpty())
                m_history << jobs.last();
        });
    }

    // What a create call leaves for the test: the Nolt id given to the request, the path of the
    // sealed output, and the plaintext that went in, for comparing against downloads and
    // extractions.
    struct Created {
        QString noltId;
        QString output;
        QByteArray plain;
    };

    // Seals one file into a new Nolt through a create job and waits for its end.
    Created create(bool upload, bool compressed = false, QStringList licenses = {}) {
        Created created;
        // The sentence is 45 bytes, so the plain file is 4,500 bytes. When compressed is set it is
        // 2,700,000 bytes of repetitive text, enough for the extraction test to see the stored
        // size shrink.
        created.plain = QByteArray("The quick brown fox jumps over the lazy dog.\n")
                            .repeated(compressed ? 60000 : 100);
        // The pre-increment numbers each call's files (input-1.txt and out-1.nolt, then
        // input-2.txt and so on), so several creates in one test never share a file.
        const QString input =
            writeFile(QStringLiteral("input-%1.txt").arg(++m_files), created.plain);
        created.output = m_dir.filePath(QStringLiteral("out-%1.nolt").arg(m_files));
        SealRequest request = sealRequest({fileEntry(input, QStringLiteral("fox.txt"), compressed)},
                                          created.output, upload);
        // The id comes from the sealRequest helper and is kept to query the server and the local
        // index afterwards.
        created.noltId = request.noltId;
        request.licensesToAdd = licenses;
        // awaitTask only covers the createNolt call, which yields the job id. The job may still be
        // running, as the dismiss test relies on, so callers follow with waitForLastJob.
        awaitTask(m_processor->createNolt(request));
        return created;
    }

    // Asks the server which objects the Nolt holds. create seals exactly one file, so any other
    // count is reported as a failure.
    FileModel containedFile(const QString &noltId) {
        const QList<ObjectInfoDto> objects = awaitTask(m_api->getNoltObjects(noltId));
        EXPECT_EQ(objects.size(), 1);
        return fileFrom(objects.first());
    }

    QStringList m_notices;
    QList<AsyncJob> m_history; // the last job after every announcement
    // Counter behind the numbered file names in create.
    int m_files = 0;
};

TEST_F(AsyncProcessorJobs, CreateAndUploadFinishesOnlyWhenRegisteredLicensedIndexedAndHosted) {
    signIn(kAdmin);
    const auto licenses = awaitTask(m_api->getOrgLicenses()).data;
    QString optional;
    // Keeps the last license that is not required. Adding it must make it appear among the Nolt's
    // required licenses, which an already required license would show anyway.
    for (const LicenseDto &license : licenses)
        if (!license.isRequired)
            optional = license.licenseId;
    ASSERT_FALSE(optional.isEmpty());

    const Created created = create(true, false, {optional});
    EXPECT_EQ(m_processor->jobs().last().name, QStringLiteral("NOLT - Create & Upload - Title"));
    const AsyncJob job = waitForLastJob();
    ASSERT_EQ(job.state, JobState::completed) << log().toStdString();
    EXPECT_EQ(job.progress, 1.0);
    // Exactly one notice. For a create it ends after the trailing space with no path, unlike a
    // download's notice.
    EXPECT_EQ(m_notices, QStringList{QStringLiteral(
                             "Task 'NOLT - Create & Upload - Title' completed successfully! ")});

    // Every phase showed in turn, the upload with its own bytes, and only the registered upload
    // completed the job.
    QList<JobPhase> phases;
    bool uploadedBytesShown = false;
    // Snapshots are walked up to the first completed one, with waiting entries and consecutive
    // repeats dropped. For example sealing, sealing, registering gives sealing, registering.
    for (const AsyncJob &seen : m_history) {
        if (seen.state == JobState::completed)
            break;
        if (seen.detail.phase != JobPhase::waiting &&
            (phases.isEmpty() || phases.last() != seen.detail.phase))
            phases << seen.detail.phase;
        // Set once any uploading snapshot reported the output file's full size both as total and
        // as bytes done.
        uploadedBytesShown |= seen.detail.phase == JobPhase::uploading &&
                              seen.detail.bytesTotal == QFileInfo(created.output).size() &&
                              seen.detail.bytesDone == seen.detail.bytesTotal;
    }
    EXPECT_EQ(phases,
              (QList<JobPhase>{JobPhase::sealing, JobPhase::registering, JobPhase::uploading}));
    EXPECT_TRUE(uploadedBytesShown);
    EXPECT_EQ(job.kind, JobKind::seal);
    ASSERT_TRUE(job.result.has_value());
    EXPECT_EQ(job.result->path, created.output);

    // On the server the Nolt is hosted, its hash equals the SHA-256 of the local output, and the
    // optional license is now required.
    const GetNoltDto details = awaitTask(m_api->getNoltDetails(created.noltId));
    EXPECT_TRUE(details.isHosted);
    EXPECT_EQ(details.hash, awaitTask(CryptoService().hashFileSha256(created.output)));
    EXPECT_TRUE(details.requiredLicenses.contains(optional));
    // The local index holds this one Nolt at the path it was sealed to.
    const auto index = awaitTask(m_index->loadLocalNolts());
    ASSERT_EQ(index.size(), 1);
    EXPECT_EQ(index.first().noltId, created.noltId);
    EXPECT_EQ(index.first().path, created.output);
    EXPECT_TRUE(m_dialogErrors.isEmpty());
}

TEST_F(AsyncProcessorJobs, RefusedRegistrationFailsTheJobKeepsTheFileAndReachesTheErrorDialog) {
    signIn(kReader); // holds no "create_nolt"
    // Even without an upload the job registers the Nolt, so the reader's refused registration
    // fails it.
    const Created created = create(false);
    const AsyncJob job = waitForLastJob();
    EXPECT_EQ(job.state, JobState::failed);
    // The row says what failed in the user's language.
    AppLocalizationDelegate::load(QStringLiteral("es"));
    ASSERT_TRUE(job.failure.has_value());
    const QString reason = job.failure->error.toString();
    AppLocalizationDelegate::load(QStringLiteral("en"));
    // "código de estado 4" matches any 4xx status without pinning which one the server sends.
    EXPECT_TRUE(reason.startsWith(QStringLiteral(
        "No se pudo registrar el NOLT. El servidor respondió con el código de estado 4")))
        << reason.toStdString();
    // A failed job sends no completion notice, leaves the sealed file on disk, and is not flagged
    // as a cancel.
    EXPECT_TRUE(m_notices.isEmpty());
    EXPECT_TRUE(QFile::exists(created.output));
    EXPECT_FALSE(job.failure->cancelled);
    ASSERT_EQ(m_dialogErrors.size(), 1);
    EXPECT_TRUE(m_dialogErrors.first().contains(QStringLiteral("Failed to register NOLT")))
        << m_dialogErrors.first().toStdString();
    EXPECT_TRUE(log().contains(QStringLiteral("Error: Failed creating NOLT. Exception: ")));
    EXPECT_TRUE(awaitTask(m_index->loadLocalNolts()).isEmpty());
}

TEST_F(AsyncProcessorJobs, UploadOfAChangedFileFailsWithoutSendingAndTheOriginalUploads) {
    signIn(kAdmin);
    m_processor->setNotificationCallback({}); // jobs complete silently without a callback
    const Created created = create(false);
    // Without an upload the job completes after registration and the Nolt stays unhosted.
    ASSERT_EQ(waitForLastJob().state, JobState::completed);
    const GetNoltDto details = awaitTask(m_api->getNoltDetails(created.noltId));
    EXPECT_FALSE(details.isHosted);
    EXPECT_EQ(awaitTask(m_index->loadLocalNolts()).size(), 1); // recorded without an upload

    // A copy with one byte appended no longer matches the registered hash, so uploading it against
    // details.hash must be refused.
    const QString changed = m_dir.filePath("changed.nolt");
    ASSERT_TRUE(QFile::copy(created.output, changed));
    {
        QFile file(changed);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("x");
    }
    awaitTask(m_processor->uploadNolt(QStringLiteral("Upload NOLT"), created.noltId,
                                      QStringLiteral("Title"), changed, details.hash));
    EXPECT_NE(m_processor->jobs().last().state, JobState::scheduled); // started at once
    EXPECT_EQ(waitForLastJob().state, JobState::failed);
    EXPECT_TRUE(log().contains(QStringLiteral("Failed upload NOLT in async processor")));
    EXPECT_TRUE(log().contains(
        QStringLiteral("This NOLT file does not match the one previously registered")));
    // Nothing is hosted, so the mismatch stopped the job before the upload reached the server.
    EXPECT_FALSE(awaitTask(m_api->getNoltDetails(created.noltId)).isHosted);

    // The untouched output then uploads with the same id and hash, so the earlier failure left the
    // registration usable.
    awaitTask(m_processor->uploadNolt(QStringLiteral("Upload NOLT"), created.noltId,
                                      QStringLiteral("Title"), created.output, details.hash));
    EXPECT_EQ(waitForLastJob().state, JobState::completed);
    EXPECT_TRUE(awaitTask(m_api->getNoltDetails(created.noltId)).isHosted);
    // There are no notices at all, because the callback was cleared before either job.
    EXPECT_TRUE(m_notices.isEmpty());
}

TEST_F(AsyncProcessorJobs, DownloadingTwiceReplacesTheFileInTheDownloadFolder) {
    signIn(kAdmin);
    const Created created = create(true);
    ASSERT_EQ(waitForLastJob().state, JobState::completed);
    const QByteArray sealed = readFile(created.output);
    // The download lands at a fixed name built from the id inside the documents folder; the
    // offline DownloadTarget tests cover how that name is formed.
    const QString target = m_dir.filePath("documents/Halvora Vantrel Ruzi/") + created.noltId +
                           QStringLiteral(".nolt");
    m_notices.clear();

    for (int round = 0; round < 2; ++round) {
        // In the second round a different file already sits at the target, and the download must
        // replace it with the sealed bytes.
        if (round == 1)
            writeFile(QStringLiteral("documents/Halvora Vantrel Ruzi/") + created.noltId +
                          QStringLiteral(".nolt"),
                      "an older, different file");
        // "Renamed" is the name given to the download. It appears in the job name and, below, in
        // the index entry.
        awaitTask(m_processor->downloadNolt(QStringLiteral("NOLT Download"), created.noltId,
                                            QStringLiteral("Renamed")));
        const AsyncJob job = waitForLastJob();
        ASSERT_EQ(job.state, JobState::completed) << log().toStdString();
        EXPECT_EQ(readFile(target), sealed);
        // Its result is the file, which "Show in folder" shows.
        ASSERT_TRUE(job.result.has_value());
        EXPECT_EQ(job.result->path, target);
        EXPECT_FALSE(job.result->isFolder);
        // The reported total is the sealed file's size in bytes.
        EXPECT_EQ(job.detail.bytesTotal, sealed.size());
    }
    // A download's notice carries the target path after the trailing space.
    EXPECT_EQ(m_notices.last(),
              QStringLiteral("Task 'NOLT Download - Renamed' completed successfully! ") + target);
    // The index already knew the Nolt from its creation: same entry, first path, new name.
    const auto index = awaitTask(m_index->loadLocalNolts());
    ASSERT_EQ(index.size(), 1);
    EXPECT_EQ(index.first().path, created.output);
    EXPECT_EQ(index.first().noltName, QStringLiteral("Renamed"));
}

TEST_F(AsyncProcessorJobs, ExtractionOfACompressedFileCountsItsStoredBytesAndWritesThePlaintext) {
    signIn(kAdmin);
    const Created created = create(false, true);
    ASSERT_EQ(waitForLastJob().state, JobState::completed);
    const FileModel file = containedFile(created.noltId);
    // file.size is the stored size the server lists, smaller than the plaintext only because the
    // content was compressed.
    ASSERT_LT(file.size, created.plain.size()); // it did compress
    const QString target = m_dir.filePath("extracted.txt");
    // Drops the create job's snapshots so the loop below sees only the extraction job.
    m_history.clear();

    awaitTask(m_processor->extractFileFromNolt(QStringLiteral("NOLT - Download"), created.noltId,
                                               created.output, file, target));
    const AsyncJob job = waitForLastJob();
    ASSERT_EQ(job.state, JobState::completed) << log().toStdString();
    // The job name joins the label with the contained file's name.
    EXPECT_EQ(job.name, QStringLiteral("NOLT - Download - fox.txt"));
    EXPECT_EQ(job.progress, 1.0);
    // The share is of the stored (compressed) bytes read, so it never passes the whole.
    for (const AsyncJob &seen : m_history) {
        EXPECT_LE(seen.progress, 1.0);
        EXPECT_LE(seen.detail.bytesDone, file.size);
    }
    EXPECT_EQ(job.detail.bytesTotal, file.size);
    EXPECT_EQ(readFile(target), created.plain);
    ASSERT_TRUE(job.result.has_value());
    EXPECT_EQ(job.result->path, target);
}

TEST_F(AsyncProcessorJobs, ExtractionFailureInTheWorkerFailsTheJobAndKeepsTheEarlierFile) {
    signIn(kAdmin);
    const Created created = create(false);
    ASSERT_EQ(waitForLastJob().state, JobState::completed);
    const FileModel file = containedFile(created.noltId);
    // A Nolt file cut inside the object's range.
    const QString truncated = m_dir.filePath("truncated.nolt");
    // writeFile takes a name relative to m_dir, so this writes the cut copy at the path held in
    // truncated.
    writeFile(QStringLiteral("truncated.nolt"), readFile(created.output).left(4096 + 20));
    // The target already holds other content, which a failed extraction must leave as it was.
    const QString target = writeFile(QStringLiteral("earlier.txt"), "earlier content");

    awaitTask(m_processor->extractFileFromNolt(QStringLiteral("NOLT - Download"), created.noltId,
                                               truncated, file, target));
    EXPECT_EQ(waitForLastJob().state, JobState::failed);
    EXPECT_EQ(readFile(target), QByteArray("earlier content"));
    EXPECT_TRUE(
        log().contains(QStringLiteral("Error: Failed extracting file from NOLT. Exception: ")));
    // Exactly one entry matches earlier.txt*, hidden files included, so no temporary or partial
    // file was left beside the target.
    EXPECT_EQ(QDir(m_dir.path()).entryList({"earlier.txt*"}, QDir::Files | QDir::Hidden).size(), 1);

    // A key request the server refuses fails the job as well.
    FileModel unknown = file;
    // An object id the Nolt does not hold, so the key request is refused even though the Nolt file
    // is intact.
    unknown.objectId = QStringLiteral("0123456789abcdef0123456789abcdef");
    awaitTask(m_processor->extractFileFromNolt(QStringLiteral("NOLT - Download"), created.noltId,
                                               created.output, unknown, target));
    const AsyncJob refused = waitForLastJob();
    EXPECT_EQ(refused.state, JobState::failed);
    EXPECT_EQ(readFile(target), QByteArray("earlier content"));
}

TEST_F(AsyncProcessorJobs, DismissAllDuringARunningJobStillShowsItsNotice) {
    signIn(kAdmin);
    // create(true) returns while the upload job still runs, which the next line checks.
    create(true);
    EXPECT_FALSE(m_processor->jobs().last().isFinished());
    // dismissAll drops the running job from the list, but its work goes on and its completion
    // notice still arrives.
    m_processor->dismissAll();
    EXPECT_TRUE(m_processor->jobs().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !m_notices.isEmpty(); }));
    EXPECT_EQ(m_notices.first(),
              QStringLiteral("Task 'NOLT - Create & Upload - Title' completed successfully! "));
    // The finished job does not come back into the list.
    EXPECT_TRUE(m_processor->jobs().isEmpty());
}

} // namespace
