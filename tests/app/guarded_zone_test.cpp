/*
 * Exercises the guarded error path end to end: an error thrown from a detached coroutine, from a
 * Qt slot, or from a callable handed to runGuarded ends in a modal dialog that is found by object
 * name under the shell's frame. When no root navigator is set, no window appears at all.
 * Standalone tests check that errorText falls back to a fixed text for thrown values that are not
 * exceptions, and that the toolkit message hook writes critical messages to the log file but not
 * warnings.
 */
#include "shell_fixture.h"

#include "diagnostics/platform_non_web.h"
#include "exceptions/halvora_exception.h"
#include "l10n/app_localization_delegate.h"
#include "l10n/error_texts.h"
#include "platform/timer_wait.h"

#include <QDialog>
#include <QFile>
#include <QLabel>

namespace {

// The 5 ms Delay makes the throw happen after runGuarded has already returned, so the error
// surfaces from a resumed coroutine rather than synchronously at the call.
QCoro::Task<> failLater() {
    co_await Delay(std::chrono::milliseconds(5));
    throw GeneralError(QStringLiteral("Registration failed after sealing"));
}

// Returns null when no descendant has that name; tests rely on this both to wait for the dialog to
// appear and to confirm that it is gone.
QDialog *errorDialog(QWidget &window) {
    return window.findChild<QDialog *>(QStringLiteral("errorDialog"));
}

} // namespace

TEST_F(ShellFixture, DetachedTaskErrorShowsTheErrorDialog) {
    go(QStringLiteral("/dashboard"));
    runGuarded(failLater());
    // Polls for up to 2000 ms because the dialog only appears once the coroutine resumes. The
    // ASSERT stops the test before a null dialog is dereferenced below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return errorDialog(frame()) != nullptr; }, 2000));
    QDialog *dialog = errorDialog(frame());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("An Error Occurred"));
    EXPECT_TRUE(dialog->isModal());
    // An error raised without a catalogue text reads as unexpected, with its English detail.
    EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("errorDialogText"))->text(),
              QStringLiteral("An unexpected error occurred: Registration failed after sealing"));
    auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("errorDialogOk"));
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    QTest::mouseClick(ok, Qt::LeftButton);
    settle();
    // Null here means that, after the OK click and settle, no child named errorDialog is left
    // under the frame.
    EXPECT_EQ(errorDialog(frame()), nullptr);
}

TEST_F(ShellFixture, ExceptionInAScreenActionShowsTheDialogAndTheProgramGoesOn) {
    go(QStringLiteral("/dashboard"));
    // Parented to the root navigator so the button lives inside the shell window; its throwing
    // slot checks that an exception escaping a Qt slot is caught and shown.
    auto *button = new QPushButton(QStringLiteral("boom"), frame().rootNavigator());
    QObject::connect(button, &QPushButton::clicked,
                     [] { throw std::runtime_error("slot failed"); });
    button->show();
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
    QDialog *dialog = errorDialog(frame());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("errorDialogText"))->text(),
              QStringLiteral("An unexpected error occurred: slot failed"));
    dialog->accept();
    settle();
    // Still working afterwards.
    go(QStringLiteral("/my-nolts"));
    // A completed navigation after the exception shows that the event loop and router keep
    // working.
    EXPECT_EQ(frame().router()->currentLocation(), QStringLiteral("/my-nolts"));
}

TEST_F(ShellFixture, TheErrorDialogShowsTheErrorsCatalogueTextInTheUsersLanguage) {
    go(QStringLiteral("/dashboard"));
    // Hungarian is loaded before the throw so the catalogue text is rendered in that language.
    AppLocalizationDelegate::load(QStringLiteral("hu"));
    runGuarded([] {
        throw FileSystemError(QStringLiteral("Cannot create folder /srv/x"),
                              ErrorTexts::cannotCreateFolder(QStringLiteral("/srv/x")));
    });
    settle();
    QDialog *dialog = errorDialog(frame());
    // The text is read before English is restored, and English is restored before the ASSERT, so a
    // failing assertion cannot leave later tests running in Hungarian.
    const QString shown =
        dialog ? dialog->findChild<QLabel *>(QStringLiteral("errorDialogText"))->text() : QString();
    AppLocalizationDelegate::load(QStringLiteral("en"));
    ASSERT_NE(dialog, nullptr);
    // The shown text comes from the ErrorTexts entry, not from the English message passed as the
    // first argument.
    EXPECT_EQ(shown, QStringLiteral("Nem hozható létre a mappa: /srv/x"));
    dialog->accept();
    settle();
}

TEST_F(ShellFixture, ErrorWithoutARootWindowShowsNothing) {
    // The frame is built and settled first so that its window is part of the before snapshot; only
    // then is the root cleared.
    frame();
    settle();
    const QWidgetList before = QApplication::topLevelWidgets();
    NavigatorKey::setRoot(nullptr);
    EXPECT_EQ(showErrorDialog(QStringLiteral("nobody sees this")), nullptr);
    // A thrown int, which is not an exception object, must also be absorbed without showing
    // anything.
    runGuarded([] { throw 42; });
    runGuarded([] { throw ArgumentError(QStringLiteral("early")); });
    settle();
    // No window of any kind came up, and the program's own window is still there.
    const QWidgetList after = QApplication::topLevelWidgets();
    // Compared as sets so that the order in which Qt lists top-level widgets does not matter.
    EXPECT_EQ(QSet<QWidget *>(after.begin(), after.end()),
              QSet<QWidget *>(before.begin(), before.end()));
    EXPECT_TRUE(before.contains(&frame()));
    for (QWidget *widget : after) {
        EXPECT_NE(widget->objectName(), QStringLiteral("errorDialog"));
    }
}

TEST(ErrorText, ExceptionsAndOtherThrownValues) {
    EXPECT_EQ(errorText(std::make_exception_ptr(FileSystemError(QStringLiteral("disk full")))),
              QStringLiteral("disk full"));
    EXPECT_EQ(errorText(std::make_exception_ptr(std::runtime_error("plain"))),
              QStringLiteral("plain"));
    // Any thrown value that is not an exception, such as the int 7 here, maps to the fixed
    // "Unknown error" text.
    EXPECT_EQ(errorText(std::make_exception_ptr(7)), QStringLiteral("Unknown error"));
}

TEST(ToolkitErrorHook, CriticalMessagesReachTheLog) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Points the application-support location at a fresh temporary directory; the exact-content
    // check below only holds if the log starts empty.
    AppPaths::setOverride(AppPaths::Kind::ApplicationSupport, dir.path());
    installToolkitErrorHook();
    qCritical("painter is not active");
    qWarning("only a warning");
    QFile log(logFilePath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // Only the critical message is written, with an ERROR prefix; the warning leaves no trace.
    EXPECT_EQ(log.readAll(), QByteArray("ERROR painter is not active\n"));
    AppPaths::clearOverrides();
}
