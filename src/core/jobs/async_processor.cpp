#include "jobs/async_processor.h"

#include "api/api_service.h"
#include "diagnostics/platform_non_web.h"
#include "exceptions/file_corrupted_exception.h"
#include "exceptions/halvora_exception.h"
#include "format/nolt_file_extractor.h"
#include "format/nolt_object_reader.h"
#include "jobs/worker_channel.h"
#include "l10n/error_texts.h"
#include "local/local_nolt_index.h"
#include "models/key_response_dto.h"
#include "models/local_nolt_model.h"
#include "models/upload_url_response_dto.h"
#include "platform/app_paths.h"
#include "platform/safe_file_name.h"
#include "platform/thread_priority.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QThread>
#include <QTimer>

namespace {

const QString kCompleted = QStringLiteral("completed");
const QString kFailed = QStringLiteral("failed");
constexpr qint64 kProgressIntervalMs = ProgressThrottle::kDefaultIntervalMs;

// Writes a failure to the diagnostic log; a log that cannot be written is no reason to fail
// the job's own error handling.
void logFailure(const QString &message, const QString &error, const QString &stackTrace) {
    try {
        appendLogEntry(formatExceptionEntry(message, error, stackTrace));
    } catch (...) {
        qWarning("Could not write to the diagnostic log: %s", qPrintable(message));
    }
}

void logFailure(const QString &message, std::exception_ptr error) {
    logFailure(message, errorText(error), currentStackTrace());
}

} // namespace

struct AsyncProcessor::SealingJob {
    QString name;
    QString noltId;
    QString noltName;
    QString outputFile;
    bool sendInvites = false;
    QStringList licensesToAdd;
    bool upload = false;
    bool sealed = false;     // the worker sent "completed"
    bool registered = false; // registration, licences, index and upload are done
    WorkerFailure failure;   // what the worker said before "failed"
};

AsyncProcessor::AsyncProcessor(ApiService &apiService, CryptoService cryptoService,
                               LocalNoltIndex &index, QObject *parent)
    : QObject(parent)
    , m_apiService(apiService)
    , m_cryptoService(cryptoService)
    , m_index(index) {
    qRegisterMetaType<WorkerFailure>();
    qRegisterMetaType<RegisterNoltDto>();
    m_clock.start();
}

AsyncProcessor::~AsyncProcessor() = default;

// ---- job list ----------------------------------------------------------------------------

quint64 AsyncProcessor::appendJob(const QString &name) {
    AsyncJob job;
    job.id = m_nextId++;
    job.name = name;
    m_jobs.append(job);
    m_names.insert(job.id, name);
    emit changed();
    return job.id;
}

AsyncJob *AsyncProcessor::findJob(quint64 id) {
    for (AsyncJob &job : m_jobs) {
        if (job.id == id)
            return &job;
    }
    return nullptr;
}

void AsyncProcessor::setState(quint64 id, JobState state) {
    if (AsyncJob *job = findJob(id)) {
        job->state = state;
        emit changed();
    }
}

void AsyncProcessor::setProgress(quint64 id, double progress, bool announceNow) {
    AsyncJob *job = findJob(id);
    if (!job || job->isFinished())
        return;
    job->progress = progress;
    if (job->state != JobState::inProgress)
        job->state = JobState::inProgress;
    // Transfers report every chunk; the listeners hear of it at most about 30 times a second.
    const qint64 now = m_clock.elapsed();
    auto last = m_lastProgressAnnouncement.find(id);
    if (announceNow || last == m_lastProgressAnnouncement.end() ||
        now - *last >= kProgressIntervalMs) {
        m_lastProgressAnnouncement.insert(id, now);
        emit changed();
    } else if (!m_progressPending) {
        m_progressPending = true;
        QTimer::singleShot(kProgressIntervalMs, this, &AsyncProcessor::flushProgress);
    }
}

void AsyncProcessor::flushProgress() {
    if (!m_progressPending)
        return;
    m_progressPending = false;
    emit changed();
}

