/*
 * Prepares one general feedback record in the background and shows the feedback page for it.
 * PendingFeedback starts its coroutine in the constructor and stores either the record or the
 * error. It then emits settled. FeedbackContent shows a spinner and rebuilds on settled, and also
 * at construction in case the record is already there. It builds the error label or the form only
 * once. After a submission it opens the thank-you dialog on the window and routes to the
 * dashboard.
 */
#include "screens/feedback/feedback_content.h"

#include "diagnostics/feedback_factory.h"
#include "exceptions/halvora_exception.h"
#include "l10n/s.h"
#include "router/app_router.h"
#include "shell/guarded_zone.h"
#include "widgets/dialogs.h"
#include "widgets/feedback_page.h"
#include "widgets/halvora_progress_indicator.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

PendingFeedback::PendingFeedback(FeedbackFactory &factory, QObject *parent)
    : QObject(parent) {
    // The coroutine gets a QPointer and not this, so it can tell afterwards whether the object
    // still exists.
    runGuarded(prepare(this, &factory));
}

// The factory is kept as a raw pointer across the await and must outlive the preparation.
QCoro::Task<> PendingFeedback::prepare(QPointer<PendingFeedback> self, FeedbackFactory *factory) {
    const QString context;
    const QString flow = QStringLiteral("GeneralFeedback");
    std::shared_ptr<FeedbackModel> record;
    UserText error;
    try {
        record =
            std::make_shared<FeedbackModel>(co_await factory->createFeedbackModel(context, flow));
    } catch (const std::exception &) {
        error = userErrorText(std::current_exception());
    }
    // If the object was destroyed meanwhile, the result is dropped and nothing is emitted.
    if (!self) {
        co_return;
    }
    self->m_record = record;
    self->m_error = error;
    self->m_status = record ? Status::ready : Status::failed;
    emit self->settled();
}

FeedbackContent::FeedbackContent(PendingFeedback &pending, AppRouter &router, QWidget *parent)
    : QWidget(parent)
    , m_pending(&pending)
    , m_router(&router) {
    setObjectName(QStringLiteral("feedbackContent"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    layout->addWidget(m_stack);
    // The spinner is the stack's first page and is shown until showState adds the result.
    auto *busy = new HalvoraProgressIndicator(50);
    m_stack->addWidget(busy);
    connect(&pending, &PendingFeedback::settled, this, &FeedbackContent::showState);
    // This call covers a record already settled before the page was built, when settled will not
    // come again.
    showState();
}

void FeedbackContent::showState() {
    // Once m_form exists, later settled signals change nothing, so the page is built only once.
    if (!m_pending || m_pending->status() == PendingFeedback::Status::pending || m_form) {
        return;
    }
    if (m_pending->status() == PendingFeedback::Status::failed) {
        auto *error = new QLabel(S::labelErrorWithText(m_pending->error().toString()));
        error->setObjectName(QStringLiteral("feedbackError"));
        error->setTextFormat(Qt::PlainText);
        error->setWordWrap(true);
        error->setAlignment(Qt::AlignCenter);
        m_form = error;
    } else {
        FeedbackPageOptions options;
        // The form receives a pointer to the text function, not a fixed string.
        options.title = &S::labelGiveUsYourOpinion;
        QPointer<FeedbackContent> self(this);
        // The callback may run after this page is gone, so it checks the guarded pointer first.
        options.afterSubmit = [self] {
            if (self) {
                self->afterSubmit();
            }
        };
        m_form = new FeedbackPage(m_pending->record(), options);
    }
    m_stack->addWidget(m_form);
    m_stack->setCurrentWidget(m_form);
}

void FeedbackContent::afterSubmit() {
    // The notice belongs to the window, so that the change of page cannot take it away.
    QWidget *host = window();
    const QString thanks = S::labelThankYouForFeedback();
    const QString ok = S::labelOk();
    // The dialog is not awaited, so routing happens at once while the notice stays open on the
    // window.
    runGuarded(showOkDialog(host, thanks, thanks, ok));
    if (m_router) {
        m_router->go(QStringLiteral("/dashboard"));
    }
}
