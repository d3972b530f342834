// The creation wizard, step by step as a user goes through it: empty, with the errors of an
// empty form, with ten files of long names, the licences, the people and the summary, the
// question on leaving it and the feedback request after "Create".
#include "screen_tour.h"

#include "app_frame.h"
#include "providers/create_nolt_provider.h"
#include "shell/service_registry.h"

#include <QAbstractButton>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace screen_check {

namespace {

// Turns a check into a stop result: an empty string when the state was reached, otherwise the
// reason given.
QString ok(bool reached, const char *why) {
    return reached ? QString() : QString::fromLatin1(why);
}

// The creation provider taken from the service registry; every wait in this file polls its state.
CreateNoltDataProvider &creation() {
    return ServiceRegistry::instance().get<CreateNoltDataProvider>();
}

// Clicks the main wizard button and waits up to 10 seconds for the step number given. Steps count
// from 0: information 0, content 1, control 2, people 3, summary 4.
QString next(Tour &tour, int step) {
    if (!tour.click(QStringLiteral("createNoltNextButton")))
        return QStringLiteral("no main button");
    return ok(Tour::waitFor([&] { return creation().currentStep() == step; }, 10000),
              "the wizard did not move on");
}

// The shared closing action of the menu, licence viewer, leave question and feedback stops.
void closeAll(Tour &tour) {
    tour.closeDialogs();
}

// Ten file names, each of them long, and each ending in ".txt".
const char *const kLongNames[] = {
    "Quarterly financial statements and notes for the shareholders meeting.txt",
    "Minutes of the board meeting held on the fourteenth of March.txt",
    "Architectural drawings of the new headquarters building, revision C.txt",
    "Employee handbook with the updated travel and expenses policy.txt",
    "Customer satisfaction survey results, second half of the year.txt",
    "Supplier contracts renewed in 2025 with the signed appendices.txt",
    "Marketing plan for the launch in Spain and Hungary (draft).txt",
    "Security audit findings and the remediation schedule agreed.txt",
    "Research notes on the product roadmap for the coming three years.txt",
    "Photographs of the construction site taken every week.txt",
};

} // namespace

