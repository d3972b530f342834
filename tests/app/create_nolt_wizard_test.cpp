// The creation wizard against the reference server as the demo creator: whole creations, the
// hand-over rules, the navigation rules, the people and content steps.
#include "create_nolt_wizard_support.h"

#include "common/licence_support.h"

#include "api/session_storage.h"
#include "l10n/app_localization_delegate.h"
#include "l10n/s.h"
#include "models/get_nolt_dto.h"
#include "models/object_info_dto.h"
#include "platform/timer_wait.h"
#include "presentation/theme_service.h"
#include "screens/create_nolt/people_step.h"
#include "screens/create_nolt/visibility_dropdown.h"
#include "widgets/feedback_dialog.h"
#include "widgets/feedback_page.h"
#include "widgets/file_card.h"
#include "widgets/file_card_list.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QMimeData>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStackedWidget>

using namespace wizard_support;

namespace {

// How long a step that waits for the server or the job processor may take on a machine loaded
// by other work (the tests of a whole suite in one process, builds beside them).
constexpr int kLoadedWait = 20000;

// Adds ways to intercept the hand-over to the feedback step and to record which network answers
// the client has read.
class CreateNoltWizard : public WizardTest {
protected:
    // The feedback request is replaced by one that writes down the Nolt id and ends the run, as
    // skipping it does.
    void captureHandOver(CreateNoltContent *wizard) {
        // The outer lambda is not a coroutine, because it has no co_ keyword. It records the id
        // and resets the form at once, during the click, then returns a task that is already
        // finished.
        wizard->feedbackDialog = [this](QWidget *, CreateNoltDataProvider &provider,
                                        QString noltId) -> QCoro::Task<> {
            m_handedOver << noltId;
            provider.resetForm();
            return []() -> QCoro::Task<> {
                co_return;
            }();
        };
    }

    // The real feedback request, with the Nolt id written down.
    void recordHandOver(CreateNoltContent *wizard) {
        // The id is recorded before the real dialog is requested, so m_handedOver is filled even
        // while the dialog is still open.
        wizard->feedbackDialog = [this](QWidget *screen, CreateNoltDataProvider &provider,
                                        QString noltId) {
            m_handedOver << noltId;
            return showFeedbackDialog(screen, provider, noltId);
        };
    }

    // The feedback dialog once it is shown.
    FeedbackDialog *feedbackDialog() {
        // Polls every top-level widget until a visible FeedbackDialog appears. If none shows
        // within kLoadedWait it records a failure and returns nullptr.
        FeedbackDialog *found = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                for (QWidget *top : QApplication::topLevelWidgets())
                    if (auto *dialog = qobject_cast<FeedbackDialog *>(top);
                        dialog && dialog->isVisible())
                        found = dialog;
                return found != nullptr;
            },
            kLoadedWait);
        EXPECT_TRUE(shown) << "no feedback dialog was shown";
        return found;
    }

    // Writes down the path of every answer the client has read, from now on.
    void recordAnswers() {
        // The connection uses m_answerContext as its context object, so it ends when the test
        // object is destroyed. Only the URL path is kept, not the query.
        auto *network = api().findChild<QNetworkAccessManager *>();
        ASSERT_TRUE(network);
        QObject::connect(network, &QNetworkAccessManager::finished, &m_answerContext,
                         [this](QNetworkReply *reply) { m_answered << reply->url().path(); });
    }
    // Whether the client has read the answer to a request whose path ends with `tail`.
    bool answered(const QString &tail) const {
        return std::any_of(m_answered.begin(), m_answered.end(),
                           [&](const QString &path) { return path.endsWith(tail); });
    }

    QStringList m_handedOver;
    QStringList m_answered;
    // Declared last, so it is destroyed first and the connection ends before m_answered, which the
    // lambda writes to, goes away.
    QObject m_answerContext;
};

