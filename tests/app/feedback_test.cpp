// The feedback form against the reference server: the general feedback page, the dialog after a
// creation, failures and repeated presses, and leaving while a submission runs. What was sent is
// read back from the server's own database.
#include "server_shell_fixture.h"

#include "diagnostics/feedback_factory.h"
#include "providers/create_nolt_provider.h"
#include "widgets/feedback_dialog.h"
#include "widgets/feedback_page.h"

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>

#include <sqlite3.h>

namespace {

// The account every signing-in test here uses; the stored rows' user_id is compared against this
// same text, so both must stay in step.
constexpr const char *kCreator = "avery.admin@demo.halvora.test";

// One stored feedback record.
struct StoredFeedback {
    // Taken from the user_id column as text.
    QString userId;
    // The record column's text, parsed as JSON; text that is not a JSON object becomes an empty
    // object, so its lookups yield empty values rather than failing.
    QJsonObject record;
};

class FeedbackTest : public ServerShellFixture {
protected:
    // Closes every dialog a test left shown (thank-you, error alert, feedback dialog) and lets
    // events run so the closing finishes before the base fixture's own teardown. Other top-level
    // windows are left alone.
    void TearDown() override {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog *>(widget)) {
                widget->close();
            }
        }
        settle();
        ServerShellFixture::TearDown();
    }

    // The registry's single provider, returned by reference, so fillState, stateIsEmpty, the
    // dialog coroutine and the change counter all see the same object.
    CreateNoltDataProvider &state() {
        return ServiceRegistry::instance().get<CreateNoltDataProvider>();
    }

    // The feedback records the server stored, oldest first.
    QList<StoredFeedback> stored() {
        // The database is opened afresh on each call, so the polling in waitForStored sees rows
        // the server wrote since the last look.
        QList<StoredFeedback> rows;
        const QByteArray path = (m_server->dataDir() + QStringLiteral("/halvora.db")).toUtf8();
        sqlite3 *db = nullptr;
        // A failed open is a non-fatal failure: the test goes on with an empty list. The handle is
        // closed even then, because sqlite3_open_v2 can return one on error.
        if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "cannot open " << path.constData();
            sqlite3_close(db);
            return rows;
        }
        sqlite3_stmt *query = nullptr;
        // Ordering by seq puts the first submission at index 0, which the tests rely on when they
        // read first() and last().
        sqlite3_prepare_v2(db, "SELECT user_id, record FROM feedback ORDER BY seq", -1, &query,
                           nullptr);
        // If preparing failed, query stays null and the loop is skipped; sqlite3_finalize on a
        // null statement does nothing.
        while (query && sqlite3_step(query) == SQLITE_ROW) {
            // A NULL column comes back as a null pointer, which fromUtf8 turns into an empty
            // string.
            const auto text = [query](int column) {
                return QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(query, column)));
            };
            rows.append({text(0), QJsonDocument::fromJson(text(1).toUtf8()).object()});
        }
        sqlite3_finalize(query);
        sqlite3_close(db);
        return rows;
    }

    // Waits for exactly count rows. Since rows only accumulate, a surplus row can never match and
    // the wait times out, so a duplicate submission fails here too.
    bool waitForStored(int count, int timeoutMs = 15000) {
        return QTest::qWaitFor([&] { return stored().size() == count; }, timeoutMs);
    }

    // The shown dialog of that name (closed ones may linger until deleted).
    QDialog *shownDialog(const QString &name) {
        // Takes the first visible match; a widget with that name that is not a QDialog yields
        // nullptr through qobject_cast.
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->objectName() == name && widget->isVisible())
                return qobject_cast<QDialog *>(widget);
        return nullptr;
    }
    // Waits for any visible dialog of that name, up to timeoutMs, 15 s by default.
    bool waitForDialog(const QString &name, int timeoutMs = 15000) {
        return QTest::qWaitFor([&] { return shownDialog(name) != nullptr; }, timeoutMs);
    }

    // The form on the general feedback page, once its record is ready.
    FeedbackPage *generalPage() {
        FeedbackPage *page = nullptr;
        // The lambda stores each lookup in page, so the pointer found on the last poll is the one
        // returned. After 10 s without a page the result is nullptr, which the callers assert
        // against.
        const bool shown = QTest::qWaitFor(
            [&] { return (page = find<FeedbackPage>(QStringLiteral("feedbackPage"))) != nullptr; },
            10000);
        return shown ? page : nullptr;
    }
    FeedbackPage *dialogPage() {
        // Searches only inside the shown feedback dialog, so a general feedback page elsewhere in
        // the window is never returned. Without a shown dialog the result is nullptr.
        QDialog *dialog = shownDialog(QStringLiteral("feedbackDialog"));
        return dialog ? dialog->findChild<FeedbackPage *>(QStringLiteral("feedbackPage")) : nullptr;
    }

    // Stars are numbered from 1 in their object names, so number 4 clicks feedbackStar4.
    static void clickStar(FeedbackPage *page, int number) {
        QTest::mouseClick(
            page->findChild<QToolButton *>(QStringLiteral("feedbackStar%1").arg(number)),
            Qt::LeftButton);
    }
    static void typeComment(FeedbackPage *page, const QString &text) {
        auto *comment = page->findChild<QPlainTextEdit *>(QStringLiteral("feedbackComment"));
        // Clearing first makes the typed text replace what a previous case left in the field.
        comment->clear();
        QTest::keyClicks(comment, text);
    }
    static void press(QWidget *button) {
        // A fatal assertion inside a helper returns only from press itself; the calling test goes
        // on after a null button.
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    static QString textOf(QWidget *within, const QString &name) {
        auto *label = within->findChild<QLabel *>(name);
        // A missing label yields a marker text, so the comparisons fail with a readable value
        // instead of dereferencing null.
        return label ? label->text() : QStringLiteral("<missing>");
    }

    // A creation's state with something in it, as the wizard leaves it on its last step.
    void fillState() {
        // Sets the same four fields that stateIsEmpty checks, each to a non-default value, so a
        // reset is visible on every one of them.
        state().setTitle(QStringLiteral("Quarterly figures"));
        state().setNamePublic(true);
        state().setSendInvite(true);
        state().setCurrentStep(4);
    }
    bool stateIsEmpty() {
        // True only when all four fields are back at their defaults: empty title, both flags false
        // and step 0.
        return state().title().isEmpty() && !state().namePublic() && !state().sendInvite() &&
               state().currentStep() == 0;
    }
};

