// The jobs page: what a tile shows for each state, rows updated in place, the seen marking with
// the header's count, dismissal, and "Dismiss all" during an upload to the reference server.
#include "shell_fixture.h"

#include "api/api_service.h"
#include "api/challenge_helper.h"
#include "common/await_task.h"
#include "common/reference_server.h"
#include "format/crypto_service.h"
#include "jobs/async_processor.h"
#include "l10n/app_localization_delegate.h"
#include "l10n/error_texts.h"
#include "l10n/s.h"
#include "models/login_request.h"
#include "presentation/theme_service.h"
#include "screens/home/header_actions.h"
#include "screens/jobs/async_jobs_page.h"
#include "screens/jobs/job_tile.h"
#include "widgets/dialogs.h"
#include "widgets/job_notice_board.h"
#include "widgets/snack_bar.h"

#include <QDialog>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QToolButton>
#include <limits>

namespace {

// Builds a job named Job <id> with seen already true, so it adds nothing to an unseen count. Only
// a failed job gets a failure: the given error, with the first field false; with() sets that field
// to true for a cancel.
AsyncJob job(quint64 id, JobState state, double progress, QString error = {}) {
    AsyncJob made;
    made.id = id;
    made.name = QStringLiteral("Job %1").arg(id);
    made.state = state;
    made.progress = progress;
    made.seen = true;
    if (state == JobState::failed)
        made.failure = JobFailure{false, std::move(error)};
    return made;
}

// The same job with more to it: a kind, a way to stop it, a result or a cancel.
AsyncJob with(AsyncJob made, JobKind kind, bool cancellable = false,
              std::optional<JobResult> result = std::nullopt, bool cancelled = false) {
    // With cancelled true, any failure is replaced by one with the first field true and no text.
    // The table expects such a job to read Cancelled, with no reason.
    made.kind = kind;
    made.cancellable = cancellable;
    made.result = std::move(result);
    if (cancelled)
        made.failure = JobFailure{true, QString()};
    return made;
}

using Action = JobTile::Action;

// Expected output of one tile: state and percent text, bar fraction, whether Dismiss exists,
// reason, and the action buttons. An empty actions list stands for just dismiss when dismiss is
// true, and for none otherwise.
struct TileCase {
    const char *name;
    AsyncJob job;
    const char *state;
    const char *percent;
    double bar;
    bool dismiss;
    const char *reason;
    QList<Action> actions = {};
};

// Plain parameterised test with no shell: tiles are built and measured without any window.
class JobTileTable : public ::testing::TestWithParam<TileCase> {};

// Progress values outside 0 to 1 that a tile receives and must still show within range.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInfinity = std::numeric_limits<double>::infinity();

} // namespace

TEST_P(JobTileTable, StatePercentageBarDismissAndReason) {
    const TileCase c = GetParam();
    // The tile is built from the job alone; no view or model is involved.
    const JobTile tile(c.job);
    EXPECT_EQ(tile.state(), QString::fromUtf8(c.state));
    EXPECT_EQ(tile.percent(), QString::fromUtf8(c.percent));
    // barFraction clamps progress: 1.375 and infinity give 1.0; -0.5 and NaN give 0.0. The percent
    // text follows the same clamp, e.g. 100.0% and 0.0%.
    EXPECT_DOUBLE_EQ(JobTile::barFraction(c.job.progress), c.bar);
    EXPECT_EQ(tile.hasDismiss(), c.dismiss);
    // 480 wide and as tall as the tile asks for with the default font, so the layout checks run at
    // the tile's own height.
    const QRect rect(0, 0, 480, tile.height(QFont()));
    EXPECT_EQ(tile.dismissRect(rect, QFont()).isEmpty(), !c.dismiss);
    EXPECT_EQ(tile.reason(), QString::fromUtf8(c.reason));
    // Where a case lists no actions, it expects {dismiss} when it has Dismiss and an empty list
    // otherwise. So completed expects {dismiss} and scheduled expects none.
    EXPECT_EQ(tile.actions(),
              c.actions.isEmpty() && c.dismiss ? QList<Action>{Action::dismiss} : c.actions);
    // Every button has a place of its own on the tile.
    QList<QRect> places;
    // Every button must lie inside the tile and overlap no button placed before it.
    for (const JobTile::Button &button : tile.buttons(rect, QFont())) {
        EXPECT_TRUE(rect.contains(button.rect));
        for (const QRect &other : places)
            EXPECT_FALSE(other.intersects(button.rect));
        places << button.rect;
    }
    // The job itself keeps its value.
    EXPECT_TRUE(tile.job().progress == c.job.progress ||
                (std::isnan(tile.job().progress) && std::isnan(c.job.progress)));
}

