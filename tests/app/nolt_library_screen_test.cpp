// The two library pages as the user sees them, against the reference server: cards and their
// actions, "Load more", the busy rules, the error line, filtering; and pages pushed over the
// shell's page.
#include "library_screen_fixture.h"

#include "api/challenge_helper.h"
#include "common/nolt_library_support.h"
#include "common/reference_server.h"
#include "jobs/async_processor.h"
#include "l10n/s.h"
#include "local/local_nolt_index.h"
#include "models/local_nolt_model.h"
#include "models/update_nolt_dto.h"
#include "platform/dialogs.h"
#include "presentation/format_bytes.h"
#include "presentation/language_service.h"
#include "providers/my_nolts_provider.h"
#include "providers/nolts_shared_with_me_provider.h"
#include "screens/library/nolt_library_view.h"
#include "screens/placeholder/placeholder_page.h"
#include "widgets/job_notice_board.h"
#include "widgets/nolt_card.h"
#include "widgets/nolt_card_list.h"
#include "widgets/pdf_preview_modal.h"
#include "widgets/widget_dialogs.h"

#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPdfDocument>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

// Drives the two NOLT library pages end to end against the reference server through the
// LibraryScreenTest fixture. Most tests sign a user in, create records with registerNolt or
// hostedNolt, open a route, then press card buttons and keys with QTest and wait on the card list,
// the recorded dialogs in m_dialogs, the AsyncProcessor job list, the notice board or the server
// log. Faults and delays are queued on the server before the action meant to meet them, so their
// order matters. Services taken from ServiceRegistry keep their state between the steps of one
// test. One ShellFixture test covers pages pushed over the router, and a plain test checks
// NoltCardList's column arithmetic on its own.
TEST_F(LibraryScreenTest, OwnedCardsOfferWhatEachNoltAllows) {
    signIn(kAdmin);
    // Judging by the expected action lists below, hostedNolt gives a record whose card offers
    // Download.
    const QString hosted = hostedNolt(QStringLiteral("Hosted"));
    // A record only registered with registerNolt gets Upload in the place where the hosted one has
    // Download.
    const QString local = registerNolt(api(), QStringLiteral("Local"));
    // The 2 matches the two records made above, as the "Showing 2 of 2" line then confirms.
    open(QStringLiteral("/my-nolts"), 2);
    EXPECT_EQ(find<QLabel>(QStringLiteral("libraryTitle"))->text(),
              QStringLiteral("My NOLT Vault"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("libraryShowing"))->text(),
              QStringLiteral("Showing 2 of 2"));
    // Never opened here: an inert open button without an icon leads the row.
    const QStringList common{
        QStringLiteral("noltEditButton"), QStringLiteral("noltCertificateButton"),
        QStringLiteral("noltReportsButton"), QStringLiteral("noltDeleteButton")};
    // The two expected lists differ only in their second entry. QStringList equality is ordered,
    // so the order of the buttons is checked too.
    const QStringList hostedActions =
        QStringList{QStringLiteral("noltOpenButton"), QStringLiteral("noltDownloadButton")} +
        common;
    const QStringList localActions =
        QStringList{QStringLiteral("noltOpenButton"), QStringLiteral("noltUploadButton")} + common;
    EXPECT_EQ(actionNames(cardOf(hosted)), hostedActions);
    EXPECT_EQ(actionNames(cardOf(local)), localActions);
    // The open button comes first, as both lists show. It is disabled here because no local file
    // was ever remembered for this record.
    QToolButton *openButton = cardOf(local)->actions().first();
    EXPECT_FALSE(openButton->isEnabled());
    EXPECT_TRUE(openButton->icon().isNull());
    // Every action of the hosted card must carry an accessible name. The object name is printed on
    // failure to show which button lacks one.
    for (QToolButton *button : cardOf(hosted)->actions()) {
        EXPECT_FALSE(button->accessibleName().isEmpty()) << button->objectName().toStdString();
    }
    // Both records arrived in the first page, so no Load more is offered.
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("loadMoreButton"))->isVisible());
    // The label is compared with formatBytes itself, so the test holds whatever units that
    // function picks.
    EXPECT_EQ(cardOf(hosted)->findChild<QLabel *>(QStringLiteral("noltCardSize"))->text(),
              formatBytes(cardOf(hosted)->record().objectSize));
}