// Runs showFeedbackDialog and tells when it has completed.
QCoro::Task<> runDialog(QWidget *screen, CreateNoltDataProvider *state, QString noltId,
                        bool *done) {
    // done is set only after showFeedbackDialog has completed, not merely when its dialog closes,
    // so tests can wait for the whole flow. noltId is taken by value and so lives in the coroutine
    // frame across the suspension.
    co_await showFeedbackDialog(screen, *state, noltId);
    *done = true;
}

} // namespace

TEST_F(FeedbackTest, GeneralFeedbackTwiceSendsTheSameRecordWithNewAnswers) {
    // The record is prepared when the program starts, before anybody has signed in.
    frame();
    signIn(kCreator);
    go(QStringLiteral("/feedback"));
    FeedbackPage *page = generalPage();
    ASSERT_NE(page, nullptr);
    // Kept so the second visit can compare the record's identity, not only its contents.
    const auto record = page->record();
    EXPECT_EQ(record->session, std::nullopt);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return textOf(page, QStringLiteral("feedbackHeading")) == "Hello, Avery Admin"; },
        5000));
    EXPECT_EQ(textOf(page, QStringLiteral("feedbackTitle")),
              QStringLiteral("Let us know how we're doing. Your opinion makes a difference"));
    // The general page offers no Skip; only the dialog after a creation has one.
    EXPECT_EQ(page->skipButton(), nullptr);
    EXPECT_EQ(page->submitButton()->text(), QStringLiteral("Submit"));
    clickStar(page, 4);
    typeComment(page, QStringLiteral("Fast sealing"));
    press(page->submitButton());

    // The thank-you notice stays over the window while the dashboard replaces the page.
    ASSERT_TRUE(waitForDialog(QStringLiteral("okDialog")));
    // By the time the notice shows, the router has already moved to the dashboard.
    EXPECT_EQ(frame().router()->currentLocation(), QStringLiteral("/dashboard"));
    settle();
    QDialog *thanks = shownDialog(QStringLiteral("okDialog"));
    ASSERT_NE(thanks, nullptr);
    EXPECT_EQ(thanks->windowTitle(), QStringLiteral("Thank you for your feedback."));
    EXPECT_EQ(textOf(thanks, QStringLiteral("dialogContent")),
              QStringLiteral("Thank you for your feedback."));
    press(thanks->findChild<QPushButton *>(QStringLiteral("okDialogButton")));
    settle();

    go(QStringLiteral("/feedback"));
    page = generalPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->record(), record) << "one record for the whole run";
    EXPECT_EQ(page->rating(), 0);
    // A digit key on a star sets the rating directly: 2 here, the value expected in the second
    // row.
    QTest::keyClick(page->findChild<QToolButton *>(QStringLiteral("feedbackStar1")), Qt::Key_2);
    typeComment(page, QStringLiteral("Second thoughts"));
    press(page->submitButton());
    ASSERT_TRUE(waitForStored(2));

    const auto rows = stored();
    // The session is read after both submissions; each stored record must carry it, although the
    // record was made without one.
    const QString session = awaitTask(api().getSessionId()).value_or(QString());
    ASSERT_FALSE(session.isEmpty());
    const struct {
        int experience;
        const char *comment;
    } expected[] = {{4, "Fast sealing"}, {2, "Second thoughts"}};
    for (int index = 0; index < 2; ++index) {
        SCOPED_TRACE(index);
        const QJsonObject sent = rows.at(index).record;
        EXPECT_EQ(rows.at(index).userId, QString::fromLatin1(kCreator));
        EXPECT_EQ(sent.value("product").toString(), QStringLiteral("HalvoraVantrelPlus"));
        EXPECT_EQ(sent.value("version").toString(), FeedbackFactory::versionText());
        // For index 0 this compares the row with itself; for index 1 it checks that both
        // submissions sent the same platform data.
        EXPECT_EQ(sent.value("platform"), rows.at(0).record.value("platform"));
        EXPECT_FALSE(sent.value("platform").toObject().value("os").toString().isEmpty());
        EXPECT_EQ(sent.value("flow").toString(), QStringLiteral("GeneralFeedback"));
        // The general flow has no context, unlike the creation dialog, which sends the Nolt id.
        EXPECT_EQ(sent.value("context").toString(), QString());
        // The session read when the form opened, not the absent one of the record's making.
        EXPECT_EQ(sent.value("session").toString(), session);
        EXPECT_EQ(sent.value("experience").toInt(-1), expected[index].experience);
        EXPECT_EQ(sent.value("comment").toString(), QString::fromUtf8(expected[index].comment));
    }
}

