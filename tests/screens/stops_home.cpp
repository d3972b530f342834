// The sign-in screen with its header pop-ups and server dialog, and the pages of the home
// screen that need no Nolts of their own: the dashboard, the jobs, feedback, the placeholder
// page and the users page with its forms.
#include "screen_tour.h"

#include "api/api_service.h"
#include "app_frame.h"
#include "common/await_task.h"
#include "documents/file_entry_builder.h"
#include "format/crypto_service.h"
#include "jobs/async_processor.h"
#include "jobs/seal_request.h"
#include "router/app_router.h"
#include "shell/service_registry.h"
#include "widgets/users_table.h"

#include <QAbstractButton>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTest>

namespace screen_check {

namespace {

// Turns a bool into the answer a stop's reach gives: an empty string when the state was reached,
// else the reason as text.
QString ok(bool reached, const char *why) {
    return reached ? QString() : QString::fromLatin1(why);
}

// Opens a dialog or pop-up with a button and waits until it shows.
QString openWith(Tour &tour, const QString &button, const QString &window) {
    // Tour::click fails when no shown button has this name, which is reported apart from a button
    // that opens nothing.
    if (!tour.click(button))
        return QStringLiteral("no button ") + button;
    // The wait is 10 seconds, half the default of Tour::waitFor, because a dialog opened by a
    // click needs no server round trip to appear.
    return ok(Tour::waitFor([&] { return tour.dialog(window) != nullptr; }, 10000),
              "the dialog did not open");
}

// Moves through a drawer entry and waits the default 20 seconds for a widget that only the target
// page shows; empty on success.
QString goThroughDrawer(Tour &tour, const QString &entry, const QString &page) {
    if (!tour.useDrawer(entry))
        return QStringLiteral("no drawer entry ") + entry;
    return ok(Tour::waitFor([&] { return tour.shown(page) != nullptr; }), "the page did not show");
}

// Has the signature of Stop::leave, so it can be handed straight to a Stop as the way out of a
// dialog state.
void closeAll(Tour &tour) {
    tour.closeDialogs();
}

// Plans a misbehaviour of the server.
void fault(Tour &tour, const QJsonObject &rule) {
    // The rule goes as compact JSON to the reference server's /__faults route through the API
    // service's raw request, and the call blocks until the server answers; its result is not
    // looked at.
    awaitTask(tour.api()._sendRequest(QStringLiteral("POST"),
                                      QUrl(tour.server().url() + QStringLiteral("/__faults")),
                                      QJsonDocument(rule).toJson(QJsonDocument::Compact)));
}

// Leaves the jobs list with one running job and at least one failed job, next to the completed
// ones the earlier stops made.
void startJobs(Tour &tour) {
    // The processor is the one the program itself uses, so these jobs appear in the program's jobs
    // dialog.
    auto &processor = ServiceRegistry::instance().get<AsyncProcessor>();
    // A creation whose upload link is slow to come stays running; an upload of a
    // missing file fails.
    fault(tour, QJsonObject{{QStringLiteral("path"), QStringLiteral("/api/v1/nolts/upload_link")},
                            {QStringLiteral("delay_ms"), 120000}});
    // Nothing is ever written at this path, so the upload below has no file to read.
    const QString missing = tour.folder() + QStringLiteral("/missing.nolt");
    QList<FileModel> files;
    FileEntryBuilder::addFile(files, tour.writeFile(QStringLiteral("slow.txt"), "slow to upload"));
    // The id is the organisation id, a dot and a fresh id from CryptoService; if getOrgId gives no
    // value, the id starts with the dot.
    const QString id = awaitTask(tour.api().getOrgId()).value_or(QString()) + QStringLiteral(".") +
                       CryptoService().createId();
    SealRequest request;
    request.label = QStringLiteral("NOLT - Create");
    request.noltId = id;
    request.noltName = QStringLiteral("Slow");
    request.description = QStringLiteral("About Slow");
    request.files = files;
    request.isNamePublic = true;
    request.isDescriptionPublic = true;
    request.outputFile = tour.folder() + QStringLiteral("/slow.nolt");
    request.upload = true;
    // The delay of 120000 ms on the upload link is six times the default wait, so this creation is
    // still running while the stop is checked.
    awaitTask(processor.createNolt(request));
    awaitTask(processor.uploadNolt(QStringLiteral("NOLT - Upload NOLT"), QStringLiteral("demo.2"),
                                   QStringLiteral("Missing file"), missing, QStringLiteral("00")));
    // The wait's result is ignored: if no job failed within 20 seconds, the stop still goes on to
    // open the jobs dialog.
    Tour::waitFor([&] {
        int failed = 0;
        for (const AsyncJob &job : processor.jobs())
            failed += job.state == JobState::failed;
        return failed > 0;
    });
    // These job names read the same in every language, so they are kept out of the translation
    // check.
    tour.dataTexts() << QStringLiteral("Slow") << QStringLiteral("Missing file");
}

} // namespace

// The stops run in this order, each reach starting from the state the previous stop left, so
// reordering them changes what each one finds.
QList<Stop> signInStops() {
    QList<Stop> stops;
    // Only checks that the form is there: the program starts at the sign-in screen.
    Stop empty{QStringLiteral("Sign-in"), QStringLiteral("empty"), [](Tour &tour) {
                   return ok(tour.shown(QStringLiteral("emailTextbox")) != nullptr,
                             "no sign-in form");
               }};
    empty.firstFocusOnField = true;
    stops << empty;

    // The text has no '@', so it is not a valid address; the reach only needs the field to exist
    // and does not wait for a message.
    stops << Stop{
        QStringLiteral("Sign-in"), QStringLiteral("e-mail not valid"), [](Tour &tour) {
            return ok(tour.type(QStringLiteral("emailTextbox"), QStringLiteral("Not an address")),
                      "no e-mail field");
        }};

    // The results of type and click are ignored; only the loginError widget showing within 20
    // seconds counts as reaching the state.
    stops << Stop{QStringLiteral("Sign-in"), QStringLiteral("error shown"), [](Tour &tour) {
                      tour.type(QStringLiteral("emailTextbox"), QString::fromLatin1(Tour::kAdmin));
                      tour.type(QStringLiteral("passwordTextbox"), QStringLiteral("wrong"));
                      tour.click(QStringLiteral("buttonLogin"));
                      return ok(Tour::waitFor([&] {
                                    return tour.shown(QStringLiteral("loginError")) != nullptr;
                                }),
                                "no error after a wrong password");
                  }};

    Stop language{QStringLiteral("Language pop-up"), QStringLiteral("on the sign-in screen"),
                  [](Tour &tour) {
                      return openWith(tour, QStringLiteral("languageButton"),
                                      QStringLiteral("languageDialog"));
                  },
                  closeAll};
    language.escapeCloses = QStringLiteral("languageDialog");
    stops << language;

    // The server dialog starts with a field, so the first field must hold the focus.
    Stop server{QStringLiteral("Server dialog"), QStringLiteral("open"),
                [](Tour &tour) {
                    return openWith(tour, QStringLiteral("settingsButton"),
                                    QStringLiteral("serverDialog"));
                },
                closeAll};
    server.firstFocusOnField = true;
    server.escapeCloses = QStringLiteral("serverDialog");
    stops << server;
    return stops;
}

QList<Stop> homeStops() {
    QList<Stop> stops;
    // The state relies on the server holding no Nolts yet at this point in the tour.
    Stop dashboard{QStringLiteral("Dashboard"), QStringLiteral("no recent Nolts"), [](Tour &tour) {
                       return ok(tour.signIn(Tour::kAdmin), "sign-in failed");
                   }};
    stops << dashboard;

    // Before any job has run, the jobs button shows an okDialog that tells there are none.
    Stop noJobs{QStringLiteral("Jobs"), QStringLiteral("none"),
                [](Tour &tour) {
                    return openWith(tour, QStringLiteral("jobsButton"), QStringLiteral("okDialog"));
                },
                closeAll};
    noJobs.escapeCloses = QStringLiteral("okDialog");
    stops << noJobs;

    // The leave toggles the drawer again, so the later stops find it open and can use its entries.
    Stop drawerClosed{QStringLiteral("Dashboard"), QStringLiteral("drawer closed"),
                      [](Tour &tour) {
                          return ok(tour.click(QStringLiteral("drawerToggle")), "no drawer toggle");
                      },
                      [](Tour &tour) {
                          tour.click(QStringLiteral("drawerToggle"));
                      }};
    stops << drawerClosed;

    // Three Nolts from one small file; the second title is long, to see how a long name fits on a
    // card. Going back to the dashboard through the drawer shows the new cards.
    stops << Stop{
        QStringLiteral("Dashboard"), QStringLiteral("several recent Nolts"), [](Tour &tour) {
            const QString text = tour.writeFile(QStringLiteral("notes.txt"), "notes");
            tour.sealNolt(QStringLiteral("Quarterly Report Q3"), {text});
            tour.sealNolt(QStringLiteral("Annual budget and forecasts for the whole organisation "
                                         "2025-2026 (final, approved by the board)"),
                          {text});
            tour.sealNolt(QStringLiteral("Site plans"), {text});
            return goThroughDrawer(tour, QStringLiteral("dashboardMenu"),
                                   QStringLiteral("recentNoltCard"));
        }};

    Stop jobs{QStringLiteral("Jobs"), QStringLiteral("running, failed and completed"),
              [](Tour &tour) {
                  // A reopenable stop is reached again for each language and theme; without once,
                  // each reach would add another slow and another failed job.
                  if (tour.once(QStringLiteral("jobs")))
                      startJobs(tour);
                  return openWith(tour, QStringLiteral("jobsButton"), QStringLiteral("okDialog"));
              },
              closeAll};
    jobs.escapeCloses = QStringLiteral("okDialog");
    stops << jobs;

    // The feedback page opens with its first field holding the focus.
    Stop feedback{QStringLiteral("Feedback"), QStringLiteral("page"), [](Tour &tour) {
                      return goThroughDrawer(tour, QStringLiteral("feedbackMenu"),
                                             QStringLiteral("feedbackPage"));
                  }};
    feedback.firstFocusOnField = true;
    stops << feedback;

    stops << Stop{QStringLiteral("Placeholder"), QStringLiteral("coming soon"), [](Tour &tour) {
                      return goThroughDrawer(tour, QStringLiteral("halvoraAIMenu"),
                                             QStringLiteral("halvoraTwinAIContent"));
                  }};

    Stop language{QStringLiteral("Language pop-up"), QStringLiteral("in the home screen"),
                  [](Tour &tour) {
                      return openWith(tour, QStringLiteral("languageButton"),
                                      QStringLiteral("languageDialog"));
                  },
                  closeAll};
    language.escapeCloses = QStringLiteral("languageDialog");
    stops << language;
    return stops;
}

QList<Stop> userStops() {
    QList<Stop> stops;
    // Signs in again as the admin, because this group starts from the sign-in screen.
    Stop page{QStringLiteral("Users"), QStringLiteral("list"), [](Tour &tour) {
                  if (!tour.signIn(Tour::kAdmin))
                      return QStringLiteral("sign-in failed");
                  return goThroughDrawer(tour, QStringLiteral("manageUsersMenu"),
                                         QStringLiteral("usersTable"));
              }};
    stops << page;

    Stop add{QStringLiteral("Users"), QStringLiteral("add form"),
             [](Tour &tour) {
                 return openWith(tour, QStringLiteral("addUserButton"),
                                 QStringLiteral("userFormDialog"));
             },
             closeAll};
    add.firstFocusOnField = true;
    add.escapeCloses = QStringLiteral("userFormDialog");
    stops << add;

    // Pressing Save on the empty form leaves it open with its missing-address message; the reach
    // only needs the save button to be there.
    Stop error{QStringLiteral("Users"), QStringLiteral("add form, address missing"),
               [](Tour &tour) {
                   const QString opened = openWith(tour, QStringLiteral("addUserButton"),
                                                   QStringLiteral("userFormDialog"));
                   if (!opened.isEmpty())
                       return opened;
                   return ok(tour.click(QStringLiteral("userFormSaveButton")), "no save button");
               },
               closeAll};
    stops << error;

    // The edit button is painted inside the table, so the click goes to the viewport at the centre
    // of the rectangle the table gives for row 0.
    Stop edit{QStringLiteral("Users"), QStringLiteral("edit form"),
              [](Tour &tour) {
                  auto *table = tour.shown<UsersTable>(QStringLiteral("usersTable"));
                  if (!table)
                      return QStringLiteral("no table");
                  QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                                    table->editButtonRect(0).center());
                  return ok(Tour::waitFor([&] {
                                return tour.dialog(QStringLiteral("userFormDialog")) != nullptr;
                            }),
                            "the edit form did not open");
              },
              closeAll};
    edit.escapeCloses = QStringLiteral("userFormDialog");
    stops << edit;
    return stops;
}

} // namespace screen_check
