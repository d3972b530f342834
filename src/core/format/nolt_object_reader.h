#pragma once

#include <functional>

#include "format/crypto_service.h"

#include <QCoroTask>

// Reads and decrypts the byte range of one contained file of a Nolt file. Only that range is
// read; the next block is read on another thread while the current one is decrypted.
class NoltObjectReader {
public:
    struct Object {
        qint64 offset = 0; // counted from the end of the header
        qint64 size = 0;   // encrypted length
        bool compressed = false;
        QByteArray key;
        QByteArray iv;
        QString expectedSha256; // the object's registered "hash"; empty when unknown
    };

    // The bytes of the file at `path` from `start` up to, not including, `end`, in blocks. The file
    // is opened at the first pull; a file that ends early ends the sequence early.
    static ChunkSource _createLazyFileStream(QString path, qint64 start, qint64 end);
    // Hands every block of `source` to `consume`, reading the next block on another thread
    // while the current one is consumed. Returns the number of bytes read.
    static qint64 readAhead(const ChunkSource &source,
                            const std::function<void(const QByteArray &)> &consume);

    // Decrypts the object's byte range and hands its content to `onChunk` in order. With an
    // expected digest the content is verified: a mismatch throws FileCorruptedException (after
    // the content was handed on, so whoever keeps it must drop it then), and so does a Nolt file
    // that ends inside the range. `onProgress` gets the share of the range read.
    static void decryptBlocking(const QString &noltPath, const Object &object,
                                const ByteSink &onChunk,
                                const std::function<void(double)> &onProgress = {});
    // The whole plaintext in memory, decrypted on a worker thread: for files that are shown.
    static QCoro::Task<QByteArray> readContent(QString noltPath, Object object);
};
