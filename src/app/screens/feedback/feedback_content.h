#pragma once

#include "models/feedback_model.h"

#include "l10n/user_text.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class AppRouter;
class FeedbackFactory;
class QStackedWidget;

// The general feedback record that start-up prepares once; every visit of the feedback page
// fills and sends this same record.
class PendingFeedback : public QObject {
    Q_OBJECT
public:
    enum class Status { pending, ready, failed };

    // Starts asking the factory for a record with an empty context and flow "GeneralFeedback".
    explicit PendingFeedback(FeedbackFactory &factory, QObject *parent = nullptr);

    Status status() const { return m_status; }
    // The record once ready (null before).
    std::shared_ptr<FeedbackModel> record() const { return m_record; }
    // What went wrong when preparing failed.
    UserText error() const { return m_error; }

signals:
    // The record is ready or preparing it failed.
    void settled();

private:
    static QCoro::Task<> prepare(QPointer<PendingFeedback> self, FeedbackFactory *factory);

    Status m_status = Status::pending;
    std::shared_ptr<FeedbackModel> m_record;
    UserText m_error;
};

// The page of "/feedback": the progress indicator while the record is prepared, "Error: " and
// the error when that failed, otherwise the feedback form. After a submission the thank-you
// notice opens over the window and the program moves to "/dashboard" at once.
class FeedbackContent : public QWidget {
    Q_OBJECT
public:
    FeedbackContent(PendingFeedback &pending, AppRouter &router, QWidget *parent = nullptr);

private:
    void showState();
    void afterSubmit();

    QPointer<PendingFeedback> m_pending;
    QPointer<AppRouter> m_router;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_form = nullptr;
};
