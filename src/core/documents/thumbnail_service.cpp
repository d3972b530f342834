/*
 * Makes the thumbnail images for the file cards. generateFor chooses by MIME type. Images and PDFs
 * whose content is only on local disk are decoded on a thread pool at the service's size. Every
 * other file, including any sealed object, gets a drawn sheet labelled with its extension, cached
 * per label. Pool work goes through runOnPool, which returns a QFuture awaited as a Task; the
 * newest request gets the highest priority.
 */
#include "documents/thumbnail_service.h"

#include "exceptions/halvora_exception.h"
#include "l10n/error_texts.h"

#include <QCoroFuture>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPdfDocument>
#include <QPromise>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

QCoro::Task<QImage> awaitImage(QFuture<QImage> future) {
    co_return co_await future;
}

} // namespace

ThumbnailService::ThumbnailService(int size, int maxThreads)
    : m_size(size) {
    // At least one thread, so a zero or negative count still runs the work.
    m_pool.setMaxThreadCount(std::max(1, maxThreads));
}

ThumbnailService::~ThumbnailService() {
    // Destruction waits for the jobs already running or queued, so none is still running once the
    // service is gone.
    m_pool.waitForDone();
}

bool ThumbnailService::hasLocalContent(const FileModel &file) {
    // Only a file that is not a sealed object and has a real local path: entries listed from the
    // server have an empty path, and "/" does not count as one.
    return file.objectId.isEmpty() && !file.localPath.isEmpty() &&
           file.localPath != QLatin1String("/");
}

QString ThumbnailService::label(const QString &name) {
    // Taken from the last dot: "archive.tar.gz" gives "GZ" and "report.markdown" gives "MARK". A
    // name without a dot, or one ending in a dot, gives an empty label.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    return name.mid(dot + 1).left(4).toUpper();
}

QSize ThumbnailService::fittedSize(QSizeF source, int size) {
    if (source.isEmpty())
        return {};
    // The smaller of the two ratios fits both sides: 4000 × 3000 at size 128 scales by 0.032 to
    // 128 × 96.
    const double scale = std::min(size / source.width(), size / source.height());
    // Each side is at least 1: a 10000 × 10 banner would otherwise round its height to 0.
    return {std::max(1, int(std::lround(source.width() * scale))),
            std::max(1, int(std::lround(source.height() * scale)))};
}

QImage ThumbnailService::imageThumbnailBlocking(const QString &path, int size) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // The size as stored; the orientation is applied after decoding, and fitting a square is
    // the same either way round.
    const QSize stored = reader.size();
    // An invalid size means the reader could not read the image's header, so decoding is not
    // tried.
    if (!stored.isValid())
        throw FormatError(QStringLiteral("Cannot decode the image %1: %2")
                              .arg(QFileInfo(path).fileName(), reader.errorString()),
                          ErrorTexts::thumbnailFailed(QFileInfo(path).fileName()));
    // Decoded straight at the size shown: the codec scales while it reads.
    reader.setScaledSize(fittedSize(stored, size));
    QImage image = reader.read();
    if (image.isNull())
        throw FormatError(QStringLiteral("Cannot decode the image %1: %2")
                              .arg(QFileInfo(path).fileName(), reader.errorString()),
                          ErrorTexts::thumbnailFailed(QFileInfo(path).fileName()));
    return image;
}

