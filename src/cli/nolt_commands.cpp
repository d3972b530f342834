/*
 * Carries out the commands that work on one Nolt file: reading its header, sealing files into a
 * new one, showing and signing its licences, listing its files, and writing files out to disk or
 * to standard output. Each command is a coroutine that takes a CommandContext: the parser, the
 * positional arguments with the Nolt path first, the console, the session and the JSON, quiet and
 * progress switches. Most commands first get a CheckedNolt from checkNolt or checkNoltWhileWorking
 * and then ask the ApiService for licences, objects or keys. Server objects become FileModel
 * values through objectsAsFiles, so listing, extract and cat all see the same fields. Output is
 * either aligned tables and lines, or a single JSON document written once the work is done.
 */
#include "api/api_service.h"
#include "cli_errors.h"
#include "cli_session.h"
#include "command_context.h"
#include "command_support.h"
#include "console.h"
#include "diagnostics/platform_non_web.h"
#include "documents/file_entry_builder.h"
#include "exceptions/halvora_exception.h"
#include "format/nolt_file_extractor.h"
#include "format/nolt_sealer.h"
#include "jobs/background_task.h"
#include "jobs/seal_request.h"
#include "models/local_nolt_model.h"
#include "models/ordered_json.h"
#include "progress_bar.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QTimer>

#include <atomic>
#include <memory>

#include <algorithm>

namespace {

// Content that does not decrypt or unpack (an invalid gzip stream, ciphertext that does not end
// on a block) is a damaged file, as a digest mismatch is.
IntegrityError damagedContent(const FormatError &error) {
    return IntegrityError(QStringLiteral("File corrupted: ") + error.text());
}

// Decrypts on a worker thread and writes each piece to standard output as it comes, so memory
// stays bounded at any size. The digest is known only at the end: a mismatch throws after the
// content went out. Built here, outside any coroutine frame, as background work must be.
QCoro::Task<bool> streamContent(const QString &noltPath, const NoltObjectReader::Object &object,
                                Console &console) {
    // The console is captured by reference, so it must outlive the background work; the coroutine
    // that awaits the task keeps it alive. The lambda's bool is only there because runInBackground
    // needs a result type.
    std::function<bool()> work = [noltPath, object, &console]() {
        NoltFileExtractor::decryptVerifiedBlocking(
            noltPath, object, [&console](const QByteArray &plain) { console.outRaw(plain); });
        return true;
    };
    return runInBackground<bool>(std::move(work));
}

// Keeps the server's order, one FileModel for each object.
QList<FileModel> objectsAsFiles(const QList<ObjectInfoDto> &objects) {
    QList<FileModel> files;
    for (const ObjectInfoDto &object : objects)
        files.append(fileModelFor(object));
    return files;
}

// Columns in order: folder, name, size in bytes, MIME type, then three yes/no flags (compressed,
// public, extraction allowed).
void printFiles(Console &console, const QList<FileModel> &files) {
    QList<QStringList> rows;
    for (const FileModel &file : files)
        rows.append({file.folderPath, file.name, QString::number(file.size), file.mimeType,
                     yesNo(file.compressed), yesNo(file.isPublic), yesNo(file.allowExtraction)});
    printTable(console,
               {QStringLiteral("PATH"), QStringLiteral("NAME"), QStringLiteral("SIZE"),
                QStringLiteral("MIME TYPE"), QStringLiteral("COMPRESSED"), QStringLiteral("PUBLIC"),
                QStringLiteral("EXTRACT")},
               rows);
}

// Removes `root` and the folders below it that hold nothing (deepest first); a folder with a
// file in it stays, with the folders above it.
void removeEmptyFolders(const QString &root) {
    // QDir::rmdir removes only empty folders, so a failed call is how a folder that holds a file
    // is kept. For example, with root/a/b empty and a file in root/a/c, b goes, while c, a and
    // root stay.
    QStringList folders;
    QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        folders.append(it.next());
    // Sorting by slash count puts children before their parents, so a parent emptied by earlier
    // removals can go later in the same pass.
    std::sort(folders.begin(), folders.end(), [](const QString &a, const QString &b) {
        return a.count(QLatin1Char('/')) > b.count(QLatin1Char('/'));
    });
    for (const QString &folder : folders)
        QDir().rmdir(folder);
    QDir().rmdir(root);
}

// Builds the JSON array text from each file's own JSON, in list order.
QByteArray filesJson(const QList<FileModel> &files) {
    QList<QByteArray> items;
    for (const FileModel &file : files)
        items.append(fileJson(file));
    return jsonArrayText(items);
}

} // namespace

