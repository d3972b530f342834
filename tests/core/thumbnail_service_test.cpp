// Thumbnails from tiny generated pictures and PDFs: fitted sizes, orientation, failures, and
// the generic icon for files whose content is not on this disk.
#include "common/await_task.h"
#include "common/tiny_pdf.h"
#include "documents/thumbnail_service.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ThumbnailServiceTest : public ::testing::Test {
protected:
    QString save(const QString &name, const QImage &image, const char *format) {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(image.save(path, format));
        return path;
    }
    QString write(const QString &name, const QByteArray &bytes) {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    static FileModel fileAt(const QString &path, const QString &mimeType) {
        FileModel file;
        file.name = QFileInfo(path).fileName();
        file.localPath = path;
        file.mimeType = mimeType;
        return file;
    }

    // A JPEG whose EXIF orientation says "turn 90 degrees clockwise to show".
    static QByteArray rotatedJpeg(const QImage &stored) {
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(stored.save(&buffer, "JPEG", 95));
        const QByteArray tiff = QByteArray::fromHex("4d4d002a00000008" // big-endian, IFD at 8
                                                    "0001"             // one entry
                                                    "011200030000000100060000" // orientation 6
                                                    "00000000");               // no next IFD
        // The explicit length keeps the two NUL bytes of the Exif header, where a plain C string
        // would end.
        const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
        QByteArray app1 = QByteArray::fromHex("ffe1");
        // The segment length is big-endian and counts its own two bytes plus the payload, but not
        // the ffe1 marker.
        app1.append(char((payload.size() + 2) >> 8));
        app1.append(char((payload.size() + 2) & 0xff));
        app1 += payload;
        return jpeg.left(2) + app1 + jpeg.mid(2);
    }

    QTemporaryDir m_dir;
    ThumbnailService m_service;
};

// Each picture fits a 128 square keeping its ratio: 1000x500 halves to 128x64, 1x20000 keeps its
// single column at 1x128, and 10x20 is enlarged to 64x128. Every file is labelled image/png,
// including the JPEG and BMP, so these sizes are expected whatever the real format.
TEST_F(ThumbnailServiceTest, PicturesFitTheSquareWithTheirAspectRatio) {
    QImage wide(1000, 500, QImage::Format_RGB32);
    wide.fill(Qt::green);
    QImage thin(1, 20000, QImage::Format_RGB32);
    thin.fill(Qt::black);
    QImage tiny(10, 20, QImage::Format_RGB32);
    tiny.fill(Qt::white);
    const struct {
        QString path;
        QSize expected;
    } cases[] = {{save("wide.png", wide, "PNG"), {128, 64}},
                 {save("wide.jpg", wide, "JPEG"), {128, 64}},
                 {save("thin.png", thin, "PNG"), {1, 128}},
                 {save("tiny.bmp", tiny, "BMP"), {64, 128}}};
    for (const auto &c : cases) {
        const QImage image =
            awaitTask(m_service.generateImageThumbnail(fileAt(c.path, "image/png")));
        EXPECT_EQ(image.size(), c.expected) << c.path.toStdString();
    }
}

// The stored 200x100 picture is red on the left half and blue on the right. Orientation 6 turns it
// to 100x200, fitted to 64x128, with the red half on top and the blue below; the 200 thresholds
// allow for JPEG colour loss.
TEST_F(ThumbnailServiceTest, PhotosAreTurnedUprightByTheirOrientation) {
    QImage stored(200, 100, QImage::Format_RGB32);
    stored.fill(Qt::red);
    for (int y = 0; y < 100; ++y)
        for (int x = 100; x < 200; ++x)
            stored.setPixelColor(x, y, Qt::blue);
    const QString path = write("turned.jpg", rotatedJpeg(stored));
    const QImage image = awaitTask(m_service.generateImageThumbnail(fileAt(path, "image/jpeg")));
    ASSERT_EQ(image.size(), QSize(64, 128));
    // Turned clockwise, the stored left (red) half is on top.
    EXPECT_GT(image.pixelColor(32, 16).red(), 200);
    EXPECT_GT(image.pixelColor(32, 112).blue(), 200);
}