TEST_F(LibraryScreenTest, UploadChecksTheFileAndFollowsItsJob) {
    signIn(kAdmin);
    // The digests registered below come from these 4000 bytes, so only a file with the same
    // content passes the check.
    const QString path = writeFile(QStringLiteral("mine.nolt"), QByteArray(4000, 'm'));
    const QString id = registerNolt(api(), QStringLiteral("Mine"), {}, digestsOf(path));
    open(QStringLiteral("/my-nolts"), 1);
    // The processor's job list is what shows whether an upload job was started.
    auto &processor = ServiceRegistry::instance().get<AsyncProcessor>();
    // EXPECT_NE reports a missing button without stopping the test, and the null check skips the
    // click in that case.
    const auto press = [&](const char *name) {
        QToolButton *button = cardOf(id)->findChild<QToolButton *>(QString::fromLatin1(name));
        EXPECT_NE(button, nullptr) << name;
        if (button)
            QTest::mouseClick(button, Qt::LeftButton);
        settle();
    };

    // A changed file: the error dialog, no job, the upload action stays.
    m_dialogs.pickedFile = writeFile(QStringLiteral("changed.nolt"), QByteArray(4000, 'x'));
    // The picked file has the same size as the registered one but different bytes, so only a
    // digest comparison can reject it.
    press("noltUploadButton");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_dialogs.shown.isEmpty(); }, 5000));
    // The file dialog was asked for the nolt extension.
    EXPECT_EQ(m_dialogs.lastExtension, QStringLiteral("nolt"));
    EXPECT_EQ(m_dialogs.shown,
              QStringList{QStringLiteral("Error: NOLT File is incorrect file or corrupt")});
    // The rejected file started no job.
    EXPECT_TRUE(processor.jobs().isEmpty());
    EXPECT_NE(cardOf(id)->findChild<QToolButton *>(QStringLiteral("noltUploadButton")), nullptr);

    // The right file, but the server refuses the upload link: the job fails and the action
    // comes back.
    m_dialogs.shown.clear();
    // Now the file matches, and the failure is moved to the server side.
    m_dialogs.pickedFile = path;
    // The upload link request returns 500, so the job starts and then fails.
    addFault(api(), QJsonObject{{"path", "/api/v1/nolts/upload_link"}, {"status", 500}});
    press("noltUploadButton");
    // The start notice leaves the window usable: no dialog, a notice at the bottom.
    const QString started =
        QStringLiteral("Upload process started. We will notify you when it's uploaded");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return JobNoticeBoard::of(&frame())->texts().contains(started); }, 5000));
    // The start message appears on the notice board, not as a dialog.
    EXPECT_TRUE(m_dialogs.shown.isEmpty());
    // jobs() is checked for emptiness before last() is read, and the wait is long because the job
    // runs asynchronously.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !processor.jobs().isEmpty() && processor.jobs().last().isFinished(); },
        15000));
    EXPECT_EQ(processor.jobs().last().state, JobState::failed);
    // cardOf is null-checked because the card may be replaced while the failed job restores its
    // action.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return cardOf(id) &&
                   cardOf(id)->findChild<QToolButton *>(QStringLiteral("noltUploadButton"));
        },
        5000));

    // Cancelling the file dialog does nothing.
    m_dialogs.shown.clear();
    // An empty optional stands for a cancelled file dialog.
    m_dialogs.pickedFile.reset();
    press("noltUploadButton");
    EXPECT_TRUE(m_dialogs.shown.isEmpty());
    // The single job is the failed one from the step above; the cancel added none.
    EXPECT_EQ(processor.jobs().size(), 1);
}

TEST_F(LibraryScreenTest, DeleteAsksFirstReloadsAndLeavesTheRecentList) {
    signIn(kAdmin);
    const QString first = registerNolt(api(), QStringLiteral("First"));
    const QString second = registerNolt(api(), QStringLiteral("Second"));
    // Both records are placed in the local index, so the test can show that deleting one removes
    // only that one from the recent list.
    auto &index = ServiceRegistry::instance().get<LocalNoltIndex>();
    for (const QString &id : {first, second})
        awaitTask(index.addOrUpdateNolt(
            LocalNoltModel{id, id, QDateTime::currentDateTime(), writeFile(id + ".nolt", "x")}));
    open(QStringLiteral("/my-nolts"), 2);
    // The first confirmation question is answered no.
    m_dialogs.answers = {false};
    QTest::mouseClick(cardOf(first)->findChild<QToolButton *>(QStringLiteral("noltDeleteButton")),
                      Qt::LeftButton);
    settle();
    // Exactly one question was asked, and both cards remain after the refusal.
    EXPECT_EQ(m_dialogs.questions, 1);
    EXPECT_EQ(cardList()->records().size(), 2);

    // The Delete key on a focused card asks too; yes deletes and the list is read again.
    m_dialogs.answers = {true};
    // The card is focused so that the Delete key reaches it as it would from a user.
    cardOf(first)->setFocus();
    QTest::keyClick(cardOf(first), Qt::Key_Delete);
    // A count of one means the list was read again after the deletion.
    EXPECT_TRUE(QTest::qWaitFor([&] { return cardList()->records().size() == 1; }, 10000));
    EXPECT_EQ(m_dialogs.questions, 2);
    EXPECT_EQ(cardList()->records().first().noltId, second);
    // The server no longer knows the deleted id, so the details request throws.
    EXPECT_THROW(awaitTask(api().getNoltDetails(first)), std::exception);
    // The deleted Nolt left the recently opened list; the other stays.
    const QList<LocalNoltModel> recent = awaitTask(index.loadLocalNolts());
    ASSERT_EQ(recent.size(), 1);
    EXPECT_EQ(recent.first().noltId, second);
}

