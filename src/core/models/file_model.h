#pragma once

#include <QImage>
#include <QString>

#include <atomic>

enum class ThumbnailStatus { none, pending, generated, failed };

// One contained file of a Nolt: being added to a new Nolt, loaded for editing,
// or listed from an opened Nolt.
struct FileModel {
    QString folderPath = QStringLiteral("/");
    QString name;
    bool isPublic = false;
    QString localPath;
    QString description;
    bool allowExtraction = false;
    QString mimeType;
    QString extension;
    bool compressed = false;
    qint64 size = 0;
    qint64 offset = 0;
    QImage thumbnail; // null until a thumbnail has been generated
    QString objectId;
    // SHA-256 of the plain content as registered with the server (ObjectInfoDto "hash"),
    // lowercase hexadecimal; empty when none is known. Extraction verifies against it.
    QString hash;
    ThumbnailStatus thumbnailStatus = ThumbnailStatus::none;
    // This record's identity in memory: fresh for every new record, kept by its copies. Work that
    // ends later (a thumbnail, a lookup) finds its record again by it, or sees that it is gone.
    quint64 entryId = nextEntryId();

    bool thumbnailSupported() const {
        return mimeType.startsWith(QLatin1String("image")) ||
               mimeType == QLatin1String("application/pdf");
    }
    bool hasThumbnail() const { return !thumbnail.isNull(); }

    static quint64 nextEntryId() {
        static std::atomic<quint64> next{1};
        return next.fetch_add(1, std::memory_order_relaxed);
    }
};
