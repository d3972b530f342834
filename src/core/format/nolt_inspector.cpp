/*
 * Opens a Nolt file, reads at most its first 4096 bytes and parses them as the header. Any
 * failure, whether opening, reading or parsing, is rethrown as one GeneralError carrying the
 * underlying message and its user text.
 */
#include "format/nolt_inspector.h"

#include "exceptions/halvora_exception.h"
#include "l10n/error_texts.h"

#include <QFile>

NoltFileHeader NoltInspector::readHeader(const QString &path) {
    try {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw FileSystemError(
                QStringLiteral("Cannot open %1: %2").arg(path, file.errorString()),
                ErrorTexts::cannotOpenFile(path, file.errorString()));
        const QByteArray block = file.read(NoltFileHeader::kSize);
        // A file shorter than the header gives a short block, not a read error, so parse rejects
        // it by its size; only a device error counts as a failed read.
        if (block.isNull() && file.error() != QFileDevice::NoError)
            throw FileSystemError(
                QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()),
                ErrorTexts::cannotReadFile(path, file.errorString()));
        return NoltFileHeader::parse(block);
    } catch (const std::exception &e) {
        // The user reads what went wrong underneath: the file or its header.
        throw GeneralError(QStringLiteral("Error reading NOLT header file: ") +
                               QString::fromUtf8(e.what()),
                           userErrorText(std::current_exception()));
    }
}

QCoro::Task<NoltFileHeader> NoltInspector::fromFile(QString path) {
    co_return readHeader(path);
}