TEST_F(LibraryScreenTest, OpenGoesToTheRememberedFileAndEditReloadsAfterItsPage) {
    signIn(kAdmin);
    const QString id = registerNolt(api(), QStringLiteral("Remembered"));
    const QString path = writeFile(QStringLiteral("remembered.nolt"), "x");
    // Remembering a path for the id is what later enables the card's open button.
    awaitTask(ServiceRegistry::instance().get<LocalNoltIndex>().addOrUpdateNolt(
        LocalNoltModel{id, QStringLiteral("Remembered"), QDateTime::currentDateTime(), path}));
    open(QStringLiteral("/my-nolts"), 1);

    // Edit pushes a page over the vault; closing it reloads the record.
    m_server->takeLog();
    // The log was emptied first, so the check further down sees only requests made after Edit was
    // pressed.
    QTest::mouseClick(cardOf(id)->findChild<QToolButton *>(QStringLiteral("noltEditButton")),
                      Qt::LeftButton);
    settle();
    // Exactly one page is pushed, and it hides the card list beneath it.
    ASSERT_EQ(frame().router()->pushedPages().size(), 1);
    QWidget *pushed = frame().router()->pushedPages().first();
    EXPECT_TRUE(pushed->isVisible());
    EXPECT_FALSE(cardList()->isVisible());
    EXPECT_EQ(pushed->findChild<QLabel *>(QStringLiteral("pushedPageTitle"))->text(),
              QStringLiteral("Edit NOLT"));
    QTest::mouseClick(pushed->findChild<QToolButton *>(QStringLiteral("pushedPageBack")),
                      Qt::LeftButton);
    settle();
    EXPECT_TRUE(frame().router()->pushedPages().isEmpty());
    // After Back, the record is fetched again by its id, which is the reload the test name
    // promises.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return m_server->takeLog().contains(QStringLiteral("GET /api/v1/nolts/") + id); },
        5000));
    EXPECT_TRUE(cardList()->isVisible());

    // Enter on the card opens the remembered file.
    NoltCard *card = cardOf(id);
    ASSERT_NE(card, nullptr);
    // Unlike in the first test, the open button is enabled, because a local file is remembered.
    EXPECT_TRUE(card->actions().first()->isEnabled());
    card->setFocus();
    // Return on the focused card routes to /open-nolt with the remembered path as the extra.
    QTest::keyClick(card, Qt::Key_Return);
    settle();
    EXPECT_EQ(frame().router()->currentLocation(), QStringLiteral("/open-nolt"));
    EXPECT_EQ(frame().router()->currentExtra().toString(), path);
}

TEST_F(LibraryScreenTest, DownloadStartsAJobAndThenOffersOpen) {
    signIn(kAdmin);
    // The record is shared with the reader, and the reader then signs in and sees it on the shared
    // page.
    const QString id = hostedNolt(QStringLiteral("Fetched"), {QString::fromLatin1(kReader)});
    signIn(kReader);
    open(QStringLiteral("/nolts-shared-with-me"), 1);
    // On the shared page the card offers only Open and Download.
    EXPECT_EQ(actionNames(cardOf(id)), (QStringList{QStringLiteral("noltOpenButton"),
                                                    QStringLiteral("noltDownloadButton")}));
    QTest::mouseClick(cardOf(id)->findChild<QToolButton *>(QStringLiteral("noltDownloadButton")),
                      Qt::LeftButton);
    const QString started =
        QStringLiteral("Download process started. We will notify you when it's downloaded");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return JobNoticeBoard::of(&frame())->texts().contains(started); }, 5000));
    // Starting a download raises no dialog, only a notice.
    EXPECT_TRUE(m_dialogs.shown.isEmpty());
    auto &processor = ServiceRegistry::instance().get<AsyncProcessor>();
    // The job name carries the record's name, which the completion notice quotes.
    EXPECT_EQ(processor.jobs().last().name, QStringLiteral("NOLT Download - Fetched"));
    // The completion takes the start notice's place.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Exactly one text must remain, so the completion notice replaced the start notice
            // rather than adding to it.
            const QStringList texts = JobNoticeBoard::of(&frame())->texts();
            return texts.size() == 1 && texts.first().startsWith(QStringLiteral(
                                            "Task 'NOLT Download - Fetched' completed"));
        },
        15000))
        << JobNoticeBoard::of(&frame())->texts().join(QLatin1Char('|')).toStdString();
    // Once downloaded, the card opens the file at once.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return cardOf(id) && cardOf(id)->actions().first()->isEnabled(); }, 15000));
}

