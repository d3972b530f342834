// The upload and download jobs of AsyncProcessor, which run on this thread as transfers of the
// API client.
#include "jobs/async_processor.h"

#include "api/api_service.h"
#include "exceptions/file_corrupted_exception.h"
#include "exceptions/halvora_exception.h"
#include "format/file_digest.h"
#include "jobs/background_task.h"
#include "l10n/error_texts.h"
#include "local/local_nolt_index.h"
#include "models/local_nolt_model.h"
#include "models/upload_url_response_dto.h"
#include "platform/app_paths.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

namespace {

// An upload reads the file twice (its two digests), then sends it.
constexpr double kCheckShare = 0.3;
// Hashing reports nothing by itself, so a timer samples the counters this often.
constexpr qint64 kDigestTickMs = 100;

// The SHA-256 and SHA-1 of a file, one after the other on a pool thread, counting the bytes
// read in `progress`. Not a coroutine: the work is built here.
QCoro::Task<std::pair<QString, QString>> readDigests(QString path,
                                                     std::shared_ptr<HashProgress> sha256,
                                                     std::shared_ptr<HashProgress> sha1) {
    // The file is read in full twice, first for SHA-256 and then for SHA-1. The progress objects
    // are shared so that the main thread's timer can read their counters while this runs.
    std::function<std::pair<QString, QString>()> work = [path, sha256, sha1]() {
        QString first = FileDigest::hashBlocking(path, Digest::Algorithm::sha256, sha256.get());
        QString second = FileDigest::hashBlocking(path, Digest::Algorithm::sha1, sha1.get());
        return std::pair<QString, QString>(first, second);
    };
    return runInBackground<std::pair<QString, QString>>(std::move(work));
}

} // namespace

// ---- upload -------------------------------------------------------------------------------

QCoro::Task<quint64> AsyncProcessor::uploadNolt(QString label, QString noltId, QString noltName,
                                                QString path, QString expectedHash) {
    const quint64 id = appendJob(JobKind::upload, label + QStringLiteral(" - ") + noltName, true);
    runUpload(id, noltId, path, expectedHash); // runs on by itself and reports through the job
    co_return id;
}

QCoro::Task<std::pair<QString, QString>> AsyncProcessor::digestsForUpload(quint64 id,
                                                                          QString path) {
    QPointer<AsyncProcessor> self(this);
    // The total is twice the size because the file is read twice. For a 10 MB file the total is 20
    // MB, and once SHA-256 has finished with SHA-1 halfway done, 15 MB is reported.
    const qint64 size = QFileInfo(path).size();
    const auto sha256 = std::make_shared<HashProgress>();
    const auto sha1 = std::make_shared<HashProgress>();
    const CancelToken cancel = m_running.at(id).cancel;
    // The hook only sets the cancelled flags on the two progress objects the hashing calls
    // receive. It holds them by shared pointer, so they stay valid whichever side finishes first.
    const CancelToken::Registration onCancel = cancel.onCancel([sha256, sha1] {
        sha256->cancelled = true;
        sha1->cancelled = true;
    });
    // The timer lives in this coroutine's frame, so the ticks stop once the digests are returned.
    QTimer ticker;
    ticker.setInterval(kDigestTickMs);
    // With `this` as the context object, Qt drops the connection if the processor is destroyed.
    connect(&ticker, &QTimer::timeout, this, [this, id, sha256, sha1, size] {
        reportBytes(id, sha256->done + sha1->done, 2 * size);
    });
    ticker.start();
    QCoro::Task<std::pair<QString, QString>> reading = readDigests(path, sha256, sha1);
    const std::pair<QString, QString> digests = co_await std::move(reading);
    co_return digests;
}