// Percentages show one decimal, e.g. 0.425 gives 42.5%. A failed row's reason has its line break
// and the spaces after it folded into one space: Request failed:\n refused reads Request failed:
// refused. A running cancellable download offers only cancel. A completed extraction adds
// showInFolder before dismiss; a completed upload with a result has just dismiss.
INSTANTIATE_TEST_SUITE_P(
    States, JobTileTable,
    ::testing::Values(
        TileCase{"scheduled", job(1, JobState::scheduled, 0), "Waiting to start...", "0.0%", 0.0,
                 false, ""},
        TileCase{"inProgress", job(2, JobState::inProgress, 0.425), "Processing...", "42.5%", 0.425,
                 false, ""},
        TileCase{"completed", job(3, JobState::completed, 1), "Done!", "100.0%", 1.0, true, ""},
        TileCase{"failed",
                 job(4, JobState::failed, 0.3, QStringLiteral("Request failed:\n refused")),
                 "Something went wrong!", "30.0%", 0.3, true, "Request failed: refused"},
        TileCase{"pastTheEnd", job(5, JobState::inProgress, 1.375), "Processing...", "100.0%", 1.0,
                 false, ""},
        TileCase{"notANumber", job(6, JobState::inProgress, kNaN), "Processing...", "0.0%", 0.0,
                 false, ""},
        TileCase{"negative", job(7, JobState::inProgress, -0.5), "Processing...", "0.0%", 0.0,
                 false, ""},
        TileCase{"infinite", job(8, JobState::inProgress, kInfinity), "Processing...", "100.0%",
                 1.0, false, ""},
        TileCase{"runningDownload",
                 with(job(9, JobState::inProgress, 0.5), JobKind::download, true),
                 "Processing...",
                 "50.0%",
                 0.5,
                 false,
                 "",
                 {Action::cancel}},
        TileCase{"cancelled", with(job(10, JobState::failed, 0.2), JobKind::seal, false, {}, true),
                 "Cancelled", "20.0%", 0.2, true, ""},
        TileCase{"completedExtraction",
                 with(job(11, JobState::completed, 1), JobKind::extract, false,
                      JobResult{QStringLiteral("/tmp/out"), true, 3, {}}),
                 "Done!",
                 "100.0%",
                 1.0,
                 true,
                 "",
                 {Action::showInFolder, Action::dismiss}},
        TileCase{"completedUpload",
                 with(job(12, JobState::completed, 1), JobKind::upload, false, JobResult{}),
                 "Done!", "100.0%", 1.0, true, ""}),
    [](const auto &info) { return std::string(info.param.name); });

// The same tile's reason() is read after each load(), so the text follows the language loaded at
// the time of reading, not the one in force when the tile was built. English is loaded back before
// the comparisons, so the language is restored whatever they find.
TEST(JobTileReason, AFailedRowSaysWhyInTheLanguageInForce) {
    AsyncJob failed = job(1, JobState::failed, 0.2);
    failed.failure = JobFailure{false, ErrorTexts::noltDoesNotMatchRegistered()};
    const JobTile tile(failed);
    AppLocalizationDelegate::load(QStringLiteral("en"));
    EXPECT_EQ(tile.reason(),
              QStringLiteral("This NOLT file does not match the one previously registered"));
    AppLocalizationDelegate::load(QStringLiteral("es"));
    const QString spanish = tile.reason();
    AppLocalizationDelegate::load(QStringLiteral("hu"));
    const QString hungarian = tile.reason();
    AppLocalizationDelegate::load(QStringLiteral("en"));
    EXPECT_EQ(spanish, QStringLiteral("Este archivo NOLT no coincide con el que se registró "
                                      "anteriormente"));
    EXPECT_EQ(hungarian, QStringLiteral("Ez a NOLT-fájl nem egyezik a korábban regisztrálttal"));
}

