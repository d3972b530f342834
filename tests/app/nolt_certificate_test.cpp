// The Nolt certificate read back with the PDF library: its rows, its one page, its font, its
// colours and its QR code.
#include "documents/nolt_certificate.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The name holds a non-ASCII letter, to check the font covers it. The creation time carries 250
// ms, which must show as ".250Z". The hash is 64 hex digits that must appear whole.
GetNoltDto sampleRecord() {
    GetNoltDto record;
    record.noltId = QStringLiteral("demo.0123456789abcdef0123456789abcdef");
    record.name = QStringLiteral("Quarterly ő report");
    record.description = QStringLiteral("Figures of the third quarter");
    record.createdBy = QStringLiteral("avery.admin@demo.halvora.test");
    record.creationTimestamp = QDateTime(QDate(2024, 5, 1), QTime(10, 0, 0, 250), Qt::UTC);
    record.hash =
        QStringLiteral("9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08");
    return record;
}

// Keeps the PDF bytes, the buffer reading them and the document reading the buffer alive together.
// Members are destroyed in reverse order, so the document goes first and the bytes last.
struct Loaded {
    QByteArray bytes;
    std::unique_ptr<QBuffer> buffer;
    std::unique_ptr<QPdfDocument> document;
};

// The document's load status is left for the caller to check.
Loaded load(QByteArray bytes) {
    Loaded loaded;
    loaded.bytes = std::move(bytes);
    loaded.buffer = std::make_unique<QBuffer>(&loaded.bytes);
    loaded.buffer->open(QIODevice::ReadOnly);
    loaded.document = std::make_unique<QPdfDocument>();
    loaded.document->load(loaded.buffer.get());
    return loaded;
}

// Reads page 0 only. Both CRLF and a lone CR become LF, each line is trimmed and empty lines are
// dropped, so comparisons ignore line endings and indentation.
QStringList linesOf(QPdfDocument &document) {
    QString text = document.getAllText(0).text();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines;
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    return lines;
}

// A local time with 6 ms, so the generation line must show ".006" with no zone suffix, unlike the
// UTC creation time.
const QDateTime kGenerated(QDate(2026, 12, 14), QTime(15, 4, 5, 6), Qt::LocalTime);

} // namespace

TEST(NoltCertificate, HoldsEveryRowInOrderOnOneA4Page) {
    const GetNoltDto record = sampleRecord();
    auto loaded = load(NoltCertificate::build(
        record, {QStringLiteral("avery.admin@demo.halvora.test"), QStringLiteral("blake")},
        kGenerated));
    QPdfDocument &document = *loaded.document;
    ASSERT_EQ(document.status(), QPdfDocument::Status::Ready);
    EXPECT_EQ(document.pageCount(), 1);
    const QSizeF size = document.pagePointSize(0);
    // The page must be A4 in points, 595.28 by 841.89, within half a point.
    EXPECT_NEAR(size.width(), 595.28, 0.5);
    EXPECT_NEAR(size.height(), 841.89, 0.5);
    // The owners appear joined by ", " in the order given.
    const QStringList expected{
        QStringLiteral("Noltcase™ Certificate of Title"),
        QStringLiteral("Noltcase™ (NOLT™) ID:"),
        record.noltId,
        QStringLiteral("NOLT Name: Quarterly ő report"),
        QStringLiteral("NOLT Description: Figures of the third quarter"),
        QStringLiteral("NOLT Creator: avery.admin@demo.halvora.test"),
        QStringLiteral("NOLT Content Owner(s): avery.admin@demo.halvora.test, blake"),
        QStringLiteral("NOLT Creation Date: 2024-05-01T10:00:00.250Z"),
        QStringLiteral("Date of Title Generation: 2026-12-14T15:04:05.006"),
        QStringLiteral("Signed by NOLT hash:"),
        record.hash,
    };
    const QStringList lines = linesOf(document);
    ASSERT_GE(lines.size(), expected.size()) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.mid(0, expected.size()), expected) << lines.join('\n').toStdString();
    // The text reader joins a line that ends in "-" with the next one.
    EXPECT_TRUE(lines.value(expected.size())
                    .startsWith(QString(46, QLatin1Char('-')) + QStringLiteral("End of Title") +
                                QString(46, QLatin1Char('-'))));
    // Joining the lines with spaces lets the sentence match wherever the page wraps it.
    EXPECT_TRUE(lines.join(QLatin1Char(' '))
                    .contains(QStringLiteral("Halvora certifies that the NOLT and its NOLT "
                                             "Contents are unchanged from the time of")));
    EXPECT_EQ(document.metaData(QPdfDocument::MetaDataField::Title).toString(),
              QStringLiteral("Noltcase™ Certificate of Title"));
    // The id and the digest travel in the document's metadata too.
    EXPECT_TRUE(loaded.bytes.contains(("NOLT ID: " + record.noltId).toUtf8()));
    EXPECT_TRUE(loaded.bytes.contains(("SHA-256: " + record.hash).toUtf8()));
}

