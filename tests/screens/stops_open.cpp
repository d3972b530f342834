// Opening a Nolt as its recipient: the check against the server, the licences to sign, the
// files with their viewers and the download notice, and the errors of a Nolt that cannot be
// opened.
#include "screen_tour.h"

#include "api/api_service.h"
#include "api/challenge_helper.h"
#include "app_frame.h"
#include "common/await_task.h"
#include "common/tiny_pdf.h"
#include "format/crypto_service.h"
#include "format/nolt_header.h"
#include "models/login_request.h"
#include "router/app_router.h"
#include "shell/service_registry.h"

#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace screen_check {

namespace {

QString ok(bool reached, const char *why) {
    return reached ? QString() : QString::fromLatin1(why);
}

void closeAll(Tour &tour) {
    tour.closeDialogs();
}

// Paths made by prepare in the first stop and read by the later stops of this group.
struct OpenData {
    QString path; // the Nolt shared with the reader
    QString noltId;
    QString otherServer; // a Nolt file naming another server
    QString corrupted;   // a file that is no Nolt
};

// A function-local static shared by every stop of this file; it keeps its values for the whole
// run.
OpenData &data() {
    static OpenData d;
    return d;
}

// A 320 by 200 picture of one colour, encoded as PNG in memory, for the image viewer.
QByteArray png() {
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(QColor(45, 86, 122));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Signs in through the API as the admin (not through the screen), seals the Nolt the reader will
// open, and signs out again.
QString prepare(Tour &tour) {
    auto &registry = ServiceRegistry::instance();
    ChallengeHelper helper(tour.api(), registry.get<CryptoService>());
    // The API login needs the solved challenge together with the admin's e-mail and server-given
    // password.
    const QString solved = awaitTask(helper.requestAndResolveChallenge());
    awaitTask(tour.api().login(
        LoginRequest{QString::fromLatin1(Tour::kAdmin), tour.passwordOf(Tour::kAdmin), solved}));
    const QStringList files{
        tour.writeFile(QStringLiteral("Minutes of the board meeting held on the fourteenth of "
                                      "March.txt"),
                       "The board met at ten and agreed the budget.\n"),
        tour.writeFile(QStringLiteral("Site photograph.png"), png()),
        tour.writeFile(QStringLiteral("Signed contract.pdf"), tinyPdf()),
        tour.writeFile(QStringLiteral("Budget proposal.docx"), QByteArray(2048, 'd')),
    };
    // The file names show on the file cards; these parts of them read the same in every language.
    tour.dataTexts() << QStringLiteral("Minutes of the board meeting held on the fourteenth")
                     << QStringLiteral("Site photograph") << QStringLiteral("Signed contract")
                     << QStringLiteral("Budget proposal") << QStringLiteral(".txt")
                     << QStringLiteral(".png") << QStringLiteral(".pdf") << QStringLiteral(".docx");
    // The Nolt is shared only with the reader, who opens it in the following stops.
    data().path = tour.sealNolt(QStringLiteral("Board pack for the spring meeting"), files,
                                {QString::fromLatin1(Tour::kReader)});
    NoltFileHeader header;
    header.noltId = QStringLiteral("demo.0123456789abcdef0123456789abcdef");
    header.serverUrl = QStringLiteral("https://nolts.example.org");
    // A valid header naming a different server, followed by 64 filler bytes, for the error about
    // another server.
    data().otherServer =
        tour.writeFile(QStringLiteral("elsewhere.nolt"), header.toBytes() + QByteArray(64, 'x'));
    // 100 bytes with no header, for the error about a file that is no Nolt.
    data().corrupted = tour.writeFile(QStringLiteral("broken.nolt"), QByteArray(100, 'b'));
    tour.dataTexts() << QStringLiteral("nolts.example.org");
    // Signing out again leaves the sign-in screen for the reader to sign in through.
    awaitTask(tour.api().logout());
    return {};
}

// Opens a Nolt file through the drawer's "Open NOLT" and its file dialog.
QString openThroughDrawer(Tour &tour, const QString &path) {
    // The scripted pickFile answers with pickedFile, so it must be set before the drawer entry
    // asks for a file.
    tour.dialogs().pickedFile = path;
    tour.useDrawer(QStringLiteral("dashboardMenu"));
    if (!tour.useDrawer(QStringLiteral("openNoltMenu")))
        return QStringLiteral("no drawer entry");
    // Does not wait for anything; each caller waits for the state it expects.
    return {};
}

// The button of this name in the first shown licence row, or null when no row shows.
QPushButton *firstRowButton(Tour &tour, const QString &name) {
    auto *row = tour.shown(QStringLiteral("licenseRow"));
    return row ? row->findChild<QPushButton *>(name) : nullptr;
}

// Looks for the first file card with a child whose text property or tooltip contains fileStart;
// widgets with no text property give an empty string and never match.
QString viewFile(Tour &tour, const QString &fileStart, const QString &dialog) {
    for (QWidget *card : tour.shownWidgets(QStringLiteral("fileCard"))) {
        bool match = false;
        for (QWidget *label : card->findChildren<QWidget *>())
            if (label->property("text").toString().contains(fileStart) ||
                label->toolTip().contains(fileStart))
                match = true;
        if (!match)
            continue;
        auto *view = card->findChild<QToolButton *>(QStringLiteral("fileViewButton"));
        if (!view)
            return QStringLiteral("no view button");
        QTest::mouseClick(view, Qt::LeftButton);
        return ok(Tour::waitFor([&] { return tour.dialog(dialog) != nullptr; }), "no viewer");
    }
    // Reached only when no shown card matched.
    return QStringLiteral("no card of ") + fileStart;
}

} // namespace

QList<Stop> openStops() {
    QList<Stop> stops;
    stops << Stop{
        QStringLiteral("Open NOLT"), QStringLiteral("checking"),
        [](Tour &tour) {
            prepare(tour);
            if (!tour.signIn(Tour::kReader))
                return QStringLiteral("sign-in failed");
            // Delays GET requests under /api/v1/nolts/ by 20 seconds, so the check against the
            // server stays on screen long enough to be seen.
            const QJsonObject rule{{QStringLiteral("path"), QStringLiteral("/api/v1/nolts/")},
                                   {QStringLiteral("method"), QStringLiteral("GET")},
                                   {QStringLiteral("delay_ms"), 20000}};
            awaitTask(tour.api()._sendRequest(
                QStringLiteral("POST"), QUrl(tour.server().url() + QStringLiteral("/__faults")),
                QJsonDocument(rule).toJson(QJsonDocument::Compact)));
            const QString why = openThroughDrawer(tour, data().path);
            if (!why.isEmpty())
                return why;
            return ok(Tour::waitFor(
                          [&] { return tour.shown(QStringLiteral("openNoltLoading")) != nullptr; }),
                      "no check shown");
        },
        [](Tour &tour) {
            // The slow answer comes, and the licences show.
            Tour::waitFor([&] { return tour.shown(QStringLiteral("openNoltLoading")) == nullptr; },
                          30000);
        }};

    stops << Stop{QStringLiteral("Open NOLT"), QStringLiteral("licences to sign"), [](Tour &tour) {
                      // Opens the same file again; this time the licence rows show once nothing is
                      // busy.
                      const QString why = openThroughDrawer(tour, data().path);
                      if (!why.isEmpty())
                          return why;
                      return ok(Tour::waitFor([&] {
                                    return tour.shown(QStringLiteral("licenseRow")) != nullptr &&
                                           !tour.shown(QStringLiteral("openNoltBusy"));
                                }),
                                "no licences shown");
                  }};

    Stop viewer{QStringLiteral("Licence viewer"), QStringLiteral("unsigned"),
                [](Tour &tour) {
                    QPushButton *view = firstRowButton(tour, QStringLiteral("licenseViewButton"));
                    if (!view)
                        return QStringLiteral("no View button");
                    QTest::mouseClick(view, Qt::LeftButton);
                    return ok(Tour::waitFor([&] {
                                  return tour.dialog(QStringLiteral("licenseViewer")) != nullptr;
                              }),
                              "no viewer");
                },
                closeAll};
    viewer.escapeCloses = QStringLiteral("licenseViewer");
    stops << viewer;

    // Signing all the licences enables the Open button; the stop waits for that and for the busy
    // indicator to go.
    stops << Stop{QStringLiteral("Open NOLT"), QStringLiteral("licences signed"), [](Tour &tour) {
                      if (!tour.click(QStringLiteral("signAllButton")))
                          return QStringLiteral("no Sign all");
                      return ok(Tour::waitFor([&] {
                                    auto *open = tour.shown<QPushButton>(
                                        QStringLiteral("openNoltOpenButton"));
                                    return open && open->isEnabled() &&
                                           !tour.shown(QStringLiteral("openNoltBusy"));
                                }),
                                "the licences were not signed");
                  }};

    // Opening shows one file card per sealed file.
    stops << Stop{QStringLiteral("Open NOLT"), QStringLiteral("files"), [](Tour &tour) {
                      if (!tour.click(QStringLiteral("openNoltOpenButton")))
                          return QStringLiteral("no Open button");
                      return ok(Tour::waitFor([&] {
                                    return tour.shown(QStringLiteral("fileCard")) != nullptr &&
                                           !tour.shown(QStringLiteral("openNoltBusy"));
                                }),
                                "no files shown");
                  }};

    Stop text{QStringLiteral("Text viewer"), QStringLiteral("a text file"),
              [](Tour &tour) {
                  // Matches the card by the start of the long file name.
                  return viewFile(tour, QStringLiteral("Minutes"), QStringLiteral("textViewer"));
              },
              closeAll};
    text.escapeCloses = QStringLiteral("textViewer");
    stops << text;

    Stop image{QStringLiteral("Image viewer"), QStringLiteral("a picture"),
               [](Tour &tour) {
                   return viewFile(tour, QStringLiteral("Site"), QStringLiteral("imageViewer"));
               },
               closeAll};
    image.escapeCloses = QStringLiteral("imageViewer");
    stops << image;

    Stop pdf{QStringLiteral("PDF preview"), QStringLiteral("a contained PDF"),
             [](Tour &tour) {
                 return viewFile(tour, QStringLiteral("Signed"), QStringLiteral("pdfPreviewModal"));
             },
             closeAll};
    pdf.escapeCloses = QStringLiteral("pdfPreviewModal");
    stops << pdf;

    Stop download{QStringLiteral("Download notice"), QStringLiteral("a file"),
                  [](Tour &tour) {
                      // Takes the first shown file card.
                      auto *card = tour.shown(QStringLiteral("fileCard"));
                      auto *button =
                          card
                              ? card->findChild<QToolButton *>(QStringLiteral("fileDownloadButton"))
                              : nullptr;
                      if (!button)
                          return QStringLiteral("no download button");
                      // The scripted askSavePath answers with savePath, so it is set before the
                      // click.
                      tour.dialogs().savePath = tour.folder() + QStringLiteral("/saved.bin");
                      QTest::mouseClick(button, Qt::LeftButton);
                      // A job's notices are not modal: they stand at the bottom of the window.
                      return ok(Tour::waitFor([&] {
                                    return tour.shown(QStringLiteral("jobNotice")) != nullptr;
                                }),
                                "no notice");
                  },
                  closeAll};
    stops << download;

    Stop mismatch{QStringLiteral("Open error"), QStringLiteral("another server"),
                  [](Tour &tour) {
                      // The header names a server other than the tour's, so opening ends with an
                      // error in an okDialog.
                      const QString why = openThroughDrawer(tour, data().otherServer);
                      if (!why.isEmpty())
                          return why;
                      return ok(Tour::waitFor([&] {
                                    return tour.dialog(QStringLiteral("okDialog")) != nullptr;
                                }),
                                "no error notice");
                  },
                  closeAll};
    mismatch.escapeCloses = QStringLiteral("okDialog");
    stops << mismatch;

    Stop corrupted{QStringLiteral("Open error"), QStringLiteral("not a Nolt"),
                   [](Tour &tour) {
                       // The file has no Nolt header, so opening ends with an error in an
                       // okDialog.
                       const QString why = openThroughDrawer(tour, data().corrupted);
                       if (!why.isEmpty())
                           return why;
                       return ok(Tour::waitFor([&] {
                                     return tour.dialog(QStringLiteral("okDialog")) != nullptr;
                                 }),
                                 "no error notice");
                   },
                   closeAll};
    corrupted.escapeCloses = QStringLiteral("okDialog");
    stops << corrupted;
    return stops;
}

} // namespace screen_check
