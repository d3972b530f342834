/*
 * Hosts the five-step Nolt creation and edit wizard over a shared CreateNoltDataProvider taken
 * from the service registry. The provider's changed signal drives onStateChanged, which switches
 * and refreshes the shown step and updates the buttons, the overlay and the upload slot; the
 * buttons and the step bar only change the provider's step. Submitting either saves an edit, or
 * passes the organisation and feature gates, has the user pick an output file, hands the creation
 * over and shows feedback. A file-level owner pointer decides which page resets the provider when
 * pages replace each other.
 */
#include "screens/create_nolt/create_nolt_content.h"

#include "api/api_service.h"
#include "exceptions/halvora_exception.h"
#include "l10n/s.h"
#include "platform/dialogs.h"
#include "presentation/features_allowed_manager.h"
#include "providers/create_nolt_provider.h"
#include "screens/create_nolt/content_step.h"
#include "screens/create_nolt/control_step.h"
#include "screens/create_nolt/nolt_info_step.h"
#include "screens/create_nolt/people_step.h"
#include "screens/create_nolt/step_bar.h"
#include "screens/create_nolt/summary_step.h"
#include "screens/create_nolt/wizard_creation.h"
#include "screens/create_nolt/wizard_overlay.h"
#include "shell/guarded_zone.h"
#include "shell/service_registry.h"
#include "widgets/feedback_dialog.h"
#include "widgets/feedback_page.h"
#include "widgets/halvora_progress_indicator.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Steps are indexed 0 to 4 (info, content, control, people, summary), in the order they are added
// to the stack.
constexpr int kLastStep = 4;
constexpr int kSteps = 5;

// The page whose leaving resets the creation state: the newest one. A page that goes away
// after a newer one has been built (the same entry chosen again) leaves the state alone.
CreateNoltContent *s_owner = nullptr;

// Asks the registered FeaturesAllowedManager whether a named feature is allowed; any exception
// reaches the caller.
QCoro::Task<bool> askGate(QString feature) {
    const bool allowed =
        co_await ServiceRegistry::instance().get<FeaturesAllowedManager>().isFeatureAllowed(
            feature);
    co_return allowed;
}

} // namespace

