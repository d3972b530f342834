#pragma once

#include <QByteArray>
#include <QString>

// Writes `bytes` to `path` in one step: into a temporary file beside it that replaces the file
// only once everything is written, so a failure never leaves a half-written file where a good
// one was expected. Throws FileSystemError ("Cannot write PATH: reason") when that fails.
void writeFileAtomically(const QString &path, const QByteArray &bytes);
