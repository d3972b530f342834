// The tile loader against a tile service on 127.0.0.1: template expansion and user agent,
// one request per tile, cancelling tiles that left the view, the disk cache (a second view
// without a request, its cap, an expired tile when the network is gone), the decoded-tile cap,
// and retries of failed tiles.
#include "common/fake_http_server.h"
#include "map/tile_loader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QNetworkDiskCache>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the event loop until `done` holds or the time is up; answers `done`.
template <typename Done> bool waitFor(Done done, int milliseconds) {
    QDeadlineTimer deadline(milliseconds);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// Counts a loader's signals, keeping the offline flags in order.
struct Signals {
    explicit Signals(TileLoader &loader) {
        QObject::connect(&loader, &TileLoader::tileReady, &context, [this] { ++ready; });
        QObject::connect(&loader, &TileLoader::tileFailed, &context, [this] { ++failed; });
        QObject::connect(&loader, &TileLoader::offlineChanged, &context,
                         [this](bool offline) { offlineFlags.append(offline); });
    }
    QObject context; // the connections end with it
    int ready = 0;
    int failed = 0;
    QList<bool> offlineFlags;
};

constexpr const char *kUserAgent = "HalvoraVantrelPlus/1.0 (tests)";

QByteArray png(const QImage &image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A 256 px tile of one colour (a few hundred bytes) or of noise (a quarter of a megabyte).
QByteArray tilePng(QRgb colour, bool noise = false) {
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(colour);
    if (noise) {
        auto *random = QRandomGenerator::global();
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = random->generate() | 0xFF000000u;
        }
    }
    return png(image);
}

// The tile service: a good tile for every path unless the test scripted answers for it; each
// scripted answer is used once, in order.
class TileService {
public:
    TileService() {
        EXPECT_TRUE(server.listen());
        good.body = tilePng(qRgb(10, 120, 200));
        good.contentType = "image/png";
        good.headers = {"Cache-Control: max-age=3600"};
    }

    QString urlTemplate(const QString &prefix = {}) const {
        return server.url() + prefix + QStringLiteral("/{z}/{x}/{y}.png?s={s}");
    }
    QStringList paths() const {
        QStringList found;
        for (const auto &request : server.requests())
            found << QString::fromLatin1(request.path);
        return found;
    }
    qsizetype count(const QString &path) const { return paths().count(path); }

    FakeHttpServer::Answer good;
    QHash<QByteArray, QList<FakeHttpServer::Answer>> scripted;
    FakeHttpServer server{[this](const FakeHttpServer::Request &request) {
        QList<FakeHttpServer::Answer> &queue = scripted[request.path];
        return queue.isEmpty() ? good : queue.takeFirst();
    }};
};

FakeHttpServer::Answer answer(int status, QByteArray body = {}) {
    FakeHttpServer::Answer a;
    a.status = status;
    a.body = std::move(body);
    a.contentType = "image/png";
    return a;
}

class TileLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_cache.isValid());
        m_loader = makeLoader();
    }

    std::unique_ptr<TileLoader> makeLoader(const QString &prefix = {}) {
        auto loader = std::make_unique<TileLoader>(m_cache.path(), QString::fromLatin1(kUserAgent));
        TileSource source;
        source.urlTemplate = m_tiles.urlTemplate(prefix);
        loader->setSource(source);
        loader->setRetryBaseMilliseconds(20);
        return loader;
    }

    // Waits until every tile is in memory or failed for good.
    bool settle(TileLoader &loader, const QList<TileId> &tiles, int milliseconds = 10000) {
        return waitFor(
            [&] {
                for (const TileId &id : tiles)
                    if (loader.tile(id).isNull() && !loader.hasFailed(id))
                        return false;
                return loader.inFlightCount() == 0;
            },
            milliseconds);
    }

    QTemporaryDir m_cache;
    TileService m_tiles;
    std::unique_ptr<TileLoader> m_loader;
};

TEST_F(TileLoaderTest, ExpandsTheTemplateSendsTheUserAgentAndDecodes) {
    const QList<TileId> tiles = {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}};
    Signals seen(*m_loader);
    m_loader->request(tiles);
    ASSERT_TRUE(settle(*m_loader, tiles));
    EXPECT_EQ(seen.ready, 3);
    QStringList paths = m_tiles.paths();
    paths.sort();
    EXPECT_EQ(paths, (QStringList{"/1/0/0.png?s=a", "/1/1/0.png?s=b", "/1/1/1.png?s=c"}));
    for (const auto &request : m_tiles.server.requests())
        EXPECT_EQ(request.headers.value("user-agent"), QByteArray(kUserAgent));
    const QImage image = m_loader->tile({1, 1, 0});
    EXPECT_EQ(image.size(), QSize(256, 256));
    EXPECT_EQ(image.pixel(5, 5), qRgb(10, 120, 200));
}

TEST_F(TileLoaderTest, AsksOnceForATileAndCancelsTilesThatLeftTheView) {
    m_tiles.good.delayMilliseconds = 300;
    const TileId kept{2, 1, 1};
    const TileId gone{2, 3, 3};
    Signals seen(*m_loader);
    m_loader->request({kept, gone});
    m_loader->request({kept, gone});
    EXPECT_EQ(m_loader->inFlightCount(), 2);
    m_loader->request({kept});
    EXPECT_EQ(m_loader->inFlightCount(), 1);
    ASSERT_TRUE(settle(*m_loader, {kept}));
    // A tile asked for now is answered after the cancelled one would have been, with the same
    // delay: once it is here, a late answer for the cancelled tile would have come too.
    const TileId later{2, 0, 0};
    m_loader->request({kept, later});
    ASSERT_TRUE(settle(*m_loader, {later}));
    EXPECT_EQ(seen.ready, 2);
    EXPECT_TRUE(m_loader->tile(gone).isNull());
    EXPECT_EQ(m_tiles.count(QStringLiteral("/2/1/1.png?s=c")), 1);
}

