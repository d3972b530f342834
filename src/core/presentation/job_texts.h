#pragma once

#include "models/async_job.h"

#include <QString>

// How a job's phase and figures read on the jobs page, in the current language.
namespace JobTexts {

// "Sealing", "Uploading", … ; empty for a job waiting to start.
QString phase(JobPhase phase);
// A duration as a clock: "0:05", "2:35", "1:05:00".
QString duration(qint64 seconds);
// The running job's line: "Uploading · 12.3 MB of 50.0 MB · 8.1 MB/s · 0:05 left", with the
// files of an extraction of several ("Files: 3 of 200"). Empty when there is nothing to tell.
QString progressLine(const AsyncJob &job);
// The finished job's line: "Cancelled", the files left out of an extraction, or empty.
QString outcomeLine(const AsyncJob &job);

} // namespace JobTexts
