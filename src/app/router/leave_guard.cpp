/*
 * Decides whether a move away may go on. It looks through the scope's descendant widgets for a
 * LeaveGuard with unsaved work, and only then asks the user.
 */
#include "router/leave_guard.h"

#include "l10n/s.h"
#include "platform/dialogs.h"

QCoro::Task<bool> confirmLeaving(QPointer<QWidget> scope) {
    if (!scope)
        co_return true;
    bool unsaved = false;
    // Stops at the first guard that holds unsaved work, since one is enough to ask.
    for (QWidget *widget : scope->findChildren<QWidget *>()) {
        const auto *guard = dynamic_cast<const LeaveGuard *>(widget);
        if (guard && guard->holdsUnsavedWork()) {
            unsaved = true;
            break;
        }
    }
    Dialogs *dialogs = Dialogs::instance();
    if (!unsaved || !dialogs)
        co_return true;
    const QString title = S::labelLeaveWizardTitle();
    const QString text = S::labelLeaveWizardQuestion();
    const QString leave = S::labelLeave();
    const QString stay = S::labelStay();
    const bool answer = co_await dialogs->confirm(title, text, leave, stay);
    co_return answer;
}
