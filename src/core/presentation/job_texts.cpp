/*
 * Builds the jobs page texts from a job's phase, progress figures and outcome. The parts of a
 * progress line are joined with a middle-dot separator, byte counts go through formatBytes, and
 * durations use a clock format.
 */
#include "presentation/job_texts.h"

#include "l10n/error_texts.h"
#include "l10n/s.h"
#include "presentation/format_bytes.h"

namespace {

const QString kSeparator = QStringLiteral(" · ");

} // namespace

QString JobTexts::phase(JobPhase phase) {
    switch (phase) {
    case JobPhase::waiting:
        return {};
    case JobPhase::checking:
        return S::labelJobPhaseChecking();
    case JobPhase::sealing:
        return S::labelJobPhaseSealing();
    case JobPhase::registering:
        return S::labelJobPhaseRegistering();
    case JobPhase::uploading:
        return S::labelJobPhaseUploading();
    case JobPhase::downloading:
        return S::labelJobPhaseDownloading();
    case JobPhase::extracting:
        return S::labelJobPhaseExtracting();
    }
    // Reached only for values outside the enumeration, which get no phase text.
    return {};
}

QString JobTexts::duration(qint64 seconds) {
    // Negative seconds read as 0:00. For example, 3905 gives 1:05:05 and 155 gives 2:35: the
    // leading field is unpadded and the rest are padded to two digits.
    seconds = qMax<qint64>(0, seconds);
    if (seconds >= 3600)
        return QStringLiteral("%1:%2:%3")
            .arg(seconds / 3600)
            .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
            .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString JobTexts::progressLine(const AsyncJob &job) {
    if (job.isFinished())
        return {};
    const JobProgress &detail = job.detail;
    QStringList parts;
    const QString name = phase(detail.phase);
    if (!name.isEmpty())
        parts.append(name);
    // A single file gives no files part; only a total above one is shown.
    if (detail.filesTotal > 1)
        parts.append(S::labelJobFiles(QString::number(detail.filesDone),
                                      QString::number(detail.filesTotal)));
    // Byte figures are left out while registering, even when a total is known.
    if (detail.bytesTotal > 0 && detail.phase != JobPhase::registering)
        parts.append(
            S::labelJobBytesOf(formatBytes(detail.bytesDone), formatBytes(detail.bytesTotal)));
    if (detail.bytesPerSecond > 0.0)
        parts.append(formatBytes(qint64(detail.bytesPerSecond)) + QStringLiteral("/s"));
    if (detail.secondsLeft)
        parts.append(S::labelJobTimeLeft(duration(*detail.secondsLeft)));
    return parts.join(kSeparator);
}

QString JobTexts::outcomeLine(const AsyncJob &job) {
    // A cancelled job is one in the failed state with the cancelled flag set, and its line comes
    // from the error texts.
    if (job.state == JobState::failed && job.isCancelled())
        return ErrorTexts::cancelled().toString();
    if (job.state == JobState::completed && job.result && !job.result->skipped.isEmpty())
        return S::labelJobSkipped(job.result->skipped.join(QStringLiteral(", ")));
    return {};
}