TEST(NoltCertificate, EmbedsRobotoAndNoOtherFont) {
    const QByteArray bytes = NoltCertificate::build(sampleRecord(), {}, kGenerated);
    // Setting DUMP_CERTIFICATE to a path writes the PDF there for inspection.
    if (qEnvironmentVariableIsSet("DUMP_CERTIFICATE")) {
        QFile out(QString::fromLocal8Bit(qgetenv("DUMP_CERTIFICATE")));
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
    }
    // Every font is a subset of Roboto with its program embedded.
    const QRegularExpression baseFont(QStringLiteral("/BaseFont\\s*/([A-Za-z0-9+_-]+)"));
    QStringList fonts;
    for (auto match = baseFont.globalMatch(QString::fromLatin1(bytes)); match.hasNext();)
        fonts << match.next().captured(1);
    ASSERT_FALSE(fonts.isEmpty());
    for (const QString &font : fonts)
        EXPECT_TRUE(font.contains(QStringLiteral("Roboto"))) << font.toStdString();
    // Equal counts mean every font descriptor carries an embedded TrueType program. At least one
    // must exist, and the file must stay within 300 KiB.
    EXPECT_EQ(bytes.count("/Type /FontDescriptor"), bytes.count("/FontFile2"));
    EXPECT_GE(bytes.count("/FontFile2"), 1);
    EXPECT_LE(bytes.size(), 300 * 1024);
}

TEST(NoltCertificate, WithoutOwnersNothingFollowsTheColon) {
    auto loaded = load(NoltCertificate::build(sampleRecord(), {}, kGenerated));
    // The lines are trimmed, so the check holds only if nothing but spaces follows the colon.
    EXPECT_TRUE(linesOf(*loaded.document).contains(QStringLiteral("NOLT Content Owner(s):")));
}

TEST(NoltCertificate, TwoBuildsDifferOnlyInTheGenerationLine) {
    const GetNoltDto record = sampleRecord();
    auto first = load(NoltCertificate::build(record, {QStringLiteral("a")}, kGenerated));
    auto second =
        load(NoltCertificate::build(record, {QStringLiteral("a")}, kGenerated.addSecs(61)));
    const QStringList a = linesOf(*first.document);
    const QStringList b = linesOf(*second.document);
    ASSERT_EQ(a.size(), b.size());
    QStringList differing;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            differing << a[i];
    ASSERT_EQ(differing.size(), 1);
    EXPECT_TRUE(differing.first().startsWith(QStringLiteral("Date of Title Generation: ")));
}

TEST(NoltCertificate, TheTitleIsInTheAccentColour) {
    auto loaded = load(NoltCertificate::build(sampleRecord(), {}, kGenerated));
    // Rendered at 2 pixels a point, twice the 596x842 page.
    const QImage page = loaded.document->render(0, QSize(1191, 1684)); // 2 pixels a point
    // The title's band: 20 points below the top margin, 20 points high, across the page.
    int accent = 0;
    // The rows run from int((56.69 + 20) * 2) = 153 to int((56.69 + 48) * 2) = 209, where 56.69
    // points is the top margin. A pixel counts if each channel is within 12 of the accent colour,
    // and more than 200 must match.
    for (int y = int((56.69 + 20) * 2); y < int((56.69 + 48) * 2); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (qAbs(c.red() - 45) <= 12 && qAbs(c.green() - 86) <= 12 &&
                qAbs(c.blue() - 122) <= 12)
                ++accent;
        }
    EXPECT_GT(accent, 200);
}