TEST_F(FeedbackTest, TheStarsChosenLastAreSentAndNoneSendsZero) {
    signIn(kCreator);
    frame();
    const struct {
        const char *name;
        QList<int> clicks;
        QList<int> keys; // keys 1 to 5, typed after the clicks
        int experience;
    } cases[] = {
        {"three then one", {3, 1}, {}, 1},
        {"none", {}, {}, 0},
        {"five by key", {}, {5}, 5},
        {"click then key", {4}, {2}, 2},
    };
    // Rows from earlier cases stay in the database, so the expected count grows by one per case.
    int sent = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh record per case, with an empty context and the general flow, so one case's
        // rating cannot carry into the next.
        auto record = std::make_shared<FeedbackModel>(
            awaitTask(ServiceRegistry::instance().get<FeedbackFactory>().createFeedbackModel(
                QString(), QStringLiteral("GeneralFeedback"))));
        bool submitted = false;
        FeedbackPageOptions options;
        // Set when the page reports that its submission finished; the test waits on it before
        // reading the database.
        options.afterSubmit = [&submitted] {
            submitted = true;
        };
        // The page lives on the stack and is destroyed at the end of each case.
        FeedbackPage page(record, options);
        page.show();
        for (int number : c.clicks)
            clickStar(&page, number);
        for (int key : c.keys)
            QTest::keyClick(&page, Qt::Key(Qt::Key_0 + key));
        EXPECT_EQ(page.rating(), c.experience);
        // Exactly the first experience stars are checked: for 1 only star 1, for "none" no star at
        // all.
        for (int number = 1; number <= FeedbackPage::kStarCount; ++number)
            EXPECT_EQ(page.findChild<QToolButton *>(QStringLiteral("feedbackStar%1").arg(number))
                          ->isChecked(),
                      number <= c.experience);
        press(page.submitButton());
        ASSERT_TRUE(QTest::qWaitFor([&] { return submitted; }, 15000));
        ASSERT_TRUE(waitForStored(++sent));
        EXPECT_EQ(stored().last().record.value("experience").toInt(-1), c.experience);
        // The page writes the rating into the shared record as well as sending it.
        EXPECT_EQ(record->experience, c.experience);
    }
}

