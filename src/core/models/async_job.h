#pragma once

#include "l10n/user_text.h"

#include <QMetaType>
#include <QString>

// The state of a background job, in the order the jobs page sorts and counts them.
enum class JobState { scheduled = 0, inProgress = 1, completed = 2, failed = 3 };

// One job as the jobs page shows it.
struct AsyncJob {
    // Identifies the job within its processor (for dismissal); never shown.
    quint64 id = 0;
    // The caller's label, " - ", and the subject (the Nolt's title or the contained file's name).
    QString name;
    // 0 at creation, exactly 1 when completed; an extraction of a compressed file passes 1.
    double progress = 0.0;
    JobState state = JobState::scheduled;
    // Whether the jobs page has shown the job.
    bool seen = false;
    // Why a failed job failed, in the user's words; empty otherwise.
    UserText error;

    bool isFinished() const { return state == JobState::completed || state == JobState::failed; }

    bool operator==(const AsyncJob &) const = default;
};
