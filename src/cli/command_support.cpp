/*
 * Shared helpers of the CLI commands: opening checks on a Nolt file, picking and placing its
 * contained files, JSON records and aligned tables. checkNolt and checkNoltWhileWorking read the
 * header, compare its server with the configured one, fetch the server's details and hash the
 * whole file on a thread of its own. A caller that did not wait for that hash must call
 * requireDigest or requireDigestAsync before its results become visible. rethrowWithLicenceHint
 * adds a hint about unsigned licences to a later refusal of the server.
 */
#include "command_support.h"

#include "cli_errors.h"
#include "cli_session.h"
#include "console.h"
#include "documents/file_entry_builder.h"
#include "exceptions/api_service_exception.h"
#include "exceptions/halvora_exception.h"
#include "format/crypto_service.h"
#include "format/nolt_inspector.h"
#include "jobs/background_task.h"
#include "models/ordered_json.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

void printTable(Console &console, const QStringList &header, const QList<QStringList> &texts) {
    // Escaped before the columns are measured, so that the columns stay aligned.
    QList<QStringList> rows;
    for (const QStringList &row : texts) {
        QStringList cells;
        for (const QString &cell : row)
            cells.append(Console::terminalText(cell));
        rows.append(cells);
    }
    // Each column is as wide as its widest cell, header included, and cells past the header's
    // count are not measured; header {"ID", "NAME"} with row {"12345", "a"} gives widths {5, 4}.
    QList<qsizetype> widths;
    for (const QString &title : header)
        widths.append(title.size());
    for (const QStringList &row : rows) {
        for (qsizetype i = 0; i < row.size() && i < widths.size(); ++i)
            widths[i] = std::max(widths[i], row[i].size());
    }
    // The last cell is not padded, so lines end without trailing spaces; widths.value(i) is 0 for
    // a cell past the header, which leaves that cell as it is.
    const auto line = [&widths](const QStringList &cells) {
        QString text;
        for (qsizetype i = 0; i < cells.size(); ++i) {
            if (i + 1 < cells.size())
                text += cells[i].leftJustified(widths.value(i)) + QStringLiteral("  ");
            else
                text += cells[i];
        }
        return text;
    };
    console.out(line(header));
    for (const QStringList &row : rows)
        console.out(line(row));
}