TEST_F(FeedbackTest, StarsHaveAccessibleNamesInEveryLanguage) {
    // An empty model built directly, without the factory or the server.
    auto record = std::make_shared<FeedbackModel>();
    FeedbackPage page(record, {});
    const auto star = [&](int number) {
        return page.findChild<QToolButton *>(QStringLiteral("feedbackStar%1").arg(number));
    };
    EXPECT_EQ(star(1)->accessibleName(), QStringLiteral("1 of 5 stars"));
    EXPECT_EQ(star(5)->accessibleName(), QStringLiteral("5 of 5 stars"));
    AppLocalizationDelegate::load(QStringLiteral("es"));
    // The language change is sent by hand so the page retranslates its texts; the same event
    // object is reused for the second language.
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(&page, &change);
    EXPECT_EQ(star(3)->accessibleName(), QStringLiteral("3 de 5 estrellas"));
    EXPECT_EQ(page.submitButton()->text(), QStringLiteral("Enviar"));
    AppLocalizationDelegate::load(QStringLiteral("hu"));
    QApplication::sendEvent(&page, &change);
    EXPECT_EQ(star(3)->accessibleName(), QStringLiteral("3 / 5 csillag"));
}

TEST_F(FeedbackTest, AFailedSubmissionKeepsTheFormAndARetrySucceeds) {
    signIn(kCreator);
    go(QStringLiteral("/feedback"));
    FeedbackPage *page = generalPage();
    ASSERT_NE(page, nullptr);
    // Makes the server answer the feedback POST with status 500.
    injectFault({{"path", "/api/v1/feedback"}, {"method", "POST"}, {"status", 500}});
    clickStar(page, 3);
    typeComment(page, QStringLiteral("Keep me"));
    press(page->submitButton());
    ASSERT_TRUE(waitForDialog(QStringLiteral("feedbackErrorDialog")));
    QDialog *alert = shownDialog(QStringLiteral("feedbackErrorDialog"));
    EXPECT_EQ(alert->windowTitle(), QStringLiteral("Error"));
    EXPECT_EQ(textOf(alert, QStringLiteral("dialogContent")),
              QStringLiteral("We are very sorry. There was a problem"));
    // Submit stays disabled while the alert is shown.
    EXPECT_FALSE(page->submitButton()->isEnabled());
    // A press outside the alert closes it, and only it.
    QTest::mousePress(page->findChild<QLabel *>(QStringLiteral("feedbackTitle")), Qt::LeftButton);
    settle();
    EXPECT_EQ(shownDialog(QStringLiteral("feedbackErrorDialog")), nullptr);
    EXPECT_EQ(frame().router()->currentLocation(), QStringLiteral("/feedback"));
    EXPECT_EQ(page->rating(), 3);
    EXPECT_EQ(page->findChild<QPlainTextEdit *>(QStringLiteral("feedbackComment"))->toPlainText(),
              QStringLiteral("Keep me"));
    EXPECT_TRUE(page->submitButton()->isEnabled());
    EXPECT_TRUE(stored().isEmpty());

    // Failing again, "Ok" closes the alert the same way.
    injectFault({{"path", "/api/v1/feedback"}, {"method", "POST"}, {"status", 500}});
    press(page->submitButton());
    ASSERT_TRUE(waitForDialog(QStringLiteral("feedbackErrorDialog")));
    press(shownDialog(QStringLiteral("feedbackErrorDialog"))
              ->findChild<QPushButton *>(QStringLiteral("feedbackErrorOkButton")));
    settle();
    EXPECT_EQ(shownDialog(QStringLiteral("feedbackErrorDialog")), nullptr);
    ASSERT_EQ(frame().router()->currentLocation(), QStringLiteral("/feedback"));

    press(page->submitButton());
    ASSERT_TRUE(waitForStored(1));
    EXPECT_EQ(stored().first().record.value("experience").toInt(), 3);
    EXPECT_EQ(stored().first().record.value("comment").toString(), QStringLiteral("Keep me"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return frame().router()->currentLocation() == QStringLiteral("/dashboard"); }, 5000));
}

