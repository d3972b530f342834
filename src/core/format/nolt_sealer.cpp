/*
 * Builds a Nolt file and its registration record in one pass. The header block goes first, then
 * each input file encrypted under a new random key and IV, placed at the running offset after the
 * header. Progress is reported as 0.9 times the share of bytes processed. After the last file, the
 * whole-file SHA-256 and SHA-1 are read from the writer and the output is committed; a throw
 * before that leaves the writer to remove its temporary file.
 */
#include "format/nolt_sealer.h"

#include "exceptions/halvora_exception.h"
#include "format/nolt_header.h"
#include "format/nolt_output_writer.h"
#include "jobs/background_task.h"
#include "l10n/error_texts.h"

#include <QDateTime>

#include <filesystem>

// Copies the record fields known before sealing; the sealing user becomes both the creator and the
// only owner.
NoltSealer::NoltSealer(Input input, ProgressCallback onProgress, CryptoService cryptoService)
    : m_input(std::move(input))
    , m_onProgress(std::move(onProgress))
    , m_cryptoService(cryptoService) {
    m_record.orgId = m_input.orgId;
    m_record.noltId = m_input.noltId;
    m_record.name = m_input.noltName;
    m_record.description = m_input.description;
    m_record.createdBy = m_input.userId;
    m_record.owners = QStringList{m_input.userId};
    m_record.isNamePublic = m_input.isNamePublic;
    m_record.isDescriptionPublic = m_input.isDescriptionPublic;
}

QCoro::Task<RegisterNoltDto> NoltSealer::seal() {
    return runInBackground<RegisterNoltDto>([this] { return sealBlocking(); });
}

void NoltSealer::refuseOutputAmongInputs() const {
    // Compares file identity rather than text, so another spelling of an input's path or a link to
    // it is refused too. An error from equivalent, such as a missing output, counts as no match.
    const std::filesystem::path output = m_input.outputFile.toStdU16String();
    for (const FileModel &entry : m_input.files) {
        std::error_code error;
        if (std::filesystem::equivalent(output, entry.localPath.toStdU16String(), error))
            throw ArgumentError(
                QStringLiteral(
                    "The Nolt file cannot be written over '%1', one of the files being sealed")
                    .arg(entry.localPath),
                ErrorTexts::outputIsInput(entry.localPath));
    }
}

RegisterNoltDto NoltSealer::sealBlocking() {
    // A sealer is used only once. The flag is set before any work, so even a failed run cannot be
    // repeated.
    if (m_sealed)
        throw GeneralError(QStringLiteral("This Nolt has already been sealed"));
    m_sealed = true;
    refuseOutputAmongInputs();

    NoltFileHeader header;
    header.noltId = m_input.noltId;
    header.serverUrl = m_input.serverName;
    // The header is built before the output exists, so a header too large for its block throws
    // before any temporary file is made.
    const QByteArray headerBlock = header.toBytes();

    NoltOutputWriter output(m_input.outputFile, m_input.keepOutputCached
                                                    ? SaveFileStream::Cache::keep
                                                    : SaveFileStream::Cache::dropBehind);
    output.write(headerBlock);

    // total sums the recorded sizes, while processed counts encrypted bytes written, so the share
    // is approximate; e.g. for files of 300 and 700 bytes, 300 bytes processed give 0.9 * 300 /
    // 1000 = 0.27.
    qint64 total = 0;
    for (const FileModel &entry : m_input.files)
        total += entry.size;
    qint64 processed = 0;
    qint64 offset = 0;
    const auto onChunk = [&](qint64 n) {
        processed += n;
        // With nothing recorded to process (only empty files) there is no share to report.
        if (m_onProgress)
            m_onProgress(total > 0 ? 0.9 * double(processed) / double(total) : 0.0);
    };
    for (const FileModel &entry : m_input.files) {
        RegisterObjectDto object = _processFile(entry, output, offset, onChunk);
        // Each object's offset is the sum of the encrypted lengths before it, counted from the end
        // of the header, as the reader expects.
        offset += object.length;
        m_record.objects.append(std::move(object));
    }
    m_record.sharedWith.append(m_input.people);
    m_record.creationTimestamp = QDateTime::currentDateTimeUtc();
    // The digests are taken after the last write, so they cover the header and every encrypted
    // object.
    m_record.hash = output.sha256();
    m_record.hashsha1 = output.sha1();
    output.commit();
    return m_record;
}

RegisterObjectDto NoltSealer::_processFile(const FileModel &entry, NoltOutputWriter &output,
                                           qint64 offset,
                                           const std::function<void(qint64)> &onChunk) {
    RegisterObjectDto object;
    object.objectStoreId = QString();
    object.objectId = m_cryptoService.createId();
    object.path = entry.folderPath;
    object.name = entry.name;
    object.description = entry.description;
    object.mimeType = entry.mimeType;
    object.compressed = entry.compressed;
    object.isPublic = entry.isPublic;
    object.allowExtraction = entry.allowExtraction;
    object.encryptionType = QStringLiteral("AES256");
    object.keyRequests = 0;
    object.offset = offset;

    // Each object gets its own 32-byte key and 16-byte IV, stored base64-encoded in its record.
    const QByteArray key = CryptoService::randomBytes(32);
    const QByteArray iv = CryptoService::randomBytes(16);
    object.encryptionParameters.insert(QStringLiteral("key"), QString::fromLatin1(key.toBase64()));
    object.encryptionParameters.insert(QStringLiteral("iv"), QString::fromLatin1(iv.toBase64()));

    // The file's own digest is computed on another thread from the blocks as they are read.
    Digest contentDigest(Digest::Algorithm::sha256);
    // The posted tasks refer to contentDigest on this frame, so the worker must be drained before
    // the digest is read or this frame returns.
    SerialWorker contentWorker(4, SerialWorker::Priority::background);
    object.length = CryptoService::encryptFileBlocking(
        entry.compressed, entry.localPath, iv, key,
        [&](const QByteArray &chunk) {
            output.write(chunk);
            onChunk(chunk.size());
        },
        [&](const QByteArray &block) {
            contentWorker.post([&contentDigest, block] { contentDigest.update(block); });
        });
    contentWorker.drain();
    object.hash = contentDigest.hexResult();
    // encryptedHash receives the same content digest as hash.
    object.encryptedHash = object.hash;
    return object;
}