QString yesNo(bool value) {
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

// Existence and file type are checked first, so those failures are FileSystemErrors; any
// std::exception from reading the header becomes an IntegrityError with the same message.
QCoro::Task<NoltFileHeader> readHeader(QString path) {
    const QFileInfo info(path);
    if (!info.exists())
        throw FileSystemError(QStringLiteral("No such file: %1").arg(path));
    if (!info.isFile())
        throw FileSystemError(QStringLiteral("Not a file: %1").arg(path));
    try {
        co_return co_await NoltInspector::fromFile(path);
    } catch (const std::exception &error) {
        throw IntegrityError(QString::fromUtf8(error.what()));
    }
}

QCoro::Task<> checkServer(CommandContext context, NoltFileHeader header) {
    const QString configured = co_await context.session->api().getServerName();
    // Only the header's URL is trimmed; the configured name is compared exactly as returned, so
    // any other difference in spelling is a mismatch.
    if (header.serverUrl.trimmed() != configured)
        throw IntegrityError(QStringLiteral("the Nolt belongs to the server '%1', not to '%2'")
                                 .arg(header.serverUrl.trimmed(), configured));
}

namespace {

// Starts the whole file's SHA-256 on a thread of its own; "" when there is no file.
std::shared_future<QString> startDigest(const QString &path) {
    // std::launch::async starts the hash on a new thread at once, and share() lets every copy of
    // the CheckedNolt, including the one captured by requireDigestAsync, wait on the same result.
    return std::async(
               std::launch::async,
               [path] { return CryptoService::hashFileBlocking(path, Digest::Algorithm::sha256); })
        .share();
}

QCoro::Task<CheckedNolt> openingChecks(CommandContext context, QString path, bool waitForDigest) {
    ApiService &api = context.session->api();
    CheckedNolt nolt;
    nolt.path = path;
    nolt.header = co_await readHeader(path);
    co_await checkServer(context, nolt.header);
    // Read while the server answers.
    nolt.digest = startDigest(path);
    nolt.details = co_await api.getNoltDetails(nolt.header.noltId);
    // The wait goes through requireDigestAsync rather than requireDigest, which would block the
    // event loop until the hash is done.
    if (waitForDigest)
        co_await requireDigestAsync(nolt);
    const std::optional<QString> userId = co_await api.getUserId();
    // A missing or empty user id never counts as the creator, even when createdBy is empty as
    // well.
    nolt.isCreator = userId && !userId->isEmpty() && *userId == nolt.details.createdBy;
    co_return nolt;
}

} // namespace

QCoro::Task<bool> requireDigestAsync(const CheckedNolt &nolt) {
    // The CheckedNolt is captured by value, so the shared future stays alive for the background
    // wait whatever happens to the caller's copy.
    std::function<bool()> wait = [nolt] {
        nolt.requireDigest();
        return true;
    };
    return runInBackground<bool>(std::move(wait));
}

void CheckedNolt::requireDigest() const {
    // A future that was never started fails the check instead of throwing std::future_error; get()
    // may be called again for the same digest, and an exception from the hash thread is rethrown
    // here.
    if (!digest.valid() || digest.get() != details.hash)
        throw IntegrityError(QStringLiteral(
            "File corrupted: the file's SHA-256 is not the one registered for this Nolt"));
}

QCoro::Task<CheckedNolt> checkNolt(CommandContext context, QString path) {
    return openingChecks(std::move(context), std::move(path), true);
}

QCoro::Task<CheckedNolt> checkNoltWhileWorking(CommandContext context, QString path) {
    return openingChecks(std::move(context), std::move(path), false);
}

QCoro::Task<> rethrowWithLicenceHint(CommandContext context, CheckedNolt nolt,
                                     std::exception_ptr error) {
    bool refused = false;
    // Rethrowing and catching is how the type behind an exception_ptr is tested; only an
    // ApiServiceException counts as a refusal.
    try {
        std::rethrow_exception(error);
    } catch (const ApiServiceException &) {
        refused = true;
    } catch (...) {
    }
    // Creators get no hint; for others the licences are fetched, and a failed fetch leaves
    // allSigned true, so the error goes out without a hint, as it does for an empty list.
    if (refused && !nolt.isCreator) {
        bool allSigned = true;
        try {
            const QList<GetNoltLicenseDto> licenses =
                co_await context.session->api().getNoltLicenses(nolt.details.noltId);
            allSigned = std::all_of(licenses.cbegin(), licenses.cend(),
                                    [](const GetNoltLicenseDto &l) { return l.isSigned; });
        } catch (...) {
        }
        if (!allSigned)
            throw GeneralError(errorMessageFor(error) +
                               QStringLiteral("; the Nolt's licences are not all signed: read "
                                              "them with 'halvora open %1' and sign them with "
                                              "'halvora sign %1 --all'")
                                   .arg(nolt.path));
    }
    std::rethrow_exception(error);
}

FileModel fileModelFor(const ObjectInfoDto &object) {
    FileModel file = FileEntryBuilder::fileFromObject(object);
    file.localPath = object.path;
    return file;
}

// Example: folderPath "docs" and name "a.txt" give "/docs/a.txt"; an empty folderPath gives
// "/a.txt", and "/docs/" is not doubled.
QString insidePath(const FileModel &file) {
    QString folder = file.folderPath;
    if (!folder.startsWith(QLatin1Char('/')))
        folder.prepend(QLatin1Char('/'));
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + file.name;
}

QList<FileModel> selectFiles(const QList<FileModel> &files, const QStringList &wanted) {
    QList<FileModel> selected;
    for (const QString &want : wanted) {
        QList<FileModel> byPath;
        QList<FileModel> byName;
        // A wanted text is first matched as a whole inside path, a leading slash added if missing,
        // and only without such a match as a bare name: "a.txt" picks /a.txt over /docs/a.txt,
        // while a name found only in /docs and /x is ambiguous.
        const QString asPath = want.startsWith(QLatin1Char('/')) ? want : QLatin1Char('/') + want;
        for (const FileModel &file : files) {
            if (insidePath(file) == asPath)
                byPath.append(file);
            else if (file.name == want)
                byName.append(file);
        }
        const QList<FileModel> &matches = byPath.isEmpty() ? byName : byPath;
        if (matches.isEmpty())
            throw GeneralError(QStringLiteral("no contained file is named '%1'").arg(want));
        if (matches.size() > 1) {
            QStringList paths;
            for (const FileModel &file : matches)
                paths.append(insidePath(file));
            throw GeneralError(QStringLiteral("'%1' names several files (%2); give the path")
                                   .arg(want, paths.join(QStringLiteral(", "))));
        }
        selected.append(matches.first());
    }
    return selected;
}

namespace {

// A part may only name one entry inside its parent: no empty part, "." or "..", and no control
// character, DEL, backslash or slash.
bool isSafePart(const QString &part) {
    if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
        return false;
    for (const QChar c : part) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QLatin1Char('\\') ||
            c == QLatin1Char('/'))
            return false;
    }
    return true;
}

} // namespace

