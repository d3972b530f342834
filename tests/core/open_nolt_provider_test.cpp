// Opening Nolt files against the reference server: who goes where, which failures refuse the
// file and forget it among the recently opened, and which leave that record alone.
#include "jobs_server_fixture.h"

#include "documents/thumbnail_service.h"
#include "exceptions/file_corrupted_exception.h"
#include "exceptions/operation_cancelled.h"
#include "exceptions/server_mismatch_exception.h"
#include "format/file_digest.h"
#include "format/nolt_header.h"
#include "format/nolt_inspector.h"
#include "providers/open_nolt_provider.h"

namespace {

class OpenNoltProviderTest : public JobsServerTest {
protected:
    // A sealed Nolt shared with the reader, with the demo organisation's required licences.
    QString seal(const QString &name) {
        const QString input = writeFile(name + QStringLiteral(".txt"), "contained text\n");
        const QString output = m_dir.filePath(name + QStringLiteral(".nolt"));
        const QString noltId = newNoltId();
        const QStringList people{QString::fromLatin1(kReader)};
        SealRequest request =
            sealRequest({fileEntry(input, name + QStringLiteral(".txt"), false)}, output, false);
        request.noltId = noltId;
        request.noltName = name;
        request.description.clear();
        request.isDescriptionPublic = true;
        request.people = people;
        awaitTask(m_processor->createNolt(request));
        EXPECT_EQ(waitForLastJob().state, JobState::completed) << log().toStdString();
        return output;
    }

    bool indexed(const QString &path) {
        for (const LocalNoltModel &entry : awaitTask(m_index->loadLocalNolts()))
            if (entry.path == path)
                return true;
        return false;
    }

    // Opens `path` as a path given in advance (the command line, a card, a hand-over).
    std::exception_ptr open(OpenNoltProvider &provider, const QString &path) {
        provider.setNoltFilePath(path);
        try {
            awaitTask(provider.loadNoltFile());
        } catch (...) {
            EXPECT_FALSE(provider.isLoading());
            return std::current_exception();
        }
        EXPECT_FALSE(provider.isLoading());
        return nullptr;
    }

    template <typename E> static bool is(std::exception_ptr error) {
        try {
            if (error)
                std::rethrow_exception(error);
        } catch (const E &) {
            return true;
        } catch (...) {
        }
        return false;
    }