CreateNoltContent::CreateNoltContent(QWidget *parent)
    : QWidget(parent)
    , m_state(ServiceRegistry::instance().get<CreateNoltDataProvider>())
    , m_api(ServiceRegistry::instance().get<ApiService>()) {
    setObjectName(QStringLiteral("createNoltContent"));
    setAcceptDrops(true);
    if (s_owner && s_owner != this) {
        // The page this one replaces has not gone yet: its run ends here, not when it goes.
        const std::optional<QString> noltId = m_state.noltId();
        // The id read just above is set again after the reset, so the new page keeps the same Nolt
        // whatever the reset does to it.
        m_state.resetForm(false);
        if (noltId)
            m_state.setNoltId(noltId);
    }
    s_owner = this;
    // The default feedback step; addCreateNoltAsAsyncJob calls through this member, and when it is
    // empty only resets the form.
    feedbackDialog = &showFeedbackDialog;

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    m_body = new QWidget(this);
    root->addWidget(m_body);
    auto *layout = new QVBoxLayout(m_body);
    layout->setContentsMargins(16, 12, 16, 12);

    m_title = new QLabel(m_body);
    m_title->setObjectName(QStringLiteral("createNoltTitle"));
    QFont titleFont = m_title->font();
    titleFont.setPointSize(18);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    layout->addWidget(m_title);

    m_stepBar = new StepBar(m_body);
    layout->addWidget(m_stepBar);
    // A tap goes through goToStep, which refuses it while loading or when the provider rejects the
    // earlier steps.
    connect(m_stepBar, &StepBar::stepTapped, this,
            [this](int step) { runGuarded([this, step] { goToStep(step); }); });

    m_steps = new QStackedWidget(m_body);
    m_steps->setObjectName(QStringLiteral("createNoltSteps"));
    m_infoStep = new NoltInfoStep(m_state, m_api, m_steps);
    m_contentStep = new ContentStep(m_state, m_steps);
    m_controlStep = new ControlStep(m_state, m_steps);
    m_peopleStep = new PeopleStep(m_state, m_steps);
    m_summaryStep = new SummaryStep(m_state, m_steps);
    for (QWidget *step :
         {static_cast<QWidget *>(m_infoStep), static_cast<QWidget *>(m_contentStep),
          static_cast<QWidget *>(m_controlStep), static_cast<QWidget *>(m_peopleStep),
          static_cast<QWidget *>(m_summaryStep)})
        m_steps->addWidget(step);
    layout->addWidget(m_steps, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_previous = new QPushButton(m_body);
    m_previous->setObjectName(QStringLiteral("createNoltPreviousButton"));
    m_previous->setProperty("variant", QStringLiteral("tonal"));
    // A little less padding than other tonal buttons: at 800 pixels "Previous", "Create" and
    // "Create & Upload" then share one row.
    m_previous->setStyleSheet(QStringLiteral("QPushButton { padding: 10px 18px; }"));
    m_next = new QPushButton(m_body);
    m_next->setObjectName(QStringLiteral("createNoltNextButton"));
    m_next->setDefault(false);
    // Slot pages by index: 0 empty, 1 busy indicator, 2 error label, 3 upload button.
    m_uploadSlot = new QStackedWidget(m_body);
    m_uploadSlot->setObjectName(QStringLiteral("createNoltUploadSlot"));
    m_uploadSlot->addWidget(new QWidget(m_uploadSlot)); // empty
    auto *busy = new HalvoraProgressIndicator(50, m_uploadSlot);
    busy->setObjectName(QStringLiteral("uploadSlotBusy"));
    m_uploadSlot->addWidget(busy);
    m_uploadError = new QLabel(m_uploadSlot);
    m_uploadError->setObjectName(QStringLiteral("uploadSlotError"));
    m_uploadError->setTextFormat(Qt::PlainText);
    m_uploadSlot->addWidget(m_uploadError);
    m_upload = new QPushButton(m_uploadSlot);
    m_upload->setObjectName(QStringLiteral("createNoltUploadButton"));
    m_uploadSlot->addWidget(m_upload);
    m_uploadSlot->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The slot takes room only while it shows something: its pages' widths would otherwise
    // squeeze "Previous" and the main button on every step.
    m_uploadSlot->setVisible(false);
    // Index 0 hides the slot. Any change may also move the slot to the other row, because its
    // width changed.
    connect(m_uploadSlot, &QStackedWidget::currentChanged, this, [this](int index) {
        m_uploadSlot->setVisible(index != 0);
        placeUploadSlot();
    });
    buttons->addWidget(m_previous);
    buttons->addWidget(m_next);
    buttons->addWidget(m_uploadSlot);
    buttons->addStretch();
    layout->addLayout(buttons);
    m_buttonRow = buttons;
    // A second row, used only when the upload slot does not fit beside the main buttons; its two
    // stretches centre whatever placeUploadSlot puts between them.
    m_slotRow = new QHBoxLayout;
    m_slotRow->addStretch();
    m_slotRow->addStretch();
    layout->addLayout(m_slotRow);

    connect(m_previous, &QPushButton::clicked, this, [this] {
        runGuarded([this] {
            // Going back needs no valid step, unlike Next.
            if (m_state.currentStep() > 0)
                m_state.setCurrentStep(m_state.currentStep() - 1);
        });
    });
    connect(m_next, &QPushButton::clicked, this, [this] { runGuarded(nextClick()); });
    connect(m_upload, &QPushButton::clicked, this, [this] { runGuarded(createAndUpload()); });
    // Ctrl+Return or Ctrl+Enter presses Next anywhere inside the page, but not while loading or
    // while Next is disabled.
    for (const QKeySequence &keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto *shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] {
            if (!m_state.isLoading() && m_next->isEnabled())
                m_next->click();
        });
    }

    m_overlay = new WizardOverlay(this);
    // The overlay's cancel cancels the provider's loading; the overlay itself hides in
    // onStateChanged once loading ends.
    m_overlay->onCancel = [this] {
        m_state.cancelLoading();
    };
    m_overlay->hide();

    connect(&m_state, &CreateNoltDataProvider::changed, this, &CreateNoltContent::onStateChanged);
    connect(&m_state, &CreateNoltDataProvider::loadingCountChanged, this, [this] {
        // The overlay's adding count shows only for loading that is not a submit.
        m_overlay->showAdding(m_state.isLoading() && !m_submitting, m_state.loadingCount());
    });
    retranslate();
    onStateChanged();
    // The mac_customization gate answers later; until then m_macCustomizationAllowed keeps its
    // earlier value.
    runGuarded(checkMacCustomization());
}

