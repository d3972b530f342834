// The Open-NOLT screen as the user sees it, against the reference server: openings and their
// messages, the licence view with its signing, the contents with their cards, stopping a long
// check, the ways in (Ctrl+O, a dropped file, a hand-over while the screen is shown).
#include "server_shell_fixture.h"

#include "common/licence_support.h"
#include "common/nolt_library_support.h"
#include "common/scripted_dialogs.h"
#include "documents/file_entry_builder.h"
#include "format/nolt_header.h"
#include "jobs/async_processor.h"
#include "l10n/s.h"
#include "local/instance_communication_helper.h"
#include "local/local_nolt_index.h"
#include "models/wire_date_time.h"
#include "platform/preference_store.h"
#include "presentation/language_service.h"
#include "providers/open_nolt_provider.h"
#include "screens/open_nolt/file_list_view.h"
#include "screens/open_nolt/nolt_files_panel.h"
#include "screens/open_nolt/open_nolt_content.h"
#include "screens/open_nolt/open_nolt_entry.h"
#include "screens/open_nolt/signing_license_table.h"
#include "widgets/file_card.h"
#include "widgets/file_card_list.h"

#include <QCheckBox>
#include <QDeadlineTimer>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLocale>
#include <QMimeData>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QThreadPool>

using namespace library_support;

namespace {

// Demo accounts of the reference server. The admin seals Nolts in these tests, and the reader is
// their recipient.
constexpr const char *kAdmin = "avery.admin@demo.halvora.test";
constexpr const char *kReader = "blake.reader@demo.halvora.test";

// The shared `OpenNoltProvider` holds the opening's state (path, step, licences, files). The tests
// read it alongside the widgets to check that state and screen agree.
class OpenNoltScreenTest : public ServerShellFixture {
protected:
    void TearDown() override {
        // Error dialogs left open by a failing test are closed before the base fixture tears the
        // window down.
        closeErrorDialogs();
        ServerShellFixture::TearDown();
    }

    OpenNoltProvider &openState() { return ServiceRegistry::instance().get<OpenNoltProvider>(); }

    // Writes into the test's temporary folder and overwrites any file of that name. The path is
    // returned even when opening fails; in that case only the expectation reports it.
    QString write(const QString &name, const QByteArray &bytes) {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // A Nolt sealed by the signed-in user with the given files, shared with the reader.
    QString seal(const QString &name, const QStringList &files) {
        auto &processor = ServiceRegistry::instance().get<AsyncProcessor>();
        // A Nolt id is the organisation's id, a dot and a fresh id. A failed org fetch leaves an
        // id that begins with the dot.
        const QString noltId = awaitTask(api().getOrgId()).value_or(QString()) + QLatin1Char('.') +
                               CryptoService().createId();
        QList<FileModel> entries;
        for (const QString &file : files)
            FileEntryBuilder::addFile(entries, write(file, "content of " + file.toUtf8()));
        QString fileName = name;
        // Turns every character other than a letter or digit into an underscore. For example,
        // "Quarterly <b>report</b>" becomes "Quarterly__b_report__b_", a usable file name.
        fileName.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
        const QString output = m_dir.filePath(fileName + QStringLiteral(".nolt"));
        SealRequest request;
        request.label = QStringLiteral("NOLT - Create");
        request.noltId = noltId;
        request.noltName = name;
        request.description = QStringLiteral("About ") + name;
        request.isDescriptionPublic = true;
        request.isNamePublic = true;
        request.files = entries;
        request.outputFile = output;
        // Naming the reader here is what lets the recipient tests open the Nolt.
        request.people = {QString::fromLatin1(kReader)};
        // Awaiting `createNolt` only queues the job; the loop below polls the last job until it
        // finishes or 30 s pass.
        awaitTask(processor.createNolt(request));
        QDeadlineTimer deadline(30000);
        while (!processor.jobs().last().isFinished() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // The output path is returned even if the job failed; the failure shows only through this
        // expectation.
        EXPECT_EQ(processor.jobs().last().state, JobState::completed);
        return output;
    }

    // Reloads the local index of opened Nolts on each call and looks for an entry with exactly
    // this path.
    bool indexed(const QString &path) {
        for (const LocalNoltModel &entry :
             awaitTask(ServiceRegistry::instance().get<LocalNoltIndex>().loadLocalNolts()))
            if (entry.path == path)
                return true;
        return false;
    }

    OpenNoltContent *screen() { return find<OpenNoltContent>(QStringLiteral("openNoltContent")); }
    // The current page of the screen's first stacked widget is the view being shown. Each view is
    // told apart by its object name.
    QWidget *currentView() {
        auto *stack = screen() ? screen()->findChild<QStackedWidget *>() : nullptr;
        return stack ? stack->currentWidget() : nullptr;
    }
    QString currentViewName() {
        QWidget *view = currentView();
        return view ? view->objectName() : QStringLiteral("<none>");
    }

    // Waits until the open state has finished and the screen shows a view other than loading.
    bool waitSettled(int ms = 20000) {
        settle(); // a screen just built starts its opening after its first frame
        // Settled means the screen exists, the open state is not loading, the loading view is gone
        // and the screen is not busy.
        const bool done = QTest::qWaitFor(
            [&] {
                return screen() && !openState().isLoading() &&
                       currentViewName() != QLatin1String("openNoltLoading") && !screen()->isBusy();
            },
            ms);
        // A second settle lets the view that just appeared finish its layout before the test reads
        // it.
        settle();
        return done;
    }

    // Opens `path` the way a card's open action does.
    void openFromCard(const QString &path) {
        // The path goes to the route as its argument, as a card's open action passes it.
        frame().router()->go(QStringLiteral("/open-nolt"), path);
        settle();
    }

    QList<QWidget *> licenceRows() {
        QList<QWidget *> rows;
        // Only rows shown now are kept: a row is dropped if its parent is hidden or it is not
        // visible relative to the scroll area.
        if (auto *view = find<QScrollArea>(QStringLiteral("licenseView")))
            for (QWidget *row : view->findChildren<QWidget *>(QStringLiteral("licenseRow")))
                if (!row->parentWidget()->isHidden() && row->isVisibleTo(view))
                    rows << row;
        return rows;
    }
    QPushButton *rowButton(QWidget *row, const char *name) {
        return row->findChild<QPushButton *>(QString::fromLatin1(name));
    }
    bool rowSigned(QWidget *row) {
        return row->findChild<QCheckBox *>(QStringLiteral("licenseSignedBox"))->isChecked();
    }

    // The error dialogs of the guarded zone now open, closed; answers their texts.
    QStringList closeErrorDialogs() {
        // Returns an empty list when no error dialog is open, which lets the waits below use it
        // both to detect and to close one.
        QStringList texts;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() != QLatin1String("errorDialog") || !widget->isVisible())
                continue;
            if (auto *text = widget->findChild<QLabel *>(QStringLiteral("errorDialogText")))
                texts << text->text();
            widget->close();
        }
        settle();
        return texts;
    }