    CryptoService m_crypto;
    NoltInspector m_inspector;
    ThumbnailService m_thumbnails;
};

TEST_F(OpenNoltProviderTest, OpeningsAndTheirOutcomes) {
    signIn(kAdmin);
    const QString good = seal(QStringLiteral("good"));
    OpenNoltProvider owner(*m_api, m_crypto, m_inspector, *m_index, m_thumbnails);

    // The creator goes straight to the contained files; the Nolt is recorded.
    ASSERT_FALSE(open(owner, good));
    EXPECT_EQ(owner.currentStep(), 2);
    EXPECT_TRUE(owner.isAuthorOrOwner());
    ASSERT_EQ(owner.files().size(), 1);
    EXPECT_EQ(owner.files().first().name, QStringLiteral("good.txt"));
    EXPECT_EQ(owner.files().first().folderPath, QStringLiteral("/"));
    EXPECT_TRUE(indexed(good));

    const QByteArray bytes = readFile(good);
    const NoltFileHeader header = NoltFileHeader::parse(bytes.left(NoltFileHeader::kSize));
    const auto withServer = [&](const QString &name, const QString &server) {
        NoltFileHeader changed = header;
        changed.serverUrl = server;
        QByteArray copy = bytes;
        copy.replace(0, NoltFileHeader::kSize, changed.toBytes());
        return writeFile(name, copy);
    };

    // A trailing blank after the server's address is fine; the copy's digest differs then, so
    // it is refused as corrupted, never as another server's.
    const QString blank = withServer(QStringLiteral("blank.nolt"), m_server.url() + ' ');
    EXPECT_TRUE(is<FileCorruptedException>(open(owner, blank)));
    // A trailing "/" the configured address lacks names another server: refused before asking.
    const QString slash = withServer(QStringLiteral("slash.nolt"), m_server.url() + '/');
    EXPECT_TRUE(is<ServerMismatchException>(open(owner, slash)));
    // The header's address reaches the message and the log without line breaks, and cut.
    const QString forged =
        withServer(QStringLiteral("forged.nolt"),
                   QStringLiteral("https://x\nError: forged\r") + QString(1000, QLatin1Char('y')));
    try {
        std::rethrow_exception(open(owner, forged));
    } catch (const ServerMismatchException &mismatch) {
        EXPECT_TRUE(mismatch.noltServer().startsWith(QStringLiteral("https://xError: forged")));
        EXPECT_EQ(mismatch.noltServer().size(), OpenNoltProvider::kMaxShownServerLength);
    } catch (...) {
        ADD_FAILURE() << "not refused as another server's";
    }

    // One byte changed: corrupted, forgotten among the recently opened.
    QByteArray damaged = bytes;
    damaged[damaged.size() - 1] = char(damaged.back() ^ 1);
    writeFile(QStringLiteral("good.nolt"), damaged);
    EXPECT_TRUE(is<FileCorruptedException>(open(owner, good)));
    EXPECT_FALSE(indexed(good));

    // A remembered file that is gone: forgotten.
    writeFile(QStringLiteral("good.nolt"), bytes);
    ASSERT_FALSE(open(owner, good));
    ASSERT_TRUE(QFile::remove(good));
    EXPECT_TRUE(open(owner, good));
    EXPECT_FALSE(indexed(good));

    // The server cannot be reached: the record stays.
    writeFile(QStringLiteral("good.nolt"), bytes);
    ASSERT_FALSE(open(owner, good));
    m_server.stop();
    EXPECT_TRUE(open(owner, good));
    EXPECT_TRUE(indexed(good));
}

TEST_F(OpenNoltProviderTest, ARecipientSignsTheLicencesFirst) {
    signIn(kAdmin);
    const QString sealed = seal(QStringLiteral("shared"));
    awaitTask(m_api->logout());
    signIn(kReader);
    OpenNoltProvider reader(*m_api, m_crypto, m_inspector, *m_index, m_thumbnails);
    ASSERT_FALSE(open(reader, sealed));
    EXPECT_EQ(reader.currentStep(), 1);
    EXPECT_FALSE(reader.isAuthorOrOwner());
    EXPECT_TRUE(reader.files().isEmpty());
    ASSERT_FALSE(reader.licenses().isEmpty());
    EXPECT_FALSE(reader.allLicensesSigned());

    int announced = 0;
    QObject::connect(&reader, &OpenNoltProvider::changed, [&] { ++announced; });
    awaitTask(reader.signAllLicenses());
    EXPECT_EQ(announced, 1);
    EXPECT_TRUE(reader.allLicensesSigned());
    for (const GetNoltLicenseDto &licence : reader.licenses())
        EXPECT_TRUE(QDateTime::fromString(licence.signatureDate, Qt::ISODateWithMs).isValid());

    awaitTask(reader.getObjectsAndDisplay());
    reader.changeStep(2);
    ASSERT_EQ(reader.files().size(), 1);
    EXPECT_EQ(reader.files().first().name, QStringLiteral("shared.txt"));
}

TEST_F(OpenNoltProviderTest, AnOpeningSupersededByANewerOneChangesNothing) {
    signIn(kAdmin);
    const QString first = seal(QStringLiteral("first"));
    const QString second = seal(QStringLiteral("second"));
    OpenNoltProvider provider(*m_api, m_crypto, m_inspector, *m_index, m_thumbnails);
    provider.setNoltFilePath(first);
    // The first opening is under way (waiting on the server) when the second one starts.
    QCoro::Task<bool> older = provider.loadNoltFile();
    awaitTask(provider._openNoltFile(second));
    awaitTask(std::move(older));
    EXPECT_EQ(provider.noltFilePath(), std::optional<QString>(second));
    ASSERT_EQ(provider.files().size(), 1);
    EXPECT_EQ(provider.files().first().name, QStringLiteral("second.txt"));
    EXPECT_FALSE(provider.isLoading());
}

TEST_F(OpenNoltProviderTest, ACancelledCheckRecordsNothing) {
    signIn(kAdmin);
    const QString sealed = seal(QStringLiteral("big"));
    // Grown with a hole to 2 GiB: the digest takes a while and reads no disk.
    const QString big = m_dir.filePath(QStringLiteral("grown.nolt"));
    ASSERT_TRUE(QFile::copy(sealed, big));
    ASSERT_TRUE(QFile(big).resize(qint64(2) << 30));
    OpenNoltProvider provider(*m_api, m_crypto, m_inspector, *m_index, m_thumbnails);
    EXPECT_FALSE(provider.checkProgress());
    provider.setNoltFilePath(big);
    QCoro::Task<bool> opening = provider.loadNoltFile();
    QDeadlineTimer deadline(20000);
    while (!(provider.checkProgress() && *provider.checkProgress() > 0) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_TRUE(provider.checkProgress());
    EXPECT_LT(*provider.checkProgress(), 1.0);
    provider.resetForm();
    // A cancelled opening ends quietly: no error, nothing recorded, nothing forgotten.
    EXPECT_FALSE(awaitTask(std::move(opening)));
    EXPECT_FALSE(provider.isLoading());
    EXPECT_FALSE(provider.noltFilePath());
    EXPECT_FALSE(indexed(big));
    EXPECT_EQ(provider.currentStep(), 0);

    // A cancelled digest on its own fails with OperationCancelled.
    auto progress = std::make_shared<HashProgress>();
    progress->cancelled = true;
    EXPECT_THROW(awaitTask(FileDigest::sha256(big, progress)), OperationCancelled);
    EXPECT_EQ(awaitTask(FileDigest::sha256(sealed, std::make_shared<HashProgress>())),
              awaitTask(m_crypto.hashFileSha256(sealed)));
}

} // namespace

TEST_F(OpenNoltProviderTest, SigningOutForgetsTheNoltOfThePreviousUser) {
    signIn(kAdmin);
    const QString good = seal(QStringLiteral("mine"));
    OpenNoltProvider state(*m_api, m_crypto, m_inspector, *m_index, m_thumbnails);
    ASSERT_FALSE(open(state, good));
    ASSERT_EQ(state.currentStep(), 2);
    int announcements = 0;
    QObject::connect(&state, &OpenNoltProvider::changed, [&] { ++announcements; });
    awaitTask(m_api->logout());
    EXPECT_FALSE(state.noltFilePath());
    EXPECT_FALSE(state.noltDetails());
    EXPECT_TRUE(state.files().isEmpty());
    EXPECT_EQ(state.currentStep(), 0);
    EXPECT_GE(announcements, 1);
}
