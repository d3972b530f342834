/*
 * Shows AsyncProcessor's jobs as a list of painted tiles. When the processor changes,
 * AsyncJobsPage reads its job list at most once per redraw interval and hands it to JobListModel.
 * The model turns the new list into row removals, in-place changes and appends, and resets only
 * when the order no longer matches. JobListView draws each row through JobTileDelegate and
 * JobTile, tracks the hovered tile button, and turns clicks and Delete or Backspace into dismiss,
 * cancel and show-in-folder signals, which the page forwards to the processor. A change to
 * progress alone repaints only that tile's progress area, and rows are laid out again only when a
 * tile's height may have changed.
 */
#include "screens/jobs/async_jobs_page.h"

#include "jobs/async_processor.h"
#include "l10n/s.h"
#include "platform/url_launcher.h"
#include "screens/jobs/job_tile.h"
#include "shell/guarded_zone.h"
#include "shell/service_registry.h"

#include <QAccessible>
#include <QEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// Used by sizeHint: a fixed width, a height capped at 600 px, and at most 8 rows measured.
constexpr int kPageWidth = 560;
constexpr int kMaxHintHeight = 600;
constexpr int kRowsMeasuredForHint = 8;

// What a tile shows of a job; a change of anything else (whether it was seen) never repaints it.
bool sameShown(const AsyncJob &a, const AsyncJob &b) {
    // NaN never equals itself, so two NaN progress values are treated as equal explicitly;
    // otherwise every update to such a job would count as a change.
    return a.id == b.id && a.state == b.state &&
           (a.progress == b.progress || (std::isnan(a.progress) && std::isnan(b.progress))) &&
           a.name == b.name && a.detail == b.detail && a.cancellable == b.cancellable &&
           a.result == b.result && a.failure == b.failure && a.kind == b.kind;
}

bool assistiveToolsActive() {
#if QT_CONFIG(accessibility)
    // Without Qt accessibility support, this always reports inactive.
    return QAccessible::isActive();
#else
    return false;
#endif
}

// The job with another's progress and figures: what a progress report alone changes.
AsyncJob withProgress(AsyncJob job, const AsyncJob &from) {
    // Copies the new progress and detail into the old job. If the result then matches the new job
    // under sameShown, nothing else changed.
    job.progress = from.progress;
    job.detail = from.detail;
    return job;
}

bool sameHeight(const AsyncJob &a, const AsyncJob &b) {
    const JobTile first(a);
    const JobTile second(b);
    // Tile height is taken to depend only on whether the job is finished, its list of actions, and
    // whether its detail is empty; if all three match, no relayout is needed.
    return a.isFinished() == b.isFinished() && first.actions() == second.actions() &&
           first.detail().isEmpty() == second.detail().isEmpty();
}

// Draws each row as a JobTile and shows the full name or reason of a shortened one as a tooltip.
class JobTileDelegate : public QStyledItemDelegate {
public:
    explicit JobTileDelegate(JobListView *view)
        : QStyledItemDelegate(view)
        , m_view(view) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        // A tile is built fresh from the model's job on each paint. It is given this row's hovered
        // button and the view's exposed region.
        const JobTile tile(m_view->jobModel()->job(index.row()));
        tile.paint(painter, option.rect, option.palette, option.font,
                   m_view->hoveredButton(index.row()), m_view->exposedRegion());
        // The focus ring is drawn only when the view reports keyboard focus. It is drawn inside
        // the card, leaving out the kGap strip at the bottom of each row.
        if ((option.state & QStyle::State_HasFocus) && m_view->showsFocusRing()) {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(QPen(option.palette.color(QPalette::Link), 2));
            painter->setBrush(Qt::NoBrush);
            QRectF card(option.rect.adjusted(1, 1, -1, -JobTile::kGap - 1));
            painter->drawRoundedRect(card, JobTile::kRadius, JobTile::kRadius);
            painter->restore();
        }
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        const JobTile tile(m_view->jobModel()->job(index.row()));
        // Tiles fill the viewport's width, with a minimum of 100 px, and take their height from
        // JobTile for the current font.
        return QSize(qMax(100, m_view->viewport()->width()), tile.height(option.font));
    }

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override {
        if (event->type() != QEvent::ToolTip || !index.isValid()) {
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        }
        const JobTile tile(m_view->jobModel()->job(index.row()));
        QString text;
        // A tooltip appears only over a shortened name or, failing that, over a shortened reason;
        // otherwise any tooltip already shown is hidden.
        if (tile.nameRect(option.rect, option.font).contains(event->pos()) &&
            tile.isNameElided(option.rect, option.font)) {
            text = tile.job().name;
        } else if (tile.reasonRect(option.rect, option.font).contains(event->pos()) &&
                   tile.isReasonElided(option.rect, option.font)) {
            text = tile.reason();
        }
        if (text.isEmpty()) {
            QToolTip::hideText();
        } else {
            // Plain text: a name with markup is shown as typed.
            QToolTip::showText(event->globalPos(), Qt::convertFromPlainText(text), view,
                               option.rect);
        }
        // Every tooltip event on a valid row is consumed, so the model's ToolTipRole is never
        // shown by the base class.
        return true;
    }