// The parts of extract and cat after the opening checks.
QCoro::Task<> extractChecked(CommandContext context, CheckedNolt nolt, QString targetRoot);
// Declared ahead because runExtract and runCat call them before their definitions below.
QCoro::Task<> catChecked(CommandContext context, CheckedNolt nolt);

void validateSign(const CommandContext &context) {
    const bool all = context.parser->isSet(QStringLiteral("all"));
    // args[0] is the Nolt path, so licence ids are present exactly when size > 1. With --all and
    // ["x.nolt"], true != false passes; with --all and ["x.nolt", "L1"], or with neither, both
    // sides match and the call is refused.
    if (all == (context.args.size() > 1))
        throw UsageError(QStringLiteral("give either --all or licence ids, not both or neither"));
}

void validateExtract(const CommandContext &context) {
    // An unset option reads as an empty value, so a missing -o and an empty -o "" are refused
    // alike.
    if (context.parser->value(QStringLiteral("output")).isEmpty())
        throw UsageError(QStringLiteral("extract needs a target folder: -o DIR"));
}

// Uses only the file's header and touches no session or server. In JSON mode the header's own JSON
// text replaces the five lines.
QCoro::Task<> runInspect(CommandContext context) {
    const QString noltPath = context.args.value(0);
    const NoltFileHeader header = co_await readHeader(noltPath);
    if (context.json) {
        context.console->outJson(header.toJsonText());
        co_return;
    }
    Console &console = *context.console;
    console.out(QStringLiteral("Nolt id:       %1").arg(header.noltId));
    console.out(QStringLiteral("Server:        %1").arg(header.serverUrl));
    console.out(QStringLiteral("Magic number:  %1").arg(header.magicNumber));
    console.out(QStringLiteral("Version:       %1").arg(header.version));
    console.out(QStringLiteral("Metadata:      %1").arg(header.metadata));
}

