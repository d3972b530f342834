/*
 * Keeps the job list the user sees and, beside it, a Running entry for each unfinished job holding
 * its cancel token, transfer meter and phase shares. A job is made by appendJob, moves through
 * beginPhase, reportBytes and reportFiles, and ends through complete or fail. Both call finish to
 * drop the Running entry and then emit jobFinished. Progress announcements are throttled per job
 * to one per 33 ms, with one shared timer emitting any held-back change. Dismissing a job removes
 * it only from the list, so its Running entry still lets complete and fail report it.
 */
#include "jobs/async_processor.h"

#include "diagnostics/platform_non_web.h"
#include "exceptions/halvora_exception.h"
#include "exceptions/operation_cancelled.h"
#include "platform/app_paths.h"
#include "platform/safe_file_name.h"

#include <QCryptographicHash>
#include <QPointer>
#include <QTimer>

namespace {

// Listeners hear of progress at most about 30 times a second per job.
constexpr qint64 kProgressIntervalMs = 33;

} // namespace

AsyncProcessor::AsyncProcessor(ApiService &apiService, CryptoService cryptoService,
                               LocalNoltIndex &index, QObject *parent)
    : QObject(parent)
    , m_apiService(apiService)
    , m_cryptoService(cryptoService)
    , m_index(index) {
    // Started here because announceProgress measures the intervals between a job's announcements
    // on this clock.
    m_clock.start();
}

AsyncProcessor::~AsyncProcessor() {
    // Work still running stops at its next check; what it made is not waited for.
    for (auto &[id, job] : m_running)
        job.cancel.cancel();
}

// ---- job list ----------------------------------------------------------------------------

quint64 AsyncProcessor::appendJob(JobKind kind, const QString &name, bool cancellable) {
    // Ids start at 1 and only grow, so a dismissed job's id is not handed out again; the Running
    // entry made below lets cancellation and completion still find the job after it is dismissed
    // from the list.
    AsyncJob job;
    job.id = m_nextId++;
    job.kind = kind;
    job.name = name;
    job.cancellable = cancellable;
    m_jobs.append(job);
    Running &entry = m_running[job.id];
    entry.name = name;
    entry.kind = kind;
    emit changed();
    return job.id;
}

std::optional<AsyncJob> AsyncProcessor::job(quint64 id) const {
    for (const AsyncJob &job : m_jobs) {
        if (job.id == id)
            return job;
    }
    return std::nullopt;
}

AsyncJob *AsyncProcessor::findJob(quint64 id) {
    for (AsyncJob &job : m_jobs) {
        if (job.id == id)
            return &job;
    }
    return nullptr;
}

AsyncProcessor::Running *AsyncProcessor::running(quint64 id) {
    const auto found = m_running.find(id);
    return found == m_running.end() ? nullptr : &found->second;
}

void AsyncProcessor::beginPhase(quint64 id, JobPhase phase, double start, double weight,
                                qint64 total) {
    Running *entry = running(id);
    if (!entry)
        return;
    entry->phaseStart = start;
    entry->phaseWeight = weight;
    // The meter and the job's detail restart for the new phase, but the file counts are carried
    // over because a job with several files keeps counting them across phases.
    entry->meter = TransferMeter();
    if (AsyncJob *job = findJob(id)) {
        const int filesTotal = job->detail.filesTotal;
        const int filesDone = job->detail.filesDone;
        job->detail = JobProgress{};
        job->detail.phase = phase;
        job->detail.bytesTotal = total;
        job->detail.filesTotal = filesTotal;
        job->detail.filesDone = filesDone;
        job->state = JobState::inProgress;
        job->progress = start;
    }
    // A phase change is announced at once, bypassing the 33 ms throttle.
    announceProgress(id, true);
}