// Runs one creation through every step and then compares what the server registered with each
// entry made in the wizard.
TEST_F(CreateNoltWizard, AWholeCreationRegistersExactlyWhatTheWizardHeld) {
    signIn(kAdmin);
    // A registered person, an invited one (added to the organisation, not registered) and one
    // the server does not know.
    awaitTask(api().addUser(QStringLiteral("ivy.invited@demo.halvora.test"), {}, true));
    CreateNoltContent *wizard = openWizard();
    ASSERT_TRUE(wizard);
    recordHandOver(wizard);
    // The same widget reads "Edit NOLT" when the page is opened for an existing Nolt.
    EXPECT_EQ(in<QLabel>(wizard, "createNoltTitle")->text(), "Create NOLT");

    // The title holds markup on purpose. It is later compared character for character with the job
    // name and the server's copy, so it must stay literal all the way through.
    fillInformation(wizard, QStringLiteral("Quarterly <b>report</b>"), QStringLiteral("Numbers"));
    // Only the title is made public here; the description keeps its default, non-public setting.
    in<VisibilityDropdown>(wizard, "titleVisibility")->choose(true);
    EXPECT_TRUE(state().namePublic());
    EXPECT_FALSE(state().descriptionPublic());
    click(wizard, "createNoltNextButton");
    ASSERT_EQ(state().currentStep(), 1);

    // The folder holds two files, one of them nested, so the server later lists it under path
    // "/sub".
    writeFile("tree/top.txt", "top");
    writeFile("tree/sub/deep.txt", "deep");
    m_dialogs->folder = m_dir.filePath("input/tree");
    click(wizard, "createNoltAddFolderButton");
    // Two files are expected because the folder walk takes in both top.txt and the nested
    // deep.txt.
    ASSERT_TRUE(QTest::qWaitFor([&] { return state().files().size() == 2 && !state().isLoading(); },
                                kLoadedWait));
    addFiles(wizard, {writeFile("one.txt", "first"), writeFile("two.txt", "second")});
    ASSERT_EQ(state().files().size(), 4);

    // The third file is renamed and made public on its card.
    auto *cards = in<FileCardList>(wizard, "contentFileCards");
    // The card is chosen by its index(), the same index used in state().files()[2] below, not by
    // its position in cards().
    FileCard *third = nullptr;
    for (FileCard *card : cards->cards())
        if (card->index() == 2)
            third = card;
    ASSERT_TRUE(third);
    auto *name = third->findChild<QLineEdit *>("fileNameField");
    // selectAll followed by keyClicks replaces the whole name instead of appending to it.
    name->selectAll();
    QTest::keyClicks(name, "renamed.txt");
    auto *who = third->findChild<QComboBox *>("fileWhoCanSee");
    ASSERT_TRUE(who);
    who->setFocus();
    QTest::keyClick(who, Qt::Key_Down); // from "Custom" to "Everyone", as the keyboard does
    settle();
    EXPECT_EQ(state().files()[2].name, "renamed.txt");
    EXPECT_TRUE(state().files()[2].isPublic);
    click(wizard, "createNoltNextButton");

    // An optional licence.
    ASSERT_EQ(state().currentStep(), 2);
    ASSERT_FALSE(state().optionalLicenses().isEmpty());
    // Checkboxes are named "licenseCheck_" plus the licence id, which is the pattern used to find
    // this one.
    const QString optional = state().optionalLicenses().first().licenseId;
    in<QCheckBox>(wizard, "licenseCheck_" + optional)->click();
    settle();
    EXPECT_TRUE(state().optionalLicenses().first().isSelected);
    // Required licences cannot be unticked, so their checkboxes must be disabled.
    for (const LicenseDto &license : state().requiredLicenses())
        EXPECT_FALSE(in<QCheckBox>(wizard, "licenseCheck_" + license.licenseId)->isEnabled());
    click(wizard, "createNoltNextButton");

    ASSERT_EQ(state().currentStep(), 3);
    // The invited address is typed in mixed case, and the server lists it in lowercase later. The
    // third address is one the server does not know.
    for (const QString &address :
         {QString::fromLatin1(kReader), QStringLiteral("Ivy.Invited@demo.halvora.test"),
          QStringLiteral("nobody@example.test")}) {
        type(wizard, "createNoltEmailTextbox", address);
        click(wizard, "createNoltAddPeopleButton");
        // The field is emptied after each add, so the next type() call starts from an empty field.
        EXPECT_TRUE(in<QLineEdit>(wizard, "createNoltEmailTextbox")->text().isEmpty());
    }
    // Each address is looked up on the server, so people arrive asynchronously and the count is
    // polled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return state().people().size() == 3; }, kLoadedWait));
    settle();
    QStringList statuses;
    for (auto *label : in<QWidget>(wizard, "peopleStep")->findChildren<QLabel *>("personStatus"))
        statuses << label->text();
    // Statuses follow the order the addresses were added: registered, invited, then unknown.
    EXPECT_EQ(statuses, (QStringList{"Registered", "Invited", "Status unknown"}));
    // This choice is checked at the end through the unknown person's invitation flag on the
    // server.
    in<QCheckBox>(wizard, "createNoltSendInvite")->click();
    EXPECT_TRUE(state().sendInvite());
    click(wizard, "createNoltNextButton");

    // The summary shows what will be sealed.
    ASSERT_EQ(state().currentStep(), 4);
    EXPECT_EQ(in<QPushButton>(wizard, "createNoltNextButton")->text(), "Create");
    // Only the start is checked; the rest of the label depends on the file sizes.
    EXPECT_TRUE(in<QLabel>(wizard, "summaryTotals")->text().startsWith("4 files"));
    // The upload button appears asynchronously on the summary, so the test waits for it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return in<QPushButton>(wizard, "createNoltUploadButton")->isVisible(); },
        kLoadedWait));

    // The save answer has no extension, and the file is expected later as quarterly.nolt. The
    // "out" folder must exist before the job writes there.
    m_dialogs->savePath = m_dir.filePath("out/quarterly");
    QDir().mkpath(m_dir.filePath("out"));
    // On the summary the main button reads "Create". The hand-over id has been recorded by the
    // time the click returns.
    click(wizard, "createNoltNextButton");
    ASSERT_EQ(m_handedOver.size(), 1);
    // The Nolt id is the organisation id, a dot, and then a further part.
    EXPECT_TRUE(m_handedOver[0].startsWith(awaitTask(api().getOrgId()).value() + "."));
    // The overlay stays up behind the feedback request until it is skipped.
    FeedbackDialog *feedback = feedbackDialog();
    ASSERT_TRUE(feedback);
    EXPECT_TRUE(in<QWidget>(wizard, "createNoltOverlay")->isVisible());
    EXPECT_TRUE(wizard->isSubmitting());
    in<QAbstractButton>(feedback, "feedbackSkipButton")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !wizard->isSubmitting(); }, kLoadedWait));
    settle();
    // When the last job did not complete, its failure text is added to the message, if there is
    // one.
    ASSERT_TRUE(waitForJobsToEnd());
    ASSERT_EQ(lastJob()->state, JobState::completed)
        << (lastJob()->failure ? lastJob()->failure->error.toString().toStdString()
                               : std::string());
    // The job name is "NOLT - Create - " followed by the title exactly as typed, markup included.
    EXPECT_EQ(lastJob()->name, "NOLT - Create - Quarterly <b>report</b>");
    EXPECT_TRUE(QFile::exists(m_dir.filePath("out/quarterly.nolt")));

    const GetNoltDto details = awaitTask(api().getNoltDetails(m_handedOver[0]));
    EXPECT_EQ(details.name, "Quarterly <b>report</b>");
    EXPECT_EQ(details.description, "Numbers");
    EXPECT_TRUE(details.nameIsPublic);
    EXPECT_FALSE(details.descriptionIsPublic);
    EXPECT_TRUE(details.requiredLicenses.contains(optional));
    QStringList objects;
    // Each object becomes "path|name|visibility", and the list is sorted so the comparison does
    // not depend on the server's order.
    for (const ObjectInfoDto &object : awaitTask(api().getNoltObjects(m_handedOver[0])))
        objects << object.path + "|" + object.name + "|" + (object.isPublic ? "public" : "custom");
    objects.sort();
    // (the third file, one.txt, was renamed)
    EXPECT_EQ(objects, (QStringList{"/sub|deep.txt|custom", "/|renamed.txt|public",
                                    "/|top.txt|custom", "/|two.txt|custom"}));
    // The mixed-case address typed earlier comes back in lowercase.
    EXPECT_EQ(awaitTask(api().getSharedWith(m_handedOver[0])).users,
              (QStringList{QString::fromLatin1(kReader), "ivy.invited@demo.halvora.test",
                           "nobody@example.test"}));
    // "Send Invite" reached the server: the unknown person now carries an invitation.
    EXPECT_TRUE(awaitTask(api().getUserDetails(QStringLiteral("nobody@example.test"))).isInvited);

    // The hand-over ended the run: an empty first step.
    EXPECT_EQ(state().currentStep(), 0);
    EXPECT_TRUE(state().files().isEmpty());
    EXPECT_TRUE(in<QLineEdit>(wizard, "createNoltTitleTextbox")->text().isEmpty());
    EXPECT_EQ(in<QStackedWidget>(wizard, "createNoltSteps")->currentIndex(), 0);
    EXPECT_FALSE(state().isLoading());
    EXPECT_FALSE(in<QWidget>(wizard, "createNoltOverlay")->isVisible());
}

