#pragma once

#include "format/crypto_service.h"
#include "models/file_model.h"
#include "models/register_nolt_dto.h"
#include "models/register_object_dto.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class NoltOutputWriter;

// Writes a new Nolt file (header, then every file entry encrypted under a key and vector of its
// own) and produces its registration record. Each input file is read once and the output is never
// read back: the digests are computed on other threads while the bytes go by.
//
// The file is written to a temporary file beside `outputFile` and renamed over it only when the
// whole Nolt and its record are complete; on any failure an earlier file at `outputFile` stays
// as it was and nothing else is left behind.
class NoltSealer {
public:
    using ProgressCallback = std::function<void(double)>;

    struct Input {
        QString noltId;
        QString noltName;
        QString description;
        bool isNamePublic = false;
        bool isDescriptionPublic = false;
        QList<FileModel> files;
        QStringList people;
        QString outputFile;
        // The caller reads the whole Nolt next (an upload): keep it in the page cache. Otherwise
        // each written part leaves the cache once it is on the disk.
        bool keepOutputCached = false;
        QString serverName;
        QString orgId;
        QString userId;
    };

    NoltSealer(Input input, ProgressCallback onProgress, CryptoService cryptoService = {});

    // The record as made so far: complete once seal() has finished.
    const RegisterNoltDto &record() const { return m_record; }

    // Seals on a worker thread; the progress callback is called on that thread.
    QCoro::Task<RegisterNoltDto> seal();
    // The same on the calling thread.
    RegisterNoltDto sealBlocking();

    RegisterObjectDto _processFile(const FileModel &entry, NoltOutputWriter &output, qint64 offset,
                                   const std::function<void(qint64)> &onChunk);

private:
    void refuseOutputAmongInputs() const;

    Input m_input;
    ProgressCallback m_onProgress;
    CryptoService m_cryptoService;
    RegisterNoltDto m_record;
    bool m_sealed = false;
};
