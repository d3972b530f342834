/*
 * Fetches and decodes map tiles. request compares the wanted set with what is in memory, in
 * flight, being decoded, failed or waiting for a retry, and starts the rest. A reply's bytes go
 * through a queued signal to a TileDecoder on m_decoderThread and come back as an image for the
 * memory cache. A failure falls back to the disk cache, gives up on a 4xx answer, or schedules a
 * timed retry. Each asynchronous step captures m_generation, and setSource bumps it, so late
 * results from an older source are ignored.
 */
#include "map/tile_loader.h"

#include "api/environment_proxy_factory.h"

#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {

// Decodes tile bytes on a thread of its own.
class TileDecoder : public QObject {
    Q_OBJECT
public:
    // Runs on the decoder thread. A failed load emits a null image, which decoded counts as a
    // broken answer.
    void decode(quint64 generation, TileId id, const QByteArray &bytes) {
        QImage image;
        if (image.loadFromData(bytes))
            image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        emit decoded(generation, id, image);
    }

signals:
    void decoded(quint64 generation, TileId id, QImage image);
};

// Costs are in KiB and at least 1, matching the cache limit of kMemoryBytes / 1024: a 256 × 256
// ARGB32 tile costs 256.
int costOf(const QImage &image) {
    return int(std::max<qint64>(1, image.sizeInBytes() / 1024));
}

} // namespace

TileLoader::TileLoader(const QString &cacheDirectory, const QString &userAgent, QObject *parent)
    : QObject(parent)
    , m_userAgent(userAgent)
    , m_network(new QNetworkAccessManager(this))
    , m_diskCache(new QNetworkDiskCache(this)) {
    // TileId must be registered to travel through the queued cross-thread connections below.
    qRegisterMetaType<TileId>("TileId");
    m_network->setProxyFactory(new EnvironmentProxyFactory());
    m_diskCache->setCacheDirectory(cacheDirectory);
    m_diskCache->setMaximumCacheSize(kDiskCacheBytes);
    m_network->setCache(m_diskCache);
    m_memory.setMaxCost(int(kMemoryBytes / 1024));

    // The decoder has no parent so that it can move to the thread, and it is deleted there once
    // the thread finishes.
    auto *decoder = new TileDecoder;
    decoder->moveToThread(&m_decoderThread);
    connect(&m_decoderThread, &QThread::finished, decoder, &QObject::deleteLater);
    connect(this, &TileLoader::decodeRequested, decoder, &TileDecoder::decode);
    connect(decoder, &TileDecoder::decoded, this, &TileLoader::decoded);
    m_decoderThread.start();
}

// The thread must stop before the QThread member is destroyed; waiting also lets the decoder's
// deferred deletion run.
TileLoader::~TileLoader() {
    cancelAll();
    m_decoderThread.quit();
    m_decoderThread.wait();
}

void TileLoader::setSource(const TileSource &source) {
    cancelAll();
    m_source = source;
    m_memory.clear();
    m_failed.clear();
    m_attempts.clear();
    // Bumping the generation makes pending replies, decodes and retry timers of the old source
    // drop their results.
    ++m_generation;
}

void TileLoader::request(const QList<TileId> &wanted) {
    m_wanted = QSet<TileId>(wanted.begin(), wanted.end());
    // Entries are erased before abort, because abort can emit finished at once, and the handler
    // must then find no entry and treat the reply as cancelled.
    for (auto it = m_inFlight.begin(); it != m_inFlight.end();) {
        if (!m_wanted.contains(it.key())) {
            QPointer<QNetworkReply> reply = it.value();
            it = m_inFlight.erase(it);
            if (reply)
                reply->abort();
        } else {
            ++it;
        }
    }
    if (m_source.isEmpty())
        return;
    for (const TileId &id : wanted) {
        // Tiles that failed for good are not asked for again until setSource. Tiles waiting on a
        // retry timer are left to that timer.
        if (m_memory.contains(id) || m_inFlight.contains(id) || m_decoding.contains(id) ||
            m_failed.contains(id) || m_waitingRetry.contains(id))
            continue;
        start(id, false);
    }
}

void TileLoader::cancelAll() {
    m_wanted.clear();
    // The list is copied and cleared before aborting, for the same reason as in request.
    const auto replies = m_inFlight.values();
    m_inFlight.clear();
    for (const QPointer<QNetworkReply> &reply : replies) {
        if (reply)
            reply->abort();
    }
    // Once this set is cleared, pending retry timers find nothing to remove and do nothing.
    m_waitingRetry.clear();
}