// A 200-character name beginning with markup is elided in a 300-wide tile, while the job keeps its
// full name. A short name fits.
TEST(JobTileNames, LongNamesAreShortenedAndKeptWhole) {
    AsyncJob named = job(1, JobState::inProgress, 0.5);
    named.name = QStringLiteral("NOLT Download - <b>").append(QString(200, QLatin1Char('x')));
    const JobTile tile(named);
    const QRect narrow(0, 0, 300, tile.height(QFont()));
    EXPECT_TRUE(tile.isNameElided(narrow, QFont()));
    EXPECT_EQ(tile.job().name, named.name);
    named.name = QStringLiteral("Short");
    EXPECT_FALSE(JobTile(named).isNameElided(narrow, QFont()));
}

namespace {

// Shell tests of the jobs page shown inside the header's dialog.
class JobsPageTest : public ShellFixture {
protected:
    AsyncProcessor &processor() { return ServiceRegistry::instance().get<AsyncProcessor>(); }

    // Opens the header's jobs dialog and answers its page.
    AsyncJobsPage *openJobs() {
        // Only a visible okDialog counts; hidden dialogs with that name are skipped.
        QTest::mouseClick(find<QToolButton>(QStringLiteral("jobsButton")), Qt::LeftButton);
        settle();
        for (auto *dialog : frame().findChildren<QDialog *>(QStringLiteral("okDialog")))
            if (dialog->isVisible())
                return dialog->findChild<AsyncJobsPage *>();
        return nullptr;
    }
    // True only when the noActiveJobs label exists, is visible and shows the English empty text.
    bool showsEmptyText(AsyncJobsPage *page) {
        auto *empty = page->findChild<QLabel *>(QStringLiteral("noActiveJobs"));
        return empty && empty->isVisible() &&
               empty->text() == QStringLiteral("No tasks are currently in progress");
    }
    // Polls for up to 10 s until every job is finished. An empty list passes at once, since
    // std::all_of is true on an empty range.
    bool waitAllFinished() {
        return QTest::qWaitFor(
            [&] {
                const auto jobs = processor().jobs();
                return std::all_of(jobs.begin(), jobs.end(),
                                   [](const AsyncJob &listed) { return listed.isFinished(); });
            },
            10000);
    }
    // Shows a list on the page and waits until the page has drawn it.
    static void show(AsyncJobsPage *page, const QList<AsyncJob> &jobs) {
        // The page may draw the list later, so this waits until every row matches the given job on
        // id, state, progress and seen, the fields these tests change.
        page->applyJobs(jobs);
        EXPECT_TRUE(QTest::qWaitFor([&] {
            const QList<AsyncJob> &listed = page->list()->jobModel()->jobs();
            return listed.size() == jobs.size() &&
                   std::equal(listed.begin(), listed.end(), jobs.begin(),
                              [](const AsyncJob &a, const AsyncJob &b) {
                                  return a.id == b.id && a.state == b.state &&
                                         a.progress == b.progress && a.seen == b.seen;
                              });
        }));
        settle();
    }
    // Scrolls the row into view and clicks its Dismiss. An empty rect means the row shows no
    // Dismiss and fails the test.
    void clickDismiss(AsyncJobsPage *page, int row) {
        JobListView *list = page->list();
        list->scrollTo(list->jobModel()->index(row));
        const QRect target = list->dismissRect(row);
        ASSERT_FALSE(target.isEmpty());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, target.center());
        settle();
    }
};

} // namespace

