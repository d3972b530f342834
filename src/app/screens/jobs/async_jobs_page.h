#pragma once

#include "models/async_job.h"
#include "screens/jobs/job_tile.h"

#include <QAbstractListModel>
#include <QList>
#include <QListView>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>

class AsyncProcessor;
class QLabel;
class QPushButton;
class QStackedWidget;

// The jobs as rows of the jobs page, oldest first. A new list is applied as a change of the
// rows that differ: unchanged rows are left alone, so only changed rows are repainted and the
// view keeps its scroll position.
class JobListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // A row's progress, announced alone when nothing else shown on its tile changed.
    static constexpr int ProgressRole = Qt::UserRole + 1;

    void applyJobs(const QList<AsyncJob> &jobs);
    const QList<AsyncJob> &jobs() const { return m_jobs; }
    const AsyncJob &job(int row) const { return m_jobs.at(row); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

signals:
    // A row changed in a way that changes its height (it gained "Dismiss" or a reason).
    void rowHeightsChanged();

private:
    void removeGoneRows(const QList<AsyncJob> &jobs);

    QList<AsyncJob> m_jobs;
};

// The list of job tiles; a tile's buttons ask for its job's dismissal (also the Delete key on
// a finished job), its cancel, or its result's folder.
class JobListView : public QListView {
    Q_OBJECT
public:
    explicit JobListView(JobListModel *model, QWidget *parent = nullptr);

    JobListModel *jobModel() const { return m_model; }
    // Where the tile of a row and its "Dismiss" are, in viewport coordinates.
    QRect tileRect(int row) const;
    QRect dismissRect(int row) const;
    QRect buttonRect(int row, JobTile::Action action) const;
    // What a change of a row's progress alone repaints.
    QRect progressRect(int row) const;
    // The hovered button of a row (its index among the tile's buttons), or -1.
    int hoveredButton(int row) const { return row == m_hoveredRow ? m_hoveredButton : -1; }
    // Whether the current row is marked: only while the keyboard moves through the list.
    bool showsFocusRing() const { return m_keyboardFocus && hasFocus(); }
    // Lays the rows out again after their heights changed.
    void relayout() { scheduleDelayedItemsLayout(); }
    // The part of the viewport being painted, while it is; empty otherwise.
    const QRegion &exposedRegion() const { return m_exposed; }

signals:
    void dismissRequested(quint64 jobId);
    void cancelRequested(quint64 jobId);
    void showInFolderRequested(quint64 jobId);

protected:
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles = QList<int>()) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    // The row and the index of the button at a point, or -1 and -1.
    std::pair<int, int> buttonAt(const QPoint &position) const;
    void setHovered(std::pair<int, int> button);

    JobListModel *m_model;
    int m_hoveredRow = -1;
    int m_hoveredButton = -1;
    bool m_keyboardFocus = false;
    QRegion m_exposed;
};

// The content of the header's jobs dialog: "No tasks are currently in progress", or one tile per
// job and "Dismiss all" at the trailing edge. It follows the job processor's announcements and,
// while shown, marks the listed jobs seen whenever one of them is unseen.
class AsyncJobsPage : public QWidget {
    Q_OBJECT
public:
    explicit AsyncJobsPage(QWidget *parent = nullptr);

    int rowCount() const;
    JobListView *list() const { return m_list; }
    // Applies a job list as an announcement of the processor does (the processor's own list is
    // applied on every announcement). The first list after a quiet moment is shown at once;
    // lists that follow within kRedrawIntervalMs are gathered and the last one is shown when the
    // interval ends, so many jobs reporting progress cost at most about 30 redraws a second.
    void applyJobs(const QList<AsyncJob> &jobs);
    // Whether a redraw interval is running (announcements now are gathered until it ends).
    bool isRedrawIntervalRunning() const { return m_redrawTimer.isActive(); }

    static constexpr int kRedrawIntervalMs = 33;

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void onProcessorChanged();
    void applyLatest();
    void markSeen();
    void retranslate();
    void showInFolder(quint64 jobId);

    QPointer<AsyncProcessor> m_processor;
    JobListModel *m_model = nullptr;
    JobListView *m_list = nullptr;
    QStackedWidget *m_stack = nullptr;
    QLabel *m_empty = nullptr;
    QPushButton *m_dismissAll = nullptr;
    QList<AsyncJob> m_latest;
    bool m_pending = false;
    bool m_readProcessor = false; // the pending list is the processor's, read when drawn
    QTimer m_redrawTimer;
};
