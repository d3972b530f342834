// The two Nolt libraries' holders against the reference server: paging, the deletion's reload,
// pages that arrive for a list that is gone, uploads and their outcome.
#include "jobs_server_fixture.h"

#include "common/nolt_library_support.h"
#include "exceptions/api_service_exception.h"
#include "exceptions/file_corrupted_exception.h"
#include "presentation/format_bytes.h"
#include "providers/my_nolts_provider.h"
#include "providers/nolts_shared_with_me_provider.h"

#include <QPointer>

using namespace library_support;

namespace {

constexpr const char *kCasey = "casey.reader@demo.halvora.test";

// The owned list with every page request's offset written down.
class RecordingMyNolts : public MyNoltsProvider {
public:
    using MyNoltsProvider::MyNoltsProvider;
    QList<qint64> offsets;

protected:
    QCoro::Task<PaginatedDto<GetNoltDto>> requestPage(qint64 skip) override {
        offsets << skip;
        co_return co_await MyNoltsProvider::requestPage(skip);
    }
};

class NoltLibraryTest : public JobsServerTest {
protected:
    void SetUp() override {
        JobsServerTest::SetUp();
        signIn(kAdmin);
    }

    std::unique_ptr<RecordingMyNolts> owned() {
        return std::make_unique<RecordingMyNolts>(*m_api, CryptoService(), *m_processor);
    }

    // Registers `count` Nolts named "N 0", "N 1", ... and answers their ids in server order.
    QStringList registerMany(int count, const QStringList &sharedWith = {}) {
        QStringList ids;
        for (int i = 0; i < count; ++i)
            ids << registerNolt(*m_api, QStringLiteral("N %1").arg(i), sharedWith);
        return ids;
    }

    static QStringList idsOf(const NoltLibraryProvider &provider) {
        QStringList ids;
        for (const GetNoltDto &nolt : provider.nolts())
            ids << nolt.noltId;
        return ids;
    }

    // Presses "Load more" until the list says there is nothing left.
    static void loadEverything(NoltLibraryProvider &provider) {
        for (int guard = 0; provider.hasMore() && guard < 100; ++guard)
            awaitTask(provider.fetchNolts());
    }

    // How many requests of the list at `path` the server has answered since the last call.
    int requestsTo(const QString &path) {
        return int(m_server.takeLog().count(QStringLiteral("GET ") + path + QLatin1Char(' ')));
    }
};

} // namespace