TEST_F(JobsPageTest, OpeningMarksTheUnseenJobOnceAndTheBadgeGoes) {
    // A download that fails at once: the server address leads nowhere.
    ServiceRegistry::instance().get<ApiService>().setServerUrl(
        QStringLiteral("https://127.0.0.1:1"));
    go(QStringLiteral("/dashboard"));
    // The Nolt name holds markup; the row later shows it unchanged in the job name.
    runGuarded(processor().downloadNolt(QStringLiteral("NOLT Download"), QStringLiteral("org.a"),
                                        QStringLiteral("<i>Quarterly</i>")));
    ASSERT_TRUE(waitAllFinished());
    settle();
    // The badge counts the one unseen finished job.
    auto *badge = find<QLabel>(QStringLiteral("jobsBadge"));
    ASSERT_TRUE(badge->isVisible());
    EXPECT_EQ(badge->text(), QStringLiteral("1"));

    int announcements = 0;
    // Counts changed signals from here on. Opening the page marks the job seen and must announce
    // exactly once.
    QObject::connect(&processor(), &AsyncProcessor::changed, [&] { ++announcements; });
    AsyncJobsPage *page = openJobs();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(announcements, 1);
    // The marking's own announcement is applied when the redraw interval ends; once the page
    // is quiet, it has not marked again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->isRedrawIntervalRunning(); }, 5000));
    settle();
    EXPECT_EQ(announcements, 1);
    EXPECT_FALSE(badge->isVisible());
    // The marking reaches the processor's own list, not only the view.
    EXPECT_TRUE(processor().jobs().first().seen);

    // The failed download's row: its state, why it failed, and its "Dismiss".
    ASSERT_EQ(page->rowCount(), 1);
    const JobTile tile(page->list()->jobModel()->job(0));
    EXPECT_EQ(tile.job().name, QStringLiteral("NOLT Download - <i>Quarterly</i>"));
    EXPECT_EQ(tile.state(), QStringLiteral("Something went wrong!"));
    EXPECT_FALSE(tile.reason().isEmpty());
    // The reason is the failure's error text with its whitespace simplified.
    EXPECT_EQ(tile.reason(), processor().jobs().first().failure->error.toString().simplified());

    // Dismissing the last job leaves the empty text.
    clickDismiss(page, 0);
    // Dismissing from the row removes the job from the processor as well.
    EXPECT_TRUE(processor().jobs().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->rowCount() == 0 && showsEmptyText(page); }));
}

TEST_F(JobsPageTest, RowsChangeInPlaceAndTheScrollPositionStays) {
    go(QStringLiteral("/dashboard"));
    AsyncJobsPage *page = openJobs();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(showsEmptyText(page));
    // Resized so that 40 rows overflow the viewport and the scroll bar gets a range.
    page->window()->resize(600, 500);
    QList<AsyncJob> jobs;
    for (quint64 id = 1; id <= 40; ++id)
        jobs << job(id, JobState::inProgress, 0.1);
    show(page, jobs);
    QScrollBar *scroll = page->list()->verticalScrollBar();
    ASSERT_GT(scroll->maximum(), 0);
    scroll->setValue(scroll->maximum() / 2);
    const int position = scroll->value();

    JobListModel *model = page->list()->jobModel();
    // One spy for each kind of model change, so the test can tell in-place updates from a reset.
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserts(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removals(model, &QAbstractItemModel::rowsRemoved);

    show(page, jobs); // the same list: nothing happens
    EXPECT_EQ(changes.size(), 0);
    // A progress change on row 20 is one dataChanged. The seen change on row 21 is not drawn, so
    // it emits none. Hence exactly one change, at row 20.
    jobs[20].progress = 0.6;
    jobs[21].seen = false; // not shown on a tile
    show(page, jobs);
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.first().at(0).toModelIndex().row(), 20);
    // Removing row 5, appending id 41 and completing what is now row 30 (id 32) gives one removal,
    // one insert and one more change, with no reset. 40 rows remain, with id 41 last.
    jobs.removeAt(5);
    jobs << job(41, JobState::scheduled, 0);
    jobs[30].state = JobState::completed;
    jobs[30].progress = 1;
    show(page, jobs);
    EXPECT_EQ(resets.size(), 0);
    EXPECT_EQ(removals.size(), 1);
    EXPECT_EQ(inserts.size(), 1);
    EXPECT_EQ(changes.size(), 2);
    EXPECT_EQ(page->rowCount(), 40);
    EXPECT_EQ(model->job(39).id, 41u);
    // Within a row of where it was (the removed row above moved the rest up).
    EXPECT_NEAR(scroll->value(), position, JobTile(jobs.first()).height(page->font()) + 1);

    // A burst of reports is drawn at most twice, ending with its last value.
    changes.clear();
    // Five reports set row 3 from 0.1 to 0.5 with no wait between them. The model must end at 0.5
    // after at most two dataChanged.
    for (int report = 1; report <= 5; ++report) {
        jobs[3].progress = 0.1 * report;
        page->applyJobs(jobs);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->job(3).progress == 0.5; }));
    EXPECT_LE(changes.size(), 2);
}