QCoro::Task<> runSeal(CommandContext context) {
    ApiService &api = context.session->api();
    const QCommandLineParser &parser = *context.parser;
    // Made absolute at once, so the folder test, the input comparison, the index entry and the
    // reported path all use the same path.
    const QString output = QFileInfo(context.args.value(0)).absoluteFilePath();
    const QStringList inputs = context.args.mid(1);

    if (QFileInfo(output).isDir())
        throw UsageError(QStringLiteral("the output '%1' is a folder").arg(output));
    // The parent folder must already exist and be writable; the output file itself need not exist.
    const QFileInfo outputFolder(QFileInfo(output).path());
    if (!outputFolder.isDir() || !outputFolder.isWritable())
        throw FileSystemError(
            QStringLiteral("Cannot write in the folder %1").arg(outputFolder.filePath()));

    QList<FileModel> files;
    // Each input path adds its files to the list, so a folder with no files adds nothing.
    for (const QString &input : inputs)
        FileEntryBuilder::addPath(files, input);
    if (files.isEmpty())
        throw GeneralError(QStringLiteral("nothing to seal: the given folders hold no files"));
    for (const FileModel &file : files) {
        // Resolved paths are compared, so an input that reaches the output through a link or a
        // relative spelling is still refused.
        if (QFileInfo(file.localPath).canonicalFilePath() == QFileInfo(output).canonicalFilePath())
            throw UsageError(QStringLiteral("the output '%1' is also an input").arg(output));
    }

    // When no --title is given, the title is the file name without its last suffix:
    // "/tmp/report.v2.nolt" gives "report.v2".
    const QString title = parser.isSet(QStringLiteral("title"))
                              ? parser.value(QStringLiteral("title"))
                              : QFileInfo(output).completeBaseName();
    QStringList people;
    for (const QString &email : parser.values(QStringLiteral("share"))) {
        const QString lower = email.trimmed().toLower();
        if (!lower.contains(QLatin1Char('@')))
            throw UsageError(QStringLiteral("'%1' is not an e-mail address").arg(email));
        if (!people.contains(lower))
            people.append(lower);
    }

    // The licences asked for must be the organisation's.
    const QStringList licenses = parser.values(QStringLiteral("license"));
    if (!licenses.isEmpty()) {
        // Checked against the organisation's list before anything is sealed, so a wrong id costs
        // no work. Only the entries returned in known.data are compared.
        const PaginatedDto<LicenseDto> known = co_await api.getOrgLicenses();
        for (const QString &id : licenses) {
            const bool found =
                std::any_of(known.data.cbegin(), known.data.cend(),
                            [&id](const LicenseDto &l) { return l.licenseId == id; });
            if (!found)
                throw GeneralError(
                    QStringLiteral("the organisation has no licence '%1' (see 'halvora licenses')")
                        .arg(id));
        }
    }

    const QString orgId = (co_await api.getOrgId()).value_or(QString());
    if (orgId.isEmpty())
        throw GeneralError(QStringLiteral("you belong to no organisation; cannot seal"));
    // The new id is the organisation id, a dot, and an id from the session's crypto object.
    const QString noltId = orgId + QLatin1Char('.') + context.session->crypto().createId();
    const bool upload = parser.isSet(QStringLiteral("upload"));

    // The sum of the input sizes is the sealing bar's total, which its speed figure uses.
    qint64 totalBytes = 0;
    for (const FileModel &file : files)
        totalBytes += file.size;

    // The steps of the sealing job, run here so that every failure reaches the caller with its
    // own error: seal on a worker thread, register, add the licences, record the Nolt among the
    // recently opened ones, upload if asked. Each coroutine call is made into a named task first
    // (g++ 12 mishandles the arguments of a coroutine call written inside co_await).
    SealRequest request;
    request.noltId = noltId;
    request.noltName = title;
    request.description = parser.value(QStringLiteral("description"));
    request.isNamePublic = parser.isSet(QStringLiteral("public-title"));
    request.isDescriptionPublic = parser.isSet(QStringLiteral("public-description"));
    request.files = files;
    request.people = people;
    request.sendInvites = parser.isSet(QStringLiteral("invite"));
    request.licensesToAdd = licenses;
    request.outputFile = output;
    request.upload = upload;
    NoltSealer::Input input;
    {
        // The server name and user id are fetched only to build the sealer input. The block ends
        // their tasks before sealing starts.
        auto serverName = api.getServerName();
        const QString server = co_await std::move(serverName);
        auto userId = api.getUserId();
        const QString user = (co_await std::move(userId)).value_or(QString());
        input = sealerInput(request, server, orgId, user);
    }
    const bool invite = request.sendInvites;

    // The worker reports 0.9 of the sealed share; the bar shows the sealing alone.
    auto latest = std::make_shared<std::atomic<double>>(0.0);
    // The sealer's callback only stores the fraction in an atomic, since it may run off the main
    // thread. The shared_ptr keeps the atomic alive for both the sealer's callback and the timer's
    // lambda.
    NoltSealer sealer(input, [latest](double fraction) { latest->store(fraction); });
    ProgressBar bar(*context.console, context.progress, QStringLiteral("Sealing"), totalBytes);
    // The timer fires on this thread every 100 ms and draws the last stored fraction. This keeps
    // all console writes on the main thread while the seal is awaited.
    QTimer ticker;
    ticker.setInterval(100);
    QObject::connect(&ticker, &QTimer::timeout,
                     [&bar, latest] { bar.update(latest->load() / 0.9); });
    ticker.start();
    auto sealing = sealer.seal();
    RegisterNoltDto record = co_await std::move(sealing);
    // Stopped before finish so that no tick can redraw after the bar's closing line.
    ticker.stop();
    bar.finish();

    // sendInvites is copied from the request onto the record the sealer returns, before
    // registering.
    record.sendInvites = invite;
    // The order matters: the Nolt is registered before licences are added to it and before it is
    // recorded locally or uploaded. A failure at any step stops the later ones but leaves the
    // sealed file on disk.
    auto registering = api.registerNolt(record);
    co_await std::move(registering);
    // Called even when no licences were asked for, with an empty list.
    auto adding = api.addLicenses(noltId, licenses);
    co_await std::move(adding);
    // The index entry holds the absolute output path and the current local time.
    const LocalNoltModel entry{noltId, title, QDateTime::currentDateTime(), output};
    auto recording = context.session->index().addOrUpdateNolt(entry);
    co_await std::move(recording);
    if (upload) {
        auto linking = api.getUploadLink();
        const UploadUrlResponseDto link = co_await std::move(linking);
        ProgressBar uploadBar(*context.console, context.progress, QStringLiteral("Uploading"),
                              QFileInfo(output).size());
        const ProgressCallback onProgress = [&uploadBar](double fraction) {
            uploadBar.update(fraction);
        };
        // The upload passes the SHA-1 from the sealing record, and its bar's total is the size of
        // the sealed file.
        auto uploading = api.uploadNolt(output, noltId, record.hashsha1, link, onProgress);
        co_await std::move(uploading);
        uploadBar.finish();
    }

    if (context.json) {
        OrderedJsonObject json;
        json.add(QStringLiteral("nolt_id"), noltId)
            .add(QStringLiteral("path"), output)
            .add(QStringLiteral("title"), title)
            .add(QStringLiteral("files"), qint64(files.size()))
            .add(QStringLiteral("uploaded"), upload);
        context.console->outJson(json.toJson());
    } else {
        // Without --json, only the new Nolt id is printed, so a script can capture it.
        context.console->out(noltId);
    }
}

