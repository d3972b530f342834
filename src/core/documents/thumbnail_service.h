#pragma once

#include "models/file_model.h"

#include <QCoroTask>
#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <functional>

// Makes the small pictures of the file cards, in memory only: a copy of an image, the first page
// of a PDF on white, or a generic file icon labelled with the file's extension. Every picture
// fits inside a square of `size()` pixels with its aspect ratio kept; nothing is stretched.
//
// Images are decoded at the size they are shown (a 50-megapixel photo never exists in memory in
// full) and turned upright by their EXIF orientation. Decoding runs on a pool of its own, a few
// files at a time, the latest request first, so that the cards the user is looking at now come
// before those scrolled past.
class ThumbnailService {
public:
    explicit ThumbnailService(int size = 128, int maxThreads = 2);
    ~ThumbnailService();

    ThumbnailService(const ThumbnailService &) = delete;
    ThumbnailService &operator=(const ThumbnailService &) = delete;

    int size() const { return m_size; }

    // The picture of an image file; the generic one for a file without local content. Fails
    // (FileSystemError, FormatError) when the file cannot be read or decoded.
    QCoro::Task<QImage> generateImageThumbnail(FileModel file);
    // The first page of a PDF on white; the generic one for a file without local content. Fails
    // when the file cannot be opened or rendered.
    QCoro::Task<QImage> generatePdfThumbnail(FileModel file);
    // The generic icon with the extension's label (see label()).
    QCoro::Task<QImage> generateThumbnail(FileModel file);

    // The picture the file's MIME type calls for: image, PDF or generic, as above.
    QCoro::Task<QImage> generateFor(FileModel file);

    // Whether the file's content can be read from the local disk: a path that is neither empty
    // nor "/", of a file that is not sealed yet (a sealed file's content lies only in the Nolt).
    static bool hasLocalContent(const FileModel &file);
    // The label of the generic icon: the name's extension without its dot, at most four
    // characters, in capitals ("archive.tar.gz" gives GZ); empty for a name without a dot.
    static QString label(const QString &name);
    // `source` scaled to fit inside a square of `size`, aspect ratio kept, at least 1 × 1.
    static QSize fittedSize(QSizeF source, int size);

    // The blocking forms, for pool threads and benchmarks.
    static QImage imageThumbnailBlocking(const QString &path, int size);
    static QImage pdfThumbnailBlocking(const QString &path, int size);
    // The generic icon; the label is drawn only where fonts are available (a GUI application).
    static QImage genericThumbnail(const QString &name, int size);

private:
    QCoro::Task<QImage> runOnPool(std::function<QImage()> work);
    QImage cachedGeneric(const QString &name);

    int m_size;
    QThreadPool m_pool;
    int m_nextPriority = 0;
    QHash<QString, QImage> m_generic; // by label; every file of one extension shares its icon
};
