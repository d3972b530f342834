/*
 * Puts a FeedbackPage in a HalvoraDialog stripped of its title, margins and gaps, sizes it to the
 * page within the context's window, and runs it as a coroutine. showFeedbackDialog awaits a record
 * from the creation state, opens the dialog and waits for it to finish. One shared flag resets the
 * form exactly once, whether through Skip, a successful Submit, a failed record request, a screen
 * gone before opening, or any other close.
 */
#include "widgets/feedback_dialog.h"

#include "l10n/s.h"
#include "providers/create_nolt_provider.h"
#include "widgets/feedback_page.h"

#include <QLabel>
#include <QLayout>

#include <memory>

FeedbackDialog::FeedbackDialog(QWidget *context, FeedbackPage *page)
    : HalvoraDialog(context, S::listItemCreateNOLT(), page, false)
    , m_page(page) {
    setObjectName(QStringLiteral("feedbackDialog"));
    // The form brings its own heading and margins.
    if (auto *title = findChild<QLabel *>(QStringLiteral("dialogTitle"))) {
        title->hide();
    }
    layout()->setContentsMargins(0, 0, 0, 0);
    layout()->setSpacing(0);
    // Zeroes the 16 and 24 pixel spacings around the content; the button row is a nested layout,
    // not a spacer item, so it stays.
    for (int index = 0; index < layout()->count(); ++index) {
        if (QSpacerItem *gap = layout()->itemAt(index)->spacerItem()) {
            gap->changeSize(0, 0);
        }
    }
    fitToWindow(context);
}

void FeedbackDialog::fitToWindow(QWidget *context) {
    const QWidget *window = context ? context->window() : nullptr;
    const QSize area = window ? window->size() : QSize(800, 800);
    const int width = qMin(static_cast<int>(area.width() * 0.8),
                           FeedbackPage::kMaximumWidth + 2 * FeedbackPage::kMargin);
    QWidget *body = m_page->findChild<QWidget *>(QStringLiteral("feedbackBody"));
    // When the body wraps, its height at the chosen width counts; +2 and the 90% cap keep the
    // dialog inside the window, and the page's scroll area takes any excess.
    int height = body ? body->sizeHint().height() : m_page->sizeHint().height();
    if (body && body->layout()->hasHeightForWidth()) {
        height = qMax(height, body->layout()->totalHeightForWidth(width));
    }
    resize(width, qMin(height + 2, static_cast<int>(area.height() * 0.9)));
}

void FeedbackDialog::reject() {
    // Escape and the window's close button end up here; while submit() is awaiting the server, the
    // dialog stays open.
    if (m_page && m_page->isSending()) {
        return;
    }
    HalvoraDialog::reject();
}

QCoro::Task<> showFeedbackDialog(QWidget *screen, CreateNoltDataProvider &state, QString noltId) {
    QPointer<QWidget> guard(screen);
    // Skip and Submit reset the state themselves; any other way out resets it afterwards.
    auto reset = std::make_shared<bool>(false);
    CreateNoltDataProvider *statePointer = &state;
    const auto resetOnce = [reset, statePointer] {
        if (!*reset) {
            *reset = true;
            statePointer->resetForm();
        }
    };

    std::shared_ptr<FeedbackModel> record;
    try {
        record = std::make_shared<FeedbackModel>(co_await state.createFeedbackModel(noltId));
    } catch (...) {
        // The state is reset before the failure reaches the caller.
        resetOnce();
        throw;
    }
    if (!guard) {
        // The screen was left before the form could open.
        resetOnce();
        co_return;
    }

    FeedbackPageOptions options;
    options.title = &S::labelCreateNoltFeedbackDescription;
    options.ratingPrompt = &S::labelFeedbackRateYourExperience;
    options.commentPrompt = &S::labelFeedbackYourThoughts;
    options.showSkip = true;
    options.closesDialog = true;
    options.onSkip = resetOnce;
    options.afterSubmit = resetOnce;
    auto *page = new FeedbackPage(record, options);
    auto *dialog = new FeedbackDialog(guard, page);
    auto finished = dialog->result();
    dialog->open();
    page->setFocus();
    co_await std::move(finished);
    // Does nothing when Skip or Submit has already reset the state.
    resetOnce();
}