CreateNoltContent::~CreateNoltContent() {
    // Only the newest page resets the provider; an older page was already handled by its
    // successor's constructor.
    if (s_owner == this) {
        s_owner = nullptr;
        m_state.resetForm(false);
    }
}

bool CreateNoltContent::editing() const {
    // Either condition alone makes this an edit, and the title, the main button's text, uploads
    // and drops all follow it.
    return m_state.isEditing() || m_state.noltId().has_value();
}

bool CreateNoltContent::holdsUnsavedWork() const {
    // Only a new Nolt can lose work, and only once it has a title or a file; an edit never asks.
    return !editing() && (!m_state.title().isEmpty() || !m_state.files().isEmpty());
}

QCoro::Task<> CreateNoltContent::checkMacCustomization() {
    QPointer<CreateNoltContent> self(this);
    const bool allowed = co_await askGate(QStringLiteral("mac_customization"));
    if (!self)
        co_return;
    self->m_macCustomizationAllowed = allowed;
    self->onStateChanged();
}

void CreateNoltContent::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Only the first show starts initialisation.
    if (m_initialized)
        return;
    m_initialized = true;
    // After the first frame, so that the page shows at once.
    QTimer::singleShot(0, this, [this] { runGuarded(runInitialize()); });
}

QCoro::Task<> CreateNoltContent::runInitialize() {
    QPointer<CreateNoltContent> self(this);
    bool failed = false;
    try {
        co_await m_state.initialize();
    } catch (const std::exception &) {
        failed = true;
    }
    // Any exception from initialize is reported as the Nolt not being found.
    if (!self || !failed)
        co_return;
    co_await self->showError(S::labelErrorNoltNotFound());
}

QCoro::Task<> CreateNoltContent::showError(QString text) {
    if (Dialogs *dialogs = Dialogs::instance()) {
        const QString title = S::labelError();
        const QString ok = S::labelOk();
        co_await dialogs->showOk(title, text, ok);
    }
}

void CreateNoltContent::goToStep(int step) {
    // Out-of-range steps such as 5 or -1, and any tap while loading, are ignored; otherwise the
    // provider must accept the steps before the target.
    if (step < 0 || step > kLastStep || m_state.isLoading())
        return;
    if (m_state.arePreviousStepsValid(step))
        m_state.setCurrentStep(step);
}

QCoro::Task<> CreateNoltContent::nextClick() {
    const int step = m_state.currentStep();
    // m_submitting blocks a second click while a submit is still awaiting.
    if (m_submitting || m_state.isLoading() || !m_state.isStepValid(step))
        co_return;
    if (step < kLastStep) {
        m_state.setCurrentStep(step + 1);
        co_return;
    }
    // Files dropped on the first step bring the content step forward before the information is
    // complete: nothing is handed over until every step is valid.
    for (int earlier = 0; earlier < kLastStep; ++earlier)
        if (!m_state.isStepValid(earlier)) {
            // Example: at step 4, with step 0 invalid and step 1 valid, Create moves back to step
            // 0 and submits nothing.
            m_state.setCurrentStep(earlier);
            co_return;
        }
    // false here means create without upload, or save when editing.
    co_await submit(false);
}