QCoro::Task<> runOpen(CommandContext context) {
    const QString noltPath = context.args.value(0);
    ApiService &api = context.session->api();
    const CheckedNolt nolt = co_await checkNolt(context, noltPath);
    // Opening records the Nolt in the shared index with its absolute path and the current time,
    // whatever the licence state.
    const LocalNoltModel entry{nolt.header.noltId, nolt.details.name, QDateTime::currentDateTime(),
                               QFileInfo(nolt.path).absoluteFilePath()};
    co_await context.session->index().addOrUpdateNolt(entry);
    const QList<GetNoltLicenseDto> licenses = co_await api.getNoltLicenses(nolt.details.noltId);
    // all_of is true for an empty list, so a Nolt with no licences shows its files to everyone.
    const bool allSigned = std::all_of(licenses.cbegin(), licenses.cend(),
                                       [](const GetNoltLicenseDto &l) { return l.isSigned; });
    const bool showFiles = allSigned || nolt.isCreator;
    QList<FileModel> files;
    // Objects are fetched only when they will be shown.
    if (showFiles)
        files = objectsAsFiles(co_await api.getNoltObjects(nolt.details.noltId));

    if (context.json) {
        QList<QByteArray> licenseItems;
        for (const GetNoltLicenseDto &license : licenses)
            licenseItems.append(licenseJson(license));
        OrderedJsonObject json;
        json.add(QStringLiteral("nolt_id"), nolt.details.noltId)
            .add(QStringLiteral("name"), nolt.details.name)
            .add(QStringLiteral("description"), nolt.details.description)
            .add(QStringLiteral("created_by"), nolt.details.createdBy)
            .add(QStringLiteral("creation_timestamp"),
                 nolt.details.creationTimestamp.toUTC().toString(Qt::ISODateWithMs))
            .add(QStringLiteral("server_url"), nolt.header.serverUrl)
            .add(QStringLiteral("hash"), nolt.details.hash)
            .add(QStringLiteral("is_creator"), nolt.isCreator)
            .add(QStringLiteral("all_licenses_signed"), allSigned)
            .addRaw(QStringLiteral("licenses"), jsonArrayText(licenseItems))
            .addRaw(QStringLiteral("files"), showFiles ? filesJson(files) : QByteArray("null"));
        context.console->outJson(json.toJson());
        co_return;
    }
    Console &console = *context.console;
    console.out(QStringLiteral("Nolt:        %1").arg(nolt.details.noltId));
    console.out(QStringLiteral("Title:       %1").arg(nolt.details.name));
    if (!nolt.details.description.isEmpty())
        console.out(QStringLiteral("Description: %1").arg(nolt.details.description));
    console.out(
        QStringLiteral("Created by:  %1%2")
            .arg(nolt.details.createdBy, nolt.isCreator ? QStringLiteral(" (you)") : QString()));
    console.out(QStringLiteral("Created:     %1")
                    .arg(nolt.details.creationTimestamp.toUTC().toString(Qt::ISODate)));
    console.out(QStringLiteral("Server:      %1").arg(nolt.header.serverUrl));
    // The hash is printed as verified, taking the check from checkNolt.
    console.out(QStringLiteral("SHA-256:     %1 (verified)").arg(nolt.details.hash));
    console.out(QString());
    if (licenses.isEmpty()) {
        console.out(QStringLiteral("Licences: none"));
    } else {
        QList<QStringList> rows;
        for (const GetNoltLicenseDto &license : licenses)
            rows.append({license.license.licenseId, QString::number(license.license.revision),
                         license.license.title, yesNo(license.license.isRequired),
                         license.isSigned ? QStringLiteral("signed ") + license.signatureDate
                                          : QStringLiteral("not signed")});
        printTable(console,
                   {QStringLiteral("LICENCE"), QStringLiteral("REVISION"), QStringLiteral("TITLE"),
                    QStringLiteral("REQUIRED"), QStringLiteral("SIGNATURE")},
                   rows);
    }
    console.out(QString());
    if (showFiles)
        printFiles(console, files);
    else
        console.out(QStringLiteral("Sign the licences to see the files: halvora sign %1 --all")
                        .arg(nolt.path));
}

