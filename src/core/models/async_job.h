#pragma once

#include "l10n/user_text.h"

#include "l10n/user_text.h"

#include <QMetaType>
#include <QString>
#include <QStringList>

#include <optional>

// The state of a background job, in the order the jobs page sorts and counts them. A job the
// user cancelled is failed, with a failure that says so.
enum class JobState { scheduled = 0, inProgress = 1, completed = 2, failed = 3 };

// What a job does.
enum class JobKind {
    seal,     // seal a new Nolt, register it and, when asked, upload it
    upload,   // upload a registered Nolt file
    download, // download a Nolt into the documents folder
    extract,  // extract one or several contained files of a Nolt
};

// The step a job is at; each has its own measure of progress.
enum class JobPhase {
    waiting,     // not started yet
    checking,    // reading a file's digests before an upload
    sealing,     // encrypting the files into the Nolt
    registering, // telling the server about the Nolt (or the upload)
    uploading,   // sending the Nolt to the object store
    downloading, // receiving the Nolt from the object store
    extracting,  // decrypting contained files to disk
};

// How far the current phase has come.
struct JobProgress {
    JobPhase phase = JobPhase::waiting;
    // Bytes of the phase done and in all; a total of 0 is not known. An extraction counts the
    // encrypted bytes read.
    qint64 bytesDone = 0;
    qint64 bytesTotal = 0;
    // Measured over the last seconds; 0 until there is a measure.
    double bytesPerSecond = 0.0;
    // Until the phase ends at the measured speed; absent until known.
    std::optional<qint64> secondsLeft;
    // An extraction of several files: those written so far and all it writes.
    int filesDone = 0;
    int filesTotal = 0;

    // The phase's share done, 0 to 1 (0 when its total is not known).
    double fraction() const {
        return bytesTotal > 0 ? qBound(0.0, double(bytesDone) / double(bytesTotal), 1.0) : 0.0;
    }
    bool operator==(const JobProgress &) const = default;
};

// What a completed job made.
struct JobResult {
    // The sealed or downloaded Nolt, the extracted file, or the folder files were extracted
    // into; empty for an upload.
    QString path;
    // Whether `path` is a folder the files went into (rather than one file).
    bool isFolder = false;
    int filesWritten = 0;
    // Contained files left out because their extraction is not permitted, by their paths
    // inside the Nolt.
    QStringList skipped;
    bool operator==(const JobResult &) const = default;
};

// Why a job failed.
struct JobFailure {
    // The user stopped it: nothing it made is left behind.
    bool cancelled = false;
    // Why, as the user reads it in the language in force (empty when cancelled).
    UserText error;
    bool operator==(const JobFailure &) const = default;
};

// One job as the jobs page shows it.
struct AsyncJob {
    // Identifies the job within its processor (for dismissal and cancelling); never shown.
    quint64 id = 0;
    JobKind kind = JobKind::seal;
    // The caller's label, " - ", and the subject (the Nolt's title or the contained file's name).
    QString name;
    // The whole job's share done: 0 at creation, exactly 1 when completed.
    double progress = 0.0;
    JobState state = JobState::scheduled;
    // Whether the jobs page has shown the job.
    bool seen = false;
    // The current phase and its figures.
    JobProgress detail;
    // Whether "Cancel" stops it now.
    bool cancellable = false;
    std::optional<JobResult> result;   // completed jobs
    std::optional<JobFailure> failure; // failed jobs

    bool isFinished() const { return state == JobState::completed || state == JobState::failed; }
    bool isCancelled() const { return failure && failure->cancelled; }

    bool operator==(const AsyncJob &) const = default;
};