// Escape closes the feedback dialog the same way Skip does: the form is emptied, and the one
// creation job still runs to its end.
TEST_F(CreateNoltWizard, EscapeOnTheFeedbackRequestEmptiesTheWizard) {
    signIn(kAdmin);
    CreateNoltContent *wizard = openWizard();
    recordHandOver(wizard);
    toSummary(wizard, QStringLiteral("Escaped"));
    m_dialogs->savePath = m_dir.filePath("escaped.nolt");
    click(wizard, "createNoltNextButton");
    FeedbackDialog *feedback = feedbackDialog();
    ASSERT_TRUE(feedback);
    QTest::keyClick(feedback, Qt::Key_Escape);
    // No timeout is given, so qWaitFor uses its default of five seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !wizard->isSubmitting(); }));
    settle();
    EXPECT_EQ(state().currentStep(), 0);
    EXPECT_TRUE(state().title().isEmpty());
    EXPECT_TRUE(state().files().isEmpty());
    EXPECT_EQ(in<QPushButton>(wizard, "createNoltNextButton")->text(), "Next");
    EXPECT_FALSE(in<QWidget>(wizard, "createNoltOverlay")->isVisible());
    ASSERT_TRUE(waitForJobsToEnd());
    // Exactly one job, so dismissing the dialog neither cancelled nor repeated the creation.
    EXPECT_EQ(processor().jobs().size(), 1);
}

// Same path as a plain creation, but through the upload button; the job name and the server's
// hosted flag show which action ran.
TEST_F(CreateNoltWizard, CreateAndUploadEndsWithTheNoltHosted) {
    signIn(kAdmin);
    CreateNoltContent *wizard = openWizard();
    captureHandOver(wizard);
    toSummary(wizard, QStringLiteral("Hosted"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return in<QPushButton>(wizard, "createNoltUploadButton")->isVisible(); }));
    m_dialogs->savePath = m_dir.filePath("hosted.nolt");
    click(wizard, "createNoltUploadButton");
    ASSERT_EQ(m_handedOver.size(), 1);
    ASSERT_TRUE(waitForJobsToEnd());
    ASSERT_EQ(lastJob()->state, JobState::completed)
        << (lastJob()->failure ? lastJob()->failure->error.toString().toStdString()
                               : std::string());
    EXPECT_EQ(lastJob()->name, "NOLT - Create & Upload - Hosted");
    // isHosted set on the server confirms the upload half of the job reached it.
    EXPECT_TRUE(awaitTask(api().getNoltDetails(m_handedOver[0])).isHosted);
}

// Holds the hand-over open and presses the buttons several times meanwhile, to show that only one
// job and one save question result.
TEST_F(CreateNoltWizard, PressesDuringAHandOverStartNoSecondJob) {
    signIn(kAdmin);
    CreateNoltContent *wizard = openWizard();
    // The feedback request stays open until the test ends it.
    bool release = false;
    QStringList handedOver;
    wizard->feedbackDialog = [&](QWidget *, CreateNoltDataProvider &provider,
                                 QString noltId) -> QCoro::Task<> {
        handedOver << noltId;
        // The inner coroutine lambda captures nothing. The provider and the flag pass in as
        // parameters, so the coroutine frame holds the pointers after the temporary lambda is
        // gone. It polls the flag every 10 ms and resets the form only once the flag is released.
        return [](CreateNoltDataProvider *provider, bool *release) -> QCoro::Task<> {
            while (!*release)
                co_await Delay(std::chrono::milliseconds(10));
            provider->resetForm();
        }(&provider, &release);
    };
    toSummary(wizard, QStringLiteral("Once"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return in<QPushButton>(wizard, "createNoltUploadButton")->isVisible(); }));
    m_dialogs->savePath = m_dir.filePath("once.nolt");
    auto *create = in<QPushButton>(wizard, "createNoltNextButton");
    auto *upload = in<QPushButton>(wizard, "createNoltUploadButton");
    // A double click and a press of the other button, queued before anything is drawn.
    wizard->setEnabled(true);
    // The three clicks are queued events, so they reach the wizard back to back and the first
    // hand-over has no chance to update the screen in between.
    QMetaObject::invokeMethod(create, &QPushButton::click, Qt::QueuedConnection);
    QMetaObject::invokeMethod(create, &QPushButton::click, Qt::QueuedConnection);
    QMetaObject::invokeMethod(upload, &QPushButton::click, Qt::QueuedConnection);
    // Queued after the three presses, so it runs once each of them has been handled.
    bool pressesHandled = false;
    // Queued events run in order, so this flag is set only after all three clicks have been
    // handled.
    QMetaObject::invokeMethod(
        wizard, [&] { pressesHandled = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pressesHandled; }, kLoadedWait));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !handedOver.isEmpty(); }, kLoadedWait));
    settle();
    EXPECT_TRUE(wizard->isSubmitting());
    // One hand-over and one save question, even though three presses arrived.
    EXPECT_EQ(handedOver.size(), 1);
    EXPECT_EQ(m_dialogs->saveQuestions.size(), 1);
    // Releasing the flag lets the held coroutine reset the form, which ends the submission.
    release = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !wizard->isSubmitting(); }));
    ASSERT_TRUE(waitForJobsToEnd());
    EXPECT_EQ(processor().jobs().size(), 1);
}

// The hand-over refusals: each says why in the error dialog and starts no job.
TEST_F(CreateNoltWizard, RefusedHandOversSayWhyAndStartNothing) {
    signIn(kAdmin);
    CreateNoltContent *wizard = openWizard();
    captureHandOver(wizard);
    toSummary(wizard, QStringLiteral("Refused"));

    // The output file is one of the files to seal.
    m_dialogs->savePath = state().files().first().localPath;
    // (the scripted dialog answers a path that does not end in .nolt; the state appends it)
    const QString input = writeFile("input.nolt", "not a nolt yet");
    state().files().first().localPath = input;
    m_dialogs->savePath = input;
    click(wizard, "createNoltNextButton");
    // Exactly one error message so far, and it names the collision.
    ASSERT_EQ(m_dialogs->okTexts.size(), 1);
    EXPECT_TRUE(m_dialogs->okTexts.last().contains("is one of the files being sealed"));
    EXPECT_TRUE(m_handedOver.isEmpty());
    // A refusal keeps the summary and does not leave the wizard loading.
    EXPECT_EQ(state().currentStep(), 4);
    EXPECT_FALSE(state().isLoading());

    // A running sealing job writes the chosen file (its registration held back by the server).
    injectFault(QJsonObject{{"path", "/api/v1/nolts"}, {"method", "POST"}, {"delay_ms", 4000}});
    const QString busy = m_dir.filePath("busy.nolt");
    FileModel file = state().files().first();
    SealRequest request;
    request.label = QStringLiteral("NOLT - Create");
    // The id follows the same form as the wizard's: organisation id, a dot, and a suffix.
    request.noltId = awaitTask(api().getOrgId()).value() + ".x1";
    request.noltName = QStringLiteral("Other");
    request.files = {file};
    request.outputFile = busy;
    awaitTask(processor().createNolt(request));
    // The check is asked with "./busy.nolt", a spelling that differs from the path given to the
    // job, and must still match it.
    EXPECT_TRUE(processor().isWritingTo(m_dir.filePath("./busy.nolt")));
    m_dialogs->savePath = busy;
    click(wizard, "createNoltNextButton");
    ASSERT_EQ(m_dialogs->okTexts.size(), 2);
    EXPECT_TRUE(m_dialogs->okTexts.last().contains("Another job is already writing"));
    EXPECT_TRUE(m_handedOver.isEmpty());
    // Still one job: the held one. The refused press started nothing.
    EXPECT_EQ(processor().jobs().size(), 1);
    ASSERT_TRUE(waitForJobsToEnd());
    // Once the job has ended, the path no longer counts as being written.
    EXPECT_FALSE(processor().isWritingTo(busy));
}

