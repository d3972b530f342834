/*
 * Draws the demo's two PDFs, a four-page quarterly report and a two-page partner agreement, by
 * painting on a QPdfWriter. The Document helper opens the writer and its painter together in its
 * constructor and keeps them for its whole life. Pages are therefore drawn strictly in order: the
 * content, then the footer, then newPage for the next page. Text blocks are laid out by a
 * QTextDocument at page width, and each html call returns the block's bottom edge so the caller
 * can place what follows, as the summary page does with its bar chart.
 */
#include "demo_documents.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>
#include <QTextDocument>

#include <array>
#include <stdexcept>

namespace demo_documents {

namespace {

// Text colour, and the highlight used for the title band and the last three bars of the chart.
const QColor kInk(0x1d, 0x2b, 0x3a);
const QColor kAccent(0x2e, 0x7d, 0xd1);

// A PDF of A4 pages with 2 cm margins, drawn in points.
class Document {
public:
    // The folder of path is made before the painter begins, so it exists when the file is written.
    // At 72 dpi one device unit is one point, so the 56-unit margins are about 2 cm and all later
    // coordinates are points inside the margins. If begin fails the constructor throws, so no
    // Document exists without an active painter. m_painter is declared after m_writer, so it is
    // destroyed first and finishes the file while the writer still exists.
    explicit Document(const QString &path, const QString &title)
        : m_writer(path) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        m_writer.setTitle(title);
        m_writer.setCreator(QStringLiteral("Halvora Demo"));
        m_writer.setResolution(72);
        m_writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                           QMarginsF(56, 56, 56, 56), QPageLayout::Point));
        if (!m_painter.begin(&m_writer))
            throw std::runtime_error("cannot write " + path.toStdString());
        m_painter.setRenderHint(QPainter::Antialiasing);
    }

    QPainter &painter() { return m_painter; }
    // The area inside the margins, with the origin at the top-left margin corner.
    QRectF page() const { return QRectF(0, 0, m_writer.width(), m_writer.height()); }

    void newPage() { m_writer.newPage(); }

    // Rich text in a box of the page's width from `top`; answers where it ends.
    qreal html(qreal top, const QString &html, qreal pointSize = 11) {
        QTextDocument text;
        QFont font(QStringLiteral("Roboto"));
        font.setPointSizeF(pointSize);
        text.setDefaultFont(font);
        text.setTextWidth(page().width());
        text.setHtml(html);
        m_painter.save();
        m_painter.translate(0, top);
        text.drawContents(&m_painter);
        m_painter.restore();
        return top + text.size().height();
    }

    // Right-aligns the page number in a 14-point strip at the bottom of the area. The font and
    // grey pen it sets stay on the painter for whatever is drawn next.
    void footer(int number) {
        QFont font(QStringLiteral("Roboto"));
        font.setPointSize(8);
        m_painter.setFont(font);
        m_painter.setPen(Qt::gray);
        m_painter.drawText(QRectF(0, page().height() - 14, page().width(), 14), Qt::AlignRight,
                           QStringLiteral("Halvora Demo · page %1").arg(number));
    }

private:
    QPdfWriter m_writer;
    QPainter m_painter;
};

// Draws seven grid lines, from the baseline at i = 0 to the top edge at i = 6, which split the
// area into sixths; a value of 6.0 would fill the full height, so each bar is value / 6 of it.
// Each bar takes the middle 60 % of its slot. For example, a 500-point-wide area gives slots of
// about 83.3, so the first bar starts 16.7 in and is 50 wide. The first three months are light
// blue and the last three use the accent. Month labels sit 4 below the baseline and values 16
// above each bar, in boxes widened by 10 on each side.
void drawBarChart(QPainter &painter, const QRectF &area) {
    const std::array<double, 6> values = {3.4, 3.9, 4.4, 4.1, 5.0, 5.6};
    const std::array<const char *, 6> labels = {"Apr", "May", "Jun", "Jul", "Aug", "Sep"};
    painter.setPen(QColor(0xd0, 0xd7, 0xde));
    for (int i = 0; i <= 6; ++i) {
        const qreal y = area.bottom() - i * area.height() / 6;
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    }
    const qreal slot = area.width() / values.size();
    QFont font(QStringLiteral("Roboto"));
    font.setPointSize(9);
    painter.setFont(font);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const qreal height = values[i] / 6.0 * area.height();
        const QRectF bar(area.left() + i * slot + slot * 0.2, area.bottom() - height, slot * 0.6,
                         height);
        painter.fillRect(bar, i >= 3 ? kAccent : QColor(0x9e, 0xc5, 0xfe));
        painter.setPen(kInk);
        painter.drawText(QRectF(bar.left() - 10, area.bottom() + 4, bar.width() + 20, 14),
                         Qt::AlignHCenter, QString::fromLatin1(labels[i]));
        painter.drawText(QRectF(bar.left() - 10, bar.top() - 16, bar.width() + 20, 14),
                         Qt::AlignHCenter, QString::number(values[i], 'f', 1));
    }
}