private:
    JobListView *m_view;
};

} // namespace

// ---- model --------------------------------------------------------------------------------

int JobListModel::rowCount(const QModelIndex &parent) const {
    // A flat list: no row has children.
    return parent.isValid() ? 0 : int(m_jobs.size());
}

QVariant JobListModel::data(const QModelIndex &index, int role) const {
    // Rows out of range give an empty variant.
    if (!index.isValid() || index.row() >= m_jobs.size()) {
        return {};
    }
    const AsyncJob &job = m_jobs.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        const JobTile tile(job);
        // Display and accessible text join the name, the tile's percentage text and its state
        // text, separated by commas.
        return job.name + QStringLiteral(", ") + tile.percent() + QStringLiteral(", ") +
               tile.state();
    }
    if (role == ProgressRole) {
        // The role the view checks for to repaint only the progress area.
        return job.progress;
    }
    if (role == Qt::ToolTipRole) {
        return job.name; // the tile may draw a long name shortened
    }
    return {};
}

// Walks from the bottom up and removes each run of consecutive gone rows in a single call, so rows
// not yet visited keep their indices. For example, with ids 1 to 5 and only 1 and 4 still listed,
// it removes row 4, then rows 1 to 2.
void JobListModel::removeGoneRows(const QList<AsyncJob> &jobs) {
    QSet<quint64> listed;
    listed.reserve(jobs.size());
    for (const AsyncJob &job : jobs) {
        listed.insert(job.id);
    }
    for (int row = int(m_jobs.size()) - 1; row >= 0;) {
        if (listed.contains(m_jobs.at(row).id)) {
            --row;
            continue;
        }
        int first = row;
        while (first > 0 && !listed.contains(m_jobs.at(first - 1).id)) {
            --first;
        }
        beginRemoveRows({}, first, row);
        m_jobs.remove(first, row - first + 1);
        endRemoveRows();
        row = first - 1;
    }
}

void JobListModel::applyJobs(const QList<AsyncJob> &jobs) {
    // Jobs leave the list only by dismissal and join it only at its end: drop the rows whose
    // jobs are gone, then add the new ones.
    const auto sameIds = [](const AsyncJob &a, const AsyncJob &b) {
        return a.id == b.id;
    };
    // The fast path is taken when the current ids are a prefix of the new list, so nothing needs
    // removing.
    const bool noneGone = m_jobs.size() <= jobs.size() &&
                          std::equal(m_jobs.cbegin(), m_jobs.cend(), jobs.cbegin(), sameIds);
    if (!noneGone) {
        removeGoneRows(jobs);
    }
    const qsizetype kept = m_jobs.size();
    const bool sameOrder =
        noneGone ||
        (kept <= jobs.size() && std::equal(m_jobs.cbegin(), m_jobs.cend(), jobs.cbegin(), sameIds));
    if (!sameOrder) {
        beginResetModel();
        m_jobs = jobs;
        endResetModel();
        return;
    }
    bool heightsChanged = false;
    for (int row = 0; row < kept; ++row) {
        const AsyncJob &next = jobs.at(row);
        if (!sameShown(m_jobs.at(row), next)) {
            heightsChanged = heightsChanged || !sameHeight(m_jobs.at(row), next);
            const bool progressOnly = sameShown(withProgress(m_jobs.at(row), next), next);
            m_jobs[row] = next;
            const QModelIndex changed = index(row);
            // Progress-only changes carry only ProgressRole, which JobListView repaints narrowly.
            // An empty role list means every role may have changed.
            emit dataChanged(changed, changed,
                             progressOnly ? QList<int>{ProgressRole} : QList<int>{});
        } else if (m_jobs.at(row).seen != next.seen) {
            // Whether a job was seen is not shown, so it is copied without any signal.
            m_jobs[row].seen = next.seen; // not shown: nothing to repaint
        }
    }
    if (jobs.size() > kept) {
        // New jobs are appended in one insertion.
        beginInsertRows({}, int(kept), int(jobs.size()) - 1);
        m_jobs.append(jobs.mid(kept));
        endInsertRows();
    }
    if (heightsChanged) {
        // Emitted once, after all rows are updated, so the view lays out only once.
        emit rowHeightsChanged();
    }
}