// Signs in with the account that lacks the create permission. The refusal comes before the save
// dialog, so no save question is recorded.
TEST_F(CreateNoltWizard, WithoutTheCreatePermissionNothingIsAskedOrHandedOver) {
    signIn(kReader);
    CreateNoltContent *wizard = openWizard();
    captureHandOver(wizard);
    toSummary(wizard, QStringLiteral("Forbidden"));
    m_dialogs->savePath = m_dir.filePath("forbidden.nolt");
    click(wizard, "createNoltNextButton");
    EXPECT_EQ(m_dialogs->okTexts, QStringList{S::labelNoCreatePermission()});
    EXPECT_TRUE(m_dialogs->saveQuestions.isEmpty());
    EXPECT_TRUE(m_handedOver.isEmpty());
    EXPECT_TRUE(processor().jobs().isEmpty());
    EXPECT_EQ(state().currentStep(), 4);
}

// A session without an organisation: whichever button, nothing is asked or handed over and the
// error says why (the id of a Nolt begins with the organisation's).
TEST_F(CreateNoltWizard, WithoutAnOrganisationNothingIsAskedOrHandedOver) {
    // Both cases run against the same wizard. A missing key and an empty value must give the same
    // refusal, each tried through a different button.
    struct Case {
        const char *name;
        std::optional<QString> orgId; // none: the key is gone
        const char *button;
    };
    const QList<Case> cases{
        {"no organisation id, Create", std::nullopt, "createNoltNextButton"},
        {"an empty one (a sign-in without organisations), Create & Upload", QString(),
         "createNoltUploadButton"},
    };
    signIn(kAdmin);
    CreateNoltContent *wizard = openWizard();
    captureHandOver(wizard);
    toSummary(wizard, QStringLiteral("Orphan"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return in<QWidget>(wizard, "createNoltUploadButton")->isVisible(); }, 10000));
    // The real organisation id is kept here so it can be put back after the loop.
    const QString orgId = awaitTask(api().getOrgId()).value();
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        // With a value the key is saved, even an empty one; without a value the key is deleted
        // from the session.
        if (row.orgId)
            awaitTask(ServiceRegistry::instance().get<SessionStorage>().save(
                QStringLiteral("orgId"), *row.orgId));
        else
            awaitTask(ServiceRegistry::instance().get<SessionStorage>().deleteKey(
                QStringLiteral("orgId")));
        // The message list is cleared in each round, so every case is checked for exactly one
        // message of its own.
        m_dialogs->okTexts.clear();
        m_dialogs->savePath = m_dir.filePath("orphan.nolt");
        click(wizard, QString::fromLatin1(row.button));
        EXPECT_EQ(m_dialogs->okTexts, QStringList{S::labelNoOrganization()});
        EXPECT_TRUE(m_dialogs->saveQuestions.isEmpty());
        EXPECT_TRUE(m_handedOver.isEmpty());
        EXPECT_TRUE(processor().jobs().isEmpty());
        EXPECT_EQ(state().currentStep(), 4);
        EXPECT_FALSE(state().isLoading());
        // The refusal keeps the entries, so the same wizard can hand over once the organisation is
        // back.
        EXPECT_EQ(state().title(), QStringLiteral("Orphan"));
    }

    // With the organisation back the same wizard hands over.
    awaitTask(
        ServiceRegistry::instance().get<SessionStorage>().save(QStringLiteral("orgId"), orgId));
    // The same wizard, untouched since the refusals, now hands over an id that starts with the
    // restored organisation id.
    click(wizard, QStringLiteral("createNoltNextButton"));
    ASSERT_EQ(m_handedOver.size(), 1);
    EXPECT_TRUE(m_handedOver[0].startsWith(orgId + "."));
    ASSERT_TRUE(waitForJobsToEnd());
}

// The navigation rules of the wizard, one row each.
TEST_F(CreateNoltWizard, NavigationRules) {
    signIn(kAdmin);
    CreateNoltContent *wizard = openWizard();
    captureHandOver(wizard);
    auto *steps = in<QStackedWidget>(wizard, "createNoltSteps");
    struct Case {
        const char *name;
        std::function<void()> run;
    };
    const QList<Case> cases{
        {"an empty title keeps the first step and says so",
         [&] {
             click(wizard, "createNoltNextButton");
             EXPECT_EQ(state().currentStep(), 0);
             EXPECT_EQ(in<QLabel>(wizard, "titleError")->text(), "Title required");
             EXPECT_TRUE(in<QLabel>(wizard, "titleError")->isVisible());
         }},
        {"with an empty title no later header moves",
         [&] {
             // Headers 1 to 4 are each refused while the title is empty.
             for (int step = 1; step <= 4; ++step) {
                 click(wizard, QStringLiteral("stepHeader%1").arg(step));
                 EXPECT_EQ(state().currentStep(), 0) << step;
             }
         }},
        {"without files the content step stays",
         [&] {
             // Once a title is set, step 1 is reached, but with no files neither Next nor the
             // header for step 2 moves on.
             fillInformation(wizard, "Trip", "Photos");
             click(wizard, "createNoltNextButton");
             ASSERT_EQ(state().currentStep(), 1);
             click(wizard, "createNoltNextButton");
             EXPECT_EQ(state().currentStep(), 1);
             click(wizard, "stepHeader2");
             EXPECT_EQ(state().currentStep(), 1);
         }},
        {"the first header always goes back",
         [&] {
             click(wizard, "stepHeader0");
             EXPECT_EQ(state().currentStep(), 0);
             EXPECT_EQ(steps->currentIndex(), 0);
         }},
        {"from the summary the content header goes there at once",
         [&] {
             // From step 0, header 1 works because the title is set. After a file is added, header
             // 4 jumps straight to the summary, and header 1 then goes straight back.
             click(wizard, "stepHeader1");
             addFiles(wizard, {writeFile("trip.txt", "trip")});
             click(wizard, "stepHeader4");
             ASSERT_EQ(state().currentStep(), 4);
             click(wizard, "stepHeader1");
             EXPECT_EQ(state().currentStep(), 1);
             EXPECT_EQ(steps->currentIndex(), 1);
         }},
        {"Previous goes one back and is not shown on the first step",
         [&] {
             // From step 1, Previous returns to step 0 and is then hidden.
             click(wizard, "createNoltPreviousButton");
             EXPECT_EQ(state().currentStep(), 0);
             EXPECT_FALSE(in<QPushButton>(wizard, "createNoltPreviousButton")->isVisible());
         }},
        {"Ctrl+Enter runs the main button",
         [&] {
             // Ctrl+Return in the title field acts as Next, going from step 0 to step 1.
             QTest::keyClick(in<QLineEdit>(wizard, "createNoltTitleTextbox"), Qt::Key_Return,
                             Qt::ControlModifier);
             settle();
             EXPECT_EQ(state().currentStep(), 1);
         }},
        {"a cancelled save dialog hands nothing over",
         [&] {
             click(wizard, "stepHeader4");
             // With no save path the scripted save dialog counts as cancelled. It is still asked
             // once, but nothing is handed over and the summary stays as it was.
             m_dialogs->savePath.reset();
             click(wizard, "createNoltNextButton");
             EXPECT_EQ(m_dialogs->saveQuestions.size(), 1);
             EXPECT_TRUE(m_handedOver.isEmpty());
             EXPECT_TRUE(processor().jobs().isEmpty());
             EXPECT_EQ(state().currentStep(), 4);
             EXPECT_EQ(state().title(), "Trip");
             EXPECT_FALSE(in<QWidget>(wizard, "createNoltOverlay")->isVisible());
         }},
    };
    // SCOPED_TRACE adds the row name to any failure inside run() and the settle() after it.
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        row.run();
        settle();
    }
}