// The text is inserted as HTML, so markup inside it such as <b> is kept.
QString paragraph(const QString &text) {
    return QStringLiteral("<p style=\"margin-bottom:8px\">%1</p>").arg(text);
}

} // namespace

void writeQuarterlyReport(const QString &path) {
    Document doc(path, QStringLiteral("Quarterly report Q3 2024"));
    QPainter &painter = doc.painter();
    const QRectF page = doc.page();

    // Title page.
    painter.fillRect(QRectF(0, 0, page.width(), 220), kAccent);
    // One QFont serves for both title and subtitle; only its size and weight change between them.
    QFont title(QStringLiteral("Roboto"));
    title.setPointSize(30);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(24, 60, page.width() - 48, 50), Qt::AlignLeft,
                     QStringLiteral("Quarterly report"));
    title.setPointSize(18);
    title.setBold(false);
    painter.setFont(title);
    painter.drawText(QRectF(24, 120, page.width() - 48, 30), Qt::AlignLeft,
                     QStringLiteral("Third quarter 2024 · Halvora Demo harbour systems"));
    // The intro starts at 260, below the 220-point blue band that holds the title and subtitle.
    doc.html(260,
             paragraph(QStringLiteral(
                 "<b>Confidential.</b> Prepared for the members of the Halvora Demo "
                 "organisation. This report is sealed in a NOLT: every opening, every "
                 "file unlocked and every download is recorded on the organisation's "
                 "server.")) +
                 paragraph(QStringLiteral("Contents: 1 Summary · 2 Figures by region · "
                                          "3 Outlook")),
             12);
    doc.footer(1);

    // Summary.
    doc.newPage();
    // y is the bottom of the three paragraphs, so the chart follows 20 below the text however far
    // it wraps.
    qreal y = doc.html(
        0, QStringLiteral("<h2>1 Summary</h2>") +
               paragraph(QStringLiteral(
                   "Revenue rose to 14.7 million euros in the third quarter, 11 % above the "
                   "second. The East region grew fastest after the opening of two container "
                   "terminals, while the summer dip in the South was milder than in 2023.")) +
               paragraph(QStringLiteral(
                   "Orders of berth radars and weather masts doubled; device sales (trackers, "
                   "tags and beacons) stayed level. Average delivery time fell from 9.2 to 7.5 "
                   "days.")) +
               paragraph(QStringLiteral("Monthly revenue in million euros, April to September:")));
    // Inset 20 on each side and 260 high; month labels reach a further 18 below this area.
    drawBarChart(painter, QRectF(20, y + 20, page.width() - 40, 260));
    doc.footer(2);

    // Figures by region.
    doc.newPage();
    QString table = QStringLiteral(
        "<h2>2 Figures by region</h2><table width=\"100%\" cellspacing=\"0\" cellpadding=\"6\" "
        "border=\"1\" style=\"border-color:#d0d7de\"><tr style=\"background:#e8f1fa\">"
        "<th align=\"left\">Region</th><th align=\"right\">Jul</th><th align=\"right\">Aug</th>"
        "<th align=\"right\">Sep</th><th align=\"right\">Q3</th><th align=\"right\">vs Q2</th>"
        "</tr>");
    const std::array<const char *, 5> regions = {"North", "South", "East", "West", "Central"};
    const std::array<std::array<double, 3>, 5> values = {
        {{4.2, 4.8, 5.1}, {3.1, 3.0, 3.6}, {5.6, 6.1, 6.9}, {2.4, 2.9, 3.2}, {3.8, 4.1, 4.0}}};
    const std::array<const char *, 5> change = {"+9 %", "+4 %", "+21 %", "+7 %", "+3 %"};
    for (std::size_t r = 0; r < regions.size(); ++r) {
        // The Q3 column prints the mean of the three months to two decimals. For North, (4.2 + 4.8
        // + 5.1) / 3 gives 4.70. The vs Q2 figure is printed as written in change.
        const double sum = values[r][0] + values[r][1] + values[r][2];
        table += QStringLiteral("<tr><td>%1</td><td align=\"right\">%2</td><td align=\"right\">%3"
                                "</td><td align=\"right\">%4</td><td align=\"right\"><b>%5</b>"
                                "</td><td align=\"right\">%6</td></tr>")
                     .arg(QString::fromLatin1(regions[r]))
                     .arg(values[r][0], 0, 'f', 1)
                     .arg(values[r][1], 0, 'f', 1)
                     .arg(values[r][2], 0, 'f', 1)
                     .arg(sum / 3.0, 0, 'f', 2)
                     .arg(QString::fromLatin1(change[r]));
    }
    table += QStringLiteral("</table>");
    // The leading <br> in the note adds space between the table and the text.
    doc.html(0, table + paragraph(QStringLiteral(
                            "<br>Figures in million euros. The regional sheets of the year are "
                            "shared as a NOLT of their own (Regional sales 2024).")));
    doc.footer(3);

    // Outlook.
    doc.newPage();
    doc.html(0, QStringLiteral("<h2>3 Outlook</h2>") +
                    paragraph(QStringLiteral(
                        "For the fourth quarter we expect revenue between 15 and 16 million "
                        "euros. The sensor archive of the harbour (Sensor archive 2024) will "
                        "feed the maintenance planning of the cranes.")) +
                    paragraph(QStringLiteral(
                        "Risks: delivery times of radar components, and the renewal of two "
                        "partner agreements under export control rules.")));
    doc.footer(4);
}