TEST_F(JobsPageTest, DismissAllDuringAnUploadEmptiesTheListAndTheNoticeStillShows) {
    ReferenceServer server;
    const QString failure = server.start();
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    // The reference server's certificate file is named in HALVORA_CA_FILE before the services are
    // registered again; it is unset at the end of the test.
    qputenv("HALVORA_CA_FILE", server.certificate().toUtf8());
    auto &registry = ServiceRegistry::instance();
    // The registry is cleared and refilled, so the services are rebuilt after the variable is set.
    registry.clear();
    registerAppServices(registry, QString());
    ApiService &api = registry.get<ApiService>();
    api.setServerUrl(server.url());
    QString password;
    // The password comes from the server's own user list. If the account is missing, it stays
    // empty.
    for (const auto &user : server.users())
        if (user.email == QLatin1String("avery.admin@demo.halvora.test"))
            password = user.password;
    // A challenge is fetched and resolved first, then passed into the login request.
    const QString challenge =
        awaitTask(registry.get<ChallengeHelper>().requestAndResolveChallenge());
    awaitTask(api.login(
        LoginRequest{QStringLiteral("avery.admin@demo.halvora.test"), password, challenge}));
    go(QStringLiteral("/dashboard"));
    settle(); // the home screen installs the completion notices after its first frame

    // A sealed and registered Nolt to upload.
    const QString input = m_dir.filePath(QStringLiteral("input.txt"));
    QFile file(input);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("Halvora jobs page.\n").repeated(2000));
    file.close();
    FileModel entry;
    entry.name = QStringLiteral("input.txt");
    entry.localPath = input;
    entry.mimeType = QStringLiteral("text/plain");
    entry.size = file.size();
    const QString noltId = awaitTask(api.getOrgId()).value_or(QString()) + QLatin1Char('.') +
                           CryptoService().createId();
    const QString output = m_dir.filePath(QStringLiteral("out.nolt"));
    SealRequest request;
    request.label = QStringLiteral("NOLT - Create");
    request.noltId = noltId;
    request.noltName = QStringLiteral("Title");
    request.isNamePublic = true;
    request.files = {entry};
    request.outputFile = output;
    // Runs the creation job to the end. dismissAll then empties the list, so the upload becomes
    // the only row.
    awaitTask(processor().createNolt(request));
    ASSERT_TRUE(waitAllFinished());
    ASSERT_EQ(processor().jobs().last().state, JobState::completed);
    processor().dismissAll();

    // The upload is held at its link for a moment, so it is still running when the list goes.
    const ApiResponse armed = awaitTask(api._sendRequest(
        QStringLiteral("POST"), QUrl(server.url() + QStringLiteral("/__faults")),
        QJsonDocument(QJsonObject{{"path", "/api/v1/nolts/upload_link"}, {"delay_ms", 700}})
            .toJson(QJsonDocument::Compact)));
    // A 200 means the server armed the 700 ms hold on upload_link.
    ASSERT_EQ(armed.statusCode, 200);
    // The upload is given the SHA-256 of the sealed output file.
    const QString hash = awaitTask(CryptoService().hashFileSha256(output));
    runGuarded(processor().uploadNolt(QStringLiteral("Upload NOLT"), noltId,
                                      QStringLiteral("Title"), output, hash));
    AsyncJobsPage *page = openJobs();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->rowCount(), 1);
    // The job is still running when the page opens, thanks to the hold.
    EXPECT_EQ(processor().jobs().first().state, JobState::inProgress);
    EXPECT_TRUE(page->list()->dismissRect(0).isEmpty()); // a running job has no "Dismiss"
    // Dismiss all is clicked while the upload still runs.
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("dismissAllButton")),
                      Qt::LeftButton);
    settle();
    // The list empties at once, even though the upload goes on.
    EXPECT_TRUE(processor().jobs().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return showsEmptyText(page); }));

    // The completion notice still appears, within 15 s, after the job left the list.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return JobNoticeBoard::of(&frame())->texts().contains(
                QStringLiteral("Task 'Upload NOLT - Title' completed successfully! "));
        },
        15000));
    // The frame is destroyed while the server object still exists, then the variable is removed.
    m_frame.reset();
    settle();
    qunsetenv("HALVORA_CA_FILE");
}