TEST_F(TileLoaderTest, ASecondViewComesFromTheDiskWithoutARequest) {
    const QList<TileId> tiles = {{3, 2, 2}, {3, 2, 3}};
    m_loader->request(tiles);
    ASSERT_TRUE(settle(*m_loader, tiles));
    const qsizetype asked = m_tiles.server.requests().size();
    EXPECT_EQ(asked, 2);
    // A fresh loader (the page opened again) on the same cache folder.
    m_loader.reset();
    auto again = makeLoader();
    again->request(tiles);
    ASSERT_TRUE(settle(*again, tiles));
    EXPECT_FALSE(again->tile({3, 2, 3}).isNull());
    EXPECT_EQ(m_tiles.server.requests().size(), asked);
}

TEST_F(TileLoaderTest, TheDiskCacheKeepsToItsCapAfterOverfilling) {
    m_tiles.good.body = tilePng(qRgb(1, 2, 3), true);
    ASSERT_GT(m_tiles.good.body.size(), 150 * 1024);
    const qint64 cap = 2 * 1024 * 1024;
    m_loader->diskCache()->setMaximumCacheSize(cap);
    EXPECT_EQ(TileLoader::kDiskCacheBytes, 200LL * 1024 * 1024);
    QList<TileId> tiles;
    for (int x = 0; x < 32; ++x)
        tiles.append({5, x, 7});
    m_loader->request(tiles);
    ASSERT_TRUE(settle(*m_loader, tiles, 30000));
    EXPECT_LE(m_loader->diskCache()->cacheSize(), cap);
    EXPECT_GT(m_loader->diskCache()->cacheSize(), cap / 4);
}

TEST_F(TileLoaderTest, DecodedTilesStayWithinTheirMemoryCap) {
    // 300 decoded tiles of 256 KiB each would take 75 MiB.
    QList<TileId> tiles;
    for (int x = 0; x < 300; ++x)
        tiles.append({9, x, 100});
    for (int start = 0; start < tiles.size(); start += 50) {
        const QList<TileId> view = tiles.mid(start, 50);
        m_loader->request(view);
        ASSERT_TRUE(settle(*m_loader, view, 30000));
        EXPECT_LE(m_loader->memoryBytes(), TileLoader::kMemoryBytes);
    }
    EXPECT_GT(m_loader->memoryBytes(), TileLoader::kMemoryBytes * 3 / 4);
    // The most recent view is in memory, the first one was let go.
    EXPECT_FALSE(m_loader->tile(tiles.last()).isNull());
    EXPECT_TRUE(m_loader->tile(tiles.first()).isNull());
}

TEST_F(TileLoaderTest, FailedTilesAreRetriedOrGivenUp) {
    struct Case {
        const char *name;
        QList<FakeHttpServer::Answer> answers;
        bool drawn;   // in the end the tile is shown
        int requests; // how often it was asked for
    };
    const QByteArray garbage = "\x89PNG\r\n\x1a\n not really a picture";
    const Case cases[] = {
        {"not found", {answer(404)}, false, 1},
        {"server error then good", {answer(500), answer(503)}, true, 3},
        {"garbage then good", {answer(200, garbage)}, true, 2},
        {"garbage every time",
         QList<FakeHttpServer::Answer>(TileLoader::kMaxAttempts, answer(200, garbage)), false,
         TileLoader::kMaxAttempts},
    };
    int row = 0;
    for (const Case &c : cases) {
        const TileId id{4, row++, 0};
        const QString path =
            QStringLiteral("/4/%1/0.png?s=%2").arg(id.x).arg(QLatin1Char(char('a' + id.x % 3)));
        m_tiles.scripted[path.toLatin1()] = c.answers;
        Signals seen(*m_loader);
        m_loader->request({id});
        ASSERT_TRUE(settle(*m_loader, {id})) << c.name;
        EXPECT_EQ(!m_loader->tile(id).isNull(), c.drawn) << c.name;
        EXPECT_EQ(m_loader->hasFailed(id), !c.drawn) << c.name;
        EXPECT_EQ(m_tiles.count(path), c.requests) << c.name;
        EXPECT_GE(seen.failed, 1) << c.name;
    }
}

TEST_F(TileLoaderTest, AnExpiredTileIsShownWhileTheNetworkIsGoneAndReplacedWhenItReturns) {
    m_tiles.good.headers = {"Expires: Mon, 01 Jan 2024 00:00:00 GMT",
                            "Last-Modified: Mon, 01 Jan 2024 00:00:00 GMT"};
    const TileId id{6, 10, 20};
    m_loader->request({id});
    ASSERT_TRUE(settle(*m_loader, {id}));
    // A fresh loader (the page opened again) while the service cannot be reached.
    auto offline = makeLoader();
    const quint16 port = m_tiles.server.port();
    m_tiles.server.close();
    Signals seen(*offline);
    offline->request({id});
    ASSERT_TRUE(waitFor([&] { return !offline->tile(id).isNull(); }, 10000));
    ASSERT_FALSE(seen.offlineFlags.isEmpty());
    EXPECT_TRUE(seen.offlineFlags.first());

    // The network is back: the next view fetches the tile again and says so.
    ASSERT_TRUE(m_tiles.server.listen(port));
    const qsizetype before = m_tiles.server.requests().size();
    offline->setSource(offline->source());
    offline->request({id});
    ASSERT_TRUE(settle(*offline, {id}));
    EXPECT_EQ(m_tiles.server.requests().size(), before + 1);
    EXPECT_FALSE(seen.offlineFlags.last());
}

} // namespace
