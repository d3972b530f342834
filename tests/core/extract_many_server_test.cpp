// Extracting many files of a Nolt at once into a folder, as one job: a Nolt of 200 files in
// folders, a few of them not permitted for extraction and a few with names that try to leave
// the folder, extracted by a reader who signed its licences.
#include "jobs_server_fixture.h"

#include "jobs/extraction_plan.h"

namespace {

class ExtractMany : public JobsServerTest {};

TEST_F(ExtractMany, TwoHundredFilesKeepTheirFoldersSkipTheForbiddenAndStayInside) {
    signIn(kAdmin);
    QList<FileModel> files;
    QHash<QString, QByteArray> contents; // by path inside the Nolt
    for (int i = 0; i < 200; ++i) {
        const QByteArray content = QByteArray("file ") + QByteArray::number(i) + '\n';
        const QString local = writeFile(QStringLiteral("in-%1.txt").arg(i), content);
        FileModel file =
            fileEntry(local, QStringLiteral("f%1.txt").arg(i, 3, 10, QLatin1Char('0')), i % 2 == 0);
        file.folderPath = QStringLiteral("/set-%1/part-%2").arg(i % 5).arg(i % 3);
        file.allowExtraction = i % 50 != 7; // four files may not be extracted
        if (i == 198) {
            file.folderPath = QStringLiteral("/../../outside");
            file.name = QStringLiteral("../escape.txt");
        }
        files.append(file);
        if (file.allowExtraction)
            contents.insert(ExtractionPlan::insidePath(file), content);
    }
    const QString output = m_dir.filePath(QStringLiteral("many.nolt"));
    SealRequest request = sealRequest(files, output, false);
    request.people = {QString::fromLatin1(kReader)};
    awaitTask(m_processor->createNolt(request));
    ASSERT_EQ(waitForLastJob().state, JobState::completed) << log().toStdString();

    // The reader signs the licences, then extracts everything into an empty folder.
    m_session.clear();
    signIn(kReader);
    for (const GetNoltLicenseDto &licence : awaitTask(m_api->getNoltLicenses(request.noltId)))
        awaitTask(m_api->signLicense(request.noltId, licence.license.licenseId,
                                     licence.license.revision));
    QList<FileModel> listed;
    for (const ObjectInfoDto &object : awaitTask(m_api->getNoltObjects(request.noltId)))
        listed.append(fileFrom(object));
    ASSERT_EQ(listed.size(), 200);
    const QString folder = m_dir.filePath(QStringLiteral("target"));
    QList<AsyncJob> seen;
    QObject::connect(m_processor.get(), &AsyncProcessor::changed,
                     [&] { seen << m_processor->jobs().last(); });
    const quint64 id = awaitTask(m_processor->extractFilesFromNolt(
        QStringLiteral("NOLT - Download"), QStringLiteral("Title"), request.noltId, output, listed,
        folder, false));
    const AsyncJob job = waitForLastJob();
    ASSERT_EQ(job.state, JobState::completed) << log().toStdString();
    EXPECT_EQ(job.id, id);
    EXPECT_EQ(job.kind, JobKind::extract);
    EXPECT_EQ(job.name, QStringLiteral("NOLT - Download - Title"));

    // One job with overall progress over the files.
    int mostFiles = 0;
    for (const AsyncJob &state : seen) {
        EXPECT_LE(state.progress, 1.0);
        if (state.state == JobState::inProgress) {
            EXPECT_EQ(state.detail.filesTotal, 196);
        }
        mostFiles = std::max(mostFiles, state.detail.filesDone);
    }
    EXPECT_EQ(mostFiles, 196);

    // The forbidden four are named in the result; the rest are there, each under its folder.
    ASSERT_TRUE(job.result.has_value());
    EXPECT_EQ(job.result->filesWritten, 196);
    EXPECT_TRUE(job.result->isFolder);
    EXPECT_EQ(QFileInfo(job.result->path).canonicalFilePath(),
              QFileInfo(folder).canonicalFilePath());
    EXPECT_EQ(job.result->skipped,
              (QStringList{"/set-2/part-1/f007.txt", "/set-2/part-0/f057.txt",
                           "/set-2/part-2/f107.txt", "/set-2/part-1/f157.txt"}));
    const QStringList written = filesIn(folder);
    EXPECT_EQ(written.size(), 196);
    EXPECT_EQ(readFile(folder + QStringLiteral("/set-3/part-1/f013.txt")),
              contents.value("/set-3/part-1/f013.txt"));
    EXPECT_EQ(readFile(folder + QStringLiteral("/set-4/part-1/f199.txt")),
              QByteArray("file 199\n"));
    // The name that tried to leave stays inside, its parts reduced to plain names.
    EXPECT_EQ(readFile(folder + QStringLiteral("/_/_/outside/escape.txt")),
              QByteArray("file 198\n"));
    EXPECT_TRUE(filesIn(m_dir.filePath(QStringLiteral("outside"))).isEmpty());
}

} // namespace
