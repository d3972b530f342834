#pragma once

#include "exceptions/halvora_exception.h"
#include "format/nolt_object_reader.h"
#include "l10n/error_texts.h"
#include "models/file_model.h"
#include "models/key_response_dto.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class ApiService;
class CryptoService;

// A key record from the server that cannot decrypt anything: a missing entry, text that is not
// Base64, or a key or vector of the wrong length.
class KeyRecordError : public FormatError {
public:
    explicit KeyRecordError(const QString &message)
        : FormatError(message, ErrorTexts::unusableKey()) {}
    HALVORA_EXCEPTION_BOILERPLATE(KeyRecordError)
};

// Gives the content of one contained file of a Nolt: fetches its key from the server, reads
// exactly its byte range and decrypts it. A Nolt file that ends inside the range is reported
// as truncated, and content whose SHA-256 differs from the registered digest as corrupted,
// both with FileCorruptedException.
class NoltFileExtractor {
public:
    NoltFileExtractor(CryptoService &crypto, ApiService &api);

    // All plaintext in memory, for files that are shown inside the program.
    QCoro::Task<QByteArray> extractFileContent(FileModel file, QString noltId, QString noltPath);
    // The same, holding at most `limit` bytes: absent when the plaintext is longer (compressed
    // content can be much longer than its stored range).
    QCoro::Task<std::optional<QByteArray>> extractFileContentWithin(FileModel file, QString noltId,
                                                                    QString noltPath, qint64 limit);

    // Decrypts into a temporary file beside `targetPath`, renamed over it only when the content
    // is complete and verified; on failure the target stays as it was and the temporary file is
    // removed. Content that would pass the free space of the folder stops with
    // NotEnoughSpaceError. Answers the bytes written.
    // `beforeSaving`, when given, runs on the worker once the content is complete and verified,
    // just before it replaces the target; what it throws fails the extraction as any error does.
    QCoro::Task<qint64> extractFileToPath(FileModel file, QString noltId, QString noltPath,
                                          QString targetPath,
                                          std::function<void(double)> onProgress = {},
                                          std::function<void()> beforeSaving = {});

    // The parts for a worker that has the key already: decoding the key record and the
    // blocking decryption into a file, saved as extractFileToPath saves it. Both callbacks run
    // on the calling thread: `onProgress` with the share of the encrypted range read,
    // `onWritten` with the plaintext bytes written so far.
    static NoltObjectReader::Object objectFor(const FileModel &file, const KeyResponseDto &key);
    static qint64 extractToFileBlocking(const QString &noltPath,
                                        const NoltObjectReader::Object &object,
                                        const QString &targetPath,
                                        const std::function<void(double)> &onProgress = {},
                                        const std::function<void(qint64)> &onWritten = {},
                                        const std::function<void()> &beforeSaving = {});
    // Decrypts the object's range and hands the verified plaintext to `onChunk` in order.
    static void decryptVerifiedBlocking(const QString &noltPath,
                                        const NoltObjectReader::Object &object,
                                        const std::function<void(const QByteArray &)> &onChunk,
                                        const std::function<void(double)> &onProgress = {});

private:
    CryptoService &m_crypto;
    ApiService &m_api;
};