QCoro::Task<> AsyncProcessor::runUpload(quint64 id, QString noltId, QString path,
                                        QString expectedHash) {
    QPointer<AsyncProcessor> self(this);
    ApiService &api = m_apiService;
    const CancelToken cancel = m_running.at(id).cancel;
    std::exception_ptr failure;
    try {
        const qint64 size = QFileInfo(path).size();
        // The check phase fills the first 30% of the job's bar, counted over both reads of the
        // file.
        beginPhase(id, JobPhase::checking, 0.0, kCheckShare, 2 * size);
        const std::pair<QString, QString> digests = co_await digestsForUpload(id, path);
        if (!self)
            co_return;
        // A cancel during hashing is raised here, before the comparison, so a cancelled check is
        // not reported as a mismatch.
        cancel.throwIfCancelled();
        // A missing file hashes to "": never a match, whatever was registered.
        if (digests.first.isEmpty() ||
            digests.first.compare(expectedHash, Qt::CaseInsensitive) != 0)
            throw FileCorruptedException(
                QStringLiteral("This NOLT file does not match the one previously registered"),
                ErrorTexts::noltDoesNotMatchRegistered());
        // The upload takes the remaining 70% of the bar and counts the file's size once.
        beginPhase(id, JobPhase::uploading, kCheckShare, 1.0 - kCheckShare, size);
        const UploadUrlResponseDto link = co_await api.getUploadLink();
        // Cancellation is checked again after each awaited step, because each await can take long.
        cancel.throwIfCancelled();
        const ProgressCallback onProgress = bytesReporter(id, size);
        // The SHA-1 digest is sent with the upload and registered; the SHA-256 digest is only
        // compared with the expected hash.
        const B2FileInfoDto stored =
            co_await api._uploadFile(path, digests.second, link, onProgress, cancel);
        if (!self)
            co_return;
        cancel.throwIfCancelled();
        // Sent whole: registering it is no longer stopped.
        setNotCancellable(id);
        co_await api.registerUpload(noltId, stored.fileId, digests.second);
    } catch (...) {
        failure = std::current_exception();
    }
    // If the processor is gone, neither the job nor any signal is updated.
    if (!self)
        co_return;
    if (failure) {
        // A cancel ends here too, so uploadFinished reports false for a cancelled upload as well
        // as for a failed one.
        fail(id, failure, QStringLiteral("Failed upload NOLT in async processor"));
        emit uploadFinished(noltId, false);
        co_return;
    }
    complete(id, JobResult{});
    // self is checked again after complete(), in case the processor went away during it.
    if (self)
        emit uploadFinished(noltId, true);
}

// ---- download -----------------------------------------------------------------------------

QCoro::Task<quint64> AsyncProcessor::downloadNolt(QString label, QString noltId, QString noltName) {
    const quint64 id = appendJob(JobKind::download, label + QStringLiteral(" - ") + noltName, true);
    runDownload(id, noltId, noltName); // runs on by itself and reports through the job
    co_return id;
}

QCoro::Task<> AsyncProcessor::runDownload(quint64 id, QString noltId, QString noltName) {
    QPointer<AsyncProcessor> self(this);
    ApiService &api = m_apiService;
    LocalNoltIndex &index = m_index;
    const CancelToken cancel = m_running.at(id).cancel;
    QString target;
    std::exception_ptr failure;
    try {
        beginPhase(id, JobPhase::downloading, 0.0, 1.0);
        // The target path depends only on the documents folder and the id, so downloading the same
        // id again aims at the same file.
        target = downloadTargetPath(AppPaths::documentsDir(), noltId);
        const QString folder = QFileInfo(target).absolutePath();
        // mkpath also creates missing parent folders and returns true when the folder already
        // exists.
        if (!QDir().mkpath(folder))
            throw FileSystemError(QStringLiteral("Could not create the folder %1").arg(folder),
                                  ErrorTexts::cannotCreateFolder(folder));
        // Written to a temporary file beside the target and renamed over it only when complete,
        // so a failed or cancelled download leaves an earlier file in place.
        const ByteProgressCallback onProgress = [self, id](qint64 done, qint64 total) {
            // Progress can arrive after the processor is gone, so each report checks self first.
            if (self)
                self->reportBytes(id, done, total);
        };
        co_await api.downloadNoltToFile(noltId, target, onProgress, cancel);
        if (!self)
            co_return;
        // Once the file is fully written, only the index update remains, and it is no longer
        // stopped by a cancel.
        setNotCancellable(id);
        const LocalNoltModel entry{noltId, noltName, QDateTime::currentDateTime(), target};
        co_await index.addOrUpdateNolt(entry);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        // Unlike the upload job, the job's message here comes from errorText(failure) rather than
        // a fixed text.
        fail(id, failure, errorText(failure));
        emit downloadFinished(noltId, false);
        co_return;
    }
    JobResult result;
    result.path = target;
    result.filesWritten = 1;
    complete(id, result, target);
    if (self)
        emit downloadFinished(noltId, true);
}