QString safeTargetPath(const QString &root, const FileModel &file) {
    QStringList parts;
    // Empty parts from leading, trailing or doubled slashes are dropped, so "/docs//x/" yields
    // docs and x.
    for (const QString &part : file.folderPath.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (!isSafePart(part))
            throw IntegrityError(
                QStringLiteral("refusing the folder path '%1' of '%2': it leaves the target folder")
                    .arg(file.folderPath, file.name));
        parts.append(part);
    }
    if (!isSafePart(file.name))
        throw IntegrityError(QStringLiteral("refusing the file name '%1'").arg(file.name));
    parts.append(file.name);
    const QString base = QDir::cleanPath(QDir(root).absolutePath());
    const QString target = QDir::cleanPath(base + QLatin1Char('/') + parts.join(QLatin1Char('/')));
    // A second guard after cleanPath; comparing with base plus "/" keeps a sibling such as /out2
    // from passing for the root /out.
    if (!target.startsWith(base + QLatin1Char('/')))
        throw IntegrityError(
            QStringLiteral("refusing '%1': it leaves the target folder").arg(insidePath(file)));
    return target;
}

QByteArray licenseJson(const GetNoltLicenseDto &license) {
    OrderedJsonObject json;
    json.add(QStringLiteral("license_id"), license.license.licenseId)
        .add(QStringLiteral("revision"), license.license.revision)
        .add(QStringLiteral("title"), license.license.title)
        .add(QStringLiteral("is_required"), license.license.isRequired)
        .add(QStringLiteral("is_signed"), license.isSigned)
        .add(QStringLiteral("signature_date"), license.signatureDate);
    return json.toJson();
}

QByteArray fileJson(const FileModel &file) {
    OrderedJsonObject json;
    json.add(QStringLiteral("path"), file.folderPath)
        .add(QStringLiteral("name"), file.name)
        .add(QStringLiteral("size"), file.size)
        .add(QStringLiteral("mime_type"), file.mimeType)
        .add(QStringLiteral("compressed"), file.compressed)
        .add(QStringLiteral("is_public"), file.isPublic)
        .add(QStringLiteral("allow_extraction"), file.allowExtraction)
        .add(QStringLiteral("object_id"), file.objectId)
        .add(QStringLiteral("description"), file.description);
    return json.toJson();
}

// An --output naming an existing folder gets fileName inside it, any other value is the file path
// itself; -o /tmp with x.pdf gives /tmp/x.pdf, and only the parent folder must exist.
QString outputPath(const CommandContext &context, const QString &fileName) {
    QString target = context.parser->value(QStringLiteral("output"));
    if (target.isEmpty())
        target = QDir::current().filePath(fileName);
    else if (QFileInfo(target).isDir())
        target = QDir(target).filePath(fileName);
    target = QFileInfo(target).absoluteFilePath();
    if (!QFileInfo(QFileInfo(target).path()).isDir())
        throw FileSystemError(QStringLiteral("No such folder: %1").arg(QFileInfo(target).path()));
    return target;
}