// Markup in a notice or a dialog text must appear as typed, not be rendered.
TEST_F(ShellFixture, NoticesAndDialogTextsShowMarkupAsTyped) {
    frame();
    // A completion notice quotes the job's name, which may hold a Nolt name from the server.
    auto *notice = qobject_cast<QLabel *>(showSnackBar(
        &frame(), QStringLiteral("Task 'NOLT Download - <b>x</b>' completed successfully! ")));
    ASSERT_NE(notice, nullptr);
    // Both the snack bar and the dialog content use Qt::PlainText, so the tags appear literally.
    EXPECT_EQ(notice->textFormat(), Qt::PlainText);
    runGuarded(showOkDialog(&frame(), QStringLiteral("<i>id</i>@example.org"),
                            QStringLiteral("Error"), QStringLiteral("Ok")));
    settle();
    auto *content = frame().findChild<QLabel *>(QStringLiteral("dialogContent"));
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->textFormat(), Qt::PlainText);
    EXPECT_EQ(content->text(), QStringLiteral("<i>id</i>@example.org"));
}

namespace {

// The regions a widget is asked to repaint.
class PaintedRegions : public QObject {
public:
    // Adds up the region of every paint event the widget gets, from construction until
    // destruction. QPointer lets the destructor skip removing the filter if the widget is already
    // gone.
    explicit PaintedRegions(QWidget *widget)
        : m_widget(widget) {
        widget->installEventFilter(this);
    }
    ~PaintedRegions() override {
        if (m_widget)
            m_widget->removeEventFilter(this);
    }
    // Returns the base result, so the paint events still reach the widget.
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(event)->region();
        return QObject::eventFilter(watched, event);
    }
    QRegion painted;

private:
    QPointer<QWidget> m_widget;
};

// Renders into a transparent ARGB image the size of the widget, so two drawings can be compared
// pixel by pixel.
QImage drawingOf(QWidget *widget) {
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget->render(&image);
    return image;
}

} // namespace

