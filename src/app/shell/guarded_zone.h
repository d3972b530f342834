#pragma once

#include "exceptions/halvora_exception.h"

#include <QApplication>
#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>

// The root navigator: the window every error dialog is shown on. showErrorDialog
// does nothing while no root is set or the root is not shown.
class NavigatorKey {
public:
    static QWidget *root();
    static void setRoot(QWidget *root);
};

// Shows text in a modal dialog titled "An Error Occurred" with one "OK" button on
// the root window; does nothing when no root window is shown. Returns the dialog
// (deleted when closed) or null.
QWidget *showErrorDialog(const QString &text);

// The one handler of errors no code handled: shows them with showErrorDialog.
// Never throws.
void handleUncaughtError(std::exception_ptr error) noexcept;

// Starts a coroutine that nobody awaits; any error it ends with reaches the guarded zone.
void runGuarded(QCoro::Task<> task);

namespace guarded_detail {
template <typename T> QCoro::Task<> withoutResult(QCoro::Task<T> task) {
    co_await std::move(task);
}
} // namespace guarded_detail

// The same for a coroutine whose result nobody needs.
template <typename T> void runGuarded(QCoro::Task<T> task) {
    runGuarded(guarded_detail::withoutResult(std::move(task)));
}

// Runs a screen action; any error it throws reaches the guarded zone.
void runGuarded(const std::function<void()> &action);

// Writes the toolkit's errors to the diagnostic log as "ERROR " + text and passes
// every message on to the handler that was installed before.
void installToolkitErrorHook();

// The application object: every event delivered inside the guarded zone, so that an
// exception thrown by a slot or an event handler shows the error dialog instead of
// ending the program.
class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
