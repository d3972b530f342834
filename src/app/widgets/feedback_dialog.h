#pragma once

#include "widgets/dialogs.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

class CreateNoltDataProvider;
class FeedbackPage;
class QWidget;

// The feedback request after a creation has been handed over: asks the creation state for a
// record of the new Nolt (flow "CreateNolt") and shows the feedback form in a modal dialog over
// the window of `screen`; a press outside does not close it. Completes when the dialog has
// closed. Every way of closing it (Skip, a successful Submit, Escape, the window's close button)
// resets the creation state with an announcement; Escape and the close button count as Skip and
// send nothing, and are held while a submission is being sent. `screen` may be destroyed
// meanwhile: the dialog belongs to its window.
QCoro::Task<> showFeedbackDialog(QWidget *screen, CreateNoltDataProvider &state, QString noltId);

// The dialog that holds the form.
class FeedbackDialog : public HalvoraDialog {
    Q_OBJECT
public:
    FeedbackDialog(QWidget *context, FeedbackPage *page);

    FeedbackPage *page() const { return m_page; }

    // Ignored while the form sends its record; otherwise a Skip.
    void reject() override;

private:
    void fitToWindow(QWidget *context);

    QPointer<FeedbackPage> m_page;
};
