/*
 * Sends every exception that no code catches to handleUncaughtError, whether it comes from event
 * delivery (GuardedApplication::notify), a plain screen action or a detached coroutine.
 * handleUncaughtError shows the error in a modal dialog on the root window, which is held in a
 * QPointer set through NavigatorKey::setRoot. While no root is set or its window is hidden,
 * showErrorDialog returns null and the error is dropped without a dialog. Separately, the
 * toolkit's critical and fatal messages are appended to the diagnostic log before being passed on
 * to the handler that was installed first.
 */
#include "shell/guarded_zone.h"

#include "diagnostics/platform_non_web.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The QPointer becomes null when the root widget is destroyed, so root() returns null rather than
// a dangling pointer.
QPointer<QWidget> &rootWidget() {
    static QPointer<QWidget> root;
    return root;
}

QtMessageHandler g_previousHandler = nullptr;
// Guards against re-entry: if appendLogEntry itself raises a critical message, the nested call
// skips logging and only forwards the message, so it cannot recurse without end.
thread_local bool g_inToolkitHook = false;

void toolkitMessageHandler(QtMsgType type, const QMessageLogContext &context,
                           const QString &message) {
    // Debug, info and warning messages are not logged; they only reach the previous handler.
    if ((type == QtCriticalMsg || type == QtFatalMsg) && !g_inToolkitHook) {
        g_inToolkitHook = true;
        try {
            appendLogEntry(QStringLiteral("ERROR ") + message);
        } catch (...) {
            // The log is best effort; a failing log must not take the program down.
        }
        // Cleared after the catch as well, so a log call that throws does not stop later messages
        // from being logged.
        g_inToolkitHook = false;
    }
    if (g_previousHandler) {
        g_previousHandler(type, context, message);
    }
}

// The await sits inside the try, so errors thrown after the task first suspends are caught too,
// not only those thrown before its first suspension.
QCoro::Task<> guardedWrapper(QCoro::Task<> task) {
    try {
        co_await std::move(task);
    } catch (...) {
        handleUncaughtError(std::current_exception());
    }
}

} // namespace

QWidget *NavigatorKey::root() {
    return rootWidget().data();
}

void NavigatorKey::setRoot(QWidget *root) {
    rootWidget() = root;
}

QWidget *showErrorDialog(const QString &text) {
    QWidget *root = NavigatorKey::root();
    // For example, an error raised during start-up, before the main window is shown, returns here
    // with no dialog.
    if (!root || !root->window()->isVisible()) {
        return nullptr;
    }
    // Owned by the root's top-level window, so it goes when that window goes; WA_DeleteOnClose
    // frees it once the user closes it.
    auto *dialog = new QDialog(root->window());
    dialog->setObjectName(QStringLiteral("errorDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("An Error Occurred"));
    dialog->setModal(true);
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 24, 24, 24);
    auto *title = new QLabel(QStringLiteral("An Error Occurred"), dialog);
    title->setObjectName(QStringLiteral("errorDialogTitle"));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSize(16);
    title->setFont(titleFont);
    auto *content = new QLabel(text, dialog);
    content->setObjectName(QStringLiteral("errorDialogText"));
    content->setTextFormat(Qt::PlainText); // an error's text may quote the server
    content->setWordWrap(true);
    // Lets the user select and copy the message.
    content->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("errorDialogOk"));
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    layout->addWidget(title);
    layout->addSpacing(16);
    layout->addWidget(content, 1);
    layout->addSpacing(24);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    // open() returns at once instead of running a nested loop as exec() would, so the handler and
    // the code that raised the error go on.
    dialog->open();
    return dialog;
}

// The catch-all keeps the noexcept promise: if userErrorText or building the dialog throws, that
// error is dropped rather than ending the program through std::terminate.
void handleUncaughtError(std::exception_ptr error) noexcept {
    try {
        showErrorDialog(userErrorText(error).toString());
    } catch (...) {
        // Nothing more can be done without risking the program.
    }
}

void runGuarded(QCoro::Task<> task) {
    // The wrapper runs on by itself once the returned task is dropped.
    auto detached = guardedWrapper(std::move(task));
    Q_UNUSED(detached);
}

void runGuarded(const std::function<void()> &action) {
    try {
        action();
    } catch (...) {
        handleUncaughtError(std::current_exception());
    }
}

void installToolkitErrorHook() {
    QtMessageHandler previous = qInstallMessageHandler(toolkitMessageHandler);
    // A second install returns this same handler; storing it would make the handler forward to
    // itself for ever.
    if (previous != toolkitMessageHandler) {
        g_previousHandler = previous;
    }
}

GuardedApplication::GuardedApplication(int &argc, char **argv)
    : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject *receiver, QEvent *event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        handleUncaughtError(std::current_exception());
        // The event is reported as not handled.
        return false;
    }
}
