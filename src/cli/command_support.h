#pragma once

#include "command_context.h"
#include "format/nolt_header.h"
#include "models/file_model.h"
#include "models/get_nolt_dto.h"
#include "models/get_nolt_license_dto.h"
#include "models/object_info_dto.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <exception>
#include <future>

class Console;

// Prints rows as aligned columns under a header line.
void printTable(Console &console, const QStringList &header, const QList<QStringList> &rows);

QString yesNo(bool value);

// A Nolt file that passed the opening checks: its header names the configured server, the server
// knows it, and the whole file's SHA-256 is the registered one.
struct CheckedNolt {
    QString path;
    NoltFileHeader header;
    GetNoltDto details;
    bool isCreator = false;
    // The whole file's SHA-256, worked out on a thread of its own from the start of the checks.
    // checkNolt() waits for it; checkNoltWhileWorking() leaves it running, and the caller must
    // call requireDigest() before anything it made becomes visible.
    std::shared_future<QString> digest;

    // Blocks until the digest is known; an IntegrityError when it is not the registered one.
    void requireDigest() const;
};

// requireDigest() on a thread of the pool, awaited without blocking the event loop.
QCoro::Task<bool> requireDigestAsync(const CheckedNolt &nolt);

// Reads the header of `path`; a file that is not a Nolt is an IntegrityError.
QCoro::Task<NoltFileHeader> readHeader(QString path);
// Refuses a header of another server than the configured one (IntegrityError).
QCoro::Task<> checkServer(CommandContext context, NoltFileHeader header);
// The opening checks, in order: header, server, details, digest.
QCoro::Task<CheckedNolt> checkNolt(CommandContext context, QString path);
// The same without waiting for the digest, so that work on the file (an extraction into
// temporary files) overlaps with it.
QCoro::Task<CheckedNolt> checkNoltWhileWorking(CommandContext context, QString path);
// Rethrows `error`, a refusal of the server, with a hint when the caller has licences of the
// Nolt left to sign. The server decides who gets what; the client only explains.
QCoro::Task<> rethrowWithLicenceHint(CommandContext context, CheckedNolt nolt,
                                     std::exception_ptr error);

// The contained file as extraction needs it, from the server's object record.
FileModel fileModelFor(const ObjectInfoDto &object);
// "/name" for a top-level file, "/folder/name" otherwise.
QString insidePath(const FileModel &file);
// The files that `wanted` (names or paths inside the Nolt) select, in the order given. A name
// that matches nothing, or several files, is an error.
QList<FileModel> selectFiles(const QList<FileModel> &files, const QStringList &wanted);

// Where a contained file goes below `root`: its folder path and name, each part checked, so
// that nothing the server sends can place a file outside `root`. Throws IntegrityError for a
// path that would.
QString safeTargetPath(const QString &root, const FileModel &file);

// Where a command writes its one file: the -o/--output path, or `fileName` inside it when it is a
// folder, or `fileName` in the current folder without it; absolute. A missing folder is a
// FileSystemError.
QString outputPath(const CommandContext &context, const QString &fileName);

QByteArray licenseJson(const GetNoltLicenseDto &license);
QByteArray fileJson(const FileModel &file);