void AsyncProcessor::reportBytes(quint64 id, qint64 done, qint64 total) {
    Running *entry = running(id);
    AsyncJob *job = findJob(id);
    // Reports arriving after the job ended or was dismissed are dropped, so a late transfer
    // callback cannot move a finished job back to in progress.
    if (!entry || !job || job->isFinished())
        return;
    entry->meter.update(done);
    job->detail.bytesDone = done;
    job->detail.bytesTotal = total;
    job->detail.bytesPerSecond = entry->meter.bytesPerSecond();
    job->detail.secondsLeft = entry->meter.secondsLeft(total);
    // Example: phaseStart 0.25, phaseWeight 0.5 and a detail fraction of 0.5 give a job progress
    // of 0.25 + 0.5 × 0.5 = 0.5.
    job->progress = entry->phaseStart + entry->phaseWeight * job->detail.fraction();
    announceProgress(id, false);
}

void AsyncProcessor::reportFiles(quint64 id, int done, int total) {
    if (AsyncJob *job = findJob(id)) {
        job->detail.filesDone = done;
        job->detail.filesTotal = total;
        announceProgress(id, true);
    }
}

void AsyncProcessor::setNotCancellable(quint64 id) {
    // From here on cancelJob ignores requests for this job.
    if (Running *entry = running(id))
        entry->pastReturn = true;
    if (AsyncJob *job = findJob(id); job && job->cancellable) {
        job->cancellable = false;
        emit changed();
    }
}

void AsyncProcessor::announceProgress(quint64 id, bool now) {
    const qint64 at = m_clock.elapsed();
    auto last = m_lastProgressAnnouncement.find(id);
    // Emits at once when asked to, on a job's first report, or once 33 ms have passed since its
    // last announcement; otherwise one timer shared by all jobs emits later. Example: reports at
    // 0, 10 and 20 ms emit at 0, and the report at 10 ms arms a single timer that emits near 43
    // ms.
    if (now || last == m_lastProgressAnnouncement.end() || at - *last >= kProgressIntervalMs) {
        m_lastProgressAnnouncement.insert(id, at);
        emit changed();
    } else if (!m_progressPending) {
        m_progressPending = true;
        QTimer::singleShot(kProgressIntervalMs, this, &AsyncProcessor::flushProgress);
    }
}

void AsyncProcessor::flushProgress() {
    if (!m_progressPending)
        return;
    // The per-job times are not updated here, so only direct announcements count towards the 33 ms
    // interval.
    m_progressPending = false;
    emit changed();
}

void AsyncProcessor::finish(quint64 id) {
    // Only the running side is dropped; the listed job stays until it is dismissed.
    m_lastProgressAnnouncement.remove(id);
    m_running.erase(id);
}

void AsyncProcessor::complete(quint64 id, JobResult result, const QString &message) {
    AsyncJob finished;
    if (AsyncJob *job = findJob(id)) {
        job->state = JobState::completed;
        job->progress = 1.0;
        job->cancellable = false;
        job->detail.secondsLeft.reset();
        job->result = result;
        finished = *job;
    } else if (Running *entry = running(id)) {
        // Dismissed meanwhile: its notice still shows.
        finished.id = id;
        finished.kind = entry->kind;
        finished.name = entry->name;
        finished.state = JobState::completed;
        finished.progress = 1.0;
        finished.result = result;
    }
    // The Running entry is gone before the signals, so a handler calling cancelJob on this id does
    // nothing; when the id was neither listed nor running, a default AsyncJob is reported.
    finish(id);
    emit changed();
    showNotice(finished, message);
    emit jobFinished(finished);
}

void AsyncProcessor::fail(quint64 id, std::exception_ptr error, const QString &logMessage) {
    Running *entry = running(id);
    // Any error once the token was cancelled counts as cancellation, which carries no user text
    // and writes no log entry.
    const bool cancelled = isCancellation(error) || (entry && entry->cancel.isCancelled());
    JobFailure failure{cancelled, cancelled ? UserText() : userErrorText(error)};
    if (!cancelled) {
        // A log that cannot be written is no reason to fail the job's own error handling.
        try {
            appendLogEntry(formatExceptionEntry(logMessage, errorText(error), currentStackTrace()));
        } catch (...) {
            qWarning("Could not write to the diagnostic log: %s", qPrintable(logMessage));
        }
    }
    AsyncJob finished;
    if (AsyncJob *job = findJob(id)) {
        job->state = JobState::failed;
        job->cancellable = false;
        job->detail.secondsLeft.reset();
        job->failure = failure;
        finished = *job;
    } else if (entry) {
        finished.id = id;
        finished.kind = entry->kind;
        finished.name = entry->name;
        finished.state = JobState::failed;
        finished.failure = failure;
    }
    finish(id);
    emit changed();
    emit jobFinished(finished);
}