// Starts directly on step 3 through the provider instead of going through the earlier steps.
TEST_F(CreateNoltWizard, PeopleStepAddsValidAddressesOnly) {
    signIn(kAdmin);
    CreateNoltContent *wizard = openWizard();
    state().setCurrentStep(3);
    settle();
    auto *field = in<QLineEdit>(wizard, "createNoltEmailTextbox");
    auto *add = in<QPushButton>(wizard, "createNoltAddPeopleButton");
    // An address whose domain has no dot leaves the add button disabled.
    type(wizard, "createNoltEmailTextbox", "someone@nodot");
    EXPECT_FALSE(add->isEnabled());
    field->clear();
    // Enter in the field adds the person.
    type(wizard, "createNoltEmailTextbox", QString::fromLatin1(kReader));
    EXPECT_TRUE(add->isEnabled());
    // Return in the field adds the address, just as the button does; the lookup is awaited through
    // the count.
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return state().people().size() == 1; }));
    settle();
    // A registered (not invited) person: "Send Invite" is offered.
    EXPECT_TRUE(in<QCheckBox>(wizard, "createNoltSendInvite")->isVisible());

    // Pasted addresses: every valid one is added, the rest stays in the field.
    field->setText("a@example.test, not-an-address; b@example.test\nc@example");
    ASSERT_TRUE(QTest::qWaitFor([&] { return state().people().size() == 3; }));
    EXPECT_EQ(field->text(), "not-an-address c@example");
    EXPECT_EQ(state().people()[1].email, "a@example.test");
    EXPECT_EQ(state().people()[2].email, "b@example.test");

    // Once every person is invited, the row goes.
    for (PeopleModel &person : state().people())
        person.isInvited = true;
    state().notifyUpdates();
    settle();
    EXPECT_FALSE(in<QCheckBox>(wizard, "createNoltSendInvite")->isVisible());
    // Removing a person.
    in<QWidget>(wizard, "peopleStep")
        ->findChildren<QAbstractButton *>("personDelete")
        .first()
        ->click();
    settle();
    EXPECT_EQ(state().people().size(), 2);
}

// Checks that a person lookup whose answer comes back after the run has ended, or after the wizard
// has been left, adds nobody.
TEST_F(CreateNoltWizard, ALookupAnsweredAfterTheRunEndedAddsNobody) {
    signIn(kAdmin);
    CreateNoltContent *wizard = openWizard();
    recordAnswers();
    state().setCurrentStep(3);
    settle();
    // The server holds the answer back, so the run surely ends before it arrives.
    injectFault(QJsonObject{{"path", "/api/v1/auth/users/late"}, {"delay_ms", 800}});
    type(wizard, "createNoltEmailTextbox", "late@example.test");
    click(wizard, "createNoltAddPeopleButton");
    state().resetForm(); // the run ends before the answer
    // Shows that the answer was not yet read when the reset ran, so the order this test depends on
    // really happened.
    ASSERT_FALSE(answered("/late@example.test"));
    // The answer arrives later and is read, and the provider still lists no one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered("/late@example.test"); }, kLoadedWait));
    settle();
    EXPECT_TRUE(state().people().isEmpty());
    // And when the wizard is left meanwhile, the answer changes nothing either.
    state().setCurrentStep(3);
    settle();
    // The same delay is applied to a second address, and this time the wizard is left for the
    // dashboard before the answer arrives.
    injectFault(QJsonObject{{"path", "/api/v1/auth/users/later"}, {"delay_ms", 800}});
    type(wizard, "createNoltEmailTextbox", "later@example.test");
    click(wizard, "createNoltAddPeopleButton");
    go("/dashboard");
    ASSERT_FALSE(answered("/later@example.test"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered("/later@example.test"); }, kLoadedWait));
    settle();
    EXPECT_TRUE(state().people().isEmpty());
}

// Drops one file and one folder onto the first step, then tries Remove all, refusing the question
// once and accepting it once.
TEST_F(CreateNoltWizard, RemoveAllAsksAndDroppedFilesJoinTheContentStep) {
    signIn(kAdmin);
    CreateNoltContent *wizard = openWizard();
    const QString one = writeFile("drop/one.txt", "1");
    writeFile("drop/folder/two.txt", "2");
    // Dropped on the first step: the content step comes forward with the files.
    QMimeData mime;
    mime.setUrls(
        {QUrl::fromLocalFile(one), QUrl::fromLocalFile(m_dir.filePath("input/drop/folder"))});
    // The drag must be accepted at the enter event, or the drop that follows would not be offered.
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(wizard, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(wizard, &drop);
    EXPECT_TRUE(drop.isAccepted());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return state().files().size() == 2 && !state().isLoading(); }));
    settle();
    // Dropping files on step 0 moves the wizard to the content step.
    EXPECT_EQ(state().currentStep(), 1);

    m_dialogs->confirmAnswer = false;
    // The first press is declined: one question is asked and both files stay.
    click(wizard, "createNoltClearFilesButton");
    EXPECT_EQ(m_dialogs->questions.size(), 1);
    EXPECT_EQ(state().files().size(), 2);
    m_dialogs->confirmAnswer = true;
    click(wizard, "createNoltClearFilesButton");
    EXPECT_TRUE(state().files().isEmpty());
}

