// A sign-in that lapses while an upload or a download job runs: the server answers 401 in the
// middle of the job. The job fails (it never reports success), the user is signed out and sent
// to the sign-in screen, and nothing half-done is left: no hosted copy, no file, no index entry.
#include "jobs_server_fixture.h"

#include "platform/navigator.h"

#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

class RecordingNavigator : public Navigator {
public:
    void go(const QString &location) override { locations << location; }
    QStringList locations;
};

class JobSignInLapse : public JobsServerTest {
protected:
    void SetUp() override {
        JobsServerTest::SetUp();
        m_api->setNavigator(&m_navigator);
        m_processor->setNotificationCallback(
            [this](const AsyncJob &, const QString &text) { m_notices << text; });
    }

    void TearDown() override {
        m_api->setNavigator(nullptr);
        JobsServerTest::TearDown();
    }

    // The next request whose path starts with `path` is answered 401.
    void refuseNext(const QString &path) {
        const QJsonObject rule{
            {QStringLiteral("path"), path},
            {QStringLiteral("status"), 401},
            {QStringLiteral("body"), QStringLiteral("{\"detail\":\"expired\"}")}};
        const ApiResponse response = awaitTask(m_api->_sendRequest(
            QStringLiteral("POST"), QUrl(m_server.url() + QStringLiteral("/__faults")),
            QJsonDocument(rule).toJson(QJsonDocument::Compact)));
        ASSERT_EQ(response.statusCode, 200) << response.text().toStdString();
    }

    // A Nolt sealed and registered (not uploaded) by a create job; answers its id, file and hash.
    struct Sealed {
        QString noltId;
        QString path;
        QString hash;
    };
    Sealed seal(bool upload) {
        Sealed sealed;
        const QString input = writeFile(QStringLiteral("input.txt"), QByteArray(200000, 'q'));
        sealed.path = m_dir.filePath(QStringLiteral("sealed.nolt"));
        const SealRequest request = sealRequest(
            {fileEntry(input, QStringLiteral("q.txt"), false)}, sealed.path, upload);
        sealed.noltId = request.noltId;
        awaitTask(m_processor->createNolt(request));
        EXPECT_EQ(waitForLastJob().state, JobState::completed) << log().toStdString();
        sealed.hash = awaitTask(m_api->getNoltDetails(sealed.noltId)).hash;
        m_notices.clear();
        return sealed;
    }

    bool signedIn() { return awaitTask(m_api->getToken()).has_value(); }

    // The job failed with a reason and no completion notice; the user is signed out and was
    // sent to the sign-in screen once.
    void expectFailedAndSignedOut(const AsyncJob &job) {
        EXPECT_EQ(job.state, JobState::failed);
        ASSERT_TRUE(job.failure.has_value());
        EXPECT_FALSE(job.failure->error.isEmpty());
        EXPECT_TRUE(m_notices.isEmpty()) << m_notices.join('\n').toStdString();
        EXPECT_FALSE(signedIn());
        EXPECT_EQ(m_navigator.locations, QStringList{QStringLiteral("/login")});
    }

    QStringList filesBelow(const QString &folder) const {
        QStringList files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        files.sort();
        return files;
    }

    RecordingNavigator m_navigator;
    QStringList m_notices;
};

TEST_F(JobSignInLapse, UploadFailsSignsOutAndLeavesTheNoltUnhosted) {
    signIn(kAdmin);
    const Sealed sealed = seal(false);
    // The bytes reach the store; the server refuses the session when the upload is registered.
    refuseNext(QStringLiteral("/api/v1/nolts/%1/register_upload").arg(sealed.noltId));
    awaitTask(m_processor->uploadNolt(QStringLiteral("Upload NOLT"), sealed.noltId,
                                      QStringLiteral("Title"), sealed.path, sealed.hash));
    expectFailedAndSignedOut(waitForLastJob());
    EXPECT_TRUE(log().contains(QStringLiteral("Failed upload NOLT in async processor")));

    signIn(kAdmin);
    EXPECT_FALSE(awaitTask(m_api->getNoltDetails(sealed.noltId)).isHosted);
}

TEST_F(JobSignInLapse, DownloadFailsSignsOutAndWritesNothing) {
    signIn(kAdmin);
    const Sealed sealed = seal(true);
    const QString folder = m_dir.filePath(QStringLiteral("documents"));
    const QStringList filesBefore = filesBelow(folder);
    const auto indexBefore = awaitTask(m_index->loadLocalNolts());
    refuseNext(QStringLiteral("/api/v1/nolts/%1/downloads/download_link").arg(sealed.noltId));
    awaitTask(m_processor->downloadNolt(QStringLiteral("NOLT Download"), sealed.noltId,
                                        QStringLiteral("Renamed")));
    expectFailedAndSignedOut(waitForLastJob());
    // No file, finished or partial, in the download folder, and the user's index is as it was.
    EXPECT_EQ(filesBelow(folder), filesBefore);
    signIn(kAdmin);
    const auto indexAfter = awaitTask(m_index->loadLocalNolts());
    ASSERT_EQ(indexAfter.size(), indexBefore.size());
    for (qsizetype i = 0; i < indexAfter.size(); ++i)
        EXPECT_EQ(indexAfter[i].noltName, indexBefore[i].noltName);
}

} // namespace