void AsyncProcessor::complete(quint64 id, const QString &message) {
    m_lastProgressAnnouncement.remove(id);
    const QString name = m_names.take(id);
    if (AsyncJob *job = findJob(id)) {
        job->state = JobState::completed;
        job->progress = 1.0;
        emit changed();
    }
    // Shown also for a job that has been dismissed meanwhile.
    showNotice(name, message);
}

void AsyncProcessor::fail(quint64 id, const UserText &reason) {
    m_lastProgressAnnouncement.remove(id);
    m_names.remove(id);
    if (AsyncJob *job = findJob(id)) {
        job->state = JobState::failed;
        job->error = reason;
        emit changed();
    }
}

void AsyncProcessor::showNotice(const QString &name, const QString &message) {
    if (!m_notificationCallback)
        return;
    m_notificationCallback(m_labelTask + QStringLiteral(" '") + name + QStringLiteral("' ") +
                           m_labelCompletedSuccessfully + QLatin1Char(' ') + message);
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
    for (AsyncJob &job : m_jobs)
        job.seen = true;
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

// ---- workers ------------------------------------------------------------------------------

void AsyncProcessor::startWorker(quint64 id, std::function<void(WorkerChannel *)> work,
                                 std::function<void(const QVariant &)> onMessage) {
    // The send end belongs to no object of this side; it is deleted once its thread has ended,
    // after the worker's last message.
    auto *channel = new WorkerChannel();
    auto *receiver = new QObject(this);
    connect(
        channel, &WorkerChannel::message, receiver,
        [onMessage = std::move(onMessage)](const QVariant &value) { onMessage(value); },
        Qt::QueuedConnection);
    QThread *thread = QThread::create([work = std::move(work), channel] {
        lowerCurrentThreadPriority(5);
        work(channel);
    });
    if (!thread) {
        delete receiver;
        delete channel;
        throw GeneralError(QStringLiteral("Could not create a worker"));
    }
    connect(thread, &QThread::finished, channel, &QObject::deleteLater);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    m_channels.insert(id, receiver);
    // Below the user-interface thread where the platform honours thread priorities (and by
    // nice value on Linux, above).
    thread->start(QThread::LowPriority);
}

void AsyncProcessor::closeChannel(quint64 id) {
    if (QObject *receiver = m_channels.take(id))
        receiver->deleteLater();
}

// ---- sealing ------------------------------------------------------------------------------

QCoro::Task<> AsyncProcessor::createNolt(QString label, QString noltId, QString noltName,
                                         QString description, QList<FileModel> files,
                                         bool isDescriptionPublic, bool isNamePublic,
                                         QStringList licensesToAdd, QString outputFile,
                                         QStringList people, bool sendInvites, bool upload) {
    QPointer<AsyncProcessor> self(this);
    ApiService &api = m_apiService;
    const QString name = label + QStringLiteral(" - ") + noltName;
    const quint64 id = appendJob(name);
    // The output is claimed at once, so that no other creation writes it meanwhile.
    m_sealingJobs[id].outputFile = outputFile;
    try {
        NoltSealer::Input input;
        input.serverName = co_await api.getServerName();
        const std::optional<QString> orgId = co_await api.getOrgId();
        const std::optional<QString> userId = co_await api.getUserId();
        input.orgId = orgId.value_or(QString());
        input.userId = userId.value_or(QString());
        if (!self)
            co_return;
        input.noltId = noltId;
        input.noltName = noltName;
        input.description = description;
        input.isNamePublic = isNamePublic;
        input.isDescriptionPublic = isDescriptionPublic;
        input.files = files;
        input.people = people;
        input.outputFile = outputFile;
        input.keepOutputCached = upload;

        SealingJob sealing;
        sealing.name = name;
        sealing.noltId = noltId;
        sealing.noltName = noltName;
        sealing.outputFile = outputFile;
        sealing.sendInvites = sendInvites;
        sealing.licensesToAdd = licensesToAdd;
        sealing.upload = upload;
        m_sealingJobs[id] = sealing;
        startWorker(
            id, [input](WorkerChannel *channel) { _processCreateNoltInWorker(input, channel); },
            [this, id](const QVariant &message) { onSealingMessage(id, message); });
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!self)
            co_return;
        m_sealingJobs.erase(id);
        fail(id, userErrorText(error));
        logFailure(QStringLiteral("Failed creating NOLT"), error);
    }
}