TEST_F(LibraryScreenTest, SharedLoadMoreKeepsTheCardsAndSendsOneRequest) {
    signIn(kAdmin);
    // Eleven records against a first page of ten leave one record for Load more.
    for (int i = 0; i < 11; ++i)
        registerNolt(api(), QStringLiteral("Shared %1").arg(i), {QString::fromLatin1(kReader)});
    signIn(kReader);
    // The log is emptied so that only requests made by opening the page are counted.
    m_server->takeLog();
    // The holder comes into existence with the page; its own first request, still under way
    // when the page clears the list, fills the cleared list: one request.
    addFault(api(), delayRule(QStringLiteral("/api/v1/nolts/shared"), 400));
    // The 400 ms delay keeps the holder's first request in flight while the page clears the list.
    open(QStringLiteral("/nolts-shared-with-me"), 10);
    const QString log = m_server->takeLog();
    // Exactly one GET of the shared list, not one from the holder and another from the page.
    EXPECT_EQ(log.count(QStringLiteral("GET /api/v1/nolts/shared ")), 1) << log.toStdString();
    auto *loadMore = find<QPushButton>(QStringLiteral("loadMoreButton"));
    ASSERT_TRUE(loadMore->isVisible());
    EXPECT_EQ(loadMore->text(), QStringLiteral("Load more"));

    // The 800 ms delay keeps the second page in flight long enough to see the busy state and press
    // again.
    addFault(api(), delayRule(QStringLiteral("/api/v1/nolts/shared"), 800));
    QTest::mouseClick(loadMore, Qt::LeftButton);
    settle();
    // While the page loads, the busy indicator shows and the existing cards stay visible.
    EXPECT_TRUE(find<QWidget>(QStringLiteral("loadMoreBusy"))->isVisible());
    EXPECT_TRUE(cardList()->isVisible());
    // A second press during the load must not start a second request.
    QTest::mouseClick(loadMore, Qt::LeftButton); // pressed again while it runs
    EXPECT_TRUE(QTest::qWaitFor([&] { return cardList()->records().size() == 11; }, 10000));
    settle();
    // A single request to that path proves the repeated press was ignored.
    EXPECT_EQ(requestsTo(QStringLiteral("/api/v1/nolts/shared")), 1);
    // With all 11 records loaded, Load more hides.
    EXPECT_FALSE(loadMore->isVisible());
}

TEST_F(LibraryScreenTest, OwnedPageShowsOnlyTheIndicatorWhileLoadingAndTheErrorWhenItFails) {
    signIn(kAdmin);
    registerNolt(api(), QStringLiteral("One"));
    // The delay keeps the first owned page pending so the loading state can be observed.
    addFault(api(), delayRule(QStringLiteral("/api/v1/nolts/owned"), 600));
    // go only navigates, unlike open, which is why the loading state can still be seen here.
    go(QStringLiteral("/my-nolts"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return find<QWidget>(QStringLiteral("libraryBusy"))->isVisible(); }, 3000));
    // During loading only the indicator is shown and the scroll area stays hidden.
    EXPECT_FALSE(find<QWidget>(QStringLiteral("libraryScroll"))->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return cardList()->records().size() == 1; }, 5000));

    // A failed first page reads as a failure, not as an empty library.
    addFault(api(), QJsonObject{{"path", "/api/v1/nolts/owned"}, {"status", 500}});
    // Navigating again reads the list again, and this time the queued 500 answers it.
    go(QStringLiteral("/my-nolts"));
    auto *error = find<QLabel>(QStringLiteral("libraryError"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return error->isVisible(); }, 5000));
    EXPECT_EQ(error->text(), QStringLiteral("We are very sorry. There was a problem"));
    // The error replaces the cards instead of showing an empty list. Load more stays visible with
    // it.
    EXPECT_FALSE(cardList()->isVisible());
    EXPECT_TRUE(find<QPushButton>(QStringLiteral("loadMoreButton"))->isVisible());
}

TEST_F(LibraryScreenTest, FilterSortAndRefresh) {
    signIn(kAdmin);
    const QString gamma = registerNolt(api(), QStringLiteral("Gamma"));
    const QString alpha = registerNolt(api(), QStringLiteral("alpha"));
    const QString beta = registerNolt(api(), QStringLiteral("Beta"));
    open(QStringLiteral("/my-nolts"), 3);
    const auto shownIds = [&] {
        QStringList ids;
        for (const GetNoltDto &record : cardList()->records())
            ids << record.noltId;
        return ids;
    };
    // Sort index 0 keeps server order, which here is the creation order.
    EXPECT_EQ(shownIds(), (QStringList{gamma, alpha, beta}));
    auto *sort = find<QComboBox>(QStringLiteral("librarySort"));
    // Index 1 sorts by name without regard to case: lowercase "alpha" comes before "Beta".
    sort->setCurrentIndex(1); // by name
    EXPECT_EQ(shownIds(), (QStringList{alpha, beta, gamma}));
    auto *filter = find<QLineEdit>(QStringLiteral("libraryFilter"));
    // "ET" matches only Beta, which shows the filter ignores case.
    QTest::keyClicks(filter, QStringLiteral("ET"));
    EXPECT_EQ(shownIds(), QStringList{beta});
    // The first number counts records shown, the second counts all records loaded.
    EXPECT_EQ(find<QLabel>(QStringLiteral("libraryShowing"))->text(),
              QStringLiteral("Showing 1 of 3"));
    // The last six characters of alpha's id match no name, so the filter must look at ids as well.
    filter->setText(alpha.right(6)); // the id matches too
    EXPECT_EQ(shownIds(), QStringList{alpha});

    // A Nolt made meanwhile appears after F5, still filtered and sorted.
    const QString alphabet = registerNolt(api(), QStringLiteral("Alphabet"));
    // "alpha" matches both alpha and Alphabet.
    filter->setText(QStringLiteral("alpha"));
    // F5 pressed in the filter field refreshes the list from the server.
    QTest::keyClick(filter, Qt::Key_F5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownIds().size() == 2; }, 5000));
    // Both results are in name order, and the filter text and sort choice survive the refresh.
    EXPECT_EQ(shownIds(), (QStringList{alpha, alphabet}));
    EXPECT_EQ(filter->text(), QStringLiteral("alpha"));
    EXPECT_EQ(sort->currentIndex(), 1);
}