    // Closes the licence viewer as soon as it shows, noting its "Signed" line (or "none").
    void closeViewerWhenShown(QString *signedLine) {
        // A timer in the event loop, armed before the click, closes the viewer however the click
        // shows it. Parenting the timer to the frame bounds its life if no viewer ever appears.
        auto *timer = new QTimer(&frame());
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, [timer, signedLine] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() != QLatin1String("licenseViewer") || !widget->isVisible())
                    continue;
                // "none" records a viewer that has no signed line, which is how an unsigned
                // licence shows.
                auto *line = widget->findChild<QLabel *>(QStringLiteral("licenseSigned"));
                *signedLine = line ? line->text() : QStringLiteral("none");
                widget->findChild<QPushButton *>(QStringLiteral("licenseViewerClose"))->click();
                // Only the first viewer found is closed; the timer then removes itself, ending the
                // polling.
                timer->deleteLater();
                return;
            }
        });
        timer->start();
    }
};

// A Nolt whose header names another server, as a copy of a sealed one.
QString withServer(const QString &sealed, const QString &name, const QString &server,
                   const QString &folder) {
    QFile in(sealed);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray bytes = in.readAll();
    // The header is the first `kSize` bytes. Only its server URL is changed; the rest of the file
    // stays as sealed.
    NoltFileHeader header = NoltFileHeader::parse(bytes.left(NoltFileHeader::kSize));
    header.serverUrl = server;
    // `replace` swaps the first `kSize` bytes for whatever `toBytes()` returns.
    bytes.replace(0, NoltFileHeader::kSize, header.toBytes());
    const QString path = folder + QLatin1Char('/') + name;
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    return path;
}