// A progress report repaints the bar and the percentage of its row alone, and what the window
// then shows is what a whole drawing shows, in either theme and every language; the state label
// and "Dismiss" follow the language.
TEST_F(JobsPageTest, AProgressReportRedrawsItsBarAloneAndLooksAsAWholeDrawing) {
    // Four rows in different states, so the tiles drawn include a Dismiss button and a failure
    // reason.
    go(QStringLiteral("/dashboard"));
    AsyncJobsPage *page = openJobs();
    ASSERT_NE(page, nullptr);
    QList<AsyncJob> jobs{job(1, JobState::inProgress, 0.25), job(2, JobState::completed, 1),
                         job(3, JobState::failed, 0.4, QStringLiteral("Request failed: refused")),
                         job(4, JobState::scheduled, 0)};
    show(page, jobs);
    JobListView *list = page->list();
    QWidget *dialog = page->window();
    auto &theme = ServiceRegistry::instance().get<ThemeService>();
    // Six combinations: light and dark, each in en, es and hu. The theme is toggled only when it
    // differs from the one wanted.
    for (const bool dark : {false, true}) {
        for (const QString language : {"en", "es", "hu"}) {
            SCOPED_TRACE((dark ? "dark " : "light ") + language.toStdString());
            if (theme.isDark() != dark)
                theme.toggleTheme();
            AppLocalizationDelegate::load(language);
            // The new look reaches the dialog through the event loop: wait until "Dismiss" is
            // measured in this language and two drawings in a row are alike.
            const QFontMetrics wanted(list->font());
            QImage last;
            // Settled once two drawings in a row are equal and row 1's Dismiss is its text width
            // plus 32 in the current language, the same padding the last check uses.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    settle();
                    const QImage now = drawingOf(dialog);
                    const bool still = now == last;
                    last = now;
                    return still && list->dismissRect(1).width() ==
                                        wanted.horizontalAdvance(S::labelDismiss()) + 32;
                },
                5000));

            const QImage before = drawingOf(dialog);
            // A step of 1/16 is exact in binary, so the == progress comparison in show() can
            // match.
            jobs[0].progress += 0.0625;
            // The recorder is installed after the before picture and just ahead of the update, so
            // it collects only the paints that this report causes.
            PaintedRegions paints(list->viewport());
            show(page, jobs);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !paints.painted.isEmpty(); }));
            settle(); // any further repaint asked for with this one is delivered now
            // The bar and the lines under it, as far as they are on screen.
            const QRect progress = list->progressRect(0).intersected(list->viewport()->rect());
            // The painted region must be exactly the progress rect, cut to the viewport.
            EXPECT_EQ(paints.painted, QRegion(progress));

            // The earlier picture with that part drawn again is the new one.
            QImage partly = before;
            // Viewport coordinates are moved into the dialog's, where both drawings are taken.
            const QPoint offset = list->viewport()->mapTo(dialog, QPoint());
            const QRect redrawn = progress.translated(offset);
            // Renders only the redrawn region on top of the old picture; it must then equal a full
            // drawing.
            dialog->render(&partly, redrawn.topLeft(), QRegion(redrawn));
            const QImage whole = drawingOf(dialog);
            EXPECT_TRUE(partly == whole);

            // The percentage and the state read as plain text drawn on the card.
            const QFontMetrics metrics(list->font());
            // The line under the bar (8 high, 8 below it).
            const QRect line(progress.left(), progress.top() + 16, progress.width(),
                             metrics.height());
            // Draws the percent on the left and the in-progress state on the right, on the Base
            // colour with the list's font and Text colour. The same line cut from the whole
            // drawing must match it pixel for pixel.
            QImage expected(line.size(), QImage::Format_ARGB32_Premultiplied);
            expected.fill(list->palette().color(QPalette::Base));
            {
                QPainter painter(&expected);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setFont(list->font());
                painter.setPen(list->palette().color(QPalette::Text));
                const QRect at(QPoint(), line.size());
                const int flags = Qt::AlignVCenter | Qt::TextSingleLine;
                painter.drawText(at, Qt::AlignLeft | flags, JobTile::percentText(jobs[0].progress));
                painter.drawText(at, Qt::AlignRight | flags, S::labelJobInProgress());
            }
            EXPECT_TRUE(whole.copy(line.translated(offset)) == expected);

            // "Dismiss" is as wide as its text in this language.
            EXPECT_EQ(list->dismissRect(1).width(),
                      metrics.horizontalAdvance(S::labelDismiss()) + 32);
        }
    }
}
