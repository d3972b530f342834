/*
 * Writes a Nolt file through a SaveFileStream and keeps the SHA-256 and SHA-1 of every byte
 * written, each hashed on its own serial worker so hashing does not hold up the disk. sha256() and
 * sha1() drain their worker before reading, so they cover everything written before they are
 * called.
 */
#include "format/nolt_output_writer.h"

#include "exceptions/halvora_exception.h"
#include "l10n/error_texts.h"

NoltOutputWriter::NoltOutputWriter(const QString &path, SaveFileStream::Cache cache)
    : m_file(path, cache) {
    if (!m_file.open())
        throw FileSystemError(
            QStringLiteral("Cannot create the Nolt file '%1': %2").arg(path, m_file.errorString()),
            ErrorTexts::cannotWriteFile(path, m_file.errorString()));
}

void NoltOutputWriter::write(const QByteArray &bytes) {
    // Empty writes return before touching the file or the workers.
    if (bytes.isEmpty())
        return;
    if (!m_file.write(bytes))
        throw FileSystemError(QStringLiteral("Cannot write the Nolt file '%1': %2")
                                  .arg(m_file.fileName(), m_file.errorString()),
                              ErrorTexts::cannotWriteFile(m_file.fileName(), m_file.errorString()));
    // Hashing is queued only after the file write succeeded. Each task captures the bytes by
    // value, so the caller may reuse its array once write returns.
    m_sha256Worker.post([this, bytes] { m_sha256.update(bytes); });
    m_sha1Worker.post([this, bytes] { m_sha1.update(bytes); });
}

QString NoltOutputWriter::sha256() {
    m_sha256Worker.drain();
    return m_sha256.hexResult();
}

QString NoltOutputWriter::sha1() {
    m_sha1Worker.drain();
    return m_sha1.hexResult();
}

void NoltOutputWriter::commit() {
    if (!m_file.commit())
        throw FileSystemError(QStringLiteral("Cannot save the Nolt file '%1': %2")
                                  .arg(m_file.fileName(), m_file.errorString()),
                              ErrorTexts::cannotWriteFile(m_file.fileName(), m_file.errorString()));
}
