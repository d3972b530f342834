#pragma once

#include "format/crypto_service.h"
#include "format/nolt_sealer.h"
#include "models/async_job.h"
#include "models/file_model.h"
#include "models/register_nolt_dto.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <map>

class ApiService;
class LocalNoltIndex;
class WorkerChannel;

// The long operations of the program as jobs the user can follow: sealing a new Nolt (then
// registering and optionally uploading it), uploading a Nolt file, downloading a Nolt and
// extracting one contained file. Sealing and extraction run in background threads of their own
// that share nothing with this side and only send messages back; the server calls, uploads and
// downloads run here, on the user-interface thread. Every change of the job list is announced
// with changed(). Any number of jobs may run at once.
class AsyncProcessor : public QObject {
    Q_OBJECT
public:
    using NotificationCallback = std::function<void(const QString &)>;
    using ErrorHandler = std::function<void(std::exception_ptr)>;

    // The API client and the index must outlive the processor.
    AsyncProcessor(ApiService &apiService, CryptoService cryptoService, LocalNoltIndex &index,
                   QObject *parent = nullptr);
    ~AsyncProcessor() override;

    // Whether a sealing job that has not ended yet writes the file at `path` (the same file,
    // however the path is written).
    bool isWritingTo(const QString &path) const;

    // A copy of the job list, oldest first.
    QList<AsyncJob> jobs() const { return m_jobs; }

    // Starts a sealing job; completes once its worker has been started.
    QCoro::Task<> createNolt(QString label, QString noltId, QString noltName, QString description,
                             QList<FileModel> files, bool isDescriptionPublic, bool isNamePublic,
                             QStringList licensesToAdd, QString outputFile, QStringList people,
                             bool sendInvites, bool upload);
    // Starts an upload job; completes at once. `expectedHash` is the registered SHA-256.
    QCoro::Task<> uploadNolt(QString label, QString noltId, QString noltName, QString path,
                             QString expectedHash);
    // Starts a download job into the documents folder; completes at once.
    QCoro::Task<> downloadNolt(QString label, QString noltId, QString noltName);
    // Starts an extraction job of `file` of the Nolt at `noltPath` into `targetPath`; completes
    // once its worker has been started (or the job has failed).
    QCoro::Task<> extractFileFromNolt(QString label, QString noltId, QString noltPath,
                                      FileModel file, QString targetPath);

    // The two fixed texts of the completion notice ("Task", "completed successfully!").
    void setLabels(QString task, QString completedSuccessfully);
    void setSeenJobs();
    // Removes the job with the same id. A dismissed job is not stopped; its notice still shows.
    void dismissJob(const AsyncJob &job);
    void dismissAll();

    // Shows the completion notices; may be assigned (or cleared) at any time.
    void setNotificationCallback(NotificationCallback callback) {
        m_notificationCallback = std::move(callback);
    }
    // Where the error of a failed registration or upload after sealing goes besides the job
    // and the log: the application's error dialog. Unset, it is only logged.
    void setErrorHandler(ErrorHandler handler) { m_errorHandler = std::move(handler); }

    // Where a downloaded Nolt is written: the program's folder in the documents folder + the id
    // + ".nolt", with a sanitised name when the id is not a plain, safe file name.
    static QString downloadTargetPath(const QString &documentsDir, const QString &noltId);
    static bool isSafeFileName(const QString &name);

    // The worker bodies; they run on their own threads and talk only through `channel`.
    static void _processCreateNoltInWorker(NoltSealer::Input input, WorkerChannel *channel);
    struct ExtractionMessage {
        QString noltPath;
        FileModel file;
        QString targetPath;
        QString keyBase64;
        QString ivBase64;
    };
    static void _processExtractFileInWorker(ExtractionMessage message, WorkerChannel *channel);

signals:
    void changed();
    // An upload or download job of a Nolt has finished, well or not.
    void uploadFinished(const QString &noltId, bool succeeded);
    void downloadFinished(const QString &noltId, bool succeeded);

private:
    struct SealingJob; // what the user-interface side keeps of a running sealing job

    quint64 appendJob(const QString &name);
    AsyncJob *findJob(quint64 id);
    void setState(quint64 id, JobState state);
    void setProgress(quint64 id, double progress, bool announceNow = false);
    void complete(quint64 id, const QString &message = {});
    // The job becomes failed; `reason` is what its row shows.
    void fail(quint64 id, const UserText &reason);
    void showNotice(const QString &name, const QString &message);
    void reportError(std::exception_ptr error);
    void flushProgress();

    // Starts `work` on a new thread; messages it sends reach `onMessage` here, in order.
    // Returns the receiving context (delete it to close the channel).
    void startWorker(quint64 id, std::function<void(WorkerChannel *)> work,
                     std::function<void(const QVariant &)> onMessage);
    void closeChannel(quint64 id);

    void onSealingMessage(quint64 id, const QVariant &message);
    void onExtractionMessage(quint64 id, const QVariant &message);
    QCoro::Task<> _registerNolt(quint64 id, RegisterNoltDto record);
    void finishSealingJob(quint64 id);

    QCoro::Task<> runUpload(quint64 id, QString noltId, QString path, QString expectedHash);
    QCoro::Task<> runDownload(quint64 id, QString noltId, QString noltName);

    ApiService &m_apiService;
    CryptoService m_cryptoService;
    LocalNoltIndex &m_index;
    NotificationCallback m_notificationCallback;
    ErrorHandler m_errorHandler;
    QString m_labelTask = QStringLiteral("Task");
    QString m_labelCompletedSuccessfully = QStringLiteral("completed successfully!");
    QList<AsyncJob> m_jobs;
    quint64 m_nextId = 1;
    QHash<quint64, QString> m_names; // of unfinished jobs, also once dismissed (for the notice)
    QElapsedTimer m_clock;
    QHash<quint64, qint64> m_lastProgressAnnouncement; // per job, ms on m_clock
    bool m_progressPending = false;
    std::map<quint64, SealingJob> m_sealingJobs;
    QHash<quint64, QObject *> m_channels; // the receiving ends of open worker channels
};