QImage ThumbnailService::pdfThumbnailBlocking(const QString &path, int size) {
    QPdfDocument document;
    const QPdfDocument::Error error = document.load(path);
    if (error != QPdfDocument::Error::None || document.pageCount() < 1)
        throw FormatError(QStringLiteral("Cannot open the PDF %1").arg(QFileInfo(path).fileName()),
                          ErrorTexts::thumbnailFailed(QFileInfo(path).fileName()));
    // The first page's size in points is fitted to the square: an A4 page of 595 × 842 at size 128
    // gives 90 × 128 pixels.
    const QSize target = fittedSize(document.pagePointSize(0), size);
    if (target.isEmpty())
        throw FormatError(
            QStringLiteral("The PDF %1 has an empty first page").arg(QFileInfo(path).fileName()),
            ErrorTexts::thumbnailFailed(QFileInfo(path).fileName()));
    const QImage page = document.render(0, target);
    document.close();
    if (page.isNull())
        throw FormatError(
            QStringLiteral("Cannot render the PDF %1").arg(QFileInfo(path).fileName()),
            ErrorTexts::thumbnailFailed(QFileInfo(path).fileName()));
    // The page is drawn onto an opaque white image, so any transparent areas of the render show as
    // paper.
    QImage onWhite(target, QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    QPainter painter(&onWhite);
    painter.drawImage(0, 0, page);
    return onWhite;
}

QImage ThumbnailService::genericThumbnail(const QString &name, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    // A sheet with a folded corner, 112 of 128 high, centred.
    const double icon = size * 112.0 / 128.0;
    const double width = icon * 0.75;
    const QRectF sheet((size - width) / 2, (size - icon) / 2, width, icon);
    const double fold = width * 0.3;
    QPainterPath outline;
    outline.moveTo(sheet.topLeft());
    outline.lineTo(sheet.right() - fold, sheet.top());
    outline.lineTo(sheet.right(), sheet.top() + fold);
    outline.lineTo(sheet.bottomRight());
    outline.lineTo(sheet.bottomLeft());
    outline.closeSubpath();
    painter.setPen(QPen(QColor(0x75, 0x75, 0x75), size / 40.0));
    painter.setBrush(QColor(0xF5, 0xF5, 0xF5));
    painter.drawPath(outline);
    QPainterPath corner;
    corner.moveTo(sheet.right() - fold, sheet.top());
    corner.lineTo(sheet.right() - fold, sheet.top() + fold);
    corner.lineTo(sheet.right(), sheet.top() + fold);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(corner);

    // Text needs the fonts of a GUI application; without one the sheet stays unlabelled.
    const QString text = label(name);
    if (!text.isEmpty() && qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QFont font;
        font.setBold(true);
        // Integer division gives 12 pixels at size 128; the size never goes below 6 (size 32 alone
        // would give 3).
        font.setPixelSize(std::max(6, size * 12 / 128));
        painter.setFont(font);
        painter.setPen(QColor(0x42, 0x42, 0x42));
        painter.drawText(sheet, Qt::AlignCenter, text);
    }
    return image;
}

QImage ThumbnailService::cachedGeneric(const QString &name) {
    // Keyed by label, not by name: every ".pdf" file shares one image, and all unlabelled names
    // share the empty key.
    const QString key = label(name);
    auto it = m_generic.constFind(key);
    if (it == m_generic.cend())
        it = m_generic.insert(key, genericThumbnail(name, m_size));
    return *it;
}

QCoro::Task<QImage> ThumbnailService::runOnPool(std::function<QImage()> work) {
    // The promise is shared with the pool job, which outlives this call; start() marks the future
    // as running before any result arrives.
    auto promise = std::make_shared<QPromise<QImage>>();
    QFuture<QImage> future = promise->future();
    promise->start();
    // The latest request runs first: it is for the card the user is looking at now.
    m_pool.start(
        [promise, work = std::move(work)]() {
            try {
                // An exception from the work is stored in the future instead of escaping the pool
                // thread, so it goes to whoever awaits the image.
                promise->addResult(work());
            } catch (...) {
                promise->setException(std::current_exception());
            }
            promise->finish();
        },
        ++m_nextPriority);
    return awaitImage(future);
}

QCoro::Task<QImage> ThumbnailService::generateImageThumbnail(FileModel file) {
    if (!hasLocalContent(file))
        return generateThumbnail(file);
    // Only the path and the size are copied into the job, so it touches neither the file nor the
    // service.
    const QString path = file.localPath;
    const int size = m_size;
    return runOnPool([path, size] { return imageThumbnailBlocking(path, size); });
}

QCoro::Task<QImage> ThumbnailService::generatePdfThumbnail(FileModel file) {
    if (!hasLocalContent(file))
        return generateThumbnail(file);
    const QString path = file.localPath;
    const int size = m_size;
    return runOnPool([path, size] { return pdfThumbnailBlocking(path, size); });
}

QCoro::Task<QImage> ThumbnailService::generateThumbnail(FileModel file) {
    QFuture<QImage> ready = QtFuture::makeReadyFuture(cachedGeneric(file.name));
    return awaitImage(ready);
}

QCoro::Task<QImage> ThumbnailService::generateFor(FileModel file) {
    if (file.mimeType.startsWith(QLatin1String("image/")))
        return generateImageThumbnail(std::move(file));
    if (file.mimeType == QLatin1String("application/pdf"))
        return generatePdfThumbnail(std::move(file));
    return generateThumbnail(std::move(file));
}
