#pragma once

#include <QImage>
#include <QString>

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

    bool thumbnailSupported() const {
        return mimeType.startsWith(QLatin1String("image")) ||
               mimeType == QLatin1String("application/pdf");
    }
    bool hasThumbnail() const { return !thumbnail.isNull(); }
};