bool AsyncProcessor::isWritingTo(const QString &path) const {
    const QFileInfo target(path);
    const QString canonical = target.canonicalFilePath();
    const QString absolute = QDir::cleanPath(target.absoluteFilePath());
    for (const auto &[id, job] : m_sealingJobs) {
        const QFileInfo output(job.outputFile);
        if (QDir::cleanPath(output.absoluteFilePath()) == absolute)
            return true;
        if (!canonical.isEmpty() && output.canonicalFilePath() == canonical)
            return true;
    }
    return false;
}

void AsyncProcessor::_processCreateNoltInWorker(NoltSealer::Input input, WorkerChannel *channel) {
    ProgressThrottle throttle(*channel);
    try {
        NoltSealer sealer(std::move(input),
                          [&throttle](double fraction) { throttle.report(fraction); });
        const RegisterNoltDto record = sealer.sealBlocking();
        throttle.flush();
        channel->send(QVariant::fromValue(record));
        channel->send(kCompleted);
    } catch (...) {
        throttle.discard();
        channel->send(0.0);
        channel->send(QVariant::fromValue(WorkerFailure{errorText(std::current_exception()),
                                                        currentStackTrace(),
                                                        userErrorText(std::current_exception())}));
        channel->send(kFailed);
    }
}

void AsyncProcessor::onSealingMessage(quint64 id, const QVariant &message) {
    auto sealing = m_sealingJobs.find(id);
    if (sealing == m_sealingJobs.end())
        return; // the job has already failed
    if (message.typeId() == QMetaType::Double) {
        setProgress(id, message.toDouble(), true);
    } else if (message.metaType() == QMetaType::fromType<RegisterNoltDto>()) {
        // The sealed file is complete; the job stays in progress until the server knows it.
        _registerNolt(id, message.value<RegisterNoltDto>());
    } else if (message.metaType() == QMetaType::fromType<WorkerFailure>()) {
        sealing->second.failure = message.value<WorkerFailure>();
    } else if (message.typeId() == QMetaType::QString && message.toString() == kCompleted) {
        closeChannel(id);
        sealing->second.sealed = true;
        if (sealing->second.registered)
            finishSealingJob(id);
    } else if (message.typeId() == QMetaType::QString && message.toString() == kFailed) {
        closeChannel(id);
        const WorkerFailure failure = sealing->second.failure;
        m_sealingJobs.erase(sealing);
        fail(id, failure.reason);
        logFailure(QStringLiteral("Failed creating NOLT"), failure.error, failure.stackTrace);
    }
}

QCoro::Task<> AsyncProcessor::_registerNolt(quint64 id, RegisterNoltDto record) {
    QPointer<AsyncProcessor> self(this);
    ApiService &api = m_apiService;
    LocalNoltIndex &index = m_index;
    const SealingJob sealing = m_sealingJobs.at(id);
    try {
        record.sendInvites = sealing.sendInvites;
        co_await api.registerNolt(record);
        co_await api.addLicenses(sealing.noltId, sealing.licensesToAdd);
        // Arguments are named locals, never temporaries inside a co_await: g++ 12 may destroy
        // such temporaries twice.
        const LocalNoltModel entry{sealing.noltId, sealing.noltName, QDateTime::currentDateTime(),
                                   sealing.outputFile};
        co_await index.addOrUpdateNolt(entry);
        if (sealing.upload) {
            const UploadUrlResponseDto link = co_await api.getUploadLink();
            co_await api.uploadNolt(sealing.outputFile, sealing.noltId, record.hashsha1, link);
        }
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!self)
            co_return;
        // The sealed file stays where it is; the job reports the failure instead of success.
        closeChannel(id);
        m_sealingJobs.erase(id);
        fail(id, userErrorText(error));
        logFailure(QStringLiteral("Failed creating NOLT"), error);
        reportError(error);
        co_return;
    }
    if (!self)
        co_return;
    auto sealing_ = m_sealingJobs.find(id);
    if (sealing_ == m_sealingJobs.end())
        co_return;
    sealing_->second.registered = true;
    if (sealing_->second.sealed)
        finishSealingJob(id);
}