QCoro::Task<> runSign(CommandContext context) {
    const QString noltPath = context.args.value(0);
    ApiService &api = context.session->api();
    const bool all = context.parser->isSet(QStringLiteral("all"));
    const QStringList wanted = context.args.mid(1);
    const CheckedNolt nolt = co_await checkNolt(context, noltPath);
    const QList<GetNoltLicenseDto> licenses = co_await api.getNoltLicenses(nolt.details.noltId);

    QList<GetNoltLicenseDto> toSign;
    // With --all only unsigned licences are taken. With explicit ids each must exist on the Nolt
    // and is signed again even if it is already signed.
    if (all) {
        for (const GetNoltLicenseDto &license : licenses) {
            if (!license.isSigned)
                toSign.append(license);
        }
    } else {
        for (const QString &id : wanted) {
            const auto found =
                std::find_if(licenses.cbegin(), licenses.cend(), [&id](const GetNoltLicenseDto &l) {
                    return l.license.licenseId == id;
                });
            if (found == licenses.cend())
                throw GeneralError(QStringLiteral("the Nolt has no licence '%1'").arg(id));
            toSign.append(*found);
        }
    }
    QStringList signedIds;
    // Signed one at a time in order. A failure stops the loop after the earlier signatures were
    // made, and since the report comes after the loop, nothing is printed.
    for (const GetNoltLicenseDto &license : toSign) {
        co_await api.signLicense(nolt.details.noltId, license.license.licenseId,
                                 license.license.revision);
        signedIds.append(license.license.licenseId);
    }
    if (context.json) {
        QJsonArray ids;
        for (const QString &id : signedIds)
            ids.append(id);
        OrderedJsonObject json;
        json.add(QStringLiteral("nolt_id"), nolt.details.noltId).add(QStringLiteral("signed"), ids);
        context.console->outJson(json.toJson());
    } else if (signedIds.isEmpty()) {
        context.console->out(QStringLiteral("Nothing to sign: every licence is signed"));
    } else {
        for (const QString &id : signedIds)
            context.console->out(QStringLiteral("Signed %1").arg(id));
    }
}