QCoro::Task<> CreateNoltContent::createAndUpload() {
    // Uploads exist only for new Nolts, so an edit never reaches submit(true) from here.
    if (m_submitting || editing() || m_state.isLoading())
        co_return;
    co_await submit(true);
}

QCoro::Task<> CreateNoltContent::submit(bool upload) {
    // The state is copied to a local before the first await, so it is reached without going
    // through this, which may be gone.
    QPointer<CreateNoltContent> self(this);
    CreateNoltDataProvider *state = &m_state;
    m_submitting = true;
    // Only a plain create or save turns on the provider's loading flag, and so the overlay; an
    // upload leaves it off.
    if (!upload)
        m_state.setLoading(true);
    std::exception_ptr failure;
    try {
        if (editing() && !upload) {
            co_await saveEdit();
        } else {
            // Without an output path, creationRefusal checks only the organisation and the create
            // gate.
            const QString refusal = co_await creationRefusal(std::nullopt);
            if (!self)
                co_return;
            if (!refusal.isEmpty()) {
                co_await self->showError(refusal);
            } else {
                co_await state->pickOutputFile();
                // When no output path was chosen, nothing is handed over.
                if (self && state->outputPath())
                    co_await self->addCreateNoltAsAsyncJob(upload);
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // Errors from a plain create or save get a generic dialog here. Upload errors are rethrown at
    // the end, after the flags are cleared.
    if (failure && !upload)
        co_await self->showError(S::labelErrorGeneric());
    if (!self)
        co_return;
    self->m_submitting = false;
    // An upload never set loading, so no loading change redraws the page; onStateChanged is called
    // directly instead.
    if (!upload)
        state->setLoading(false);
    else
        self->onStateChanged();
    if (failure && upload)
        std::rethrow_exception(failure); // the application's handler shows it
}

QCoro::Task<> CreateNoltContent::saveEdit() {
    QPointer<CreateNoltContent> self(this);
    co_await m_state.updateNolt();
    if (!self)
        co_return;
    if (Dialogs *dialogs = Dialogs::instance()) {
        const QString text = S::labelNoltUpdateSuccess();
        const QString title = S::labelSuccess();
        const QString ok = S::labelOk();
        co_await dialogs->showOk(title, text, ok);
    }
    // closeRequested is emitted only if the page survived the dialog.
    if (self)
        emit self->closeRequested();
}

QCoro::Task<QString> CreateNoltContent::creationRefusal(std::optional<QString> outputPath) {
    QPointer<CreateNoltContent> self(this);
    CreateNoltDataProvider *state = &m_state;
    ApiService *api = &m_api;
    // Rights are held in an organisation: without one, that is what the user is told.
    const std::optional<QString> orgId = co_await api->getOrgId();
    // A missing or blank organisation id, such as "  ", refuses creation before any gate is asked.
    if (!orgId || orgId->trimmed().isEmpty())
        co_return S::labelNoOrganization();
    const bool allowed = co_await askGate(QStringLiteral("create_nolt"));
    if (!allowed)
        co_return S::labelNoCreatePermission();
    // The output check needs both a live page and a path; without them the answer is an empty
    // refusal.
    if (!self || !outputPath)
        co_return QString();
    const QString refusal = outputRefusal(*outputPath, state->files());
    co_return refusal;
}

QCoro::Task<> CreateNoltContent::addCreateNoltAsAsyncJob(bool upload) {
    QPointer<CreateNoltContent> self(this);
    CreateNoltDataProvider *state = &m_state;
    const std::optional<QString> output = m_state.outputPath();
    if (!output)
        co_return;
    // The checks run again, now with the chosen output path, which outputRefusal checks against
    // the files.
    const QString refusal = co_await creationRefusal(output);
    if (!self)
        co_return;
    if (!refusal.isEmpty()) {
        co_await self->showError(refusal);
        co_return;
    }
    const std::optional<QString> orgId = co_await self->m_api.getOrgId();
    if (!self)
        co_return;
    // A missing organisation id is passed on as an empty string.
    const QString noltId = handOverCreation(*state, orgId.value_or(QString()), *output, upload);
    FeedbackDialog feedback = self->feedbackDialog;
    if (!feedback) {
        state->resetForm();
        co_return;
    }
    // The feedback call gets this page, the provider and the id that handOverCreation returned.
    QCoro::Task<> dialog = feedback(self.data(), *state, noltId);
    co_await std::move(dialog);
}

void CreateNoltContent::onStateChanged() {
    const int step = m_state.currentStep();
    // m_shownStep records the step last put on screen, so the work tied to a step change runs once
    // per change.
    const bool stepChanged = step != m_shownStep;
    m_title->setText(editing() ? S::labelEditNolt() : S::listItemCreateNOLT());
    // The edit page is pushed: the header above it, with its way back, already names it.
    m_title->setVisible(!editing());
    m_stepBar->setCurrentStep(step);
    // Only the shown step is redrawn now; the others when they are shown.
    refreshStep(step);
    // The file cards of the steps not shown are built in idle moments, so that showing a step
    // with thousands of files makes none at once.
    if (!m_state.files().isEmpty()) {
        // Step 1 is the content step and step 4 the summary; each is prepared only while it is not
        // shown, at the stack's size.
        if (step != 1)
            m_contentStep->prepareCards(m_steps->size());
        if (step != kLastStep)
            m_summaryStep->prepareCards(m_steps->size());
    }
    if (stepChanged) {
        m_steps->setCurrentIndex(step);
        m_shownStep = step;
        // Each step change starts a new gate query, and the generation number makes answers from
        // older queries get dropped.
        runGuarded(refreshUploadSlot(++m_uploadGeneration));
        QTimer::singleShot(0, this, [this] { focusStep(); });
    } else if (m_uploadSlot->currentWidget() == m_upload && (editing() || step != kLastStep)) {
        m_uploadSlot->setCurrentIndex(0);
    }
    m_previous->setVisible(step > 0);
    if (step < kLastStep)
        m_next->setText(S::labelNext());
    else
        m_next->setText(editing() ? S::labelSave() : S::labelCreateNolt());
    m_next->setAccessibleName(m_next->text());

    const bool loading = m_state.isLoading();
    // The overlay follows loading: it covers the whole page and the body is disabled under it.
    // When loading ends, focus goes back to the step once the event loop turns.
    if (loading != m_overlay->isVisible()) {
        m_overlay->setGeometry(rect());
        m_overlay->setVisible(loading);
        m_body->setEnabled(!loading);
        if (loading) {
            m_overlay->raise();
            m_overlay->setFocus();
        } else {
            QTimer::singleShot(0, this, [this] { focusStep(); });
        }
    }
    m_overlay->showAdding(loading && !m_submitting, m_state.loadingCount());
    placeUploadSlot();
}

void CreateNoltContent::refreshStep(int step) {
    switch (step) {
    case 0:
        m_infoStep->refresh();
        break;
    case 1:
        m_contentStep->refresh();
        break;
    case 2:
        m_controlStep->refresh();
        break;
    case 3:
        m_peopleStep->refresh();
        break;
    default:
        m_summaryStep->refresh();
        break;
    }
}

void CreateNoltContent::focusStep() {
    if (m_state.isLoading())
        return;
    QWidget *first = nullptr;
    switch (m_state.currentStep()) {
    case 0:
        first = m_infoStep->firstField();
        break;
    case 1:
        first = m_contentStep->firstField();
        break;
    case 2:
        first = m_controlStep->firstField();
        break;
    case 3:
        first = m_peopleStep->firstField();
        break;
    default:
        first = m_summaryStep->firstField();
        break;
    }
    if (!first || !first->isVisible())
        first = m_next;
    first->setFocus(Qt::TabFocusReason);
}

QCoro::Task<> CreateNoltContent::refreshUploadSlot(int generation) {
    QPointer<CreateNoltContent> self(this);
    // Index 1 also makes the slot visible, through the currentChanged handler.
    m_uploadSlot->setCurrentIndex(1); // the busy indicator while the gate answers
    UserText error;
    bool allowed = false;
    try {
        allowed = co_await askGate(QStringLiteral("download_and_upload_nolt"));
    } catch (const std::exception &) {
        error = userErrorText(std::current_exception());
    }
    // A newer step change, or a destroyed page, makes this answer stale.
    if (!self || generation != self->m_uploadGeneration)
        co_return;
    if (!error.isEmpty()) {
        self->m_uploadError->setText(S::labelErrorWithText(error.toString()));
        self->m_uploadSlot->setCurrentWidget(self->m_uploadError);
    } else if (allowed && self->m_state.currentStep() == kLastStep && !self->editing()) {
        self->m_uploadSlot->setCurrentWidget(self->m_upload);
    } else {
        self->m_uploadSlot->setCurrentIndex(0);
    }
}

void CreateNoltContent::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    m_overlay->setGeometry(rect());
    placeUploadSlot();
}

void CreateNoltContent::placeUploadSlot() {
    if (!m_buttonRow || !m_slotRow)
        return;
    const QMargins margins = m_body->layout()->contentsMargins();
    const int room = m_body->width() - margins.left() - margins.right();
    const int spacing = m_buttonRow->spacing();
    // This is the width the row needs with the slot beside it. Example: Next 100 + slot 150 + 6
    // spacing + Previous 90 + 6 = 352 px, against 800 − 32 = 768 px of room, so the slot stays
    // beside.
    int needed = m_next->sizeHint().width() + m_uploadSlot->sizeHint().width() + spacing;
    if (m_previous->isVisibleTo(this))
        needed += m_previous->sizeHint().width() + spacing;
    // A hidden slot always counts as beside, so it goes back to the button row.
    const bool beside = !m_uploadSlot->isVisibleTo(this) || needed <= room;
    QHBoxLayout *row = beside ? m_buttonRow : m_slotRow;
    // Already in the right row, so there is nothing to move.
    if (row->indexOf(m_uploadSlot) >= 0)
        return;
    (beside ? m_slotRow : m_buttonRow)->removeWidget(m_uploadSlot);
    // Between the two stretches of the row.
    row->insertWidget(row->count() - 1, m_uploadSlot);
}

void CreateNoltContent::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void CreateNoltContent::retranslate() {
    m_previous->setText(S::labelPrevious());
    // "&" is shown, not taken for a shortcut mark.
    m_upload->setText(S::labelSealAndUpload().replace(QLatin1Char('&'), QStringLiteral("&&")));
    // The accessible name keeps the single & that should be read out.
    m_upload->setAccessibleName(S::labelSealAndUpload());
    // The remaining texts come from onStateChanged.
    onStateChanged();
}

bool CreateNoltContent::acceptsDrop(const QMimeData *mime) const {
    // Drops are taken only for new Nolts while nothing is loading or submitting, and only when
    // every URL is a local file; one remote URL refuses the whole drop.
    if (!mime || !mime->hasUrls() || editing() || m_state.isLoading() || m_submitting)
        return false;
    for (const QUrl &url : mime->urls())
        if (!url.isLocalFile())
            return false;
    return true;
}

void CreateNoltContent::dragEnterEvent(QDragEnterEvent *event) {
    if (acceptsDrop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CreateNoltContent::dragMoveEvent(QDragMoveEvent *event) {
    if (acceptsDrop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CreateNoltContent::dropEvent(QDropEvent *event) {
    if (!acceptsDrop(event->mimeData())) {
        event->ignore();
        return;
    }
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls())
        paths << url.toLocalFile();
    event->acceptProposedAction();
    // Dropped files always land on the content step, even from step 0 before the information is
    // complete.
    m_state.setCurrentStep(1);
    runGuarded(m_state.addPaths(paths));
}