TEST_F(LibraryScreenTest, LaterPagesAndReloadsTakeTheirPlacesInTheFilteredSortedList) {
    signIn(kAdmin);
    // Twelve Nolts over three pages, names out of order so that later pages sort in between.
    const QStringList names{"Kilo zz", "Alpha zz", "Hotel zz", "Delta zz", "Juliet zz",  "Bravo",
                            "India",   "Echo",     "Lima zz",  "Golf zz",  "Charlie zz", "Foxtrot"};
    for (const QString &name : names)
        registerNolt(api(), name);
    // A first page of five means the twelve records arrive in pages of 5, 5 and 2.
    open(QStringLiteral("/my-nolts"), 5);
    auto &provider = ServiceRegistry::instance().get<MyNoltsProvider>();
    auto *sort = find<QComboBox>(QStringLiteral("librarySort"));
    auto *filter = find<QLineEdit>(QStringLiteral("libraryFilter"));
    sort->setCurrentIndex(1);              // by name
    // Eight names contain "zz" in any case, so "ZZ" keeps those eight.
    filter->setText(QStringLiteral("ZZ")); // all but Bravo, India, Echo and Foxtrot
    const auto namesShown = [&] {
        QStringList shown;
        for (const GetNoltDto &record : cardList()->records())
            shown << record.name;
        return shown;
    };
    // filterAndSort run over the provider's whole list is the reference that the incrementally
    // built list must equal.
    const auto wholeBuild = [&] {
        QStringList shown;
        for (const GetNoltDto &record : NoltLibraryView::filterAndSort(
                 provider.nolts(), filter->text(), NoltLibraryView::Sort::Name))
            shown << record.name;
        return shown;
    };
    auto *loadMore = find<QPushButton>(QStringLiteral("loadMoreButton"));
    // The loop runs until Load more hides, comparing the list with the reference after each page.
    while (loadMore->isVisible()) {
        const qsizetype before = provider.nolts().size();
        QTest::mouseClick(loadMore, Qt::LeftButton);
        // ASSERT ends the test if a page never grows the provider's list, so the loop cannot spin
        // forever.
        ASSERT_TRUE(QTest::qWaitFor([&] { return provider.nolts().size() > before; }, 10000));
        settle();
        EXPECT_EQ(namesShown(), wholeBuild());
    }
    // The last page's "Charlie zz" and "Golf zz" landed between earlier names, not at the end.
    EXPECT_EQ(namesShown(), (QStringList{"Alpha zz", "Charlie zz", "Delta zz", "Golf zz",
                                         "Hotel zz", "Juliet zz", "Kilo zz", "Lima zz"}));
    EXPECT_EQ(find<QLabel>(QStringLiteral("libraryShowing"))->text(),
              QStringLiteral("Showing 8 of 12"));

    // A record read again after its edit: renamed, it moves; renamed out of the filter, it goes.
    const auto idOf = [&](const QString &name) {
        // Names are unique in this test, so the first match is the record meant.
        for (const GetNoltDto &record : provider.nolts())
            if (record.name == name)
                return record.noltId;
        return QString();
    };
    // A rename updates the server, then reloads only that record through the provider, not the
    // whole list.
    const auto rename = [&](const QString &from, const QString &to) {
        const QString id = idOf(from);
        awaitTask(api().updateNolt(UpdateNoltDto{to, QStringLiteral("d"), true, true}, id));
        awaitTask(provider.reloadNolt(id));
        settle();
    };
    // "Alpha zz" renamed to "Zulu zz" moves from first place to last.
    rename(QStringLiteral("Alpha zz"), QStringLiteral("Zulu zz"));
    EXPECT_EQ(namesShown(), wholeBuild());
    EXPECT_EQ(namesShown().last(), QStringLiteral("Zulu zz"));
    // "Oscar" lacks "zz", so the renamed record leaves the filtered list.
    rename(QStringLiteral("Delta zz"), QStringLiteral("Oscar"));
    EXPECT_FALSE(namesShown().contains(QStringLiteral("Oscar")));
    EXPECT_FALSE(namesShown().contains(QStringLiteral("Delta zz")));
    // "India" renamed to "Mike zz" enters the filter. One record left and one entered, so the
    // count stays 8 of 12.
    rename(QStringLiteral("India"), QStringLiteral("Mike zz"));
    EXPECT_EQ(namesShown(), wholeBuild());
    EXPECT_EQ(find<QLabel>(QStringLiteral("libraryShowing"))->text(),
              QStringLiteral("Showing 8 of 12"));
    // Server order: the rename keeps the card where it was.
    sort->setCurrentIndex(0);
    // Under server order the card's index is recorded, and after the rename it must stay the same.
    const int at = int(namesShown().indexOf(QStringLiteral("Golf zz")));
    rename(QStringLiteral("Golf zz"), QStringLiteral("Golf zz links"));
    EXPECT_EQ(namesShown().indexOf(QStringLiteral("Golf zz links")), at);
    EXPECT_EQ(namesShown(), [&] {
        QStringList shown;
        for (const GetNoltDto &record : NoltLibraryView::filterAndSort(
                 provider.nolts(), filter->text(), NoltLibraryView::Sort::ServerOrder))
            shown << record.name;
        return shown;
    }());
}