QCoro::Task<> runLs(CommandContext context) {
    const QString noltPath = context.args.value(0);
    ApiService &api = context.session->api();
    const CheckedNolt nolt = co_await checkNolt(context, noltPath);
    // As when opening: the files show once the licences are signed (or to the creator).
    if (!nolt.isCreator) {
        const QList<GetNoltLicenseDto> licenses = co_await api.getNoltLicenses(nolt.details.noltId);
        if (!std::all_of(licenses.cbegin(), licenses.cend(),
                         [](const GetNoltLicenseDto &l) { return l.isSigned; }))
            throw GeneralError(QStringLiteral("the Nolt's licences are not all signed: read them "
                                              "with 'halvora open %1' and sign them with "
                                              "'halvora sign %1 --all'")
                                   .arg(nolt.path));
    }
    const QList<FileModel> files = objectsAsFiles(co_await api.getNoltObjects(nolt.details.noltId));
    if (context.json)
        context.console->outJson(filesJson(files));
    else
        printFiles(*context.console, files);
}

QCoro::Task<> runExtract(CommandContext context) {
    const QString noltPath = context.args.value(0);
    const QString targetRoot = context.parser->value(QStringLiteral("output"));
    // The whole file's digest is checked while the files are extracted: none of them replaces
    // its target before the digest has proved right.
    const CheckedNolt nolt = co_await checkNoltWhileWorking(context, noltPath);
    // Recorded before any folder is made, so the cleanup after a failure only removes folders this
    // run created.
    const bool rootExisted = QFileInfo::exists(targetRoot);
    std::exception_ptr failure;
    // The failure is stored and handled outside the handler because co_await is not allowed inside
    // a catch block.
    try {
        co_await extractChecked(context, nolt, targetRoot);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (!rootExisted)
            removeEmptyFolders(targetRoot);
        // A file that is not the registered one explains any other failure of its content.
        co_await requireDigestAsync(nolt);
        co_await rethrowWithLicenceHint(context, nolt, failure);
    }
}

QCoro::Task<> extractChecked(CommandContext context, CheckedNolt nolt, QString targetRoot) {
    ApiService &api = context.session->api();
    const QList<FileModel> all = objectsAsFiles(co_await api.getNoltObjects(nolt.details.noltId));
    const QStringList wanted = context.args.mid(1);
    // With no names given, every object is taken. Otherwise selectFiles picks the named ones.
    QList<FileModel> selected = wanted.isEmpty() ? all : selectFiles(all, wanted);

    // Only the creator extracts files whose extraction is not permitted.
    if (!nolt.isCreator) {
        QList<FileModel> permitted;
        for (const FileModel &file : selected) {
            // Explicitly named files that are not permitted fail the command. Files taken by
            // default are skipped with a note on standard error, unless --quiet is set.
            if (file.allowExtraction)
                permitted.append(file);
            else if (!wanted.isEmpty())
                throw GeneralError(
                    QStringLiteral("extracting '%1' is not permitted").arg(insidePath(file)));
            else if (!context.quiet)
                context.console->err(
                    QStringLiteral("halvora: skipped %1: extraction is not permitted")
                        .arg(insidePath(file)));
        }
        selected = permitted;
    }

    // Every target is worked out (and refused if unsafe) before anything is written.
    if (!QDir().mkpath(targetRoot))
        throw FileSystemError(QStringLiteral("Cannot create the folder %1").arg(targetRoot));
    // The root is resolved only after mkpath, since canonicalFilePath is empty for a path that
    // does not exist yet.
    const QString root = QFileInfo(targetRoot).canonicalFilePath();
    QStringList targets;
    // Two files with the same folder and name: the later one gets a name of its own, as when
    // files are added to a new Nolt ("name(1).ext").
    // The names taken so far in each folder: one set per folder keeps this linear however many
    // files share a name.
    QHash<QString, UniqueNames> namesInFolder;
    for (const FileModel &file : selected) {
        const QString target = safeTargetPath(root, file);
        const QString folder = QFileInfo(target).path();
        const QString plainName = QFileInfo(target).fileName();
        const QString name =
            namesInFolder[folder].take(plainName, FileEntryBuilder::extensionPiece(file.name));
        // If take hands back the plain name, there was no clash. Otherwise the file is written
        // under the new name and a note says so.
        if (name == plainName) {
            targets.append(target);
            continue;
        }
        targets.append(folder + QLatin1Char('/') + name);
        if (!context.quiet)
            context.console->err(
                QStringLiteral("halvora: %1 is named like a file before it; written as %2")
                    .arg(insidePath(file), targets.last()));
    }

    NoltFileExtractor extractor(context.session->crypto(), api);
    QList<QByteArray> written;
    for (qsizetype i = 0; i < selected.size(); ++i) {
        const FileModel &file = selected[i];
        const QString target = targets[i];
        const QString folder = QFileInfo(target).path();
        // Folders are created file by file, so a failure partway leaves earlier files and folders
        // on disk for runExtract to clean up.
        if (!QDir().mkpath(folder))
            throw FileSystemError(QStringLiteral("Cannot create the folder %1").arg(folder));
        // A link inside the target folder must not lead the file elsewhere.
        const QString realFolder = QFileInfo(folder).canonicalFilePath();
        // The slash stops a sibling with the same prefix from passing. With root "/t", "/t/a"
        // passes but "/t2" does not start with "/t/" and is refused.
        if (realFolder != root && !realFolder.startsWith(root + QLatin1Char('/')))
            throw IntegrityError(
                QStringLiteral("refusing '%1': its folder leads outside %2").arg(target, root));
        if (QFileInfo(target).isSymLink())
            throw IntegrityError(
                QStringLiteral("refusing to write through the link %1").arg(target));
        ProgressBar bar(*context.console, context.progress, file.name, file.size);
        const std::function<void(double)> onProgress = [&bar](double fraction) {
            bar.update(fraction);
        };
        // Handed to the extractor to run before a file is saved, so that a target is not replaced
        // until the whole file's digest has been proved.
        const std::function<void()> beforeSaving = [nolt] {
            nolt.requireDigest();
        };
        qint64 bytes = 0;
        try {
            bytes = co_await extractor.extractFileToPath(file, nolt.details.noltId, nolt.path,
                                                         target, onProgress, beforeSaving);
        } catch (const KeyRecordError &error) {
            throw IntegrityError(error.text());
        } catch (const FormatError &error) {
            throw damagedContent(error);
        }
        bar.finish();
        if (context.json) {
            OrderedJsonObject json;
            json.add(QStringLiteral("path"), insidePath(file))
                .add(QStringLiteral("target"), target)
                .add(QStringLiteral("size"), bytes);
            // In JSON mode the entries are held back and printed as one array only after the final
            // digest check; in text mode each target is printed as it is done.
            written.append(json.toJson());
        } else {
            context.console->out(target);
        }
    }
    // Nothing is reported before the whole file has proved to be the registered one.
    co_await requireDigestAsync(nolt);
    if (context.json)
        context.console->outJson(jsonArrayText(written));
}