TEST_F(OpenNoltScreenTest, OpeningsAndWhatTheScreenShows) {
    signIn(kAdmin);
    // The HTML in the name checks that the information panel shows it as plain text.
    const QString good = seal(QStringLiteral("Quarterly <b>report</b>"), {"a.txt", "b.txt"});
    // Scripted dialogs answer the app's dialogs and record what was asked, such as the texts of OK
    // messages.
    ScriptedDialogs dialogs;
    // Builds the application window before any navigation.
    frame();
    go(QStringLiteral("/dashboard"));

    // The creator: straight to the contents, the information as plain text, two cards.
    openFromCard(good);
    ASSERT_TRUE(waitSettled());
    EXPECT_EQ(currentViewName(), QStringLiteral("openNoltContents"));
    auto *title = find<QLabel>(QStringLiteral("noltInfoTitleValue"));
    ASSERT_NE(title, nullptr);
    // The name is shown character for character, tags included.
    EXPECT_EQ(title->text(), QStringLiteral("Quarterly <b>report</b>"));
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    EXPECT_EQ(find<QLabel>(QStringLiteral("noltInfoFileValue"))->text(), good);
    EXPECT_NE(find<QLabel>(QStringLiteral("noltInfoVerified")), nullptr);
    auto *cards = find<FileCardList>(QStringLiteral("openNoltFiles"));
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(openState().files().size(), 2);
    EXPECT_TRUE(cards->options().isOpenedNolt);
    // The creator sees owner options on the opened Nolt's cards.
    EXPECT_TRUE(cards->options().showOwnerOptions);
    // Thumbnails of contained files are the generic ones, never a local file the server names.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return std::all_of(
                openState().files().cbegin(), openState().files().cend(),
                [](const FileModel &f) { return f.thumbnailStatus == ThumbnailStatus::generated; });
        },
        10000));
    EXPECT_FALSE(openState().files().first().thumbnail.isNull());
    // A successful opening records the file in the local index.
    EXPECT_TRUE(indexed(good));
    // Another language: the cards are drawn again in it.
    const auto cardTexts = [&] {
        QStringList texts;
        for (FileCard *card : cards->cards())
            for (QLabel *label : card->findChildren<QLabel *>())
                texts << label->text();
        return texts.join(QLatin1Char('|'));
    };
    ASSERT_TRUE(cardTexts().contains(S::labelName()));
    // After the switch, `S::labelName()` returns the Spanish text, so the check below only passes
    // if the cards were redrawn.
    ServiceRegistry::instance().get<LanguageService>().setLanguage(QStringLiteral("es"));
    settle();
    EXPECT_TRUE(cardTexts().contains(S::labelName())) << cardTexts().toStdString();
    // Confirms the label really changed language; otherwise the check above would pass against the
    // old English texts.
    EXPECT_EQ(S::labelName(), QStringLiteral("Nombre"));
    ServiceRegistry::instance().get<LanguageService>().setLanguage(QStringLiteral("en"));
    settle();

    QFile original(good);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    original.close();

    // `prepare` makes the damaged file and returns its path. `message` is the one OK text
    // expected, and `indexedAfter` says whether the path should stay in the local index.
    struct Case {
        const char *what;
        std::function<QString()> prepare;
        QString message;
        bool indexedAfter;
    };
    const QString mismatch = S::labelErrorNoltServerMismatch();
    const QString generic = S::labelErrorGeneric();
    const QList<Case> cases{
        {"one byte changed",
         [&] {
             QByteArray damaged = bytes;
             // Flipping the lowest bit of the last byte (0x41 becomes 0x40, for example) leaves
             // the size unchanged but breaks the content.
             damaged[damaged.size() - 1] = char(damaged.back() ^ 1);
             return write(QStringLiteral("damaged.nolt"), damaged);
         },
         S::labelFileCorrupted(), false},
        {"a trailing slash names another server",
         [&] {
             // The only change is a trailing slash on the server URL, and that alone must be taken
             // as another server.
             return withServer(good, QStringLiteral("slash.nolt"), m_server->url() + '/',
                               m_dir.path());
         },
         mismatch + QStringLiteral("\n\n") + S::labelNoltServerOf(m_server->url() + '/'), false},
        {"a remembered file that is gone",
         [&] {
             // The file is written, recorded in the local index and then deleted, so the index
             // names a file that no longer exists.
             const QString gone = write(QStringLiteral("gone.nolt"), bytes);
             awaitTask(ServiceRegistry::instance().get<LocalNoltIndex>().addOrUpdateNolt(
                 {QStringLiteral("x.y"), QStringLiteral("Gone"), QDateTime::currentDateTime(),
                  gone}));
             QFile::remove(gone);
             return gone;
         },
         generic, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = c.prepare();
        // Clears earlier messages so each case sees only its own.
        dialogs.okTexts.clear();
        openFromCard(path);
        ASSERT_TRUE(waitSettled());
        // Exactly one message, with exactly the expected text.
        EXPECT_EQ(dialogs.okTexts, QStringList{c.message});
        // After the message the screen is empty and nothing is opened.
        EXPECT_EQ(currentViewName(), QStringLiteral("openNoltEmpty"));
        EXPECT_EQ(openState().currentStep(), 0);
        EXPECT_FALSE(openState().noltFilePath());
        // None of the three stays indexed; for the deleted file, its index record is gone after
        // the failed opening.
        EXPECT_EQ(indexed(path), c.indexedAfter);
    }

    // The server cannot be reached: the generic message, the record kept.
    m_server->stop();
    // With the server stopped, the opening fails while contacting it.
    dialogs.okTexts.clear();
    openFromCard(good);
    // A longer wait, since failing to reach the server can take longer than a normal opening.
    ASSERT_TRUE(waitSettled(60000));
    EXPECT_EQ(dialogs.okTexts, QStringList{generic});
    // A failure to reach the server keeps the file's index record, unlike the failed openings
    // above.
    EXPECT_TRUE(indexed(good));
}