TEST_F(LibraryScreenTest, TheFilterKeepsItsRoomInEveryLanguageAtTheMinimumSize) {
    signIn(kAdmin);
    registerNolt(api(), QStringLiteral("One"));
    open(QStringLiteral("/my-nolts"), 1);
    auto *filter = find<QLineEdit>(QStringLiteral("libraryFilter"));
    auto *sort = find<QComboBox>(QStringLiteral("librarySort"));
    auto *showing = find<QLabel>(QStringLiteral("libraryShowing"));
    auto &languages = ServiceRegistry::instance().get<LanguageService>();
    // Each case pairs a language with a square window side. Three languages at 800 force the
    // wrapped layout, and one case at 1600 gives room for one line.
    const struct {
        const char *language;
        int side;
    } cases[] = {{"hu", 800}, {"es", 800}, {"en", 800}, {"hu", 1600}};
    for (const auto &c : cases) {
        // SCOPED_TRACE labels each failure with its language and size.
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.side));
        languages.setLanguage(QString::fromLatin1(c.language));
        frame().resize(c.side, c.side);
        // The language change is settled first, then the layouts it triggers.
        settleLayouts(); // the language change, then the layouts it asks for
        // The filter never shrinks below 220 pixels, and the sort box and counter never fall below
        // their size hints.
        EXPECT_GE(filter->width(), 220);
        EXPECT_GE(sort->width(), sort->sizeHint().width());
        EXPECT_GE(showing->width(), showing->sizeHint().width());
        // The counter and sort box must lie inside the filter's parent, not be pushed past its
        // edge.
        const QRect page = filter->parentWidget()->rect();
        EXPECT_TRUE(page.contains(showing->geometry())) << showing->text().toStdString();
        EXPECT_TRUE(page.contains(sort->geometry()));
        // On one line when there is room, under the filter and the order otherwise.
        const bool oneLine = showing->geometry().top() < filter->geometry().bottom();
        // The counter shares the filter's line only when its top is above the filter's bottom, and
        // that is expected only at 1600.
        EXPECT_EQ(oneLine, c.side == 1600);
    }
    // English is restored, because LanguageService is shared with whatever runs after.
    languages.setLanguage(QStringLiteral("en"));
}

TEST_F(LibraryScreenTest, ALongListMakesCardsOnlyForWhatIsInSight) {
    QList<GetNoltDto> records;
    // 2000 records are far more than fit on screen, so making a card for each would show up in the
    // count.
    for (int i = 0; i < 2000; ++i) {
        GetNoltDto record;
        record.noltId = QStringLiteral("org.%1").arg(i);
        record.name = QStringLiteral("Nolt %1").arg(i);
        records << record;
    }
    QScrollArea area;
    area.setWidgetResizable(true);
    // After setWidget the scroll area owns the list, so the bare new is deleted with the area.
    auto *list = new NoltCardList(NoltCardListConfig{});
    area.setWidget(list);
    // Built before it is shown (a page entered again over a long list): no cards yet.
    list->setRecords(records);
    settle();
    EXPECT_TRUE(list->findChildren<NoltCard *>().isEmpty());
    area.resize(800, 800);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    settle();
    // At 800 by 800 only the cards in sight are made: at least one, fewer than 40.
    const qsizetype made = list->findChildren<NoltCard *>().size();
    EXPECT_GT(made, 0);
    EXPECT_LT(made, 40);
    // Scrolling to the end reuses them.
    area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
    settle();
    // The last card shows org.1999 while fewer than 40 cards exist, so cards are reused for new
    // records.
    EXPECT_EQ(list->cards().last()->record().noltId, QStringLiteral("org.1999"));
    EXPECT_LT(list->findChildren<NoltCard *>().size(), 40);
}

// Names and descriptions from the server read as written in the cards' tooltips too.
TEST_F(LibraryScreenTest, CardTooltipsShowMarkupAsWritten) {
    GetNoltDto record;
    record.noltId = QStringLiteral("org.markup");
    // A 200-character tail gives the name a long text, and the markup sits at its start.
    record.name = QStringLiteral("<b>Bold</b> ") + QString(200, QLatin1Char('n'));
    record.description = QStringLiteral("<i>slanted</i> & more");
    auto *list = new NoltCardList(NoltCardListConfig{});
    QScrollArea area;
    area.setWidgetResizable(true);
    area.setWidget(list);
    list->setRecords({record});
    area.resize(800, 800);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    settle();
    ASSERT_EQ(list->cards().size(), 1);
    NoltCard *card = list->cards().first();
    // The tooltip equals the escaped text, so the tags and & appear as written instead of being
    // rendered.
    EXPECT_EQ(card->findChild<QLabel *>(QStringLiteral("noltCardName"))->toolTip(),
              record.name.toHtmlEscaped());
    EXPECT_EQ(card->findChild<QLabel *>(QStringLiteral("noltCardDescription"))->toolTip(),
              record.description.toHtmlEscaped());
}