QCoro::Task<> runCat(CommandContext context) {
    const QString noltPath = context.args.value(0);
    const CheckedNolt nolt = co_await checkNolt(context, noltPath);
    std::exception_ptr failure;
    try {
        // Same pattern as runExtract, but without the folder cleanup or a digest check after the
        // failure.
        co_await catChecked(context, nolt);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        co_await rethrowWithLicenceHint(context, nolt, failure);
}

QCoro::Task<> catChecked(CommandContext context, CheckedNolt nolt) {
    ApiService &api = context.session->api();
    const QList<FileModel> all = objectsAsFiles(co_await api.getNoltObjects(nolt.details.noltId));
    // cat takes one name, args[1]; .first() takes the first file selectFiles returns.
    const FileModel file = selectFiles(all, {context.args.value(1)}).first();
    // The extraction rule is the same as for extract: only the creator may read a file whose
    // extraction is not allowed.
    if (!nolt.isCreator && !file.allowExtraction)
        throw GeneralError(
            QStringLiteral("extracting '%1' is not permitted").arg(insidePath(file)));
    const KeyResponseDto key = co_await api.getObjectKey(nolt.details.noltId, file.objectId);
    try {
        // objectFor can throw the same key and format errors as the streaming itself, so both sit
        // inside the same try.
        const NoltObjectReader::Object object = NoltFileExtractor::objectFor(file, key);
        co_await streamContent(nolt.path, object, *context.console);
    } catch (const KeyRecordError &error) {
        throw IntegrityError(error.text());
    } catch (const FormatError &error) {
        throw damagedContent(error);
    }
    // The flush makes sure the streamed content is fully out before the command returns.
    context.console->flush();
}