TEST_F(OpenNoltScreenTest, ARecipientSignsTheLicencesThenSeesTheFiles) {
    signIn(kAdmin);
    // Sealed by the admin and shared with the reader, who is then the recipient.
    const QString sealed = seal(QStringLiteral("Shared"), {"shared.txt"});
    awaitTask(api().logout());
    signIn(kReader);
    ScriptedDialogs dialogs;
    frame();
    go(QStringLiteral("/dashboard"));
    openFromCard(sealed);
    ASSERT_TRUE(waitSettled());
    ASSERT_EQ(currentViewName(), QStringLiteral("licenseView"));
    QList<QWidget *> rows = licenceRows();
    // The demo organisation requires two licences on every Nolt.
    ASSERT_EQ(rows.size(), 2) << "the demo organisation's required licences";
    // "Open NOLT" stays disabled until every licence is signed.
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("openNoltOpenButton"))->isEnabled());
    EXPECT_NE(find<QPushButton>(QStringLiteral("signAllButton")), nullptr);

    // An unsigned licence's viewer has no "Signed" line.
    QString signedLine;
    // Arms the closing before the click that shows the viewer.
    closeViewerWhenShown(&signedLine);
    rowButton(rows[0], "licenseViewButton")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !signedLine.isEmpty(); }, 5000));
    EXPECT_EQ(signedLine, QStringLiteral("none"));
    // Waits for the screen to settle again after the viewer closes.
    ASSERT_TRUE(waitSettled());

    // "Sign all" where the second licence's signing fails: the first shows signed, the error
    // reaches the error dialog, the overlay is gone, "Open NOLT" stays disabled.
    const QString second = openState().licenses()[1].license.licenseId;
    const QString noltId = openState().noltDetails()->noltId;
    // Only signing the second licence fails, with a server error. The first licence's signing
    // succeeds.
    addFault(api(),
             QJsonObject{
                 {"path", QStringLiteral("/api/v1/nolts/%1/licenses/%2/sign").arg(noltId, second)},
                 {"method", "POST"},
                 {"status", 500}});
    find<QPushButton>(QStringLiteral("signAllButton"))->click();
    // Waits until an error dialog has shown, closing it in the same check.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !closeErrorDialogs().isEmpty(); }, 10000));
    ASSERT_TRUE(waitSettled());
    // The rows are found again, since the table may have been rebuilt after signing.
    rows = licenceRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rowSigned(rows[0]));
    // A signed licence's sign button is disabled.
    EXPECT_FALSE(rowButton(rows[0], "licenseSignButton")->isEnabled());
    EXPECT_FALSE(rowSigned(rows[1]));
    EXPECT_FALSE(screen()->isBusy());
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("openNoltOpenButton"))->isEnabled());

    // The signed licence's viewer shows the signing time in local time.
    signedLine.clear();
    closeViewerWhenShown(&signedLine);
    rowButton(rows[0], "licenseViewButton")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !signedLine.isEmpty(); }, 5000));
    // The signing time comes from the server in wire format; the viewer shows it converted to
    // local time, to the minute.
    const QDateTime signedAt = parseWireDateTime(openState().licenses()[0].signatureDate);
    ASSERT_TRUE(signedAt.isValid());
    EXPECT_EQ(signedLine, S::labelSigned() + QStringLiteral(": ") +
                              signedAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    ASSERT_TRUE(waitSettled());

    // The second signed by its own button.
    rowButton(licenceRows()[1], "licenseSignButton")->click();
    // Waits on the state, not the widgets: the second signing completes all licences.
    ASSERT_TRUE(QTest::qWaitFor([&] { return openState().allLicensesSigned(); }, 10000));

    // All signed: "Sign all" gone, "Open NOLT" enabled and showing the files.
    ASSERT_TRUE(waitSettled());
    // "Sign all" is removed once nothing is left to sign.
    EXPECT_EQ(find<QPushButton>(QStringLiteral("signAllButton")), nullptr);
    auto *open = find<QPushButton>(QStringLiteral("openNoltOpenButton"));
    ASSERT_TRUE(open->isEnabled());
    open->click();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return currentViewName() == QLatin1String("openNoltContents"); }, 10000));
    ASSERT_TRUE(waitSettled());
    ASSERT_EQ(openState().files().size(), 1);
    EXPECT_EQ(openState().files().first().name, QStringLiteral("shared.txt"));
    // A recipient gets no owner options.
    EXPECT_FALSE(find<FileCardList>(QStringLiteral("openNoltFiles"))->options().showOwnerOptions);

    // Opened again: the licences show signed, "Open NOLT" is enabled at once.
    openFromCard(sealed);
    // On a second opening the licence view still shows first, but with every licence already
    // signed.
    ASSERT_TRUE(waitSettled());
    ASSERT_EQ(currentViewName(), QStringLiteral("licenseView"));
    EXPECT_EQ(find<QPushButton>(QStringLiteral("signAllButton")), nullptr);
    EXPECT_TRUE(find<QPushButton>(QStringLiteral("openNoltOpenButton"))->isEnabled());
}