TEST(FormatBytes, ScalesAtTheUnitBorders) {
    const struct {
        qint64 bytes;
        const char *text;
    } cases[] = {{0, "0 B"},
                 {1023, "1023 B"},
                 {1024, "1.0 KB"},
                 {1536, "1.5 KB"},
                 {1048575, "1024.0 KB"},
                 {1048576, "1.0 MB"},
                 {1073741823, "1024.0 MB"},
                 {1073741824, "1.0 GB"},
                 {5LL * 1073741824 / 2, "2.5 GB"},
                 {-5, "0 B"},
                 {qint64(1) << 40, "1.0 TB"},
                 {qint64(1) << 52, "4096.0 TB"}};
    for (const auto &c : cases)
        EXPECT_EQ(formatBytes(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
}

// Sizes and percentages take the decimal sign of the language in force, and never a group
// separator.
TEST(FormatBytes, FollowsTheLanguagesNumberFormat) {
    const QLocale before;
    const struct {
        const char *locale;
        qint64 bytes;
        const char *size;
        double percent;
        const char *percentText;
    } cases[] = {{"en", 1073741823, "1024.0 MB", 100.0, "100.0%"},
                 {"es", 1536, "1,5 KB", 100.0, "100,0\u00a0%"},
                 {"hu", 1073741823, "1024,0 MB", 42.04, "42,0\u00a0%"},
                 {"hu", 1023, "1023 B", 0.0, "0,0\u00a0%"}};
    for (const auto &c : cases) {
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(formatBytes(c.bytes), QString::fromUtf8(c.size)) << c.locale;
        EXPECT_EQ(formatPercent(c.percent), QString::fromUtf8(c.percentText)) << c.locale;
    }
    QLocale::setDefault(before);
}

TEST_F(NoltLibraryTest, OwnedPagesOfFive) {
    // Grows the library to each size in turn; every visit starts again at the first page.
    const struct {
        int total;
        QList<qint64> offsets;
        bool moreAfterFirst;
    } cases[] = {{0, {0}, false}, {5, {0, 5}, true}, {7, {0, 5}, true}};
    auto provider = owned();
    QStringList all;
    for (const auto &c : cases) {
        all += registerMany(c.total - int(all.size()));
        provider->offsets.clear();
        awaitTask(provider->clearData());
        awaitTask(provider->fetchNolts());
        EXPECT_EQ(provider->hasMore(), c.moreAfterFirst) << c.total;
        loadEverything(*provider);
        EXPECT_EQ(provider->offsets, c.offsets) << c.total;
        EXPECT_EQ(idsOf(*provider), all) << c.total;
        EXPECT_FALSE(provider->hasMore());
        EXPECT_FALSE(provider->isLoading());
        EXPECT_EQ(provider->totalCount(), c.total);
    }
}

TEST_F(NoltLibraryTest, DeletingOneOfSevenReloadsTwoPages) {
    const QStringList ids = registerMany(7);
    auto provider = owned();
    loadEverything(*provider);
    ASSERT_EQ(provider->nolts().size(), 7);
    provider->offsets.clear();
    int announcements = 0;
    QObject::connect(provider.get(), &NoltLibraryProvider::changed, [&] { ++announcements; });

    awaitTask(provider->deleteNolt(ids[2]));
    EXPECT_EQ(provider->offsets, (QList<qint64>{0, 5}));
    QStringList rest = ids;
    rest.removeAt(2);
    EXPECT_EQ(idsOf(*provider), rest);
    EXPECT_FALSE(provider->hasMore());
    EXPECT_GE(announcements, 1);

    // A deletion the server refuses reaches the caller and changes nothing.
    EXPECT_THROW(awaitTask(provider->deleteNolt(ids[2])), ApiServiceException);
    EXPECT_EQ(idsOf(*provider), rest);

    // Reloading an id that is not listed changes nothing but still announces.
    announcements = 0;
    awaitTask(provider->reloadNolt(ids[0]));
    EXPECT_EQ(idsOf(*provider), rest);
    EXPECT_EQ(announcements, 1);
}

TEST_F(NoltLibraryTest, LoadMoreDuringARequestOrAReloadSendsNothing) {
    const QStringList ids = registerMany(7);
    auto provider = owned();
    awaitTask(provider->fetchNolts());
    EXPECT_EQ(provider->offsets, QList<qint64>{0});

    // A press while the page request runs does nothing.
    addFault(*m_api, delayRule(QStringLiteral("/api/v1/nolts/owned"), 600));
    auto running = provider->fetchNolts();
    EXPECT_TRUE(provider->isLoading());
    awaitTask(provider->fetchNolts());
    awaitTask(std::move(running));
    EXPECT_EQ(provider->offsets, (QList<qint64>{0, 5}));
    EXPECT_EQ(provider->nolts().size(), 7);

    // Nor while a deletion reads the list again: its pages and a further page cannot interleave.
    provider->offsets.clear();
    addFault(*m_api, delayRule(QStringLiteral("/api/v1/nolts/owned"), 600));
    auto deleting = provider->deleteNolt(ids[0]);
    ASSERT_TRUE(waitUntil([&] { return !provider->offsets.isEmpty(); }));
    awaitTask(provider->fetchNolts());
    awaitTask(std::move(deleting));
    EXPECT_EQ(provider->offsets, (QList<qint64>{0, 5}));
    EXPECT_EQ(idsOf(*provider), ids.mid(1));
}

TEST_F(NoltLibraryTest, AStalePageOfTheOwnedListIsDropped) {
    const QStringList ids = registerMany(12);
    // The late "Load more" answers before or after the new visit's first page.
    const struct {
        int staleDelay;
        int freshDelay;
    } orders[] = {{1200, 0}, {200, 1200}};
    for (const auto &order : orders) {
        auto provider = owned();
        awaitTask(provider->fetchNolts());
        addFault(*m_api, delayRule(QStringLiteral("/api/v1/nolts/owned"), order.staleDelay));
        if (order.freshDelay > 0)
            addFault(*m_api, delayRule(QStringLiteral("/api/v1/nolts/owned"), order.freshDelay));
        auto stale = provider->fetchNolts(); // the user pressed "Load more" ...
        awaitTask(provider->clearData());    // ... left the page and came back
        awaitTask(provider->fetchNolts());
        awaitTask(std::move(stale));
        EXPECT_FALSE(provider->isLoading());
        loadEverything(*provider);
        EXPECT_EQ(idsOf(*provider), ids) << order.staleDelay;
    }
}

TEST_F(NoltLibraryTest, AStalePageOfTheSharedListIsDroppedAndTheDisplacedFetchSent) {
    signIn(kAdmin);
    const QStringList ids = registerMany(25, {QString::fromLatin1(kReader)});
    signIn(kReader);
    m_server.takeLog();
    NoltsSharedWithMeProvider provider(*m_api, *m_processor);
    // The first visit: the holder's own request is under way; the page's clear and fetch send
    // nothing more, and that request fills the cleared list.
    awaitTask(provider.clearData());
    awaitTask(provider.fetchNolts());
    ASSERT_TRUE(waitUntil([&] { return !provider.isLoading(); }));
    EXPECT_EQ(requestsTo(QStringLiteral("/api/v1/nolts/shared")), 1);
    EXPECT_EQ(idsOf(provider), ids.mid(0, 10));
    EXPECT_TRUE(provider.hasMore());

    addFault(*m_api, delayRule(QStringLiteral("/api/v1/nolts/shared"), 800));
    auto stale = provider.fetchNolts(); // "Load more" at 10 ...
    awaitTask(provider.clearData());    // ... the page is left and entered again
    awaitTask(provider.fetchNolts());   // kept out by the request under way
    awaitTask(std::move(stale));
    ASSERT_TRUE(waitUntil([&] { return !provider.isLoading(); }));
    EXPECT_EQ(idsOf(provider), ids.mid(0, 10));
    loadEverything(provider);
    EXPECT_EQ(idsOf(provider), ids);
}

TEST_F(NoltLibraryTest, APageOfTheUserBeforeIsDropped) {
    const QStringList forBlake = registerMany(3, {QString::fromLatin1(kReader)});
    const QStringList forCasey = registerMany(2, {QString::fromLatin1(kCasey)});

    // Shared: Blake's first page is late; Casey signs in and the page is entered again.
    signIn(kReader);
    addFault(*m_api, delayRule(QStringLiteral("/api/v1/nolts/shared"), 800));
    NoltsSharedWithMeProvider shared(*m_api, *m_processor);
    signIn(kCasey);
    awaitTask(shared.clearData());
    awaitTask(shared.fetchNolts());
    ASSERT_TRUE(waitUntil([&] { return !shared.isLoading(); }));
    EXPECT_EQ(idsOf(shared), forCasey);

    // Owned: the administrator's first page is late; Blake, who owns nothing, signs in.
    signIn(kAdmin);
    auto provider = owned();
    addFault(*m_api, delayRule(QStringLiteral("/api/v1/nolts/owned"), 800));
    auto stale = provider->fetchNolts();
    signIn(kReader);
    awaitTask(provider->clearData());
    awaitTask(provider->fetchNolts());
    awaitTask(std::move(stale));
    EXPECT_TRUE(provider->nolts().isEmpty());
    EXPECT_FALSE(provider->hasMore());
}

TEST_F(NoltLibraryTest, AFailedPageIsKeptAsAFailure) {
    registerMany(2);
    auto provider = owned();
    addFault(*m_api, QJsonObject{{"path", "/api/v1/nolts/owned"}, {"status", 500}});
    awaitTask(provider->fetchNolts());
    EXPECT_TRUE(provider->lastFetchFailed());
    EXPECT_TRUE(provider->hasMore());
    EXPECT_EQ(provider->skip(), 0);
    EXPECT_TRUE(provider->nolts().isEmpty());
    awaitTask(provider->fetchNolts());
    EXPECT_FALSE(provider->lastFetchFailed());
    EXPECT_EQ(provider->nolts().size(), 2);
}

TEST_F(NoltLibraryTest, UploadsFollowTheirJobs) {
    const QString file = writeFile(QStringLiteral("local.nolt"), QByteArray(5000, 'n'));
    const QString noltId = registerNolt(*m_api, QStringLiteral("Local"), {}, digestsOf(file));
    auto provider = owned();
    awaitTask(provider->fetchNolts());
    ASSERT_EQ(provider->nolts().size(), 1);
    const QString hash = provider->nolts().first().hash;

    // A file that is not the registered one: no job, the upload stays possible.
    const QString changed = writeFile(QStringLiteral("changed.nolt"), QByteArray(5000, 'x'));
    EXPECT_THROW(awaitTask(provider->uploadNolt(QStringLiteral("Upload NOLT"), noltId,
                                                QStringLiteral("Local"), changed, hash)),
                 FileCorruptedException);
    EXPECT_TRUE(m_processor->jobs().isEmpty());
    EXPECT_FALSE(provider->isUploading(noltId));

    // A refused upload link fails the job and gives the upload action back.
    addFault(*m_api, QJsonObject{{"path", "/api/v1/nolts/upload_link"}, {"status", 500}});
    awaitTask(provider->uploadNolt(QStringLiteral("Upload NOLT"), noltId, QStringLiteral("Local"),
                                   file, hash));
    EXPECT_TRUE(provider->isUploading(noltId));
    EXPECT_EQ(waitForLastJob().state, JobState::failed);
    EXPECT_FALSE(provider->isUploading(noltId));

    // A finished upload keeps the action away and reloads the record, now hosted.
    awaitTask(provider->uploadNolt(QStringLiteral("Upload NOLT"), noltId, QStringLiteral("Local"),
                                   file, hash));
    EXPECT_EQ(waitForLastJob().state, JobState::completed);
    ASSERT_TRUE(waitUntil([&] { return provider->nolts().first().isHosted; }));
    EXPECT_TRUE(provider->isUploading(noltId));
    EXPECT_EQ(m_processor->jobs().last().name, QStringLiteral("Upload NOLT - Local"));
}
