// The sealing job of AsyncProcessor: seal on a worker thread, register, add the licences,
// record the Nolt among the recently opened and, when asked, upload it.
#include "jobs/async_processor.h"

#include "api/api_service.h"
#include "exceptions/halvora_exception.h"
#include "exceptions/operation_cancelled.h"
#include "format/nolt_sealer.h"
#include "jobs/progress_relay.h"
#include "jobs/worker_thread.h"
#include "local/local_nolt_index.h"
#include "models/local_nolt_model.h"
#include "models/upload_url_response_dto.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

namespace {

// Shares of a sealing job: sealing, then registering, then (when asked) uploading, which
// handles as many bytes as sealing did.
constexpr double kSealShareAlone = 0.95;
constexpr double kSealShareWithUpload = 0.48;
constexpr double kRegisterShare = 0.04;

// Seals on a thread of its own, checking for a cancel at every reported step; the progress
// reaches `onProgress` on this thread. Not a coroutine: the work is built here.
QCoro::Task<RegisterNoltDto> sealInBackground(NoltSealer::Input input, CancelToken cancel,
                                              QObject *receiver,
                                              std::function<void(double)> onProgress) {
    auto relay = ProgressRelay::create(receiver, std::move(onProgress));
    std::function<RegisterNoltDto()> work = [input, cancel, relay]() {
        cancel.throwIfCancelled();
        // The sealer reports 0.9 of the share sealed; the phase counts it whole.
        NoltSealer sealer(input, [cancel, relay](double fraction) {
            cancel.throwIfCancelled();
            relay->post(fraction / 0.9);
        });
        RegisterNoltDto record = sealer.sealBlocking();
        relay->post(1.0);
        return record;
    };
    return runOnWorkerThread<RegisterNoltDto>(std::move(work));
}

} // namespace

QCoro::Task<quint64> AsyncProcessor::createNolt(SealRequest request) {
    const quint64 id =
        appendJob(JobKind::seal, request.label + QStringLiteral(" - ") + request.noltName, true);
    // The output is claimed at once, so that no other creation writes it meanwhile.
    m_running[id].outputFile = request.outputFile;
    runSeal(id, request); // runs on by itself and reports through the job
    co_return id;
}

bool AsyncProcessor::isWritingTo(const QString &path) const {
    const QFileInfo target(path);
    const QString canonical = target.canonicalFilePath();
    const QString absolute = QDir::cleanPath(target.absoluteFilePath());
    for (const auto &[id, job] : m_running) {
        if (job.outputFile.isEmpty())
            continue;
        const QFileInfo output(job.outputFile);
        if (QDir::cleanPath(output.absoluteFilePath()) == absolute)
            return true;
        if (!canonical.isEmpty() && output.canonicalFilePath() == canonical)
            return true;
    }
    return false;
}

QCoro::Task<> AsyncProcessor::runSeal(quint64 id, SealRequest request) {
    QPointer<AsyncProcessor> self(this);
    ApiService &api = m_apiService;
    LocalNoltIndex &index = m_index;
    const CancelToken cancel = m_running.at(id).cancel;
    qint64 sealedBytes = 0;
    for (const FileModel &file : request.files)
        sealedBytes += file.size;
    const double sealShare = request.upload ? kSealShareWithUpload : kSealShareAlone;

    bool sealed = false;
    bool registered = false;
    std::exception_ptr failure;
    try {
        beginPhase(id, JobPhase::sealing, 0.0, sealShare, sealedBytes);
        const QString serverName = co_await api.getServerName();
        const std::optional<QString> orgId = co_await api.getOrgId();
        const std::optional<QString> userId = co_await api.getUserId();
        const NoltSealer::Input input =
            sealerInput(request, serverName, orgId.value_or(QString()), userId.value_or(QString()));
        if (!self)
            co_return;
        const std::function<void(double)> onProgress = [self, id, sealedBytes](double share) {
            if (self)
                self->reportBytes(id, qint64(share * double(sealedBytes)), sealedBytes);
        };
        QCoro::Task<RegisterNoltDto> sealing = sealInBackground(input, cancel, this, onProgress);
        RegisterNoltDto record = co_await std::move(sealing);
        sealed = true;
        if (!self)
            co_return;
        cancel.throwIfCancelled();

        beginPhase(id, JobPhase::registering, sealShare, kRegisterShare);
        record.sendInvites = request.sendInvites;
        co_await api.registerNolt(record);
        registered = true;
        cancel.throwIfCancelled();
        co_await api.addLicenses(request.noltId, request.licensesToAdd);
        // Arguments are named locals, never temporaries inside a co_await: g++ 12 may destroy
        // such temporaries twice.
        const LocalNoltModel entry{request.noltId, request.noltName, QDateTime::currentDateTime(),
                                   request.outputFile};
        co_await index.addOrUpdateNolt(entry);
        if (!self)
            co_return;
        cancel.throwIfCancelled();

        if (request.upload) {
            const qint64 size = QFileInfo(request.outputFile).size();
            const double start = sealShare + kRegisterShare;
            beginPhase(id, JobPhase::uploading, start, 1.0 - start, size);
            const UploadUrlResponseDto link = co_await api.getUploadLink();
            cancel.throwIfCancelled();
            const ProgressCallback onUploadProgress = bytesReporter(id, size);
            const B2FileInfoDto stored = co_await api._uploadFile(
                request.outputFile, record.hashsha1, link, onUploadProgress, cancel);
            if (!self)
                co_return;
            cancel.throwIfCancelled();
            // The upload is complete: registering it is no longer stopped.
            setNotCancellable(id);
            co_await api.registerUpload(request.noltId, stored.fileId, record.hashsha1);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        const bool cancelled = cancel.isCancelled();
        if (cancelled) {
            // Nothing of a cancelled creation stays: neither the file nor the registration.
            QCoro::Task<> undo = undoSeal(request, sealed, registered);
            co_await std::move(undo);
            if (!self)
                co_return;
        }
        fail(id, failure, QStringLiteral("Failed creating NOLT"));
        // After sealing, the Nolt file is there but the server does not know it (or has no
        // upload of it): the error dialog says so besides the job.
        if (!cancelled && sealed)
            reportError(failure);
        co_return;
    }
    JobResult result;
    result.path = request.outputFile;
    result.filesWritten = int(request.files.size());
    complete(id, result);
}

QCoro::Task<> AsyncProcessor::undoSeal(SealRequest request, bool sealed, bool registered) {
    ApiService &api = m_apiService;
    LocalNoltIndex &index = m_index;
    if (registered) {
        try {
            co_await api.deleteNolt(request.noltId);
        } catch (...) {
            // The server keeps a registration without its file; the log says so.
            qWarning("Could not remove the registration of a cancelled NOLT");
        }
        try {
            co_await index.removeNolt(request.outputFile);
        } catch (...) {
        }
    }
    // Only a complete Nolt is ours to remove: a cancelled sealing leaves an earlier file at the
    // path as it was.
    if (sealed)
        QFile::remove(request.outputFile);
}