TEST_F(OpenNoltScreenTest, TheLicenceViewsCancelLeavesAnEmptyScreen) {
    signIn(kAdmin);
    const QString sealed = seal(QStringLiteral("Cancelled"), {"c.txt"});
    awaitTask(api().logout());
    signIn(kReader);
    ScriptedDialogs dialogs;
    frame();
    openFromCard(sealed);
    ASSERT_TRUE(waitSettled());
    ASSERT_EQ(currentViewName(), QStringLiteral("licenseView"));
    // Tab reaches the licence buttons.
    auto *view = rowButton(licenceRows()[0], "licenseViewButton");
    // Checks the Tab bit of the focus policy, so keyboard users can reach the licence buttons.
    EXPECT_EQ(view->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    // Cancelling the licence view clears the opening but stays on the open-NOLT route.
    find<QPushButton>(QStringLiteral("openNoltCancel"))->click();
    settle();
    EXPECT_EQ(currentViewName(), QStringLiteral("openNoltEmpty"));
    EXPECT_FALSE(openState().noltFilePath());
    EXPECT_EQ(frame().router()->currentLocation(), QStringLiteral("/open-nolt"));
}

TEST_F(OpenNoltScreenTest, NoPathAndACancelledDialogGoBackToTheDashboard) {
    signIn(kAdmin);
    // With no files scripted, the file dialog returns no choice.
    ScriptedDialogs dialogs; // picks nothing
    frame();
    go(QStringLiteral("/open-nolt"));
    // A route without a path opens the file dialog; cancelling it goes back to the dashboard.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return frame().router()->currentLocation() == QLatin1String("/dashboard"); }, 5000));
    EXPECT_FALSE(openState().noltFilePath());
}

TEST_F(OpenNoltScreenTest, CtrlOAndADroppedNoltOpenIt) {
    signIn(kAdmin);
    const QString sealed = seal(QStringLiteral("Dropped"), {"d.txt"});
    ScriptedDialogs dialogs;
    // The file dialog opened by Ctrl+O returns this sealed Nolt.
    dialogs.files = {sealed};
    frame();
    go(QStringLiteral("/dashboard"));
    auto *shell = frame().router()->shell();
    ASSERT_NE(shell, nullptr);
    // The window must be active for the Ctrl+O shortcut to be delivered.
    shell->activateWindow();
    QTest::keyClick(shell, Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(waitSettled());
    EXPECT_EQ(frame().router()->currentLocation(), QStringLiteral("/open-nolt"));
    EXPECT_EQ(currentViewName(), QStringLiteral("openNoltContents"));
    EXPECT_EQ(openState().noltFilePath(), std::optional<QString>(sealed));

    // A drop: only a local ".nolt" file is taken.
    go(QStringLiteral("/dashboard"));
    QMimeData other;
    other.setUrls({QUrl::fromLocalFile(write(QStringLiteral("x.txt"), "x"))});
    // A local file without the ".nolt" ending is not taken.
    EXPECT_FALSE(OpenNoltEntry::droppedNolt(&other));
    QMimeData nolt;
    // A remote URL comes before the local Nolt: the remote one is passed over and the local
    // ".nolt" file is the one returned.
    nolt.setUrls(
        {QUrl(QStringLiteral("https://example.test/a.nolt")), QUrl::fromLocalFile(sealed)});
    EXPECT_EQ(OpenNoltEntry::droppedNolt(&nolt), std::optional<QString>(sealed));
    const QPoint centre = shell->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &nolt, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(shell, &enter);
    // The shell accepts the drag because it carries a local Nolt.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(centre, Qt::CopyAction, &nolt, Qt::LeftButton, Qt::NoModifier);
    // The drop itself starts the opening and moves to the open-NOLT route.
    QApplication::sendEvent(shell, &drop);
    ASSERT_TRUE(waitSettled());
    EXPECT_EQ(frame().router()->currentLocation(), QStringLiteral("/open-nolt"));
    EXPECT_EQ(currentViewName(), QStringLiteral("openNoltContents"));
}

TEST_F(OpenNoltScreenTest, AHandOverWhileTheScreenIsShownOpensOrReportsThere) {
    signIn(kAdmin);
    const QString first = seal(QStringLiteral("First"), {"one.txt"});
    const QString second = seal(QStringLiteral("Second"), {"two.txt", "three.txt"});
    ScriptedDialogs dialogs;
    frame();
    openFromCard(first);
    ASSERT_TRUE(waitSettled());
    ASSERT_EQ(openState().files().size(), 1);

    // A hand-over helper using its own file in the test folder.
    InstanceCommunicationHelper helper(m_dir.filePath(QStringLiteral("handover")));
    helper.setNavigator(frame().navigator());
    OpenNoltProvider *state = &openState();
    // The three callbacks: set the path on the shared state, report whether the file picker is
    // open, and load the handed-over path on the screen.
    helper.setOpenTarget({[state](const QString &path) { state->setNoltFilePath(path); },
                          [state] { return state->isPickerOpened(); },
                          [state] {
                              return OpenNoltContent::loadHandedOver(state);
                          }});
    // The second Nolt arrives while the first is shown.
    awaitTask(helper._handleReceivedArguments({second}));
    ASSERT_TRUE(waitSettled());
    // Exactly one question is put to the user; the scripted dialogs answer it, and the contents
    // then show the second Nolt's two files.
    EXPECT_EQ(dialogs.questions.size(), 1);
    EXPECT_EQ(currentViewName(), QStringLiteral("openNoltContents"));
    EXPECT_EQ(openState().files().size(), 2);
    EXPECT_EQ(find<QLabel>(QStringLiteral("noltInfoFileValue"))->text(), second);

    // A bad one handed over is reported on the screen, which is then empty.
    const QString slash =
        withServer(first, QStringLiteral("other.nolt"), m_server->url() + '/', m_dir.path());
    // A hand-over naming another server; it must be reported here and leave the screen empty.
    awaitTask(helper._handleReceivedArguments({slash}));
    ASSERT_TRUE(waitSettled());
    ASSERT_EQ(dialogs.okTexts.size(), 1);
    EXPECT_TRUE(dialogs.okTexts.first().startsWith(S::labelErrorNoltServerMismatch()));
    EXPECT_EQ(currentViewName(), QStringLiteral("openNoltEmpty"));
}

TEST_F(OpenNoltScreenTest, ABigNoltShowsItsCheckAndCancelStopsIt) {
    signIn(kAdmin);
    const QString sealed = seal(QStringLiteral("Big"), {"big.txt"});
    // The same Nolt grown to 3 GiB with a hole: its digest takes seconds, reads no disk.
    const QString big = m_dir.filePath(QStringLiteral("grown.nolt"));
    // Copies the sealed Nolt, then grows the copy.
    ASSERT_TRUE(QFile::copy(sealed, big));
    {
        QFile grow(big);
        // 3 << 30 is 3,221,225,472 bytes; the file is extended without writing the new bytes.
        ASSERT_TRUE(grow.resize(qint64(3) << 30));
    }
    ScriptedDialogs dialogs;
    frame();
    openFromCard(big);
    auto *progress = find<QLabel>(QStringLiteral("openNoltCheckProgress"));
    auto *cancel = find<QPushButton>(QStringLiteral("openNoltCancelCheck"));
    ASSERT_TRUE(progress && cancel);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return cancel->isVisible() && progress->text().contains(QLatin1Char('%')); }, 20000));
    EXPECT_EQ(currentViewName(), QStringLiteral("openNoltLoading"));
    cancel->click();
    settle();
    EXPECT_EQ(currentViewName(), QStringLiteral("openNoltEmpty"));
    EXPECT_FALSE(openState().isLoading());
    // No check progress is reported once the check is cancelled.
    EXPECT_FALSE(openState().checkProgress()) << "the digest has stopped";
    // The cancelled digest ends on its pool thread; its opening then ends on this one.
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }, 20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !openState().isLoading(); }, 5000));
    settle();
    // Two settles let any queued work from the ended opening run before the checks below.
    settle();
    // A cancelled check shows no error message.
    EXPECT_TRUE(dialogs.okTexts.isEmpty());
    EXPECT_FALSE(indexed(big));
    EXPECT_EQ(frame().router()->currentLocation(), QStringLiteral("/open-nolt"));
}

