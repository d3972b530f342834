/*
 * Writes through QSaveFile, which fills a temporary file and replaces the target only on commit;
 * each failure throws FileSystemError with a technical text and a user text.
 */
#include "platform/atomic_file_write.h"

#include "exceptions/halvora_exception.h"
#include "l10n/error_texts.h"

#include <QSaveFile>

void writeFileAtomically(const QString &path, const QByteArray &bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileSystemError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()),
                              ErrorTexts::cannotWriteFile(path, file.errorString()));
    if (file.write(bytes) != bytes.size()) {
        // The error text is captured before cancelWriting, after which a commit no longer writes
        // to the target.
        const QString error = file.errorString();
        file.cancelWriting();
        throw FileSystemError(QStringLiteral("Cannot write %1: %2").arg(path, error),
                              ErrorTexts::cannotWriteFile(path, error));
    }
    if (!file.commit())
        throw FileSystemError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()),
                              ErrorTexts::cannotWriteFile(path, file.errorString()));
}
