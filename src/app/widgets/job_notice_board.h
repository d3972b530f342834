#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QVBoxLayout;

// Notices about background jobs, stacked at the bottom of a window in the order they came and
// never modal: the window stays usable under them. A job's "started" notice stays until the user
// closes it or the job ends; the job's outcome then takes its place, so a job that finishes
// quickly never leaves its start notice under its completion notice. Other notices go by
// themselves after a few seconds.
class JobNoticeBoard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kOutcomeMs = 6000;

    // The board of `window` (the window of any widget given), made on first use.
    static JobNoticeBoard *of(QWidget *widget);

    // A job has started: `text` stays until closed or replaced by the job's outcome.
    void showStarted(quint64 jobId, const QString &text);
    // A job's outcome: in place of its started notice while that is shown, else a new notice
    // when `alwaysShown`; gone after kOutcomeMs either way.
    void showOutcome(quint64 jobId, const QString &text, bool alwaysShown = true);

    // The texts shown, oldest first.
    QStringList texts() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    explicit JobNoticeBoard(QWidget *window);
    QWidget *addNotice(const QString &text);
    void removeNotice(QWidget *notice);
    void place();

    QVBoxLayout *m_column = nullptr;
    QList<QPointer<QWidget>> m_notices;
    QHash<quint64, QPointer<QWidget>> m_started; // by job id
};