void writePartnerAgreement(const QString &path) {
    Document doc(path, QStringLiteral("Partner agreement"));
    const QStringList clauses = {
        QStringLiteral("<b>1 Parties.</b> This agreement is made between Halvora Demo "
                       "(\"the Supplier\") and the partner named in the order form (\"the "
                       "Partner\")."),
        QStringLiteral("<b>2 Subject.</b> The Supplier grants the Partner the right to resell "
                       "the products of the attached price list in its territory."),
        QStringLiteral("<b>3 Prices.</b> The partner prices of the price list apply for twelve "
                       "months from signature. Orders below the minimum order are charged at "
                       "list price."),
        QStringLiteral("<b>4 Confidentiality.</b> Both parties keep the terms of this agreement "
                       "and all technical documents confidential."),
        QStringLiteral("<b>5 Export control.</b> The Partner observes the export control rules "
                       "that apply to radar and communication equipment."),
        QStringLiteral("<b>6 Attribution.</b> Marketing material quoting the Supplier names it "
                       "as the source."),
        QStringLiteral("<b>7 Term.</b> The agreement runs for two years and renews by one year "
                       "unless either party ends it with three months' notice."),
    };
    // All seven clauses go into a single block on the first page at 12 points; the signatures
    // follow on the second page.
    QString body = QStringLiteral("<h1>Partner agreement</h1>");
    for (const QString &clause : clauses)
        body += paragraph(clause);
    doc.html(0, body, 12);
    doc.footer(1);
    doc.newPage();
    doc.html(0,
             QStringLiteral("<h2>Signatures</h2>") +
                 paragraph(QStringLiteral("For the Supplier: Avery Admin<br><br>"
                                          "______________________________")) +
                 paragraph(QStringLiteral("For the Partner:<br><br>"
                                          "______________________________")),
             12);
    doc.footer(2);
}

} // namespace demo_documents
