#pragma once

#include "router/leave_guard.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class ApiService;
class ContentStep;
class ControlStep;
class CreateNoltDataProvider;
class NoltInfoStep;
class PeopleStep;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class StepBar;
class SummaryStep;
class WizardOverlay;

// The creation wizard: a new Nolt (the page of "/create-nolt") or an edit of an existing one
// (a page of its own, pushed with the creation state's noltId set first). Five steps in a
// stack (information, content, control, people, summary), all built once and kept; the step
// bar above, "Previous", the main button and "Create & Upload" below. All data lives in the
// creation state; the page redraws when it announces a change.
//
// The last step hands a creation to the job processor and shows the feedback dialog, or saves
// an edit and asks to be closed (closeRequested). From the first press of "Create", "Save" or
// "Create & Upload" until that work has ended, both buttons ignore presses.
class CreateNoltContent : public QWidget, public LeaveGuard {
    Q_OBJECT
public:
    using FeedbackDialog =
        std::function<QCoro::Task<>(QWidget *, CreateNoltDataProvider &, QString)>;

    explicit CreateNoltContent(QWidget *parent = nullptr);
    ~CreateNoltContent() override;

    // The main button ("Next", "Save", "Create").
    QCoro::Task<> nextClick();
    // "Create & Upload": asks for the output file and hands the creation over with upload.
    QCoro::Task<> createAndUpload();
    // Hands the creation to the job processor (the output path is chosen), then shows the
    // feedback request. Refused, with the reason in an error dialog, when the user may not
    // create Nolts, the session has no organisation, a running job writes the output file or
    // the output file is one of the files to seal.
    QCoro::Task<> addCreateNoltAsAsyncJob(bool upload);
    // A step header: moves there when the steps before it are valid.
    void goToStep(int step);

    bool holdsUnsavedWork() const override;
    bool macCustomizationAllowed() const { return m_macCustomizationAllowed; }
    // True from a press of "Create", "Save" or "Create & Upload" until that work has ended.
    bool isSubmitting() const { return m_submitting; }

    // The feedback request after a hand-over, over this page; it resets the creation state when
    // it closes. Replaceable for tests and benchmarks.
    FeedbackDialog feedbackDialog;

    // The message why a creation may not be handed over now (empty when it may). With an
    // output path, the path is checked too.
    QCoro::Task<QString> creationRefusal(std::optional<QString> outputPath);

signals:
    // An edit was saved and its success dialog closed: the page wants to go.
    void closeRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Puts the upload slot beside the main button where the row holds it, else below.
    void placeUploadSlot();
    QCoro::Task<> runInitialize();
    QCoro::Task<> checkMacCustomization();
    QCoro::Task<> refreshUploadSlot(int generation);
    QCoro::Task<> submit(bool upload);
    QCoro::Task<> saveEdit();
    QCoro::Task<> showError(QString text);
    void onStateChanged();
    void refreshStep(int step);
    void focusStep();
    void retranslate();
    bool editing() const;
    bool acceptsDrop(const class QMimeData *mime) const;

    CreateNoltDataProvider &m_state;
    ApiService &m_api;
    bool m_macCustomizationAllowed = false;
    bool m_initialized = false;
    bool m_submitting = false;
    int m_shownStep = -1;
    int m_uploadGeneration = 0;

    QLabel *m_title;
    StepBar *m_stepBar;
    QWidget *m_body;
    QStackedWidget *m_steps;
    NoltInfoStep *m_infoStep;
    ContentStep *m_contentStep;
    ControlStep *m_controlStep;
    PeopleStep *m_peopleStep;
    SummaryStep *m_summaryStep;
    QPushButton *m_previous;
    QPushButton *m_next;
    QStackedWidget *m_uploadSlot;
    // The rows of the buttons: the upload slot moves to the second where the first is too narrow.
    QHBoxLayout *m_buttonRow = nullptr;
    QHBoxLayout *m_slotRow = nullptr;
    QLabel *m_uploadError;
    QPushButton *m_upload;
    WizardOverlay *m_overlay;
};