TEST_F(CreateNoltWizard, LeavingWithATitleAsksFirst) {
    signIn(kAdmin);
    CreateNoltContent *wizard = openWizard();
    fillInformation(wizard, "Unsaved", "Work");
    m_dialogs->confirmAnswer = false;
    auto *entry = find<QPushButton>("myNOltsMenu");
    // The menu entry may not exist yet, so the wait reads it again on each poll before it is
    // clicked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (entry = find<QPushButton>("myNOltsMenu")); }));
    entry->click();
    settle();
    // Declining the question keeps the route and the title.
    EXPECT_EQ(m_dialogs->questions.size(), 1);
    EXPECT_EQ(frame().router()->currentLocation(), "/create-nolt");
    EXPECT_EQ(state().title(), "Unsaved");
    // The same entry again asks too; leaving ends the run.
    m_dialogs->confirmAnswer = true;
    // A different entry, but the same question. Accepting it leaves the page, and a fresh wizard
    // instance replaces the old one.
    find<QPushButton>("createNoltMenu")->click();
    settle();
    EXPECT_EQ(m_dialogs->questions.size(), 2);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return find<CreateNoltContent>("createNoltContent") != wizard; }));
    settle();
    // The run ended on leaving, so the new wizard opens with an empty title.
    EXPECT_TRUE(state().title().isEmpty());
    EXPECT_TRUE(find<QLineEdit>("createNoltTitleTextbox")->text().isEmpty());
}

// Ctrl+O leaves the page as the drawer does: the wizard's entries are not lost unasked.
TEST_F(CreateNoltWizard, OpeningANoltFromTheKeyboardAsksFirst) {
    signIn(kAdmin);
    CreateNoltContent *wizard = openWizard();
    fillInformation(wizard, "Unsaved", "Work");
    m_dialogs->confirmAnswer = false;
    auto *shell = frame().router()->shell();
    ASSERT_NE(shell, nullptr);
    shell->activateWindow();
    // Ctrl+O is sent to the shell window; declining the question keeps the page and the entries.
    QTest::keyClick(shell, Qt::Key_O, Qt::ControlModifier);
    settle();
    EXPECT_EQ(m_dialogs->questions.size(), 1);
    EXPECT_EQ(frame().router()->currentLocation(), "/create-nolt");
    EXPECT_EQ(state().title(), "Unsaved");
}

TEST_F(CreateNoltWizard, ALanguageChangeKeepsEveryEntry) {
    signIn(kAdmin);
    CreateNoltContent *wizard = openWizard();
    fillInformation(wizard, "Kept", "Also kept");
    in<VisibilityDropdown>(wizard, "descriptionVisibility")->choose(true);
    // Loading Spanish rebuilds the texts while the typed values and the description's visibility
    // are kept.
    AppLocalizationDelegate::load(QStringLiteral("es"));
    settle();
    EXPECT_EQ(in<QLineEdit>(wizard, "createNoltTitleTextbox")->text(), "Kept");
    EXPECT_EQ(in<QLineEdit>(wizard, "createNoltDescriptionTextbox")->text(), "Also kept");
    EXPECT_EQ(in<QPushButton>(wizard, "createNoltNextButton")->text(), S::labelNext());
    // Makes sure the translated label really differs, so the comparison just above does not pass
    // trivially.
    EXPECT_NE(S::labelNext(), "Next");
    // The dropdown shows the translated label for the "Everyone" choice made before the switch.
    EXPECT_EQ(in<VisibilityDropdown>(wizard, "descriptionVisibility")->text(), S::labelEveryone());
    EXPECT_TRUE(state().descriptionPublic());
}

TEST_F(CreateNoltWizard, TheSummaryCountsOneFileInTheSingularOfEachLanguage) {
    signIn(kAdmin);
    CreateNoltContent *wizard = openWizard();
    toSummary(wizard, QStringLiteral("Single"));
    const struct {
        const char *language;
        const char *start;
    } cases[] = {{"en", "1 file, "}, {"es", "1 archivo, "}, {"hu", "1 fájl, összesen "}};
    for (const auto &c : cases) {
        AppLocalizationDelegate::load(QString::fromLatin1(c.language));
        settle();
        const QString shown = in<QLabel>(wizard, "summaryTotals")->text();
        EXPECT_TRUE(shown.startsWith(QString::fromUtf8(c.start))) << shown.toStdString();
    }
    // English is restored so the wizard ends in the language it started in.
    AppLocalizationDelegate::load(QStringLiteral("en"));
}