TEST_F(LibraryScreenTest, CertificateOpensThePreviewUnderACleanName) {
    signIn(kAdmin);
    // A name containing ../ tests how the name is turned into a file name.
    const QString id = registerNolt(api(), QStringLiteral("../Plans"));
    open(QStringLiteral("/my-nolts"), 1);
    QTest::mouseClick(cardOf(id)->findChild<QToolButton *>(QStringLiteral("noltCertificateButton")),
                      Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_dialogs.previews.isEmpty(); }, 5000));
    // Before the bar, the title keeps ../Plans as written. After it, the suggested file name has
    // no slash.
    EXPECT_EQ(m_dialogs.previews.first(),
              QStringLiteral("NOLT certificate for ../Plans | NOLT certificate for __Plans.pdf"));
    // The preview bytes begin with the PDF header.
    EXPECT_TRUE(m_dialogs.previewBytes.startsWith("%PDF"));
}

TEST_F(LibraryScreenTest, CertificateSaveWritesThePdfAndCancelWritesNothing) {
    signIn(kAdmin);
    const QString id = registerNolt(api(), QStringLiteral("../Plans"));
    const QString documents = AppPaths::documentsDir();
    ASSERT_TRUE(QDir().mkpath(documents));
    // The real WidgetDialogs replaces the recorder, so a real preview window and QFileDialog
    // appear.
    WidgetDialogs real;
    // The instance lives on the stack for the rest of the test.
    Dialogs::setInstance(&real);
    open(QStringLiteral("/my-nolts"), 1);
    QTest::mouseClick(cardOf(id)->findChild<QToolButton *>(QStringLiteral("noltCertificateButton")),
                      Qt::LeftButton);
    PdfPreviewModal *preview = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            preview = frame().findChild<PdfPreviewModal *>();
            return preview && preview->isVisible();
        },
        5000));
    // The preview loaded the certificate as a one-page document.
    EXPECT_EQ(preview->document()->pageCount(), 1);
    auto *save = preview->findChild<QPushButton *>(QStringLiteral("pdfSaveButton"));
    ASSERT_NE(save, nullptr);
    // The save dialog the Save button opens, once it is shown.
    const auto saveDialog = [&]() -> QFileDialog * {
        QFileDialog *dialog = nullptr;
        QTest::mouseClick(save, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                for (QFileDialog *shown : frame().findChildren<QFileDialog *>())
                    if (shown->isVisible())
                        dialog = shown;
                return dialog != nullptr;
            },
            5000));
        return dialog;
    };

    // Cancel: nothing is written and nothing is claimed.
    QFileDialog *dialog = saveDialog();
    ASSERT_NE(dialog, nullptr);
    // reject is the dialog's Cancel.
    dialog->reject();
    settle();
    // After cancelling, the documents folder is still empty and no snack bar was shown.
    EXPECT_TRUE(QDir(documents).isEmpty());
    EXPECT_EQ(frame().findChild<QLabel *>(QStringLiteral("snackBar")), nullptr);

    // Save: the documents folder and the cleaned name are proposed; an earlier file of that
    // name is replaced whole, and no temporary file stays beside it.
    const QString cleanName = QStringLiteral("NOLT certificate for __Plans.pdf");
    const QString target = QDir(documents).filePath(cleanName);
    // An older file is placed at the proposed name, so the save must replace it.
    writeFile(QStringLiteral("documents/") + cleanName, "an older certificate");
    dialog = saveDialog();
    ASSERT_NE(dialog, nullptr);
    // The dialog opens in the documents folder with the name already selected.
    EXPECT_EQ(QFileInfo(dialog->directory().absolutePath()), QFileInfo(documents));
    ASSERT_EQ(dialog->selectedFiles().size(), 1);
    EXPECT_EQ(QFileInfo(dialog->selectedFiles().first()).fileName(), cleanName);
    // The option skips the dialog's own overwrite question, so accepting goes straight to saving.
    dialog->setOption(QFileDialog::DontConfirmOverwrite); // its own question is not ours to test
    // QFileDialog's accept is protected; calling it through QDialog's public slot still reaches
    // the override by virtual dispatch.
    static_cast<QDialog *>(dialog)->accept();             // as its Save button does
    auto *snack = frame().findChild<QLabel *>(QStringLiteral("snackBar"));
    // The assignment inside the lambda keeps the found label for the text check.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (snack = frame().findChild<QLabel *>(QStringLiteral("snackBar"))); }, 5000));
    EXPECT_EQ(snack->text(), QStringLiteral("PDF saved as ") + cleanName);
    // Hidden files are listed too, so any leftover temporary file would fail this check.
    EXPECT_EQ(QDir(documents).entryList(QDir::Files | QDir::Hidden), QStringList{cleanName});
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    QBuffer buffer;
    // The saved bytes are read into a buffer that QPdfDocument can load.
    buffer.setData(saved.readAll());
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    ASSERT_EQ(document.status(), QPdfDocument::Status::Ready);
    EXPECT_EQ(document.pageCount(), 1);
    // The certificate's first page contains the record's id, so the new content replaced the older
    // text.
    EXPECT_TRUE(document.getAllText(0).text().contains(id));
    preview->close();
    settle();
}

