// halvora-demo-files OUTPUT_DIR [--large-mb N]
//
// Writes the sample files of the demo organisation into OUTPUT_DIR, one folder per demo Nolt:
//   report/    a quarterly report (PDF), its pictures (PNG, JPEG) and notes
//   sales/     monthly sales sheets and lists as CSV
//   sensors/   a large archive of harbour sensor logs (about 80 MB of text by default)
//   partner/   a partner agreement (PDF), its price list (CSV), a logo and contacts
#include "demo_documents.h"
#include "demo_pictures.h"
#include "demo_tables.h"

#include <QDir>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>
#include <exception>

int main(int argc, char **argv) {
    // Drawing needs fonts, not a screen; the platform's notes about its missing parts are noise.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "halvora-demo-files: %s\n", qPrintable(text));
    });
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int largeMegabytes = 80;
    const qsizetype option = args.indexOf(QStringLiteral("--large-mb"));
    if (option >= 0 && option + 1 < args.size()) {
        bool ok = false;
        largeMegabytes = args.at(option + 1).toInt(&ok);
        if (!ok || largeMegabytes < 1) {
            std::fprintf(stderr, "halvora-demo-files: --large-mb needs a whole number >= 1\n");
            return 2;
        }
        args.remove(option, 2);
    }
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: halvora-demo-files OUTPUT_DIR [--large-mb N]\n");
        return 2;
    }
    const QString root = QDir(args.first()).absolutePath();
    try {
        demo_documents::writeQuarterlyReport(
            root + QStringLiteral("/report/Quarterly report Q3 2024.pdf"));
        demo_pictures::writeRevenueChart(root +
                                         QStringLiteral("/report/images/revenue-by-region.png"));
        demo_pictures::writeCustomerMap(root + QStringLiteral("/report/images/customer-sites.png"));
        demo_pictures::writeHarbourAtDusk(root +
                                          QStringLiteral("/report/images/harbour-at-dusk.jpg"));
        demo_tables::writeText(
            root + QStringLiteral("/report/notes.txt"),
            QStringLiteral("Notes for the Q3 review meeting\n\n"
                           "- East: two new terminals, radar orders doubled.\n"
                           "- South: summer dip milder than last year.\n"
                           "- Delivery time down to 7.5 days; keep the radar supplier close.\n"));

        demo_tables::writeSalesSheets(root + QStringLiteral("/sales"));
        demo_tables::writeSensorLogs(root + QStringLiteral("/sensors"), largeMegabytes);

        demo_documents::writePartnerAgreement(root +
                                              QStringLiteral("/partner/Partner agreement.pdf"));
        demo_tables::writePriceList(root + QStringLiteral("/partner/price-list.csv"));
        demo_pictures::writeLogo(root + QStringLiteral("/partner/logo.png"));
        demo_tables::writeText(root + QStringLiteral("/partner/contacts.txt"),
                               QStringLiteral("Partner desk: partners@demo.halvora.test\n"
                                              "Export questions: export@demo.halvora.test\n"));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "halvora-demo-files: %s\n", error.what());
        return 1;
    }
    return 0;
}
