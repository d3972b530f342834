// The extraction job of AsyncProcessor: one contained file into a chosen file, or several into
// a chosen folder, each decrypted and verified on a thread of its own.
#include "jobs/async_processor.h"

#include "api/api_service.h"
#include "exceptions/halvora_exception.h"
#include "format/nolt_file_extractor.h"
#include "jobs/extraction_plan.h"
#include "l10n/error_texts.h"
#include "jobs/progress_relay.h"
#include "jobs/worker_thread.h"
#include "models/key_response_dto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>

namespace {

// Decrypts one object into `target` on a thread of its own, stopping at the next block once
// cancelled (the target then stays as it was); the share of the object read reaches
// `onShare` on this thread. Not a coroutine: the work is built here.
QCoro::Task<qint64> extractInBackground(QString noltPath, NoltObjectReader::Object object,
                                        QString target, CancelToken cancel, QObject *receiver,
                                        std::function<void(double)> onShare) {
    auto relay = ProgressRelay::create(receiver, std::move(onShare));
    std::function<qint64()> work = [noltPath, object, target, cancel, relay]() {
        // A cancel that came before the thread started ends the work before the target is touched.
        cancel.throwIfCancelled();
        const qint64 written = NoltFileExtractor::extractToFileBlocking(
            noltPath, object, target,
            [&cancel, &relay](double share) {
                // Every progress and block callback checks the token, so a cancel ends
                // extractToFileBlocking by an exception thrown from inside it.
                cancel.throwIfCancelled();
                relay->post(share);
            },
            [&cancel](qint64) { cancel.throwIfCancelled(); });
        // The final share of 1.0 reports the whole object as read.
        relay->post(1.0);
        return written;
    };
    return runOnWorkerThread<qint64>(std::move(work));
}

// Creates the folders of `folder` that are missing, below `root`, noting each one made; a
// folder that leads outside `root` (through a link) is refused.
void makeFolderInside(const QString &root, const QString &folder, QStringList &created) {
    QStringList missing;
    // Walks up from `folder` until it reaches `root` or an existing folder, collecting the missing
    // ones outermost first. Example: root /r and folder /r/a/b with only /r present give /r/a,
    // then /r/a/b.
    for (QString path = folder; path != root && !QFileInfo::exists(path);
         path = QFileInfo(path).path())
        missing.prepend(path);
    for (const QString &path : missing) {
        if (!QDir().mkdir(path))
            throw FileSystemError(QStringLiteral("Cannot create the folder %1").arg(path),
                                  ErrorTexts::cannotCreateFolder(path));
        created.append(path);
    }
    // The check runs on the canonical path after creation, so a link anywhere on the way that
    // points outside root is caught. A real path equal to root or starting with root plus a slash
    // passes; /rx under root /r does not.
    const QString real = QFileInfo(folder).canonicalFilePath();
    if (real != root && !real.startsWith(root + QLatin1Char('/')))
        throw FileSystemError(
            QStringLiteral("Refusing to write into %1: it leads outside %2").arg(folder, root),
            ErrorTexts::leadsOutsideFolder(folder, root));
}

} // namespace

QCoro::Task<quint64> AsyncProcessor::extractFileFromNolt(QString label, QString noltId,
                                                         QString noltPath, FileModel file,
                                                         QString targetPath) {
    const quint64 id = appendJob(JobKind::extract, label + QStringLiteral(" - ") + file.name, true);
    const QList<FileModel> files{file};
    // runExtraction is started without being awaited; the id is answered while the job carries on.
    runExtraction(id, noltId, noltPath, files, QString(), true, targetPath);
    co_return id;
}

QCoro::Task<quint64> AsyncProcessor::extractFilesFromNolt(QString label, QString subject,
                                                          QString noltId, QString noltPath,
                                                          QList<FileModel> files, QString folder,
                                                          bool mayExtractAll) {
    const quint64 id = appendJob(JobKind::extract, label + QStringLiteral(" - ") + subject, true);
    runExtraction(id, noltId, noltPath, files, folder, mayExtractAll, std::nullopt);
    co_return id;
}