// ---- view ---------------------------------------------------------------------------------

JobListView::JobListView(JobListModel *model, QWidget *parent)
    : QListView(parent)
    , m_model(model) {
    setObjectName(QStringLiteral("asyncJobsList"));
    setModel(model);
    setItemDelegate(new JobTileDelegate(this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Per-pixel scrolling suits rows of differing heights, and Adjust lays rows out again on
    // resize so tile widths follow the viewport. Mouse tracking lets hover work without a button
    // pressed.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setResizeMode(QListView::Adjust);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    connect(model, &JobListModel::rowHeightsChanged, this, &JobListView::relayout);
}

QRect JobListView::tileRect(int row) const {
    return visualRect(m_model->index(row));
}

void JobListView::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                              const QList<int> &roles) {
    // The list view lays all rows out again on any change, measuring a thousand tiles for a
    // progress report. A tile's height changes only with its state or reason, and the model
    // then asks for a new layout itself (rowHeightsChanged), so a change repaints its row only:
    // a new progress just the bar and the percentage.
    // With assistive tools running, the base also announces the row's new text to them.
    if (topLeft == bottomRight && roles == QList<int>{JobListModel::ProgressRole} &&
        !assistiveToolsActive()) {
        viewport()->update(progressRect(topLeft.row()));
        return;
    }
    QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
}

void JobListView::paintEvent(QPaintEvent *event) {
    // The exposed region is set only for the length of a paint, so exposedRegion() is empty
    // outside painting.
    m_exposed = event->region();
    QListView::paintEvent(event);
    m_exposed = QRegion();
}

QRect JobListView::dismissRect(int row) const {
    return buttonRect(row, JobTile::Action::dismiss);
}

// Out-of-range rows give an empty rectangle. Otherwise JobTile places the button within the row's
// visual rectangle using the view's font.
QRect JobListView::buttonRect(int row, JobTile::Action action) const {
    if (row < 0 || row >= m_model->rowCount()) {
        return {};
    }
    return JobTile(m_model->job(row)).buttonRect(action, tileRect(row), font());
}

QRect JobListView::progressRect(int row) const {
    if (row < 0 || row >= m_model->rowCount()) {
        return {};
    }
    return JobTile(m_model->job(row)).progressRect(tileRect(row), font());
}

// Returns the row and the button's index within that tile, or (-1, -1) when the point is over no
// button. mouseReleaseEvent reads that index into actions(), so both lists are expected to be in
// the same order.
std::pair<int, int> JobListView::buttonAt(const QPoint &position) const {
    const int row = indexAt(position).row();
    if (row < 0 || row >= m_model->rowCount()) {
        return {-1, -1};
    }
    const QList<JobTile::Button> buttons =
        JobTile(m_model->job(row)).buttons(tileRect(row), font());
    for (int i = 0; i < buttons.size(); ++i) {
        if (buttons.at(i).rect.contains(position)) {
            return {row, i};
        }
    }
    return {-1, -1};
}

void JobListView::setHovered(std::pair<int, int> button) {
    // Only the previously hovered tile and the newly hovered tile are repainted, and only if they
    // changed.
    if (button.first == m_hoveredRow && button.second == m_hoveredButton) {
        return;
    }
    const int previous = m_hoveredRow;
    m_hoveredRow = button.first;
    m_hoveredButton = button.second;
    for (int changed : {previous, m_hoveredRow}) {
        if (changed >= 0 && changed < m_model->rowCount()) {
            viewport()->update(tileRect(changed));
        }
    }
    // The pointing-hand cursor is shown only over a button.
    viewport()->setCursor(m_hoveredRow >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void JobListView::mouseMoveEvent(QMouseEvent *event) {
    setHovered(buttonAt(event->position().toPoint()));
    QListView::mouseMoveEvent(event);
}

void JobListView::leaveEvent(QEvent *event) {
    setHovered({-1, -1});
    QListView::leaveEvent(event);
}

void JobListView::mouseReleaseEvent(QMouseEvent *event) {
    const auto [row, index] = buttonAt(event->position().toPoint());
    // Only the button under the pointer at release is checked; where the press happened is not.
    if (event->button() == Qt::LeftButton && row >= 0) {
        const AsyncJob &job = m_model->job(row);
        switch (JobTile(job).actions().at(index)) {
        case JobTile::Action::dismiss:
            emit dismissRequested(job.id);
            break;
        case JobTile::Action::cancel:
            emit cancelRequested(job.id);
            break;
        case JobTile::Action::showInFolder:
            emit showInFolderRequested(job.id);
            break;
        }
        event->accept();
        return;
    }
    QListView::mouseReleaseEvent(event);
}

void JobListView::focusInEvent(QFocusEvent *event) {
    // The focus ring follows keyboard use: focus by Tab or Backtab turns it on, a mouse press
    // turns it off, and any key press turns it back on with a full repaint.
    m_keyboardFocus =
        event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QListView::focusInEvent(event);
}

void JobListView::mousePressEvent(QMouseEvent *event) {
    m_keyboardFocus = false;
    QListView::mousePressEvent(event);
}

void JobListView::keyPressEvent(QKeyEvent *event) {
    if (!m_keyboardFocus) {
        m_keyboardFocus = true;
        viewport()->update();
    }
    const int row = currentIndex().row();
    // Delete or Backspace dismisses the current row only if its job is finished. Other keys, and
    // unfinished jobs, fall through to the base for navigation.
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && row >= 0 &&
        m_model->job(row).isFinished()) {
        emit dismissRequested(m_model->job(row).id);
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

// ---- page ---------------------------------------------------------------------------------

AsyncJobsPage::AsyncJobsPage(QWidget *parent)
    : QWidget(parent)
    , m_processor(&ServiceRegistry::instance().get<AsyncProcessor>()) {
    setObjectName(QStringLiteral("asyncJobsPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Stack index 0 is the empty-state label, and index 1 is the list with its dismiss-all button;
    // applyLatest chooses between them.
    m_stack = new QStackedWidget(this);
    layout->addWidget(m_stack);

    m_empty = new QLabel(m_stack);
    m_empty->setObjectName(QStringLiteral("noActiveJobs"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_stack->addWidget(m_empty);

    auto *listed = new QWidget(m_stack);
    auto *column = new QVBoxLayout(listed);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_model = new JobListModel(this);
    m_list = new JobListView(m_model, listed);
    column->addWidget(m_list, 1);
    m_dismissAll = new QPushButton(listed);
    m_dismissAll->setObjectName(QStringLiteral("dismissAllButton"));
    m_dismissAll->setProperty("variant", QStringLiteral("text"));
    column->addWidget(m_dismissAll, 0, Qt::AlignRight);
    m_stack->addWidget(listed);

    connect(m_dismissAll, &QPushButton::clicked, this, [this] {
        runGuarded([this] {
            if (m_processor) {
                m_processor->dismissAll();
            }
        });
    });
    // Dismissed once the click has been handled, as the row goes away with it.
    connect(
        m_list, &JobListView::dismissRequested, this,
        [this](quint64 id) {
            runGuarded([this, id] {
                if (!m_processor) {
                    return;
                }
                AsyncJob job;
                // Only the id is filled in the job handed to dismissJob.
                job.id = id;
                m_processor->dismissJob(job);
            });
        },
        Qt::QueuedConnection);
    connect(m_list, &JobListView::cancelRequested, this, [this](quint64 id) {
        runGuarded([this, id] {
            if (m_processor) {
                m_processor->cancelJob(id);
            }
        });
    });
    connect(m_list, &JobListView::showInFolderRequested, this,
            [this](quint64 id) { runGuarded([this, id] { showInFolder(id); }); });
    connect(m_processor, &AsyncProcessor::changed, this, &AsyncJobsPage::onProcessorChanged);
    // The single-shot timer is restarted after every apply. While it runs, changes are only marked
    // pending, and its timeout applies them. For example, a change arriving mid-interval is
    // applied when the interval ends, and that restarts the timer. If nothing is pending at the
    // timeout, the timer stays stopped, and the next change is applied at once.
    m_redrawTimer.setSingleShot(true);
    m_redrawTimer.setInterval(kRedrawIntervalMs);
    connect(&m_redrawTimer, &QTimer::timeout, this, [this] {
        if (m_pending) {
            applyLatest();
        }
    });

    retranslate();
    // Fills the list with the processor's current jobs.
    applyJobs(m_processor->jobs());
}

int AsyncJobsPage::rowCount() const {
    return m_model->rowCount();
}

void AsyncJobsPage::applyJobs(const QList<AsyncJob> &jobs) {
    m_latest = jobs;
    // The explicit list is used as given, so the processor is not read again.
    m_readProcessor = false;
    if (m_redrawTimer.isActive()) {
        m_pending = true;
        return;
    }
    applyLatest();
}

void AsyncJobsPage::applyLatest() {
    if (m_readProcessor && m_processor) {
        // Set by changes that came in during the interval: the processor's list is read now, not
        // stored back then.
        m_latest = m_processor->jobs();
    }
    m_pending = false;
    m_readProcessor = false;
    m_model->applyJobs(m_latest);
    m_stack->setCurrentIndex(m_latest.isEmpty() ? 0 : 1);
    // Not kept: a copy shared with the processor's list would make its next change copy it all.
    m_latest = {};
    // Restarted after every apply, so the next apply waits at least one interval.
    m_redrawTimer.start();
    markSeen();
}

void AsyncJobsPage::onProcessorChanged() {
    if (!m_processor) {
        return;
    }
    if (m_redrawTimer.isActive()) {
        // Read when the interval ends, as the processor's list is then.
        m_pending = true;
        m_readProcessor = true;
        // The held list is released for the same reason as in applyLatest; the processor is read
        // again at the timeout.
        m_latest = {};
        return;
    }
    applyJobs(m_processor->jobs());
}

void AsyncJobsPage::markSeen() {
    // Only while shown, and only when a listed job is unseen: the announcement that follows
    // finds nothing unseen, so it ends there.
    if (!m_processor || !isVisible()) {
        return;
    }
    const QList<AsyncJob> &jobs = m_model->jobs();
    // Compares the model's rows, which have just been applied.
    if (std::any_of(jobs.begin(), jobs.end(), [](const AsyncJob &job) { return !job.seen; })) {
        m_processor->setSeenJobs();
    }
}

void AsyncJobsPage::showInFolder(quint64 jobId) {
    const std::optional<AsyncJob> job = m_processor ? m_processor->job(jobId) : std::nullopt;
    // Nothing happens without a processor, a known job, a result, and a non-empty path.
    if (!job || !job->result || job->result->path.isEmpty()) {
        return;
    }
    // The folder itself, or the folder that holds the file.
    const QString folder =
        job->result->isFolder ? job->result->path : QFileInfo(job->result->path).absolutePath();
    UrlLauncher::launch(QUrl::fromLocalFile(folder));
}

void AsyncJobsPage::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Jobs added while the page was hidden are marked seen as soon as it appears.
    markSeen();
}

void AsyncJobsPage::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

void AsyncJobsPage::retranslate() {
    m_empty->setText(S::labelNoActiveJobs());
    m_dismissAll->setText(S::labelDismissAll());
    // Tiles draw their own texts, so they are repainted to pick up the new language.
    m_list->viewport()->update();
}

QSize AsyncJobsPage::sizeHint() const {
    if (m_model->rowCount() == 0) {
        return QSize(kPageWidth, m_empty->sizeHint().height() + 48);
    }
    // The dismiss-all button's height, plus the 8 px column spacing, plus the first tiles. For
    // example, with 20 rows of 90 px and a 30 px button, the sum is 30 + 8 + 8 × 90 = 758, which
    // is capped to 600.
    int height = m_dismissAll->sizeHint().height() + 8;
    const int measured = qMin(m_model->rowCount(), kRowsMeasuredForHint);
    for (int row = 0; row < measured; ++row) {
        height += JobTile(m_model->job(row)).height(m_list->font());
    }
    return QSize(kPageWidth, qMin(height, kMaxHintHeight));
}