// Dialogs that note, as each error shows, what the screen shows behind it.
class WatchingDialogs : public ScriptedDialogs {
public:
    std::function<QString()> look;
    QStringList behind;
    // `look` runs before the base dialog is shown, so it records what the screen shows behind the
    // message.
    QCoro::Task<> showOk(QString title, QString text, QString button) override {
        if (look)
            behind << look();
        co_await ScriptedDialogs::showOk(title, text, button);
    }
};

TEST_F(OpenNoltScreenTest, AFileThatIsNoWholeNoltSaysWhatIsWrongAndOffersTheDialogAgain) {
    signIn(kAdmin);
    const QString good = seal(QStringLiteral("Whole"), {"w.txt"});
    QFile original(good);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    // The full size in the current locale's format, as the incomplete-file messages write it.
    const QString size = QLocale().toString(qint64(bytes.size()));
    WatchingDialogs dialogs;
    // The current view name, '|' and the opened Nolt's name. An empty name leaves the text ending
    // in '|'.
    dialogs.look = [this] {
        return currentViewName() + QLatin1Char('|') +
               (openState().noltDetails() ? openState().noltDetails()->name : QString());
    };
    frame();
    openFromCard(good);
    ASSERT_TRUE(waitSettled());
    ASSERT_EQ(currentViewName(), QStringLiteral("openNoltContents"));

    // 8000 bytes from a fixed-seed linear congruential generator, so the "random" file is the same
    // on every run.
    QByteArray random(8000, '\0');
    quint32 state = 12345;
    for (char &c : random)
        c = char((state = state * 1103515245u + 12345u) >> 24);
    // Each case is a file's content and the one message its opening must show.
    const struct {
        const char *what;
        QByteArray content;
        QString message;
    } cases[] = {
        {"empty", {}, S::labelErrorGeneric() + QStringLiteral("\nThe file is empty.")},
        {"random bytes", random,
         S::labelErrorGeneric() +
             QStringLiteral("\nThis file is not a NOLT: its header cannot be read.")},
        {"a header that is no JSON", QByteArray("{\"nolt_id\": ").leftJustified(4096, 'x') + "tail",
         S::labelErrorGeneric() +
             QStringLiteral("\nThis file is not a NOLT: its header cannot be read.")},
        {"cut inside its header", bytes.left(2000),
         S::labelErrorGeneric() +
             QStringLiteral("\nThe NOLT file is incomplete: 2,000 of %1 bytes.").arg(size)},
        {"cut after its header", bytes.left(4116),
         S::labelFileCorrupted() +
             QStringLiteral("\nThe NOLT file is incomplete: 4,116 of %1 bytes.").arg(size)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Handed over while the good Nolt is shown: nothing of it stays behind the message.
        const QString path = write(QStringLiteral("bad.nolt"), c.content);
        dialogs.okTexts.clear();
        dialogs.behind.clear();
        // Sets the path and loads it as a hand-over does, while the good Nolt is still shown.
        openState().setNoltFilePath(path);
        awaitTask(OpenNoltContent::loadHandedOver(&openState()));
        ASSERT_TRUE(waitSettled());
        EXPECT_EQ(dialogs.okTexts, QStringList{c.message});
        ASSERT_EQ(dialogs.behind.size(), 1);
        // While the message shows, the contents view is gone and there are no Nolt details, as the
        // '|' ending shows.
        EXPECT_FALSE(dialogs.behind.first().startsWith(QStringLiteral("openNoltContents")))
            << dialogs.behind.first().toStdString();
        EXPECT_TRUE(dialogs.behind.first().endsWith(QLatin1Char('|')));
        EXPECT_EQ(currentViewName(), QStringLiteral("openNoltEmpty"));
        EXPECT_FALSE(indexed(path));

        // The screen offers the file dialog again, and what is chosen there opens.
        auto *again = find<QPushButton>(QStringLiteral("openNoltPickAgain"));
        ASSERT_NE(again, nullptr);
        ASSERT_TRUE(again->isVisible());
        // The dialog then picks the good Nolt, which must open.
        dialogs.files = {good};
        again->click();
        ASSERT_TRUE(waitSettled());
        EXPECT_EQ(currentViewName(), QStringLiteral("openNoltContents"));
        EXPECT_EQ(openState().noltFilePath(), std::optional<QString>(good));
    }

    // Cancelling that dialog stays on the screen.
    openState().setNoltFilePath(write(QStringLiteral("empty.nolt"), {}));
    // An empty file puts the screen back in the failed state with the pick-again button.
    awaitTask(OpenNoltContent::loadHandedOver(&openState()));
    ASSERT_TRUE(waitSettled());
    // With no files scripted, the picker is cancelled.
    dialogs.files.clear();
    find<QPushButton>(QStringLiteral("openNoltPickAgain"))->click();
    ASSERT_TRUE(waitSettled());
    // Unlike a cancelled picker when no path is given, here the screen stays on its route and
    // stays empty.
    EXPECT_EQ(frame().router()->currentLocation(), QStringLiteral("/open-nolt"));
    EXPECT_EQ(currentViewName(), QStringLiteral("openNoltEmpty"));

    // The causes read in the user's language.
    ServiceRegistry::instance().get<LanguageService>().setLanguage(QStringLiteral("es"));
    // The causes below must come in Spanish.
    settle();
    dialogs.okTexts.clear();
    openFromCard(write(QStringLiteral("vacio.nolt"), {}));
    ASSERT_TRUE(waitSettled());
    EXPECT_EQ(dialogs.okTexts,
              QStringList{S::labelErrorGeneric() + QStringLiteral("\nEl archivo está vacío.")});
    ServiceRegistry::instance().get<LanguageService>().setLanguage(QStringLiteral("hu"));
    settle();
    dialogs.okTexts.clear();
    openFromCard(write(QStringLiteral("cut.nolt"), bytes.left(2000)));
    ASSERT_TRUE(waitSettled());
    // Both numbers use the current locale's format, so the expected text is built the same way.
    EXPECT_EQ(dialogs.okTexts,
              QStringList{S::labelErrorGeneric() + QStringLiteral("\nA NOLT-fájl hiányos: ") +
                          QLocale().toString(qint64(bytes.size())) + QStringLiteral(" bájtból ") +
                          QLocale().toString(2000) + QLatin1Char('.')});
    // Back to English for the tests that follow.
    ServiceRegistry::instance().get<LanguageService>().setLanguage(QStringLiteral("en"));
    settle();
}

// A Nolt under more licences than one page of the server's organisation list holds: its
// recipient sees and can sign every one.
TEST_F(OpenNoltScreenTest, TwoHundredFiftyLicencesAreAllShownToTheRecipient) {
    signIn(kAdmin);
    // 250 more licences than the organisation's two required ones.
    const QStringList added = licence_support::addLicences(api(), m_server->url(), 250);
    ASSERT_EQ(added.size(), 250);
    auto &processor = ServiceRegistry::instance().get<AsyncProcessor>();
    QList<FileModel> entries;
    FileEntryBuilder::addFile(entries, write(QStringLiteral("l.txt"), "licensed"));
    SealRequest request;
    request.label = QStringLiteral("NOLT - Create");
    request.noltId = awaitTask(api().getOrgId()).value_or(QString()) + QLatin1Char('.') +
                     CryptoService().createId();
    request.noltName = QStringLiteral("Licensed");
    request.files = entries;
    request.people = {QString::fromLatin1(kReader)};
    // The added licences are attached to this Nolt when it is sealed.
    request.licensesToAdd = added;
    request.outputFile = m_dir.filePath(QStringLiteral("licensed.nolt"));
    awaitTask(processor.createNolt(request));
    ASSERT_TRUE(QTest::qWaitFor([&] { return processor.jobs().last().isFinished(); }, 60000));
    ASSERT_EQ(processor.jobs().last().state, JobState::completed);

    // The reader, as recipient, must sign every licence.
    signIn(kReader);
    ScriptedDialogs dialogs;
    frame();
    openFromCard(request.outputFile);
    ASSERT_TRUE(waitSettled());
    ASSERT_EQ(currentViewName(), QStringLiteral("licenseView"));
    // 252 = the organisation's two required licences + the 250 added.
    EXPECT_EQ(openState().licenses().size(), 252); // the two required ones and the 250
    EXPECT_EQ(licenceRows().size(), 252);
}

TEST_F(OpenNoltScreenTest, ManyFilesShowAsASortableListAndExtractTogether) {
    signIn(kAdmin);
    auto &processor = ServiceRegistry::instance().get<AsyncProcessor>();
    QList<FileModel> entries;
    // Names run from file000.txt to file199.txt. Sizes are 1 + (i·37) mod 500 bytes, filled with
    // letter i mod 26; for example, i = 3 gives 112 bytes of 'd'.
    for (int i = 0; i < 200; ++i) {
        const QString name = QStringLiteral("file%1.txt").arg(i, 3, 10, QLatin1Char('0'));
        FileEntryBuilder::addFile(entries,
                                  write(name, QByteArray(1 + (i * 37) % 500, 'a' + i % 26)));
        // Four folders, by i mod 4, so each holds 50 files.
        entries.last().folderPath = QStringLiteral("/part-%1").arg(i % 4);
    }
    SealRequest request;
    request.label = QStringLiteral("NOLT - Create");
    request.noltId = awaitTask(api().getOrgId()).value_or(QString()) + QLatin1Char('.') +
                     CryptoService().createId();
    request.noltName = QStringLiteral("Two hundred");
    request.files = entries;
    request.outputFile = m_dir.filePath(QStringLiteral("many.nolt"));
    awaitTask(processor.createNolt(request));
    ASSERT_TRUE(QTest::qWaitFor([&] { return processor.jobs().last().isFinished(); }, 60000));
    ASSERT_EQ(processor.jobs().last().state, JobState::completed);

    ScriptedDialogs dialogs;
    frame();
    openFromCard(request.outputFile);
    ASSERT_TRUE(waitSettled());
    auto *asList = find<QPushButton>(QStringLiteral("filesAsList"));
    ASSERT_NE(asList, nullptr);
    // Switches the contents view from cards to the list.
    asList->click();
    settle();
    auto *list = find<FileListView>(QStringLiteral("openNoltFileList"));
    ASSERT_TRUE(list && list->isVisible());
    ASSERT_EQ(list->model()->rowCount(), 200);
    EXPECT_EQ(list->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
    EXPECT_EQ(list->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Folder"));
    // Sorted by size, biggest first: a click on the column's title.
    list->sortByColumn(FileListModel::sizeColumn, Qt::DescendingOrder);
    // Reads the size through `SortRole`, the value the list sorts by, rather than the displayed
    // text.
    const auto sizeAt = [&](int row) {
        return list->model()
            ->index(row, FileListModel::sizeColumn)
            .data(FileListModel::SortRole)
            .toLongLong();
    };
    // The sizes never increase down the list.
    for (int row = 1; row < 200; ++row)
        ASSERT_GE(sizeAt(row - 1), sizeAt(row));

    // Three rows selected and extracted into a folder, each under its folder path.
    auto *selected = find<QPushButton>(QStringLiteral("extractSelected"));
    // Nothing is selected yet, so "Extract selected" is disabled.
    EXPECT_FALSE(selected->isEnabled());
    // Selects whole rows, as clicking a row does.
    for (int row : {0, 1, 2})
        list->selectionModel()->select(list->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_TRUE(selected->isEnabled());
    const QList<FileModel> chosen = list->selectedFiles();
    ASSERT_EQ(chosen.size(), 3);
    const QString target = m_dir.filePath(QStringLiteral("chosen"));
    // The folder dialog returns this target.
    dialogs.folder = target;
    selected->click();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Waits for the extract job, not any earlier job.
            return processor.jobs().last().kind == JobKind::extract &&
                   processor.jobs().last().isFinished();
        },
        30000));
    EXPECT_EQ(dialogs.folderTitles, QStringList{QStringLiteral("Choose a folder to extract into")});
    EXPECT_EQ(processor.jobs().last().state, JobState::completed);
    // Each file lands under the target plus its folder path.
    for (const FileModel &file : chosen)
        EXPECT_TRUE(QFileInfo::exists(target + file.folderPath + QLatin1Char('/') + file.name))
            << file.name.toStdString();

    // "Extract all" writes the 200, as one job.
    const qsizetype jobsBefore = processor.jobs().size();
    dialogs.folder = m_dir.filePath(QStringLiteral("all"));
    find<QPushButton>(QStringLiteral("extractAll"))->click();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Exactly one new job is created for all 200 files.
            return processor.jobs().size() == jobsBefore + 1 &&
                   processor.jobs().last().isFinished();
        },
        60000));
    EXPECT_EQ(processor.jobs().last().result->filesWritten, 200);
    // part-3 holds the files whose i mod 4 is 3: 50 of them.
    EXPECT_EQ(QDir(m_dir.filePath(QStringLiteral("all/part-3"))).entryList(QDir::Files).size(), 50);

    // The list is remembered: the next opening shows it again.
    go(QStringLiteral("/dashboard"));
    openFromCard(request.outputFile);
    ASSERT_TRUE(waitSettled());
    // The list view was stored as a preference, so the new opening shows the list again.
    list = find<FileListView>(QStringLiteral("openNoltFileList"));
    ASSERT_TRUE(list && list->isVisible());
    find<QPushButton>(QStringLiteral("filesAsCards"))->click();
    settle();
    EXPECT_TRUE(find<FileCardList>(QStringLiteral("openNoltFiles"))->isVisible());
    // Switching back to cards stores "cards" under the panel's preference key.
    EXPECT_EQ(ServiceRegistry::instance().get<PreferenceStore>().getString(
                  QString::fromLatin1(NoltFilesPanel::kViewPreference)),
              std::optional<QString>(QStringLiteral("cards")));
}

} // namespace