TEST(NoltCertificate, LongTextsAreShortenedToKeepOnePage) {
    GetNoltDto record = sampleRecord();
    // A 20000-character description, 200 owners and a 400-letter name with no break must still fit
    // on one page. The text is shortened with an ellipsis, while the hash and the end marker stay.
    record.description = QStringLiteral("lorem ipsum dolor ").repeated(1100).left(20000);
    QStringList owners;
    for (int i = 0; i < 200; ++i)
        owners << QStringLiteral("owner.number.%1@demo.halvora.test").arg(i);
    // An unbroken run must not run past the margin either.
    record.name = QString(400, QLatin1Char('W'));
    auto loaded = load(NoltCertificate::build(record, owners, kGenerated));
    QPdfDocument &document = *loaded.document;
    EXPECT_EQ(document.pageCount(), 1);
    const QString text = document.getAllText(0).text();
    EXPECT_TRUE(text.contains(QChar(0x2026)));
    EXPECT_TRUE(text.contains(record.hash));
    EXPECT_TRUE(text.contains(QStringLiteral("End of Title")));

    // Nothing is drawn on the margins: the page renders white there.
    QImage page(596, 842, QImage::Format_RGB32); // a pixel a point, on white
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        painter.drawImage(0, 0, document.render(0, page.size()));
    }
    if (qEnvironmentVariableIsSet("DUMP_CERTIFICATE"))
        page.save(QString::fromLocal8Bit(qgetenv("DUMP_CERTIFICATE")) + QStringLiteral(".png"));
    const int margin = 56;
    int outside = 0;
    QRect where;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            // The margin is 56 points, with one pixel of slack on each side. Any pixel there with
            // lightness below 200 counts, and where bounds them all for the failure message.
            const bool inMargin = x < margin - 1 || x > page.width() - margin + 1 ||
                                  y < margin - 1 || y > page.height() - margin + 1;
            if (inMargin && page.pixelColor(x, y).lightness() < 200) {
                ++outside;
                where |= QRect(x, y, 1, 1);
            }
        }
    EXPECT_EQ(outside, 0) << where.x() << "," << where.y() << " " << where.width() << "x"
                          << where.height();
    // The badge (gold and accent) sits inside the text area, at its bottom.
    int gold = 0;
    // Gold is counted only from the page's middle down to the bottom margin. More than 100
    // matching pixels must be found.
    for (int y = page.height() / 2; y < page.height() - margin; ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (c.red() > 170 && c.green() > 130 && c.green() < 190 && c.blue() < 90)
                ++gold;
        }
    EXPECT_GT(gold, 100);
}

TEST(NoltCertificate, TheQrCodeHoldsTheIdAndTheDigest) {
    const QString zbar = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    // The test is skipped, not failed, when the barcode reader is missing.
    if (zbar.isEmpty())
        GTEST_SKIP() << "zbarimg is not installed";
    const GetNoltDto record = sampleRecord();
    auto loaded = load(NoltCertificate::build(record, {}, kGenerated));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.png"));
    // Rendered at 3 pixels a point, so the code's modules are large enough to read.
    ASSERT_TRUE(loaded.document->render(0, QSize(1786, 2526)).save(path)); // 3 pixels a point
    QProcess process;
    // --raw prints only the payload and -q suppresses the reader's summary, so the output is the
    // decoded text plus a newline, which trimmed() removes.
    process.start(zbar, {QStringLiteral("--raw"), QStringLiteral("-q"), path});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()).trimmed(),
              NoltCertificate::verificationText(record));
    EXPECT_EQ(NoltCertificate::verificationText(record),
              QStringLiteral("NOLT ID: ") + record.noltId + QStringLiteral("\nSHA-256: ") +
                  record.hash);
}

TEST(NoltCertificate, TheSavedNameCannotLeaveTheFolder) {
    // Each case maps a record name to the saved file name. Separators and control characters
    // become '_', "../../" becomes four underscores, and trailing dots become one '_'. A name that
    // already ends in .pdf gets no second extension.
    const struct {
        const char *name;
        const char *saved;
    } cases[] = {
        {"Report", "NOLT certificate for Report.pdf"},
        {"../../etc/passwd", "NOLT certificate for ____etc_passwd.pdf"},
        {"a\\b/c", "NOLT certificate for a_b_c.pdf"},
        {"tab\there\n", "NOLT certificate for tab_here_.pdf"},
        {"already.pdf", "NOLT certificate for already.pdf"},
        {"ends with dots...", "NOLT certificate for ends with dots_.pdf"},
    };
    for (const auto &c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(NoltCertificate::safeFileName(name), QString::fromUtf8(c.saved)) << c.name;
        // fileName keeps the name as given and adds no extension.
        EXPECT_EQ(NoltCertificate::fileName(name), QStringLiteral("NOLT certificate for ") + name);
    }
    // A name too long for a file system is cut to fit one, whole characters kept.
    for (const QString &longName :
         {QString(1000, QLatin1Char('n')), QString::fromUtf8("\xf0\x9f\x93\x84").repeated(300)}) {
        const QString saved = NoltCertificate::safeFileName(longName);
        EXPECT_LE(saved.toUtf8().size(), 255);
        EXPECT_TRUE(saved.startsWith(QStringLiteral("NOLT certificate for ")));
        EXPECT_TRUE(saved.endsWith(QStringLiteral(".pdf")));
        // A UTF-8 round trip that changes nothing shows the cut did not split a surrogate pair.
        EXPECT_EQ(QString::fromUtf8(saved.toUtf8()), saved); // no half of a character left
    }
}