void AsyncProcessor::cancelJob(quint64 id) {
    Running *entry = running(id);
    // Ignored for unknown or ended jobs, jobs past their return point, and repeated requests.
    if (!entry || entry->pastReturn || entry->cancel.isCancelled())
        return;
    // The job stops offering Cancel before the reactions run.
    if (AsyncJob *job = findJob(id))
        job->cancellable = false;
    emit changed();
    // Reactions may end the job at once; the entry is not used after this.
    CancelToken token = entry->cancel;
    // The copy shares the job token's state, so cancelling it cancels the job.
    token.cancel();
}

void AsyncProcessor::showNotice(const AsyncJob &job, const QString &message) {
    if (!m_notificationCallback)
        return;
    // Example: with the default labels, a job named Photos and an empty message, the text is "Task
    // 'Photos' completed successfully! " with a trailing space.
    m_notificationCallback(job, m_labelTask + QStringLiteral(" '") + job.name +
                                    QStringLiteral("' ") + m_labelCompletedSuccessfully +
                                    QLatin1Char(' ') + message);
}

void AsyncProcessor::reportError(std::exception_ptr error) {
    if (m_errorHandler)
        m_errorHandler(error);
}

void AsyncProcessor::setLabels(QString task, QString completedSuccessfully) {
    m_labelTask = std::move(task);
    m_labelCompletedSuccessfully = std::move(completedSuccessfully);
}

void AsyncProcessor::setSeenJobs() {
    bool any = false;
    for (AsyncJob &job : m_jobs) {
        any = any || !job.seen;
        job.seen = true;
    }
    // Nothing is announced when every job was already seen.
    if (any)
        emit changed();
}

void AsyncProcessor::dismissJob(const AsyncJob &job) {
    m_jobs.removeIf([&](const AsyncJob &listed) { return listed.id == job.id; });
    emit changed();
}

void AsyncProcessor::dismissAll() {
    m_jobs.clear();
    emit changed();
}

std::function<void(double)> AsyncProcessor::bytesReporter(quint64 id, qint64 total) {
    QPointer<AsyncProcessor> self(this);
    // Through the QPointer the callback does nothing once the processor is gone. Example: total
    // 2000 and fraction 0.25 report 500 bytes done.
    return [self, id, total](double fraction) {
        if (self)
            self->reportBytes(id, qint64(fraction * double(total)), total);
    };
}

// ---- download target ----------------------------------------------------------------------

bool AsyncProcessor::isSafeFileName(const QString &name) {
    return SafeFileName::isSafe(name);
}

QString AsyncProcessor::downloadTargetPath(const QString &documentsDir, const QString &noltId) {
    QString folder = documentsDir;
    // Backslashes become slashes, so the path is built with a single kind of separator.
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    folder += QLatin1Char('/') + AppPaths::documentsFolderName();
    if (isSafeFileName(noltId))
        return folder + QLatin1Char('/') + noltId + QStringLiteral(".nolt");

    // An id that is no plain file name: keep what is harmless, replace the rest, and add a digest
    // of the whole id so that two different ids never share a file.
    QString name = SafeFileName::make(noltId, SafeFileName::Unsafe::replaced, 64);
    // Only the first 16 hexadecimal characters of the id's SHA-256 are used in the name.
    const QByteArray digest =
        QCryptographicHash::hash(noltId.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    // An empty sanitised name or a reserved device name is replaced by nolt, still followed by the
    // digest.
    if (name.isEmpty() || SafeFileName::isReservedDeviceName(name))
        name = QStringLiteral("nolt");
    return folder + QLatin1Char('/') + name + QLatin1Char('-') + QString::fromLatin1(digest) +
           QStringLiteral(".nolt");
}