TEST_F(FeedbackTest, ADelayedSubmissionPressedTwiceStoresOneRecord) {
    signIn(kCreator);
    go(QStringLiteral("/feedback"));
    FeedbackPage *page = generalPage();
    ASSERT_NE(page, nullptr);
    // Delays the answer to the feedback POST by 700 ms, leaving time for the repeated presses
    // below to happen while the first is still pending.
    injectFault({{"path", "/api/v1/feedback"}, {"method", "POST"}, {"delay_ms", 700}});
    clickStar(page, 5);
    press(page->submitButton());
    EXPECT_FALSE(page->submitButton()->isEnabled());
    EXPECT_TRUE(page->isSending());
    // Both a click and Space are tried, so neither the mouse nor the keyboard path may start a
    // second submission.
    press(page->submitButton());
    QTest::keyClick(page->submitButton(), Qt::Key_Space);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return frame().router()->currentLocation() == QStringLiteral("/dashboard"); },
        15000));
    // Any second submission would have been sent before the first was answered.
    ASSERT_TRUE(waitForRequestsAnswered());
    // Exactly one row: the repeated presses added none.
    EXPECT_EQ(stored().size(), 1);
}

TEST_F(FeedbackTest, LeavingThePageMidSubmissionChangesNothingElse) {
    signIn(kCreator);
    go(QStringLiteral("/feedback"));
    FeedbackPage *page = generalPage();
    ASSERT_NE(page, nullptr);
    // The answer is delayed 500 ms so the navigation below happens while the submission is still
    // pending.
    injectFault({{"path", "/api/v1/feedback"}, {"method", "POST"}, {"delay_ms", 500}});
    clickStar(page, 2);
    press(page->submitButton());
    // The user leaves before the answer comes.
    go(QStringLiteral("/my-nolts"));
    ASSERT_TRUE(waitForStored(1));
    ASSERT_TRUE(waitForRequestsAnswered()); // the client has read the answer
    settle();
    // The record went out; no thank-you and no move away from where the user went.
    EXPECT_EQ(frame().router()->currentLocation(), QStringLiteral("/my-nolts"));
    EXPECT_EQ(shownDialog(QStringLiteral("okDialog")), nullptr);
}

