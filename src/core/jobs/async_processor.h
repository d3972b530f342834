#pragma once

#include "format/crypto_service.h"
#include "jobs/cancel_token.h"
#include "jobs/seal_request.h"
#include "jobs/transfer_meter.h"
#include "models/async_job.h"
#include "models/file_model.h"
#include "models/register_nolt_dto.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <map>
#include <optional>

class ApiService;
class LocalNoltIndex;

// The long operations of the program as jobs the user can follow: sealing a new Nolt (then
// registering and optionally uploading it), uploading a Nolt file, downloading a Nolt and
// extracting contained files. Sealing and extraction run on threads of their own that share
// nothing with this side; the server calls, uploads and downloads run here, on the
// user-interface thread. Every change of the job list is announced with changed(). Any number of
// jobs may run at once.
//
// Each job reports its phase with its own figures (bytes, speed, time left) and ends completed
// with a result or failed with a failure. A running job can be cancelled: it then fails as
// cancelled and leaves nothing behind (no partial file, no Nolt registered without its upload).
class AsyncProcessor : public QObject {
    Q_OBJECT
public:
    // Shows a completion notice: the job as it completed and the notice's text.
    using NotificationCallback = std::function<void(const AsyncJob &job, const QString &text)>;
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
    // The listed job with this id.
    std::optional<AsyncJob> job(quint64 id) const;

    // Each of these starts a job and answers its id once it has been started.
    QCoro::Task<quint64> createNolt(SealRequest request);
    // Uploads a registered Nolt file; `expectedHash` is the registered SHA-256.
    QCoro::Task<quint64> uploadNolt(QString label, QString noltId, QString noltName, QString path,
                                    QString expectedHash);
    // Downloads a Nolt into the documents folder.
    QCoro::Task<quint64> downloadNolt(QString label, QString noltId, QString noltName);
    // Extracts `file` of the Nolt at `noltPath` into `targetPath`, which it replaces.
    QCoro::Task<quint64> extractFileFromNolt(QString label, QString noltId, QString noltPath,
                                             FileModel file, QString targetPath);
    // Extracts `files` into `folder`, each under its folder path inside the Nolt (see
    // ExtractionPlan); files whose extraction is not permitted are skipped unless
    // `mayExtractAll`. The job is named label + " - " + `subject`.
    QCoro::Task<quint64> extractFilesFromNolt(QString label, QString subject, QString noltId,
                                              QString noltPath, QList<FileModel> files,
                                              QString folder, bool mayExtractAll);

    // Stops a running job; it fails as cancelled once what it made is removed. Nothing for a
    // finished or unknown job, or one past the point where it can be stopped.
    void cancelJob(quint64 id);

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

signals:
    void changed();
    // A job completed or failed (cancelled included), also after its dismissal.
    void jobFinished(const AsyncJob &job);
    // An upload or download job of a Nolt has finished, well or not.
    void uploadFinished(const QString &noltId, bool succeeded);
    void downloadFinished(const QString &noltId, bool succeeded);

private:
    // What this side keeps of a job that has not ended.
    struct Running {
        QString name;
        JobKind kind = JobKind::seal;
        CancelToken cancel;
        TransferMeter meter;
        // The share of the whole job before the current phase, and the current phase's share.
        double phaseStart = 0.0;
        double phaseWeight = 1.0;
        // Past this point (the upload registered) "Cancel" changes nothing.
        bool pastReturn = false;
        QString outputFile; // a sealing job's Nolt file
    };

    quint64 appendJob(JobKind kind, const QString &name, bool cancellable);
    AsyncJob *findJob(quint64 id);
    Running *running(quint64 id);
    // Starts a phase that makes up `weight` of the job after `start`, with `total` bytes.
    void beginPhase(quint64 id, JobPhase phase, double start, double weight, qint64 total = 0);
    // The phase's bytes done (speed and time left follow).
    void reportBytes(quint64 id, qint64 done, qint64 total);
    void reportFiles(quint64 id, int done, int total);
    void setNotCancellable(quint64 id);
    void announceProgress(quint64 id, bool now);
    void complete(quint64 id, JobResult result, const QString &message = {});
    // The job becomes failed: cancelled when its cancel was asked for, else with the error.
    void fail(quint64 id, std::exception_ptr error, const QString &logMessage);
    void finish(quint64 id);
    void showNotice(const AsyncJob &job, const QString &message);
    void reportError(std::exception_ptr error);
    void flushProgress();

    QCoro::Task<> runSeal(quint64 id, SealRequest request);
    // Removes what a cancelled creation made: its registration and its Nolt file.
    QCoro::Task<> undoSeal(SealRequest request, bool sealed, bool registered);
    QCoro::Task<> runUpload(quint64 id, QString noltId, QString path, QString expectedHash);
    QCoro::Task<> runDownload(quint64 id, QString noltId, QString noltName);
    QCoro::Task<> runExtraction(quint64 id, QString noltId, QString noltPath,
                                QList<FileModel> files, QString folder, bool mayExtractAll,
                                std::optional<QString> singleTarget);
    // Reads the file's SHA-256 and SHA-1 for an upload, reporting the bytes read.
    QCoro::Task<std::pair<QString, QString>> digestsForUpload(quint64 id, QString path);
    // The callback a transfer reports its share of `total` bytes through.
    std::function<void(double)> bytesReporter(quint64 id, qint64 total);

    ApiService &m_apiService;
    CryptoService m_cryptoService;
    LocalNoltIndex &m_index;
    NotificationCallback m_notificationCallback;
    ErrorHandler m_errorHandler;
    QString m_labelTask = QStringLiteral("Task");
    QString m_labelCompletedSuccessfully = QStringLiteral("completed successfully!");
    QList<AsyncJob> m_jobs;
    quint64 m_nextId = 1;
    std::map<quint64, Running> m_running; // also of dismissed jobs, until they end
    QElapsedTimer m_clock;
    QHash<quint64, qint64> m_lastProgressAnnouncement; // per job, ms on m_clock
    bool m_progressPending = false;
};