void AsyncProcessor::finishSealingJob(quint64 id) {
    auto sealing = m_sealingJobs.find(id);
    if (sealing == m_sealingJobs.end())
        return;
    m_sealingJobs.erase(sealing);
    complete(id);
}

// ---- upload -------------------------------------------------------------------------------

QCoro::Task<> AsyncProcessor::uploadNolt(QString label, QString noltId, QString noltName,
                                         QString path, QString expectedHash) {
    const quint64 id = appendJob(label + QStringLiteral(" - ") + noltName);
    runUpload(id, noltId, path, expectedHash); // runs on without being awaited
    co_return;
}

QCoro::Task<> AsyncProcessor::runUpload(quint64 id, QString noltId, QString path,
                                        QString expectedHash) {
    QPointer<AsyncProcessor> self(this);
    ApiService &api = m_apiService;
    const CryptoService crypto = m_cryptoService;
    setState(id, JobState::inProgress);
    try {
        const QString sha256 = co_await crypto.hashFileSha256(path);
        // A missing file hashes to "": never a match, whatever was registered.
        if (sha256.isEmpty() || sha256.compare(expectedHash, Qt::CaseInsensitive) != 0)
            throw FileCorruptedException(
                QStringLiteral("This NOLT file does not match the one previously registered"),
                ErrorTexts::noltDoesNotMatchRegistered());
        const QString sha1 = co_await crypto.hashFileSha1(path);
        const UploadUrlResponseDto link = co_await api.getUploadLink();
        const ProgressCallback onProgress = [self, id](double fraction) {
            if (self)
                self->setProgress(id, fraction);
        };
        co_await api.uploadNolt(path, noltId, sha1, link, onProgress);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!self)
            co_return;
        fail(id, userErrorText(error));
        logFailure(QStringLiteral("Failed upload NOLT in async processor"), error);
        if (self)
            emit self->uploadFinished(noltId, false);
        co_return;
    }
    if (self) {
        complete(id);
        if (self)
            emit self->uploadFinished(noltId, true);
    }
}

// ---- download -----------------------------------------------------------------------------

bool AsyncProcessor::isSafeFileName(const QString &name) {
    return SafeFileName::isSafe(name);
}

QString AsyncProcessor::downloadTargetPath(const QString &documentsDir, const QString &noltId) {
    QString folder = documentsDir;
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    folder += QLatin1Char('/') + AppPaths::documentsFolderName();
    if (isSafeFileName(noltId))
        return folder + QLatin1Char('/') + noltId + QStringLiteral(".nolt");

    // An id that is no plain file name: keep what is harmless, replace the rest, and add a digest
    // of the whole id so that two different ids never share a file.
    QString name = SafeFileName::make(noltId, SafeFileName::Unsafe::replaced, 64);
    const QByteArray digest =
        QCryptographicHash::hash(noltId.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    if (name.isEmpty() || SafeFileName::isReservedDeviceName(name))
        name = QStringLiteral("nolt");
    return folder + QLatin1Char('/') + name + QLatin1Char('-') + QString::fromLatin1(digest) +
           QStringLiteral(".nolt");
}

QCoro::Task<> AsyncProcessor::downloadNolt(QString label, QString noltId, QString noltName) {
    const quint64 id = appendJob(label + QStringLiteral(" - ") + noltName);
    runDownload(id, noltId, noltName); // runs on without being awaited
    co_return;
}

QCoro::Task<> AsyncProcessor::runDownload(quint64 id, QString noltId, QString noltName) {
    QPointer<AsyncProcessor> self(this);
    ApiService &api = m_apiService;
    LocalNoltIndex &index = m_index;
    setState(id, JobState::inProgress);
    QString target;
    try {
        target = downloadTargetPath(AppPaths::documentsDir(), noltId);
        const QString folder = QFileInfo(target).absolutePath();
        if (!QDir().mkpath(folder))
            throw FileSystemError(QStringLiteral("Could not create the folder %1").arg(folder),
                                  ErrorTexts::cannotCreateFolder(folder));
        // Written to a temporary file beside the target and renamed over it only when complete,
        // so a failed download leaves an earlier file in place.
        const ProgressCallback onProgress = [self, id](double fraction) {
            if (self)
                self->setProgress(id, fraction);
        };
        co_await api.downloadNoltToFile(noltId, target, onProgress);
        const LocalNoltModel entry{noltId, noltName, QDateTime::currentDateTime(), target};
        co_await index.addOrUpdateNolt(entry);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!self)
            co_return;
        fail(id, userErrorText(error));
        const QString text = errorText(error);
        logFailure(text, text, currentStackTrace());
        if (self)
            emit self->downloadFinished(noltId, false);
        co_return;
    }
    if (self) {
        complete(id, target);
        if (self)
            emit self->downloadFinished(noltId, true);
    }
}