TEST_F(FeedbackTest, TheDialogAfterACreationResetsTheStateOnEveryWayOfClosing) {
    signIn(kCreator);
    frame();
    // A fixed id; the submit case must send it as the record's context.
    const QString noltId = QStringLiteral("demo.0123456789abcdef0123456789abcdef");
    enum class Way { skip, submit, escape, closeButton };
    const struct {
        const char *name;
        Way way;
        // Counts accumulate across cases, so submit has to stay last: moved earlier, the cases
        // after it would find one row instead of none.
        int stored; // records stored after it
    } cases[] = {
        {"skip", Way::skip, 0},
        {"escape", Way::escape, 0},
        {"window close button", Way::closeButton, 0},
        {"submit", Way::submit, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Refilled each round because the previous close emptied the state.
        fillState();
        int announcements = 0;
        // Counts change announcements during one closing; the check below wants exactly one, e.g.
        // one for the whole reset even though four fields change.
        auto connection = QObject::connect(&state(), &CreateNoltDataProvider::changed,
                                           [&announcements] { ++announcements; });
        bool done = false;
        // The coroutine runs on its own; done tells when showFeedbackDialog has returned.
        runGuarded(runDialog(frame().rootNavigator(), &state(), noltId, &done));
        ASSERT_TRUE(waitForDialog(QStringLiteral("feedbackDialog")));
        QDialog *dialog = shownDialog(QStringLiteral("feedbackDialog"));
        // The dialog is modal while it is open.
        EXPECT_TRUE(dialog->isModal());
        FeedbackPage *page = dialogPage();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(textOf(page, QStringLiteral("feedbackHeading")), QStringLiteral("Create NOLT"));
        EXPECT_EQ(textOf(page, QStringLiteral("feedbackTitle")),
                  QStringLiteral("Congratulations! Your NOLT™ is being created. You will receive "
                                 "a notification when it finishes."));
        EXPECT_EQ(textOf(page, QStringLiteral("feedbackRatingPrompt")),
                  QStringLiteral("How did we do? Rate your experience"));
        EXPECT_EQ(textOf(page, QStringLiteral("feedbackCommentPrompt")),
                  QStringLiteral("We would love to hear your thoughts"));
        ASSERT_NE(page->skipButton(), nullptr);
        EXPECT_EQ(page->skipButton()->text(), QStringLiteral("Skip"));
        EXPECT_FALSE(stateIsEmpty());

        // Rating and comment are filled in every case, but only the submit case stores them; the
        // checks after the loop read that last row.
        clickStar(page, 4);
        typeComment(page, QStringLiteral("Smooth"));
        switch (c.way) {
        case Way::skip:
            press(page->skipButton());
            break;
        case Way::submit:
            press(page->submitButton());
            break;
        case Way::escape:
            // Escape is sent to the comment field, which has focus inside the dialog.
            QTest::keyClick(page->findChild<QPlainTextEdit *>(), Qt::Key_Escape);
            break;
        case Way::closeButton:
            // Stands in for the window's close button.
            dialog->close();
            break;
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 15000));
        settle();
        EXPECT_EQ(shownDialog(QStringLiteral("feedbackDialog")), nullptr);
        EXPECT_TRUE(stateIsEmpty());
        EXPECT_EQ(announcements, 1);
        // The lambda refers to a counter local to this round, so it is disconnected before that
        // counter goes out of scope.
        QObject::disconnect(connection);
        EXPECT_EQ(stored().size(), c.stored);
    }
    const QJsonObject sent = stored().last().record;
    EXPECT_EQ(sent.value("flow").toString(), QStringLiteral("CreateNolt"));
    EXPECT_EQ(sent.value("context").toString(), noltId);
    EXPECT_EQ(sent.value("experience").toInt(), 4);
    EXPECT_EQ(sent.value("comment").toString(), QStringLiteral("Smooth"));
}

TEST_F(FeedbackTest, TheDialogHoldsEscapeWhileSendingAndOutlivesItsScreen) {
    signIn(kCreator);
    frame();
    fillState();
    // A child of the root navigator, deleted below while the submission is still pending.
    auto *screen = new QWidget(frame().rootNavigator());
    bool done = false;
    runGuarded(runDialog(screen, &state(), QStringLiteral("demo.feedc0de"), &done));
    ASSERT_TRUE(waitForDialog(QStringLiteral("feedbackDialog")));
    // Injected only after the dialog is up, so just the submission is delayed.
    injectFault({{"path", "/api/v1/feedback"}, {"method", "POST"}, {"delay_ms", 700}});
    FeedbackPage *page = dialogPage();
    ASSERT_NE(page, nullptr);
    // Submitted without any star, so the stored experience is 0.
    press(page->submitButton());
    // Skip is disabled while sending.
    EXPECT_FALSE(page->skipButton()->isEnabled());
    // Escape and the close button count as Skip, which waits for the sending to end.
    QTest::keyClick(page->findChild<QPlainTextEdit *>(), Qt::Key_Escape);
    settle();
    QDialog *dialog = shownDialog(QStringLiteral("feedbackDialog"));
    ASSERT_NE(dialog, nullptr) << "Escape closed the dialog while sending";
    dialog->close();
    settle();
    EXPECT_NE(shownDialog(QStringLiteral("feedbackDialog")), nullptr);
    // The flow has not ended: neither Escape nor the close request ended it.
    EXPECT_FALSE(done);
    // The screen goes away mid-submission; the dialog belongs to the window and goes on.
    delete screen;
    settle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 15000));
    EXPECT_TRUE(stateIsEmpty());
    EXPECT_EQ(stored().size(), 1);
    // No star was chosen, so 0 is sent.
    EXPECT_EQ(stored().first().record.value("experience").toInt(), 0);
}