// Checks that the step buttons and headers keep at least their size hints and stay inside the
// wizard at the 800 by 800 minimum, in three languages.
TEST_F(CreateNoltWizard, TheStepButtonsAreWholeAtTheMinimumSize) {
    signIn(kAdmin);
    frame().resize(800, 800);
    CreateNoltContent *wizard = openWizard();
    fillInformation(wizard, "Narrow", "Window");
    click(wizard, "createNoltNextButton");
    settle();
    for (const char *name : {"createNoltPreviousButton", "createNoltNextButton"}) {
        SCOPED_TRACE(name);
        auto *button = in<QPushButton>(wizard, name);
        EXPECT_TRUE(button->isVisible());
        // A width at least as large as the size hint means the button's text is not cut off.
        EXPECT_GE(button->width(), button->sizeHint().width());
    }

    // In each language the active step shows its title, cut short where the bar is too narrow,
    // and every header is whole.
    addFiles(wizard, {writeFile("narrow.txt", "narrow")});
    for (int step = 1; step < 4; ++step)
        click(wizard, "createNoltNextButton");
    ASSERT_EQ(state().currentStep(), 4);
    // The summary of a new Nolt: "Previous", "Create" and "Create & Upload" whole, the "&" shown.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return in<QWidget>(wizard, "createNoltUploadButton")->isVisible(); }, 10000));
    settle();
    for (const char *name :
         {"createNoltPreviousButton", "createNoltNextButton", "createNoltUploadButton"}) {
        SCOPED_TRACE(name);
        auto *button = in<QPushButton>(wizard, name);
        EXPECT_GE(button->width(), button->sizeHint().width());
        // The left and right edges of each button, mapped into the wizard, must lie within 0 and
        // the wizard's width.
        EXPECT_GE(button->mapTo(wizard, QPoint()).x(), 0);
        EXPECT_LE(button->mapTo(wizard, QPoint(button->width(), 0)).x(), wizard->width());
    }
    // The ampersand is doubled in the button text because a single "&" in Qt button text marks a
    // shortcut and is not drawn.
    EXPECT_EQ(in<QPushButton>(wizard, "createNoltUploadButton")->text(), "Create && Upload");
    for (const char *language : {"en", "es", "hu"}) {
        AppLocalizationDelegate::load(QString::fromLatin1(language));
        // Every step is visited from 4 down to 0 in each language. Header clicks are allowed
        // backwards, and step 4 is already reachable.
        for (int step = 4; step >= 0; --step) {
            SCOPED_TRACE(std::string(language) + " step " + std::to_string(step));
            click(wizard, QStringLiteral("stepHeader%1").arg(step));
            ASSERT_EQ(state().currentStep(), step);
            // section("  ", 1) keeps what follows the first two-space separator, which is the
            // title part of the header text. With no separator it is empty. For example, "2
            // Content" gives "Content".
            const QString shown = in<QPushButton>(wizard, QStringLiteral("stepHeader%1").arg(step))
                                      ->text()
                                      .section(QStringLiteral("  "), 1);
            // A step's title shows whole or not at all, and is always the header's tooltip.
            const QString title = StepBar::stepTitle(step);
            EXPECT_TRUE(shown.isEmpty() || shown == title) << shown.toStdString();
            for (int header = 0; header < 5; ++header) {
                auto *button = in<QPushButton>(wizard, QStringLiteral("stepHeader%1").arg(header));
                EXPECT_GE(button->width(), button->sizeHint().width()) << header;
                // The tooltip always carries the full title, even when the header text leaves it
                // out.
                EXPECT_EQ(button->toolTip(), StepBar::stepTitle(header)) << header;
            }
        }
    }
    // In a wide window every step's title shows.
    AppLocalizationDelegate::load(QStringLiteral("en"));
    // At 1280 by 900 there is room for every title, so each header's text ends with its step
    // title.
    frame().resize(1280, 900);
    settle();
    for (int header = 0; header < 5; ++header)
        EXPECT_TRUE(in<QPushButton>(wizard, QStringLiteral("stepHeader%1").arg(header))
                        ->text()
                        .endsWith(StepBar::stepTitle(header)))
            << header;
}

TEST_F(CreateNoltWizard, ThemeChangesRestyleTheWizardAndKeepEveryEntry) {
    signIn(kAdmin);
    CreateNoltContent *wizard = openWizard();
    fillInformation(wizard, "Kept", "Also kept");
    in<VisibilityDropdown>(wizard, "descriptionVisibility")->choose(true);
    auto &theme = ServiceRegistry::instance().get<ThemeService>();
    const bool wasDark = theme.isDark();
    // Two toggles: the first flips the theme and the second restores it. The entries and the
    // translated dropdown label must survive both.
    for (int change = 0; change < 2; ++change) {
        theme.toggleTheme();
        settle();
        EXPECT_EQ(theme.isDark(), change == 0 ? !wasDark : wasDark);
        EXPECT_EQ(in<QLineEdit>(wizard, "createNoltTitleTextbox")->text(), "Kept");
        EXPECT_EQ(in<VisibilityDropdown>(wizard, "descriptionVisibility")->text(),
                  S::labelEveryone());
    }
}

} // namespace

namespace {

// Edit tests need an existing Nolt. These helpers seal one through the job processor and open it
// on a pushed edit page.
class EditNoltWizard : public WizardTest {
protected:
    // A Nolt of two files sealed and registered through a create job.
    QString sealNolt() {
        const QString noltId = awaitTask(api().getOrgId()).value() + "." +
                               ServiceRegistry::instance().get<CryptoService>().createId();
        // Paths are added through the provider to get FileModel entries. The form is then reset,
        // so the wizard starts empty when the edit page opens.
        awaitTask(state().addPaths({writeFile("e1.txt", "one"), writeFile("e2.txt", "two")}));
        const QList<FileModel> files = state().files();
        state().resetForm();
        SealRequest request;
        request.label = QStringLiteral("NOLT - Create");
        request.noltId = noltId;
        request.noltName = QStringLiteral("Before");
        request.description = QStringLiteral("Old text");
        request.files = files;
        request.outputFile = m_dir.filePath("edited.nolt");
        request.people = {QString::fromLatin1(kReader)};
        awaitTask(processor().createNolt(request));
        // The returned id is only useful once the create job has completed; both conditions are
        // recorded as failures, not assertions.
        EXPECT_TRUE(waitForJobsToEnd());
        EXPECT_EQ(processor().jobs().last().state, JobState::completed);
        return noltId;
    }

    // The edit page as the card list pushes it: the Nolt id set first.
    CreateNoltContent *openEdit(const QString &noltId) {
        go(QStringLiteral("/my-nolts"));
        // The id is set on the provider before the page is built, so the new page opens in edit
        // mode for that Nolt.
        state().setNoltId(noltId);
        auto *page = new CreateNoltContent;
        // The page's close request pops it from the router, just as the card list does when it
        // pushes the page.
        QObject::connect(page, &CreateNoltContent::closeRequested, frame().router(),
                         [this] { frame().router()->pop(); });
        runGuarded(frame().router()->push(page, &S::labelEditNolt));
        // Edit mode is ready once the provider is editing and lists the sealed Nolt's two files.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return state().isEditing() && state().files().size() == 2; }, 10000));
        settle();
        return page;
    }
};

TEST_F(EditNoltWizard, SavingAnEditWritesItBackAndClosesThePage) {
    signIn(kAdmin);
    const QString noltId = sealNolt();
    CreateNoltContent *page = openEdit(noltId);
    EXPECT_EQ(in<QLabel>(page, "createNoltTitle")->text(), "Edit NOLT");
    // Named once, by the header of the pushed page.
    EXPECT_FALSE(in<QLabel>(page, "createNoltTitle")->isVisible());
    EXPECT_EQ(in<QLineEdit>(page, "createNoltTitleTextbox")->text(), "Before");

    auto *title = in<QLineEdit>(page, "createNoltTitleTextbox");
    // selectAll followed by keyClicks replaces "Before" with "After".
    title->selectAll();
    QTest::keyClicks(title, "After");
    click(page, "createNoltNextButton");
    ASSERT_EQ(state().currentStep(), 1);
    // An edit keeps the Nolt's files: no adding, removing or deleting.
    EXPECT_FALSE(in<QWidget>(page, "createNoltAddFilesButton")->isVisible());
    EXPECT_FALSE(in<QWidget>(page, "createNoltClearFilesButton")->isVisible());
    // No add or clear button is shown, cards cannot be deleted, and a drag is refused at its enter
    // event.
    EXPECT_FALSE(in<FileCardList>(page, "contentFileCards")->options().allowDelete);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(writeFile("late.txt", "x"))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(page, &enter);
    EXPECT_FALSE(enter.isAccepted());
    click(page, "stepHeader4");
    ASSERT_EQ(state().currentStep(), 4);
    // On an edit the main button reads "Save", and there is no upload button.
    EXPECT_EQ(in<QPushButton>(page, "createNoltNextButton")->text(), "Save");
    settle();
    EXPECT_FALSE(in<QWidget>(page, "createNoltUploadButton")->isVisible());

    // A server failure: the generic error, the summary keeps everything, the page stays.
    injectFault(
        QJsonObject{{"path", "/api/v1/nolts/" + noltId}, {"method", "PUT"}, {"status", 500}});
    click(page, "createNoltNextButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_dialogs->okTexts.isEmpty(); }));
    settle();
    EXPECT_EQ(m_dialogs->okTexts, QStringList{S::labelErrorGeneric()});
    EXPECT_EQ(state().currentStep(), 4);
    EXPECT_EQ(state().title(), "After");
    EXPECT_FALSE(state().isLoading());
    EXPECT_EQ(frame().router()->pushedPages().size(), 1);

    // The second Save succeeds: the success message shows and the pushed page is popped.
    click(page, "createNoltNextButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_dialogs->okTexts.size() == 2; }));
    EXPECT_EQ(m_dialogs->okTexts.last(), S::labelNoltUpdateSuccess());
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame().router()->pushedPages().isEmpty(); }));
    settle();
    EXPECT_EQ(awaitTask(api().getNoltDetails(noltId)).name, "After");
    // The object count is still two, so the edit changed the name and left the files alone.
    EXPECT_EQ(awaitTask(api().getNoltObjects(noltId)).size(), 2);
    // Leaving the page ended the run.
    EXPECT_FALSE(state().isEditing());
    EXPECT_FALSE(state().noltId().has_value());
}