TEST_F(LibraryScreenTest, ACardCopiesItsIdAndItsDigest) {
    signIn(kAdmin);
    // The digests come from this file and are registered with the record, so the card has a sha256
    // to copy.
    const QString path = writeFile(QStringLiteral("copied.nolt"), QByteArray(3000, 'c'));
    const Digests digests = digestsOf(path);
    const QString id = registerNolt(api(), QStringLiteral("Copied"), {}, digests);
    open(QStringLiteral("/my-nolts"), 1);
    NoltCard *card = cardOf(id);
    ASSERT_NE(card, nullptr);
    // The clipboard is cleared so that the text checked later can only come from the card.
    QApplication::clipboard()->clear();
    card->setFocus();
    // Ctrl+C on the focused card copies the id.
    QTest::keyClick(card, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), id);

    // The context menu offers both; its second entry copies the digest.
    QStringList offered;
    // The context menu runs inside sendEvent, so this zero-delay timer fires within the menu's own
    // loop. It reads the entries there, triggers the second one and closes the menu.
    QTimer::singleShot(0, card, [&] {
        auto *menu = card->findChild<QMenu *>(QStringLiteral("noltCardMenu"));
        ASSERT_NE(menu, nullptr);
        for (QAction *action : menu->actions())
            offered << action->text();
        menu->actions().value(1)->trigger();
        menu->close();
    });
    // A keyboard-reason event at a fixed point inside the card opens the menu without a mouse.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(20, 20),
                            card->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(card, &event);
    // The menu offers Copy ID and then Copy digest, and the second entry put the sha256 on the
    // clipboard.
    EXPECT_EQ(offered, (QStringList{S::labelCopyId(), S::labelCopyDigest()}));
    EXPECT_EQ(QApplication::clipboard()->text(), digests.sha256);
}

TEST_F(ShellFixture, PushedPagesCoverTheShellPageAndCompleteWhenClosed) {
    go(QStringLiteral("/dashboard"));
    AppRouter *router = frame().router();
    // The shell's current page is kept to check that it is hidden under the push and shown again
    // after.
    QWidget *below = router->currentPage();
    bool closed = false;
    // The coroutine's co_await resumes only when the pushed page closes, and it then sets the
    // flag.
    auto pushAndWait = [](AppRouter *on, bool *flag) -> QCoro::Task<> {
        co_await on->push(new PlaceholderPage(&S::labelEditNolt, QStringLiteral("/x")),
                          &S::labelEditNolt);
        *flag = true;
    };
    // runGuarded starts the coroutine, which suspends while the page is shown.
    runGuarded(pushAndWait(router, &closed));
    settle();
    ASSERT_EQ(router->pushedPages().size(), 1);
    EXPECT_TRUE(router->pushedPages().first()->isVisible());
    EXPECT_FALSE(below->isVisible());
    // The waiter has not resumed while the page is still open.
    EXPECT_FALSE(closed);
    // Escape goes back.
    QTest::keyClick(router->pushedPages().first(), Qt::Key_Escape);
    settle();
    EXPECT_TRUE(QTest::qWaitFor([&] { return closed; }, 2000));
    EXPECT_TRUE(router->pushedPages().isEmpty());
    EXPECT_TRUE(below->isVisible());

    // A move to another location closes what was pushed, and its waiter goes on.
    closed = false;
    // A second push is made, to be closed this time by navigation rather than by a key.
    runGuarded(pushAndWait(router, &closed));
    settle();
    // Moving to another location closes the pushed page and lets its waiter finish.
    go(QStringLiteral("/halvora-ai"));
    settle();
    EXPECT_TRUE(QTest::qWaitFor([&] { return closed; }, 2000));
    EXPECT_TRUE(router->pushedPages().isEmpty());
    // With nothing pushed, pop returns false.
    EXPECT_FALSE(router->pop());
}

// The cards share a row: every card between 200 and 400 wide, and as few columns as keep them
// at most 400, so that a wide window gives wide cards rather than a row of narrow ones.
TEST(NoltCardListColumns, CardsShareTheRowBetween200And400) {
    // Each row gives a row width and the expected column count. Moving one pixel, from 415 to 416
    // or from 817 to 818, adds a column.
    const struct {
        int width;
        int columns;
    } cases[] = {{200, 1}, {400, 1}, {415, 1}, {416, 2}, {817, 2}, {818, 3}, {948, 3}, {1620, 4}};
    for (const auto &c : cases)
        EXPECT_EQ(NoltCardList::columnsFor(c.width), c.columns) << c.width;
    // The gap between neighbouring cards reduces the width that the columns share.
    const int gap = NoltCardList::kSpacing;
    // Every width from the minimum card width up to 3000 is checked, not just the table above.
    for (int width = NoltCardList::kMinCardWidth; width <= 3000; ++width) {
        const int columns = NoltCardList::columnsFor(width);
        // The card width is the row minus the gaps, divided by the columns and capped at the
        // maximum. At 415 one column gives min(400, 415) = 400.
        const int card =
            std::min(NoltCardList::kMaxCardWidth, (width - gap * (columns - 1)) / columns);
        ASSERT_GE(card, NoltCardList::kMinCardWidth) << width;
        ASSERT_LE(card, NoltCardList::kMaxCardWidth) << width;
        // One column fewer would make the cards wider than the maximum, so columnsFor picks the
        // fewest columns that fit.
        if (columns > 1) {
            ASSERT_GT((width - gap * (columns - 2)) / (columns - 1), NoltCardList::kMaxCardWidth)
                << width;
        }
    }
}
