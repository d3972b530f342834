#pragma once

#include "map/tile_source.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QThread>

class QNetworkAccessManager;
class QNetworkDiskCache;
class QNetworkReply;

// Fetches the raster tiles of the activity map: with the API client's user agent
// and proxy choice, through a disk cache that respects the services' cache headers
// (200 MiB), decoding off the user-interface thread into a memory cache of decoded
// tiles (64 MiB, least recently used first out). Only the tiles of the current
// view are fetched, each once at a time; a tile that fails is retried with
// growing pauses, and when the network fails an expired tile from the disk cache
// is used. Used on the user-interface thread.
class TileLoader : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kDiskCacheBytes = 200LL * 1024 * 1024;
    static constexpr qint64 kMemoryBytes = 64LL * 1024 * 1024;
    static constexpr int kMaxAttempts = 4;

    // `cacheDirectory` holds the disk cache; `userAgent` is sent with every request.
    TileLoader(const QString &cacheDirectory, const QString &userAgent, QObject *parent = nullptr);
    ~TileLoader() override;

    // Changes the service (theme switch, new tile layer): forgets the decoded tiles
    // and cancels what is in flight.
    void setSource(const TileSource &source);
    const TileSource &source() const { return m_source; }

    // The tiles the view shows now (as TileSource::sourceTileFor gives them).
    // Missing ones are fetched; requests for tiles no longer wanted are cancelled.
    void request(const QList<TileId> &wanted);
    // Cancels every request (the page is left).
    void cancelAll();

    // A decoded tile, or a null image when it is not in memory.
    QImage tile(TileId id);
    // True once a tile has failed for good (a 4xx answer, or broken answers
    // kMaxAttempts times); the view draws the basemap there.
    bool hasFailed(TileId id) const { return m_failed.contains(id); }

    qint64 memoryBytes() const;
    QNetworkDiskCache *diskCache() const { return m_diskCache; }
    // The pause before the given retry (1 s, 2 s, 4 s ...); tests shorten it.
    void setRetryBaseMilliseconds(int milliseconds) { m_retryBase = milliseconds; }
    int inFlightCount() const { return int(m_inFlight.size()); }

signals:
    void tileReady(TileId id);
    void tileFailed(TileId id);
    // Emitted when a tile came only from the disk cache because the network failed,
    // and when the network answers again.
    void offlineChanged(bool offline);

    // To the decoder thread.
    void decodeRequested(quint64 generation, TileId id, QByteArray bytes);

private:
    void start(TileId id, bool fromCacheOnly);
    void finished(QNetworkReply *reply, TileId id, bool fromCacheOnly);
    void decoded(quint64 generation, TileId id, QImage image);
    // A network failure retries for as long as the tile is wanted; a broken answer
    // up to kMaxAttempts times.
    void scheduleRetry(TileId id, bool untilOnline);
    void setOffline(bool offline);

    TileSource m_source;
    QString m_userAgent;
    QNetworkAccessManager *m_network;
    QNetworkDiskCache *m_diskCache;
    QThread m_decoderThread;
    QCache<TileId, QImage> m_memory;
    QHash<TileId, QPointer<QNetworkReply>> m_inFlight;
    QHash<TileId, int> m_attempts;
    QSet<TileId> m_wanted;
    QSet<TileId> m_decoding;
    QSet<TileId> m_failed;
    QSet<TileId> m_waitingRetry;
    quint64 m_generation = 0;
    int m_retryBase = 1000;
    bool m_offline = false;
};