// An organisation with more licences than one page of the server holds (100): the control step
// offers every one of them.
TEST_F(EditNoltWizard, EveryLicenceOfTheOrganisationIsOffered) {
    signIn(kAdmin);
    const QStringList added = licence_support::addLicences(api(), m_server->url(), 250);
    ASSERT_EQ(added.size(), 250);
    CreateNoltContent *page = openEdit(sealNolt());
    click(page, "stepHeader2");
    ASSERT_EQ(state().currentStep(), 2);
    // 254 is the 250 added here plus four the organisation already holds, split between the
    // optional and required lists.
    EXPECT_EQ(state().optionalLicenses().size() + state().requiredLicenses().size(), 254);
    // Checks the first, the 151st and the last added licence, which lie on different server pages.
    for (const QString &id : {added.first(), added.at(150), added.last()})
        EXPECT_NE(in<QCheckBox>(page, "licenseCheck_" + id), nullptr) << id.toStdString();
}

// Licence titles and bodies are the organisation's texts: markup in them shows as written, in
// the control step's table and in the viewer it opens.
TEST_F(EditNoltWizard, LicenceTextsShowMarkupAsWritten) {
    signIn(kAdmin);
    const QString title = QStringLiteral("<b>Bold</b> terms");
    // The title and body hold markup and an entity on purpose; they must show character for
    // character.
    const QString body =
        QStringLiteral("<h1>Heading</h1><a href=\"https://example.test\">link</a> &amp; more");
    const QString org = awaitTask(api().getOrgId()).value();
    // The licence is created with a raw request to the organisation's licences endpoint, sent as
    // compact JSON. The response text is printed if the status is not 200.
    const ApiResponse made = awaitTask(api()._sendRequest(
        QStringLiteral("POST"), QUrl(m_server->url() + "/api/v1/orgs/" + org + "/licenses"),
        QJsonDocument(QJsonObject{{"title", title}, {"body", body}, {"is_required", false}})
            .toJson(QJsonDocument::Compact)));
    ASSERT_EQ(made.statusCode, 200) << made.text().toStdString();
    CreateNoltContent *page = openEdit(sealNolt());
    click(page, "stepHeader2");
    ASSERT_EQ(state().currentStep(), 2);
    QString id;
    // The new licence's id is found by its exact title among the optional licences.
    for (const LicenseDto &license : state().optionalLicenses())
        if (license.title == title)
            id = license.licenseId;
    ASSERT_FALSE(id.isEmpty());

    QLabel *row = nullptr;
    for (QLabel *label :
         in<QWidget>(page, "optionalLicenses")->findChildren<QLabel *>("licenseTitle"))
        if (label->text() == title)
            row = label;
    ASSERT_TRUE(row);
    // Plain-text format is what makes the markup show as written instead of being rendered.
    EXPECT_EQ(row->textFormat(), Qt::PlainText);

    click(page, "licenseView_" + id);
    QWidget *viewer = nullptr;
    // The viewer is a top-level widget found by its object name once it is visible.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("licenseViewer") && top->isVisible())
                viewer = top;
        return viewer != nullptr;
    }));
    // Both labels in the viewer must hold the raw text and use plain-text format.
    for (const auto &[name, text] :
         {std::pair{"dialogTitle", title}, std::pair{"licenseBody", body}}) {
        auto *label = viewer->findChild<QLabel *>(QString::fromLatin1(name));
        ASSERT_TRUE(label) << name;
        EXPECT_EQ(label->text(), text) << name;
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << name;
    }
    viewer->findChild<QPushButton *>(QStringLiteral("licenseViewerClose"))->click();
    settle();
}

} // namespace

namespace {

// Error messages have their room before they show: the fields stay where they were (a click
// aimed at one lands in it), and a change of visibility leaves the fields' width alone.
TEST_F(CreateNoltWizard, ErrorsAndVisibilityChangesMoveNoField) {
    signIn(kAdmin);
    CreateNoltContent *wizard = openWizard();
    auto *title = in<QLineEdit>(wizard, "createNoltTitleTextbox");
    auto *description = in<QLineEdit>(wizard, "createNoltDescriptionTextbox");
    // The title's geometry and the description's position in the wizard are taken before the error
    // shows, and must match afterwards.
    const QRect titleBefore = title->geometry();
    const QPoint descriptionBefore = description->mapTo(wizard, QPoint());
    click(wizard, "createNoltNextButton");
    ASSERT_EQ(in<QLabel>(wizard, "titleError")->text(), S::labelTitleRequired());
    EXPECT_EQ(title->geometry(), titleBefore);
    EXPECT_EQ(description->mapTo(wizard, QPoint()), descriptionBefore);

    auto *visibility = in<VisibilityDropdown>(wizard, "titleVisibility");
    const int width = visibility->width();
    // Toggling the visibility true, false, true checks both directions and a return, and the
    // dropdown and title widths must stay the same each time.
    for (const bool everyone : {true, false, true}) {
        visibility->choose(everyone);
        settle();
        EXPECT_EQ(visibility->width(), width);
        EXPECT_EQ(title->width(), titleBefore.width());
    }
}

} // namespace