QCoro::Task<> AsyncProcessor::runExtraction(quint64 id, QString noltId, QString noltPath,
                                            QList<FileModel> files, QString folder,
                                            bool mayExtractAll,
                                            std::optional<QString> singleTarget) {
    QPointer<AsyncProcessor> self(this);
    ApiService &api = m_apiService;
    // A copy of the token, because the Running entry may be erased while this coroutine is
    // suspended.
    const CancelToken cancel = m_running.at(id).cancel;
    ExtractionPlan plan;
    if (singleTarget) {
        // A single target bypasses ExtractionPlan::make, so nothing is skipped and the chosen path
        // is used as it is.
        plan.entries.append({files.value(0), *singleTarget});
        plan.totalBytes = files.value(0).size;
    } else {
        plan = ExtractionPlan::make(files, folder, mayExtractAll);
    }
    const int count = int(plan.entries.size());
    QStringList written;
    QStringList createdFolders;
    QString root;
    std::exception_ptr failure;
    try {
        // File counts are reported only when extracting into a folder.
        if (!singleTarget)
            reportFiles(id, 0, count);
        beginPhase(id, JobPhase::extracting, 0.0, 1.0, plan.totalBytes);
        if (!singleTarget) {
            root = QDir::cleanPath(QDir(folder).absolutePath());
            if (!QDir().mkpath(root))
                throw FileSystemError(QStringLiteral("Cannot create the folder %1").arg(root),
                                      ErrorTexts::cannotCreateFolder(root));
            // The root is created and then made canonical, so makeFolderInside compares canonical
            // paths against it.
            root = QFileInfo(root).canonicalFilePath();
        }
        qint64 doneBefore = 0;
        for (int i = 0; i < count; ++i) {
            const ExtractionPlan::Entry entry = plan.entries.at(i);
            cancel.throwIfCancelled();
            // The key is fetched for each file, just before its extraction.
            const KeyResponseDto key = co_await api.getObjectKey(noltId, entry.file.objectId);
            // The processor may have been destroyed during the request; none of its members may be
            // touched then.
            if (!self)
                co_return;
            // A cancel during the key request is honoured before any folder or file is made.
            cancel.throwIfCancelled();
            const auto &parameters = key.encryptionParameters;
            if (!parameters.contains(QStringLiteral("key")) ||
                !parameters.contains(QStringLiteral("iv")))
                throw GeneralError(
                    QStringLiteral("The object's key record holds no key or no vector"),
                    ErrorTexts::unusableKey());
            if (!singleTarget)
                makeFolderInside(root, QFileInfo(entry.target).path(), createdFolders);
            const NoltObjectReader::Object object = NoltFileExtractor::objectFor(entry.file, key);
            const qint64 size = entry.file.size;
            const qint64 total = plan.totalBytes;
            // Each file's share is placed within the whole plan. Example: 300 bytes done before, a
            // 200-byte file at share 0.5 and a total of 1000 report 400 of 1000.
            const std::function<void(double)> onShare = [self, id, doneBefore, size,
                                                         total](double share) {
                if (self)
                    self->reportBytes(id, doneBefore + qint64(share * double(size)), total);
            };
            QCoro::Task<qint64> extracting =
                extractInBackground(noltPath, object, entry.target, cancel, this, onShare);
            co_await std::move(extracting);
            if (!self)
                co_return;
            // A file is listed only after its extraction ended, so a file whose extraction was
            // cancelled is not in the clean-up list.
            written.append(entry.target);
            doneBefore += size;
            if (!singleTarget)
                reportFiles(id, i + 1, count);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        // Clean-up happens only for cancelled folder extractions; a failure for another reason
        // leaves the files already written.
        if (cancel.isCancelled() && !singleTarget) {
            // A cancelled extraction takes back what it wrote: the files, then the folders it
            // made, deepest first, when they hold nothing else.
            for (const QString &path : written)
                QFile::remove(path);
            // Longer paths come first, and a child's path is always longer than its parent's.
            std::sort(createdFolders.begin(), createdFolders.end(),
                      [](const QString &a, const QString &b) { return a.size() > b.size(); });
            for (const QString &path : createdFolders)
                QDir().rmdir(path);
        }
        fail(id, failure, QStringLiteral("Failed extracting file from NOLT"));
        co_return;
    }
    JobResult result;
    // The result points at the chosen file or at the canonical root folder, and passes on what the
    // plan skipped.
    result.path = singleTarget ? *singleTarget : root;
    result.isFolder = !singleTarget;
    result.filesWritten = int(written.size());
    result.skipped = plan.skipped;
    complete(id, result);
}