// Builds the wizard stops in the order a user meets them. Each stop starts from the step and the
// data the one before it left, so reordering them breaks the steps that call next.
QList<Stop> wizardStops() {
    QList<Stop> stops;
    Stop empty{QStringLiteral("Creation wizard"), QStringLiteral("information, empty"),
               [](Tour &tour) {
                   if (!tour.signIn(Tour::kAdmin))
                       return QStringLiteral("sign-in failed");
                   if (!tour.useDrawer(QStringLiteral("createNoltMenu")))
                       return QStringLiteral("no drawer entry");
                   // The wizard counts as loaded only once both the required licences and the
                   // author are non-empty.
                   return ok(Tour::waitFor([&] {
                                 return !creation().requiredLicenses().isEmpty() &&
                                        !creation().author().isEmpty();
                             }),
                             "the wizard did not load");
               }};
    // firstFocusOnField is set on this stop and on the empty people step.
    empty.firstFocusOnField = true;
    stops << empty;

    stops << Stop{QStringLiteral("Creation wizard"), QStringLiteral("information, errors shown"),
                  [](Tour &tour) {
                      // Clicking the main button on the empty form must leave the wizard at step
                      // 0. The step is read right after the click, with no wait.
                      return ok(tour.click(QStringLiteral("createNoltNextButton")) &&
                                    creation().currentStep() == 0,
                                "the wizard moved on with an empty form");
                  }};

    Stop menu{QStringLiteral("Creation wizard"), QStringLiteral("visibility menu"),
              [](Tour &tour) {
                  auto *button = tour.shown<QToolButton>(QStringLiteral("titleVisibility"));
                  if (!button)
                      return QStringLiteral("no visibility drop-down");
                  // As the button opens it, without the nested loop of QMenu::exec.
                  button->menu()->popup(button->mapToGlobal(QPoint(0, button->height())));
                  // The menu is found as a dialog named "visibilityChoices" within 5 seconds.
                  return ok(Tour::waitFor(
                                [&] {
                                    return tour.dialog(QStringLiteral("visibilityChoices")) !=
                                           nullptr;
                                },
                                5000),
                            "no menu");
              },
              closeAll};
    menu.escapeCloses = QStringLiteral("visibilityChoices");
    stops << menu;

    stops << Stop{QStringLiteral("Creation wizard"), QStringLiteral("content, empty"),
                  [](Tour &tour) {
                      // Both fields must be filled for next to reach step 1 here.
                      tour.type(QStringLiteral("createNoltTitleTextbox"),
                                QStringLiteral("Board pack for the spring meeting"));
                      tour.type(QStringLiteral("createNoltDescriptionTextbox"),
                                QStringLiteral("Everything the board needs to read before the "
                                               "meeting, in one place, with the minutes of the "
                                               "previous meeting and the budget proposal"));
                      // Appends the typed texts to the tour's data texts; for the description only
                      // its first words are appended.
                      tour.dataTexts() << QStringLiteral("Board pack for the spring meeting")
                                       << QStringLiteral("Everything the board needs");
                      return next(tour, 1);
                  }};

    stops << Stop{
        QStringLiteral("Creation wizard"), QStringLiteral("content, ten long names"),
        [](Tour &tour) {
            QStringList files;
            for (const char *name : kLongNames) {
                // Each file goes under the same four nested folders, with "The content of " and
                // its name as content; the path writeFile returns is what gets collected.
                files << tour.writeFile(QStringLiteral("board pack/meetings/2025/spring/") +
                                            QString::fromUtf8(name),
                                        QByteArray("The content of ") + name);
                // chopped(4) removes the ".txt" ending, so each name is appended without it;
                // ".txt" and "spring" are appended once after the loop.
                tour.dataTexts() << QString::fromUtf8(name).chopped(4);
            }
            tour.dataTexts() << QStringLiteral(".txt") << QStringLiteral("spring");
            // The ten paths are given to the tour's dialogs before the add button is clicked.
            tour.dialogs().files = files;
            if (!tour.click(QStringLiteral("createNoltAddFilesButton")))
                return QStringLiteral("no add button");
            return ok(Tour::waitFor([&] {
                          // The step is done only when all ten files are in the provider and it
                          // has finished loading.
                          return creation().files().size() == 10 && !creation().isLoading();
                      }),
                      "the files were not added");
        }};

    stops << Stop{QStringLiteral("Creation wizard"), QStringLiteral("control"), [](Tour &tour) {
                      return next(tour, 2);
                  }};

    Stop licence{QStringLiteral("Licence viewer"), QStringLiteral("from the control step"),
                 [](Tour &tour) {
                     // Looks at every widget under the frame and clicks only the first visible one
                     // whose name starts with "licenseView_"; the return inside the loop stops the
                     // search there.
                     for (QWidget *widget : tour.frame().findChildren<QWidget *>()) {
                         if (!widget->isVisible() ||
                             !widget->objectName().startsWith(QLatin1String("licenseView_")))
                             continue;
                         QTest::mouseClick(widget, Qt::LeftButton);
                         return ok(Tour::waitFor([&] {
                                       return tour.dialog(QStringLiteral("licenseViewer")) !=
                                              nullptr;
                                   }),
                                   "no licence viewer");
                     }
                     // Reached when no such widget is visible.
                     return QStringLiteral("no View button");
                 },
                 closeAll};
    licence.escapeCloses = QStringLiteral("licenseViewer");
    stops << licence;

    Stop people{QStringLiteral("Creation wizard"), QStringLiteral("people, empty"), [](Tour &tour) {
                    return next(tour, 3);
                }};
    people.firstFocusOnField = true;
    stops << people;

    stops << Stop{
        QStringLiteral("Creation wizard"), QStringLiteral("people, three added"), [](Tour &tour) {
            // The first address is the reader's from the tour; the other two are written out here.
            for (const QString &address : {QString::fromLatin1(Tour::kReader),
                                           QStringLiteral("casey.reader@demo.halvora.test"),
                                           QStringLiteral("someone.from.outside@example.org")}) {
                tour.type(QStringLiteral("createNoltEmailTextbox"), address);
                tour.click(QStringLiteral("createNoltAddPeopleButton"));
                // Waits until the provider lists a person with exactly the typed address. The
                // result of the wait is ignored; only the count of 3 at the end decides the stop.
                Tour::waitFor([&] {
                    for (const auto &person : creation().people())
                        if (person.email == address)
                            return true;
                    return false;
                });
                tour.dataTexts() << address;
            }
            return ok(creation().people().size() == 3, "the people were not added");
        }};

    stops << Stop{QStringLiteral("Creation wizard"), QStringLiteral("summary"), [](Tour &tour) {
                      return next(tour, 4);
                  }};

    Stop leave{QStringLiteral("Leave question"), QStringLiteral("from the wizard"),
               [](Tour &tour) {
                   // Choosing the dashboard while the wizard has data must bring up the
                   // confirmation dialog within 5 seconds.
                   if (!tour.useDrawer(QStringLiteral("dashboardMenu")))
                       return QStringLiteral("no drawer entry");
                   return ok(Tour::waitFor(
                                 [&] {
                                     return tour.dialog(QStringLiteral("confirmationDialog")) !=
                                            nullptr;
                                 },
                                 5000),
                             "no question");
               },
               closeAll};
    // safeDefault names the No button of the confirmation; this is the only stop that sets it.
    leave.safeDefault = QStringLiteral("confirmationNoButton");
    leave.escapeCloses = QStringLiteral("confirmationDialog");
    stops << leave;

    Stop created{QStringLiteral("Feedback request"), QStringLiteral("after Create"),
                 [](Tour &tour) {
                     // The save path is set under the tour's folder before the click. On the
                     // summary step the main button is the Create button.
                     tour.dialogs().savePath = tour.folder() + QStringLiteral("/board-pack.nolt");
                     if (!tour.click(QStringLiteral("createNoltNextButton")))
                         return QStringLiteral("no Create button");
                     return ok(Tour::waitFor([&] {
                                   return tour.dialog(QStringLiteral("feedbackDialog")) != nullptr;
                               }),
                               "no feedback request");
                 },
                 closeAll};
    created.escapeCloses = QStringLiteral("feedbackDialog");
    // reopenable is false on this last stop only.
    created.reopenable = false;
    stops << created;
    return stops;
}

} // namespace screen_check