QImage TileLoader::tile(TileId id) {
    QImage *image = m_memory.object(id);
    return image ? *image : QImage();
}

qint64 TileLoader::memoryBytes() const {
    return qint64(m_memory.totalCost()) * 1024;
}

void TileLoader::start(TileId id, bool fromCacheOnly) {
    QNetworkRequest request(m_source.tileUrl(id));
    request.setRawHeader("User-Agent", m_userAgent.toUtf8());
    // AlwaysCache reads the disk cache whatever the entry's age and fails when the tile is not
    // there; PreferNetwork is the normal path. No device pixel ratio is passed, so {r} is filled
    // with nothing.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         fromCacheOnly ? QNetworkRequest::AlwaysCache
                                       : QNetworkRequest::PreferNetwork);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(15000);
    QNetworkReply *reply = m_network->get(request);
    m_inFlight.insert(id, reply);
    const quint64 generation = m_generation;
    connect(reply, &QNetworkReply::finished, this, [this, reply, id, fromCacheOnly, generation] {
        // deleteLater is used because the reply is still emitting. The generation and identity
        // checks drop replies from an old source and replies replaced by a newer request for the
        // same tile.
        reply->deleteLater();
        if (generation != m_generation)
            return;
        const auto found = m_inFlight.constFind(id);
        if (found == m_inFlight.constEnd() || found.value() != reply)
            return; // cancelled
        m_inFlight.remove(id);
        finished(reply, id, fromCacheOnly);
    });
}

void TileLoader::finished(QNetworkReply *reply, TileId id, bool fromCacheOnly) {
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool fromCache = reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool();
    if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300) {
        // A network success ends offline mode. A cache-only success that really came from the
        // cache means the map now shows stale tiles.
        if (!fromCacheOnly)
            setOffline(false);
        else if (fromCache)
            setOffline(true);
        m_decoding.insert(id);
        emit decodeRequested(m_generation, id, reply->readAll());
        return;
    }
    // Status 0 means no HTTP answer arrived, as on a timeout or with no connection.
    const bool transport = status == 0;
    if (transport) {
        setOffline(true);
        if (!fromCacheOnly) {
            // The network failed: an expired tile from the disk cache is better than none.
            start(id, true);
            return;
        }
    }
    // A 4xx answer will not change on retry, so the tile is marked failed. Other answers are
    // retried up to kMaxAttempts times, and failed cache-only loads are retried without limit.
    if (status >= 400 && status < 500) {
        m_failed.insert(id);
        emit tileFailed(id);
        return;
    }
    scheduleRetry(id, transport);
}

void TileLoader::decoded(quint64 generation, TileId id, QImage image) {
    if (generation != m_generation)
        return;
    m_decoding.remove(id);
    if (image.isNull()) {
        // An undecodable body counts toward kMaxAttempts, just like a broken answer.
        scheduleRetry(id, false);
        return;
    }
    // A success resets the attempt count.
    m_attempts.remove(id);
    m_memory.insert(id, new QImage(image), costOf(image));
    emit tileReady(id);
}

void TileLoader::scheduleRetry(TileId id, bool untilOnline) {
    // The count grows even for unlimited retries; there it only lengthens the pause.
    const int attempt = ++m_attempts[id];
    if (!untilOnline && attempt >= kMaxAttempts) {
        m_failed.insert(id);
        m_attempts.remove(id);
        emit tileFailed(id);
        return;
    }
    // tileFailed is emitted here too, so the view can draw the basemap while it waits.
    emit tileFailed(id);
    m_waitingRetry.insert(id);
    const quint64 generation = m_generation;
    // With the default base the pauses are 1 s, 2 s, 4 s, 8 s, 16 s, then 32 s capped to 30 s. The
    // shift stops growing after the sixth attempt.
    const int pause = int(std::min<qint64>(qint64(m_retryBase) << std::min(attempt - 1, 5), 30000));
    QTimer::singleShot(pause, this, [this, id, generation] {
        // remove fails when cancelAll has cleared the set. The tile is fetched again only if it is
        // still wanted and no request has started for it.
        if (generation != m_generation || !m_waitingRetry.remove(id))
            return;
        if (m_wanted.contains(id) && !m_inFlight.contains(id))
            start(id, false);
    });
}

void TileLoader::setOffline(bool offline) {
    if (offline == m_offline)
        return;
    m_offline = offline;
    emit offlineChanged(offline);
}

#include "tile_loader.moc"
