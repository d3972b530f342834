/*
 * Builds the certificate PDF in memory. After the badge and the font are checked, the page is
 * described as a column of Blocks and each text block is wrapped to the paint width. The longest
 * shortenable texts then lose lines until the column and the badge fit, and the lines are painted
 * with the badge and a QR code beside it. All measuring and drawing uses the PDF writer's device
 * units, ten per point at 720 dpi, so the layout and the painting agree. verificationText feeds
 * both the QR code and the XMP metadata.
 */
#include "documents/nolt_certificate.h"

#include "api/api_service.h"
#include "exceptions/halvora_exception.h"
#include "l10n/error_texts.h"
#include "models/shared_with_dto.h"
#include "models/wire_date_time.h"
#include "platform/safe_file_name.h"

#include <QBuffer>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextLayout>

#include <qrencode.h>

#include <memory>

namespace {

// 2 / 2.54 × 72 ≈ 56.69 points, the same margin on all four sides.
constexpr qreal kMarginPoints = 56.69; // 2 cm
constexpr int kResolution = 720;       // device units per inch: ten per point
// 720 / 72 = 10, so points(80) for the QR code is 800 device units.
constexpr qreal kUnitsPerPoint = kResolution / 72.0;
constexpr qreal kBadgePoints = 100.0;
constexpr qreal kQrPoints = 80.0;
constexpr qreal kQrGapPoints = 16.0;
// 46 dashes, the words, then 46 dashes again: 104 characters, laid out centred at 14 points.
const QString kEndOfTitle =
    QString(46, QLatin1Char('-')) + QStringLiteral("End of Title") + QString(46, QLatin1Char('-'));

qreal points(qreal value) {
    return value * kUnitsPerPoint;
}

// The family of the embedded Roboto Regular, loaded once per process.
QString robotoFamily() {
    // Loaded from the Qt resource on the first call only; an empty family stays cached, so every
    // later call throws as well.
    static const QString family = [] {
        QFile file(QString::fromLatin1(NoltCertificate::kFontResource));
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        const int id = QFontDatabase::addApplicationFontFromData(file.readAll());
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QString() : families.first();
    }();
    if (family.isEmpty())
        throw GeneralError(QStringLiteral("The certificate's font could not be loaded"),
                           ErrorTexts::certificateFailed());
    return family;
}

QFont certificateFont(qreal pointSize) {
    QFont font(robotoFamily());
    font.setPointSizeF(pointSize);
    font.setWeight(QFont::Normal);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

// Control characters would show as boxes or break lines where the layout does not expect it.
QString printable(const QString &text) {
    QString result;
    result.reserve(text.size());
    for (const QChar c : text)
        result += (c.category() == QChar::Other_Control) ? QLatin1Char(' ') : c;
    return result;
}

// One block of the column: empty space, or text in lines.
struct Block {
    qreal spacePoints = 0;
    QString text;
    qreal pointSize = 0;
    QColor color = Qt::black;
    bool centred = false;
    bool shortenable = false; // may be cut to the room left, ending in "…"
    bool title = false;
    // Filled by layoutBlock and empty until then, so height() of a text block that has not been
    // laid out is 0.
    QStringList lines;    // after layout
    qreal lineHeight = 0; // device units

    qreal height() const {
        // A space block has no lines: space(10) is 100 device units high. A text block is its
        // lineSpacing times its line count.
        return spacePoints > 0 ? points(spacePoints) : lineHeight * lines.size();
    }
};

Block space(qreal pointsHigh) {
    Block block;
    block.spacePoints = pointsHigh;
    return block;
}

Block text(QString content, qreal size, bool shortenable = false) {
    Block block;
    block.text = std::move(content);
    block.pointSize = size;
    block.shortenable = shortenable;
    return block;
}

// The lines of `content` within `width`, broken at word boundaries or, for an unbroken run,
// anywhere. With maxLines > 0, at most that many; the last one of a cut text ends in "…".
QStringList wrap(const QString &content, const QFont &font, QPaintDevice *device, qreal width,
                 int maxLines) {
    QStringList lines;
    bool cut = false;
    const QStringList paragraphs = printable(content).split(QLatin1Char('\n'));
    QString rest;
    for (qsizetype p = 0; p < paragraphs.size() && !cut; ++p) {
        const QString &paragraph = paragraphs[p];
        QTextLayout layout(paragraph, font, device);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            // The check comes after setLineWidth: a valid line beyond maxLines proves the text
            // does not fit, and that marks it cut. With maxLines 2 and a text that needs three
            // lines, the third line sets cut and the second is taken back into rest. The result is
            // the first line plus the elided second, two lines in all.
            line.setLineWidth(width);
            if (maxLines > 0 && lines.size() == maxLines) {
                cut = true;
                break;
            }
            // Lines are slices of the paragraph, so the spaces at a break stay at the end of a
            // line; rest.trimmed() drops them before the ellipsis.
            lines << paragraph.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
        if (cut) {
            // The last line kept gets what follows it, shortened to the width with "…".
            rest = lines.takeLast();
            rest += QLatin1Char(' ');
        }
    }
    if (cut) {
        const QFontMetricsF metrics(font, device);
        // Appending ellipses before eliding makes the line end in "…" whether the text fits or
        // elidedText cuts it; the check below covers any other result.
        QString ended = metrics.elidedText(rest.trimmed() + QStringLiteral(" \u2026\u2026"),
                                           Qt::ElideRight, width);
        if (!ended.endsWith(QChar(0x2026)))
            ended += QChar(0x2026);
        lines << ended;
    }
    return lines;
}

// maxLines 0 leaves the number of lines free; space blocks get no font and no lines.
void layoutBlock(Block &block, QPaintDevice *device, qreal width, int maxLines = 0) {
    if (block.spacePoints > 0)
        return;
    const QFont font = certificateFont(block.pointSize);
    // Measured on the PDF writer, so the line height is in its device units, as Block::height
    // expects.
    block.lineHeight = QFontMetricsF(font, device).lineSpacing();
    block.lines = wrap(block.text, font, device, width, maxLines);
}

// The QR code's modules, true for dark; empty when the text cannot be encoded.
QList<QList<bool>> qrModules(const QString &content) {
    const QByteArray utf8 = content.toUtf8();
    // Version 0 lets libqrencode pick the smallest symbol that holds the bytes; level M and 8-bit
    // mode encode the UTF-8 bytes as they are.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), &QRcode_free);
    QList<QList<bool>> rows;
    // A null code means the text could not be encoded, and drawQr then draws nothing.
    if (!code)
        return rows;
    for (int y = 0; y < code->width; ++y) {
        QList<bool> row;
        for (int x = 0; x < code->width; ++x)
            row << bool(code->data[y * code->width + x] & 1);
        rows << row;
    }
    return rows;
}

void drawQr(QPainter &painter, const QRectF &area, const QList<QList<bool>> &modules) {
    const int count = int(modules.size());
    if (count == 0)
        return;
    constexpr int kQuiet = 4;
    // The area holds the symbol plus a quiet zone of four modules on each side: 25 modules in the
    // 800-unit area give 800 / 33 ≈ 24.2 units per module.
    const qreal module = area.width() / (count + 2 * kQuiet);
    // Painted white first, so the quiet zone shows white whatever lies beneath it.
    painter.fillRect(area, Qt::white);
    QPainterPath dark;
    for (int y = 0; y < count; ++y)
        for (int x = 0; x < count; ++x)
            if (modules[y][x])
                dark.addRect(area.left() + (x + kQuiet) * module,
                             area.top() + (y + kQuiet) * module, module, module);
    // Winding fill keeps touching or overlapping squares dark, and one path gives a single fill
    // for the whole symbol.
    dark.setFillRule(Qt::WindingFill);
    painter.fillPath(dark, Qt::black);
}

QByteArray xmpPacket(const GetNoltDto &record) {
    // Every value is escaped for XML before it goes into the packet; the description is the same
    // text the QR code holds.
    const QString description = NoltCertificate::verificationText(record).toHtmlEscaped();
    const QString title = QString::fromUtf8(NoltCertificate::kTitle).toHtmlEscaped();
    return QStringLiteral(
               "<?xpacket begin=\"\uFEFF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
               "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
               "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
               "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
               "<dc:title><rdf:Alt><rdf:li "
               "xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>\n"
               "<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">%2</rdf:li></rdf:Alt>"
               "</dc:description>\n"
               "<dc:identifier>%3</dc:identifier>\n"
               "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>")
        .arg(title, description, record.noltId.toHtmlEscaped())
        .toUtf8();
}

} // namespace

QString NoltCertificate::isoText(const QDateTime &value) {
    return formatWireDateTime(value);
}

QString NoltCertificate::verificationText(const GetNoltDto &record) {
    return QStringLiteral("NOLT ID: ") + record.noltId + QStringLiteral("\nSHA-256: ") +
           record.hash;
}

QString NoltCertificate::fileName(const QString &noltName) {
    return QStringLiteral("NOLT certificate for ") + noltName;
}

QString NoltCertificate::safeFileName(const QString &noltName) {
    // File systems take names of up to 255 bytes: a long Nolt name is cut, room left for ".pdf".
    constexpr qsizetype kMaxNameBytes = 240;
    QString name =
        SafeFileName::make(fileName(noltName), SafeFileName::Unsafe::replaced, kMaxNameBytes);
    // "x" and "x.pdf" both give "NOLT certificate for x.pdf"; the 240-byte cap plus ".pdf" stays
    // within 255 bytes.
    if (!name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        name += QStringLiteral(".pdf");
    return name;
}

QCoro::Task<QByteArray> NoltCertificate::make(ApiService &api, GetNoltDto record) {
    const SharedWithDto owners = co_await api.getNoltOwners(record.noltId);
    // The generation time is the local current time, which isoText prints without "Z".
    co_return build(record, owners.users, QDateTime::currentDateTime());
}

QByteArray NoltCertificate::build(const GetNoltDto &record, const QStringList &owners,
                                  const QDateTime &generatedAt) {
    // Both resources are checked before the writer is opened, so a missing one fails before
    // anything is written.
    const QImage badge(QString::fromLatin1(kBadgeResource));
    if (badge.isNull())
        throw GeneralError(QStringLiteral("The certificate's badge could not be loaded"),
                           ErrorTexts::certificateFailed());
    robotoFamily(); // fails early when the font is missing

    QByteArray bytes;
    // The writer writes through the buffer into `bytes`, which holds the whole PDF once the
    // painter has ended.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(kResolution);
    writer.setPageLayout(QPageLayout(
        QPageSize(QPageSize::A4), QPageLayout::Portrait,
        QMarginsF(kMarginPoints, kMarginPoints, kMarginPoints, kMarginPoints), QPageLayout::Point));
    writer.setTitle(QString::fromUtf8(kTitle));
    writer.setCreator(QStringLiteral("Halvora Vantrel+"));
    writer.setDocumentXmpMetadata(xmpPacket(record));

    QPainter painter;
    if (!painter.begin(&writer))
        throw GeneralError(QStringLiteral("The certificate could not be written"),
                           ErrorTexts::certificateFailed());
    // The paint area inside the margins, in device units. A4 is about 595 × 842 points; less 2 ×
    // 56.69 each way, that is about 4816 × 7286 units. Painter coordinates start at its top-left
    // corner, which is why y starts at 0.
    const QRectF page = writer.pageLayout().paintRectPixels(kResolution);
    const qreal width = page.width();

    const QColor accent = QColor::fromRgba(kAccentColor);
    QList<Block> blocks;
    // The column from top to bottom. Only the name, description, creator and owners are
    // shortenable, so the id, the dates and the hash always print in full.
    blocks << space(20);
    Block title = text(QString::fromUtf8(kTitle), 20);
    title.centred = true;
    title.color = accent;
    title.title = true;
    blocks << title << space(30);
    blocks << text(QStringLiteral("Noltcase\u2122 (NOLT\u2122) ID: "), 14)
           << text(record.noltId, 13) << space(10);
    blocks << text(QStringLiteral("NOLT Name: ") + record.name, 14, true) << space(10);
    blocks << text(QStringLiteral("NOLT Description: ") + record.description, 14, true)
           << space(10);
    blocks << text(QStringLiteral("NOLT Creator: ") + record.createdBy, 14, true) << space(10);
    blocks << text(QStringLiteral("NOLT Content Owner(s): ") + owners.join(QStringLiteral(", ")),
                   14, true)
           << space(10);
    blocks << text(QStringLiteral("NOLT Creation Date: ") + isoText(record.creationTimestamp), 14)
           << space(10);
    blocks << text(QStringLiteral("Date of Title Generation: ") + isoText(generatedAt), 14)
           << space(10);
    blocks << text(QStringLiteral("Signed by NOLT hash:"), 14) << text(record.hash, 13)
           << space(10);
    Block end = text(kEndOfTitle, 14);
    end.centred = true;
    blocks << end << space(20);
    Block statement = text(
        QStringLiteral("Halvora certifies that the NOLT and its NOLT Contents are unchanged from "
                       "the time of creation, and that the verification of NOLT Creator has not "
                       "changed since the NOLT Creation."),
        12);
    statement.color = accent;
    blocks << statement << space(20);

    // The texts that come from the server may be long: while the column does not fit on the
    // page, the longest of them loses a line (its last line then ends in "…").
    for (Block &block : blocks)
        layoutBlock(block, &writer, width);
    const QSizeF badgeSize =
        QSizeF(badge.size())
            .scaled(QSizeF(points(kBadgePoints), points(kBadgePoints)), Qt::KeepAspectRatio);
    // The badge's height is part of the column; the QR code sits beside the badge and adds none.
    const auto columnHeight = [&blocks, &badgeSize] {
        qreal height = badgeSize.height();
        for (const Block &block : blocks)
            height += block.height();
        return height;
    };
    // Each pass shortens one block by one line and lays it out again, so the loop ends once the
    // column fits or no shortenable block has two lines left.
    while (columnHeight() > page.height()) {
        qsizetype longest = -1;
        for (qsizetype i = 0; i < blocks.size(); ++i)
            if (blocks[i].shortenable && blocks[i].lines.size() > 1 &&
                (longest < 0 || blocks[i].lines.size() > blocks[longest].lines.size()))
                longest = i;
        if (longest < 0)
            break; // every long text is down to one line
        // With maxLines one below the current count, wrap ends the block's last kept line in "…".
        layoutBlock(blocks[longest], &writer, width, int(blocks[longest].lines.size()) - 1);
    }

    qreal y = 0;
    for (const Block &block : blocks) {
        if (block.spacePoints > 0) {
            y += block.height();
            continue;
        }
        const QFont font = certificateFont(block.pointSize);
        const QFontMetricsF metrics(font, &writer);
        painter.setFont(font);
        painter.setPen(block.color);
        for (const QString &line : block.lines) {
            // A centred line starts at half the room left over: a 3000-unit line in a 4816-unit
            // column starts at 908.
            const qreal x = block.centred ? (width - metrics.horizontalAdvance(line)) / 2 : 0;
            // QPainter draws text from its baseline, so the line's top is moved down by the
            // ascent.
            const QPointF origin(x, y + metrics.ascent());
            painter.drawText(origin, line);
            if (block.title) {
                // Bold from the regular face: the letters' outline stroked over them.
                // A path takes its font's size in pixels: one point is kUnitsPerPoint of them.
                QFont pathFont = font;
                pathFont.setPixelSize(qRound(block.pointSize * kUnitsPerPoint));
                QPainterPath outline;
                outline.addText(origin, pathFont, line);
                painter.strokePath(outline, QPen(block.color, points(0.6)));
            }
            // Lines advance by the same line spacing that layoutBlock counted, so the painted
            // column matches columnHeight.
            y += block.lineHeight;
        }
    }

    // The badge is centred under the last block, at the height the column measured.
    const QRectF badgeArea(QPointF((width - badgeSize.width()) / 2, y), badgeSize);
    painter.drawImage(badgeArea, badge);
    // The QR square starts 160 units right of the badge, is centred on the badge's middle height,
    // and is 800 units on each side.
    const QRectF qrArea(badgeArea.right() + points(kQrGapPoints),
                        badgeArea.center().y() - points(kQrPoints) / 2, points(kQrPoints),
                        points(kQrPoints));
    drawQr(painter, qrArea, qrModules(verificationText(record)));

    // end() finishes the PDF; its failure is reported in the same way as a failed begin().
    if (!painter.end())
        throw GeneralError(QStringLiteral("The certificate could not be written"),
                           ErrorTexts::certificateFailed());
    return bytes;
}