// ---- extraction ---------------------------------------------------------------------------

QCoro::Task<> AsyncProcessor::extractFileFromNolt(QString label, QString noltId, QString noltPath,
                                                  FileModel file, QString targetPath) {
    QPointer<AsyncProcessor> self(this);
    ApiService &api = m_apiService;
    const quint64 id = appendJob(label + QStringLiteral(" - ") + file.name);
    try {
        const KeyResponseDto key = co_await api.getObjectKey(noltId, file.objectId);
        if (!self)
            co_return;
        const auto &parameters = key.encryptionParameters;
        if (!parameters.contains(QStringLiteral("key")) ||
            !parameters.contains(QStringLiteral("iv")))
            throw GeneralError(QStringLiteral("The object's key record holds no key or no vector"),
                               ErrorTexts::unusableKey());
        ExtractionMessage message{noltPath, file, targetPath,
                                  parameters.value(QStringLiteral("key")),
                                  parameters.value(QStringLiteral("iv"))};
        startWorker(
            id,
            [message](WorkerChannel *channel) { _processExtractFileInWorker(message, channel); },
            [this, id](const QVariant &value) { onExtractionMessage(id, value); });
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!self)
            co_return;
        fail(id, userErrorText(error));
        logFailure(QStringLiteral("Failed extracting file from NOLT"), error);
    }
}

void AsyncProcessor::_processExtractFileInWorker(ExtractionMessage message,
                                                 WorkerChannel *channel) {
    ProgressThrottle throttle(*channel);
    try {
        KeyResponseDto key;
        key.encryptionType = QStringLiteral("AES256");
        key.encryptionParameters.insert(QStringLiteral("key"), message.keyBase64);
        key.encryptionParameters.insert(QStringLiteral("iv"), message.ivBase64);
        const NoltObjectReader::Object object = NoltFileExtractor::objectFor(message.file, key);

        // Streamed into a temporary file beside the target, which replaces the target only
        // once the whole content has been decrypted and verified.
        const qint64 size = message.file.size;
        // Progress is plaintext bytes over the encrypted length: a compressed file passes 1.
        NoltFileExtractor::extractToFileBlocking(
            message.noltPath, object, message.targetPath, {}, [&](qint64 written) {
                if (size > 0)
                    throttle.report(double(written) / double(size));
            });
        throttle.flush();
        channel->send(kCompleted);
    } catch (...) {
        throttle.discard();
        channel->send(QVariant::fromValue(WorkerFailure{errorText(std::current_exception()),
                                                        currentStackTrace(),
                                                        userErrorText(std::current_exception())}));
        channel->send(kFailed);
    }
}

void AsyncProcessor::onExtractionMessage(quint64 id, const QVariant &message) {
    if (message.typeId() == QMetaType::Double) {
        setProgress(id, message.toDouble(), true);
    } else if (message.metaType() == QMetaType::fromType<WorkerFailure>()) {
        const WorkerFailure failure = message.value<WorkerFailure>();
        closeChannel(id);
        fail(id, failure.reason);
        logFailure(QStringLiteral("Failed extracting file from NOLT"), failure.error,
                   failure.stackTrace);
    } else if (message.typeId() == QMetaType::QString && message.toString() == kCompleted) {
        closeChannel(id);
        complete(id);
    }
}