namespace {

// The "Actions" heading stands over each row's View and Sign, as wide as the pair, in every
// language (Hungarian's "Megtekintés" is the widest), and the row fits the narrowest page.
TEST_F(ShellFixture, LicenceActionsStandUnderTheirHeadingInEveryLanguage) {
    go(QStringLiteral("/dashboard"));
    // Two licences, the second already signed, so both states of a row are laid out.
    QList<GetNoltLicenseDto> licences(2);
    licences[0].license.licenseId = QStringLiteral("a");
    licences[0].license.title = QStringLiteral("Confidentiality Agreement");
    licences[1].license.licenseId = QStringLiteral("b");
    licences[1].license.title = QStringLiteral("Terms of Use");
    licences[1].isSigned = true;
    for (const QString &code : {QStringLiteral("en"), QStringLiteral("es"), QStringLiteral("hu")}) {
        SCOPED_TRACE(code.toStdString());
        ServiceRegistry::instance().get<LanguageService>().setLanguage(code);
        settle();
        // Built after the switch, so the table's texts are in the language being checked.
        SigningLicenseTable table(licences, {});
        table.resize(452, 300); // the page at the smallest window with the drawer open
        table.show();
        settle();
        QLabel *heading = nullptr;
        // Finds the heading by its text in the current language; the last matching label is kept.
        for (QLabel *label : table.findChildren<QLabel *>())
            if (label->text() == S::labelActions())
                heading = label;
        ASSERT_NE(heading, nullptr);
        // The heading and the buttons have different parents, so every box is mapped into the
        // table's coordinates before they are compared.
        const QRect headingBox(heading->mapTo(&table, QPoint()), heading->size());
        for (QWidget *row : table.findChildren<QWidget *>(QStringLiteral("licenseRow"))) {
            auto *view = row->findChild<QPushButton *>(QStringLiteral("licenseViewButton"));
            auto *sign = row->findChild<QPushButton *>(QStringLiteral("licenseSignButton"));
            const QRect viewBox(view->mapTo(&table, QPoint()), view->size());
            const QRect signBox(sign->mapTo(&table, QPoint()), sign->size());
            // The View button starts at the heading's left edge, and the Sign button ends at its
            // right edge.
            EXPECT_EQ(viewBox.left(), headingBox.left());
            EXPECT_EQ(signBox.right(), headingBox.right());
            // The Sign button must end inside the table's width.
            EXPECT_LE(signBox.right(), table.width() - 1);
            // Neither button may be squeezed below its size hint, which would cut its label.
            EXPECT_GE(view->width(), view->sizeHint().width());
            EXPECT_GE(sign->width(), sign->sizeHint().width());
        }
    }
}

} // namespace