// A wide first page fits to 128x64; the expectations read blue near the left edge and white near
// the right.
TEST_F(ThumbnailServiceTest, FirstPdfPageOnWhite) {
    const QString path = write("wide.pdf", tinyPdf());
    const QImage image = awaitTask(m_service.generatePdfThumbnail(fileAt(path, "application/pdf")));
    ASSERT_EQ(image.size(), QSize(128, 64));
    EXPECT_EQ(image.pixelColor(20, 32), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(110, 32), QColor(Qt::white));
}

// Three failures: bytes that are no image, a path with no file, and text given as a PDF.
TEST_F(ThumbnailServiceTest, UnreadableContentFails) {
    const QString garbage = write("garbage.png", QByteArray(512, '\x17'));
    const QString fakePdf = write("fake.pdf", "not a pdf at all");
    EXPECT_ANY_THROW(awaitTask(m_service.generateImageThumbnail(fileAt(garbage, "image/png"))));
    EXPECT_ANY_THROW(awaitTask(
        m_service.generateImageThumbnail(fileAt(m_dir.filePath("gone.png"), "image/png"))));
    EXPECT_ANY_THROW(awaitTask(m_service.generatePdfThumbnail(fileAt(fakePdf, "application/pdf"))));
}

// Four files without usable local content: one with objectId set whose content lies in the Nolt,
// one listed at a folder path from an opened Nolt, one with no path, and one at the root. Each
// must give exactly the generic icon for the same name at size 128. The real file without an
// objectId instead gets a fitted 128x128 picture.
TEST_F(ThumbnailServiceTest, FilesWithoutLocalContentGetTheGenericIcon) {
    QImage picture(300, 300, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString real = save("real.png", picture, "PNG");
    const QImage generic = ThumbnailService::genericThumbnail("real.png", 128);

    FileModel sealed = fileAt(real, "image/png");
    sealed.objectId = QStringLiteral("object-1");       // its content lies in the Nolt only
    FileModel opened = fileAt("/reports", "image/png"); // as an opened Nolt lists it
    opened.objectId = QStringLiteral("object-2");
    FileModel edited = fileAt(QString(), "image/png");
    FileModel root = fileAt("/", "application/pdf");
    // Taken by value, so renaming each copy leaves the originals alone; the shared name makes
    // every icon comparable with generic.
    for (FileModel file : {sealed, opened, edited, root}) {
        file.name = QStringLiteral("real.png");
        EXPECT_FALSE(ThumbnailService::hasLocalContent(file));
        const QImage image = awaitTask(m_service.generateFor(file));
        EXPECT_EQ(image, generic) << file.localPath.toStdString();
    }
    EXPECT_EQ(awaitTask(m_service.generateFor(fileAt(real, "image/png"))).size(), QSize(128, 128));
}

// Labels are the last extension in capitals, cut to four characters ("markdown" gives "MARK"), and
// empty when there is no extension or the extension is empty.
TEST(ThumbnailLabels, ExtensionsBecomeShortCapitals) {
    const struct {
        const char *name;
        const char *label;
    } cases[] = {{"report.pdf", "PDF"}, {"photo.jpeg", "JPEG"}, {"archive.tar.gz", "GZ"},
                 {"README", ""},        {"x.markdown", "MARK"}, {"trailing.", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(ThumbnailService::label(QString::fromUtf8(c.name)), QString::fromUtf8(c.label))
            << c.name;
    EXPECT_EQ(ThumbnailService::fittedSize(QSizeF(1000, 500), 128), QSize(128, 64));
    // As with the 1x20000 picture, the short side is kept at one pixel rather than rounded to
    // zero.
    EXPECT_EQ(ThumbnailService::fittedSize(QSizeF(20000, 1), 128), QSize(128, 1));
}

} // namespace
