#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

// A page that may hold work the user would lose by leaving it (the drawer, the same entry
// again, signing out).
class LeaveGuard {
public:
    virtual ~LeaveGuard() = default;
    // True when leaving now loses something the user entered.
    virtual bool holdsUnsavedWork() const = 0;
};

// When a page under `scope` holds unsaved work, asks the user whether to leave it; true to go
// on (also when nothing would be lost, or no dialogs are installed).
QCoro::Task<bool> confirmLeaving(QPointer<QWidget> scope);
