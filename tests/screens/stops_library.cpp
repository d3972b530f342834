// The two libraries with no card, one card and fifty cards, the questions and previews their
// cards open, and the edit page of a Nolt.
#include "screen_tour.h"

#include "app_frame.h"
#include "router/app_router.h"
#include "widgets/nolt_card.h"
#include "widgets/nolt_card_list.h"

#include <QTest>
#include <QToolButton>

namespace screen_check {

namespace {

// The two default sizes plus a full-HD window, where a library lays out more cards across.
const QList<QSize> kWide = {QSize(800, 800), QSize(1280, 900), QSize(1920, 1080)};

// Same answer convention as in the other stop files: empty when reached, else the reason.
QString ok(bool reached, const char *why) {
    return reached ? QString() : QString::fromLatin1(why);
}

void closeAll(Tour &tour) {
    tour.closeDialogs();
}

// Goes to a library through the drawer and waits until its cards and their actions show.
QString library(Tour &tour, const QString &entry, int cards) {
    tour.useDrawer(QStringLiteral("dashboardMenu"));
    if (!tour.useDrawer(entry))
        return QStringLiteral("no drawer entry ") + entry;
    // Pages of cards come as the user asks for more.
    return ok(Tour::waitFor([&] {
                  auto *list = tour.shown<NoltCardList>(QStringLiteral("noltCardList"));
                  if (list && list->records().size() < cards &&
                      !tour.shown(QStringLiteral("libraryBusy")) &&
                      !tour.shown(QStringLiteral("loadMoreBusy")))
                      tour.click(QStringLiteral("loadMoreButton"));
                  return list && list->records().size() == cards &&
                         list->context().gate == NoltCardContext::State::Ready &&
                         !tour.shown(QStringLiteral("libraryBusy"));
              }),
              "the library did not show its cards");
}

// Takes the first card's tool button of this name; it waits for any shown widget of the window
// name, since the edit action opens a page and not a dialog.
QString pressOnFirstCard(Tour &tour, const QString &button, const QString &window) {
    auto *list = tour.shown<NoltCardList>(QStringLiteral("noltCardList"));
    NoltCard *card = list ? list->showCard(0) : nullptr;
    auto *action = card ? card->findChild<QToolButton *>(button) : nullptr;
    if (!action)
        return QStringLiteral("no ") + button;
    QTest::mouseClick(action, Qt::LeftButton);
    return ok(Tour::waitFor([&] { return !tour.shownWidgets(window).isEmpty(); }),
              "nothing opened");
}

// The first five registered Nolts take these titles in order; later ones get a numbered title.
const char *const kTitles[] = {
    "Quarterly Report Q3",
    "Annual budget and forecasts for the whole organisation 2025-2026 (final)",
    "Site plans",
    "Board pack for the spring meeting",
    // A title that looks like markup: shown as written everywhere.
    "<i>Contracts</i> & <b>annexes</b>",
};

QString recipients(int index) {
    // The first Nolt goes to both readers, the others to one: one reader sees one card, the other
    // all of them.
    return index == 0 ? QStringLiteral("both") : QStringLiteral("one");
}

// Registers the half-open range [from, to): each Nolt goes to the reader, and index 0 also to the
// second reader. For example, (1, 50) adds 49 Nolts, titled from the table for 1 to 4 and "Project
// file number 6" to "Project file number 50" for the rest.
void registerMany(Tour &tour, int from, int to) {
    for (int i = from; i < to; ++i) {
        const QString title = i < int(std::size(kTitles))
                                  ? QString::fromLatin1(kTitles[i])
                                  : QStringLiteral("Project file number %1").arg(i + 1);
        QStringList people{QString::fromLatin1(Tour::kReader)};
        if (recipients(i) == QLatin1String("both"))
            people << QStringLiteral("casey.reader@demo.halvora.test");
        tour.registerNolt(title, people);
    }
    // The numbered titles share this start, which reads the same in every language.
    tour.dataTexts() << QStringLiteral("Project file number");
}

} // namespace

QList<Stop> libraryStops() {
    QList<Stop> stops;
    // The admin starts with no Nolts of their own, so the vault shows its empty state.
    Stop none{QStringLiteral("My NOLT Vault"), QStringLiteral("no Nolts"), [](Tour &tour) {
                  if (!tour.signIn(Tour::kAdmin))
                      return QStringLiteral("sign-in failed");
                  return library(tour, QStringLiteral("myNOltsMenu"), 0);
              }};
    none.sizes = kWide;
    none.firstFocusOnField = true;
    stops << none;

    Stop sharedNone{QStringLiteral("NOLTs Shared with Me"), QStringLiteral("none"), [](Tour &tour) {
                        return library(tour, QStringLiteral("noltsSharedWithMeMenu"), 0);
                    }};
    sharedNone.sizes = kWide;
    stops << sharedNone;

    // registerMany(0, 1) adds only "Quarterly Report Q3", which makes the admin's vault hold one
    // card.
    Stop one{QStringLiteral("My NOLT Vault"), QStringLiteral("one Nolt"), [](Tour &tour) {
                 registerMany(tour, 0, 1);
                 return library(tour, QStringLiteral("myNOltsMenu"), 1);
             }};
    one.sizes = kWide;
    stops << one;

    // Together with the one before, indices 1 to 49 make 50 Nolts, which needs several Load more
    // pages.
    Stop fifty{QStringLiteral("My NOLT Vault"), QStringLiteral("fifty Nolts"), [](Tour &tour) {
                   registerMany(tour, 1, 50);
                   return library(tour, QStringLiteral("myNOltsMenu"), 50);
               }};
    fifty.sizes = kWide;
    stops << fifty;

    Stop remove{QStringLiteral("Delete question"), QStringLiteral("from a card"),
                [](Tour &tour) {
                    return pressOnFirstCard(tour, QStringLiteral("noltDeleteButton"),
                                            QStringLiteral("confirmationDialog"));
                },
                closeAll};
    // A delete question must default to No, so a stray Enter does not delete.
    remove.safeDefault = QStringLiteral("confirmationNoButton");
    remove.escapeCloses = QStringLiteral("confirmationDialog");
    stops << remove;

    Stop certificate{QStringLiteral("Certificate preview"), QStringLiteral("from a card"),
                     [](Tour &tour) {
                         return pressOnFirstCard(tour, QStringLiteral("noltCertificateButton"),
                                                 QStringLiteral("pdfPreviewModal"));
                     },
                     closeAll};
    certificate.escapeCloses = QStringLiteral("pdfPreviewModal");
    stops << certificate;

    Stop edit{QStringLiteral("Edit NOLT"), QStringLiteral("information"),
              [](Tour &tour) {
                  return pressOnFirstCard(tour, QStringLiteral("noltEditButton"),
                                          QStringLiteral("createNoltContent"));
              },
              [](Tour &tour) {
                  // The edit page is a page on the router and not a dialog, so leaving it pops the
                  // router instead of closing dialogs.
                  tour.frame().router()->pop();
              }};
    edit.firstFocusOnField = true;
    stops << edit;

    Stop sharedOne{QStringLiteral("NOLTs Shared with Me"), QStringLiteral("one Nolt"),
                   [](Tour &tour) {
                       // Signs out through the drawer first, so signIn finds the sign-in screen.
                       tour.useDrawer(QStringLiteral("logoutMenu"));
                       // Only index 0 went to this reader, so the shared library holds one card.
                       if (!tour.signIn("casey.reader@demo.halvora.test"))
                           return QStringLiteral("sign-in failed");
                       return library(tour, QStringLiteral("noltsSharedWithMeMenu"), 1);
                   }};
    sharedOne.sizes = kWide;
    stops << sharedOne;

    Stop sharedFifty{QStringLiteral("NOLTs Shared with Me"), QStringLiteral("fifty Nolts"),
                     [](Tour &tour) {
                         tour.useDrawer(QStringLiteral("logoutMenu"));
                         // This reader received all 50 Nolts.
                         if (!tour.signIn(Tour::kReader))
                             return QStringLiteral("sign-in failed");
                         return library(tour, QStringLiteral("noltsSharedWithMeMenu"), 50);
                     }};
    sharedFifty.sizes = kWide;
    stops << sharedFifty;
    return stops;
}

} // namespace screen_check
