/*
 * Runs the catalogue commands of the command-line client (login, licenses, list, upload, download,
 * delete, events, users) and holds the validators that check their arguments. Each runner takes a
 * CommandContext by value and reaches the server through context.session->api(). Under --json it
 * prints one JSON document through outJson; otherwise it prints a table or text, and confirmations
 * go to err, which quiet silences. Failures leave as exceptions such as UsageError or
 * IntegrityError, which exitStatusFor turns into exit statuses. Download writes a locked temporary
 * beside the target, checks its SHA-256 and only then renames it into place.
 */
#include "cli_errors.h"
#include "cli_session.h"
#include "command_context.h"
#include "command_support.h"
#include "console.h"
#include "exceptions/halvora_exception.h"
#include "jobs/async_processor.h"
#include "models/local_nolt_model.h"
#include "models/ordered_json.h"
#include "progress_bar.h"
#include "reports/event_exporter.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Copies the strings into the array in order, so permission lists keep their order in login and
// users output.
QJsonArray stringArray(const QStringList &list) {
    QJsonArray array;
    for (const QString &item : list)
        array.append(item);
    return array;
}

QByteArray noltJson(const GetNoltDto &nolt) {
    return nolt.toJson();
}

} // namespace

// Only the exact lower-case words pass. 'OWNED' is refused, and so is a missing argument, because
// value(0) then gives an empty string.
void validateList(const CommandContext &context) {
    const QString which = context.args.value(0);
    if (which != QLatin1String("owned") && which != QLatin1String("shared"))
        throw UsageError(QStringLiteral("list what? 'owned' or 'shared', not '%1'").arg(which));
}

// Without --yes, runDelete asks on the console. When standard input is not a terminal nobody could
// answer, so the command is refused before anything is sent.
void validateDelete(const CommandContext &context) {
    if (!context.parser->isSet(QStringLiteral("yes")) && !context.console->stdinIsTerminal())
        throw UsageError(QStringLiteral("deleting needs --yes when not run on a terminal"));
}

// An absent --format gives an empty value and passes; runEvents then picks json or table from
// --json. Matching is case-sensitive, so 'CSV' is refused.
void validateEvents(const CommandContext &context) {
    static const QStringList formats = {QStringLiteral("table"), QStringLiteral("json"),
                                        QStringLiteral("csv"), QStringLiteral("geojson")};
    const QString format = context.parser->value(QStringLiteral("format"));
    if (!format.isEmpty() && !formats.contains(format))
        throw UsageError(
            QStringLiteral("unknown format '%1': table, json, csv or geojson").arg(format));
}

// Two shapes are accepted: 'list' alone, or 'set EMAIL'. 'list x' fails because its action is not
// 'set'. The address test only looks for an '@': 'bob' is refused, while 'a@' passes.
void validateUsers(const CommandContext &context) {
    const QString action = context.args.value(0);
    if (action == QLatin1String("list") && context.args.size() == 1)
        return;
    if (action != QLatin1String("set") || context.args.size() != 2)
        throw UsageError(QStringLiteral(
            "usage: halvora users list | halvora users set EMAIL [--permission P]... [--invite]"));
    if (!context.args.value(1).contains(QLatin1Char('@')))
        throw UsageError(
            QStringLiteral("'%1' is not an e-mail address").arg(context.args.value(1)));
}

// The six queries are awaited one after another. Each absent answer becomes an empty string or
// list, so both outputs always carry every field.
QCoro::Task<> runLogin(CommandContext context) {
    ApiService &api = context.session->api();
    const QString userId = (co_await api.getUserId()).value_or(QString());
    const QString firstName = (co_await api.getUserName()).value_or(QString());
    const QString lastName = (co_await api.getUserLastName()).value_or(QString());
    const QString orgId = (co_await api.getOrgId()).value_or(QString());
    const QString orgName = (co_await api.getOrgName()).value_or(QString());
    const QStringList permissions = (co_await api.getOrgPermissions()).value_or(QStringList());
    if (context.json) {
        OrderedJsonObject json;
        json.add(QStringLiteral("user_id"), userId)
            .add(QStringLiteral("first_name"), firstName)
            .add(QStringLiteral("last_name"), lastName)
            .add(QStringLiteral("org_id"), orgId)
            .add(QStringLiteral("org_name"), orgName)
            .add(QStringLiteral("permissions"), stringArray(permissions));
        context.console->outJson(json.toJson());
        co_return;
    }
    // Trimming drops the space left by a missing part. 'Ada' with no last name gives 'Ada <id>',
    // and with both names missing only the id is printed.
    const QString name = (firstName + QLatin1Char(' ') + lastName).trimmed();
    Console &console = *context.console;
    console.out(QStringLiteral("User:          %1")
                    .arg(name.isEmpty() ? userId
                                        : name + QStringLiteral(" <") + userId + QLatin1Char('>')));
    // The organisation counts as absent only when its id is empty. An empty name with an id prints
    // just ' (ID)'.
    console.out(QStringLiteral("Organisation:  %1")
                    .arg(orgId.isEmpty()
                             ? QStringLiteral("(none)")
                             : orgName + QStringLiteral(" (") + orgId + QLatin1Char(')')));
    console.out(QStringLiteral("Permissions:   %1")
                    .arg(permissions.isEmpty() ? QStringLiteral("(none)")
                                               : permissions.join(QStringLiteral(", "))));
}

// Prints the one page that a single getOrgLicenses call returns, without a paging loop.
QCoro::Task<> runLicenses(CommandContext context) {
    const PaginatedDto<LicenseDto> page = co_await context.session->api().getOrgLicenses();
    if (context.json) {
        QList<QByteArray> items;
        for (const LicenseDto &license : page.data) {
            OrderedJsonObject json;
            json.add(QStringLiteral("license_id"), license.licenseId)
                .add(QStringLiteral("revision"), license.revision)
                .add(QStringLiteral("title"), license.title)
                .add(QStringLiteral("is_required"), license.isRequired);
            items.append(json.toJson());
        }
        context.console->outJson(jsonArrayText(items));
        co_return;
    }
    QList<QStringList> rows;
    for (const LicenseDto &license : page.data)
        rows.append({license.licenseId, QString::number(license.revision), license.title,
                     yesNo(license.isRequired)});
    printTable(*context.console,
               {QStringLiteral("ID"), QStringLiteral("REVISION"), QStringLiteral("TITLE"),
                QStringLiteral("REQUIRED")},
               rows);
}

// Without --all only the first page is kept. With --all, skip advances by the number of Nolts
// received, so pages of 50 are requested at skip 0, 50, 100 and so on. The loop stops at an empty
// page or once more than a million Nolts are gathered.
QCoro::Task<> runList(CommandContext context) {
    ApiService &api = context.session->api();
    const bool owned = context.args.value(0) == QLatin1String("owned");
    const bool all = context.parser->isSet(QStringLiteral("all"));
    QList<GetNoltDto> nolts;
    qint64 skip = 0;
    while (true) {
        PaginatedDto<GetNoltDto> page;
        if (owned)
            page = co_await api.getOwnedNolts(skip);
        else
            page = co_await api.getNoltsSharedWithMe(skip);
        nolts += page.data;
        // Until an empty page; a server that ignores "skip" cannot keep this going for ever.
        if (!all || page.data.isEmpty() || nolts.size() > 1000000)
            break;
        skip += page.data.size();
    }
    if (context.json) {
        QList<QByteArray> items;
        for (const GetNoltDto &nolt : nolts)
            items.append(noltJson(nolt));
        context.console->outJson(jsonArrayText(items));
        co_return;
    }
    QList<QStringList> rows;
    for (const GetNoltDto &nolt : nolts)
        rows.append({nolt.noltId, nolt.name, nolt.createdBy,
                     nolt.creationTimestamp.toUTC().toString(Qt::ISODate),
                     QString::number(nolt.objectCount), yesNo(nolt.isHosted)});
    printTable(*context.console,
               {QStringLiteral("ID"), QStringLiteral("TITLE"), QStringLiteral("CREATED BY"),
                QStringLiteral("CREATED"), QStringLiteral("FILES"), QStringLiteral("UPLOADED")},
               rows);
}

// The steps run in order: the header read from the file gives the Nolt id, checkServer runs on
// that header, the details are fetched, and the SHA-256 is compared. The SHA-1, the upload link
// and the upload itself are only requested when the digests agree.
QCoro::Task<> runUpload(CommandContext context) {
    ApiService &api = context.session->api();
    CryptoService &crypto = context.session->crypto();
    const QString path = context.args.value(0);
    const NoltFileHeader header = co_await readHeader(path);
    co_await checkServer(context, header);
    const GetNoltDto details = co_await api.getNoltDetails(header.noltId);
    const QString sha256 = co_await crypto.hashFileSha256(path);
    // The resulting IntegrityError maps to exit status 4 in exitStatusFor.
    if (sha256 != details.hash)
        throw IntegrityError(
            QStringLiteral("This NOLT file does not match the one previously registered"));
    const QString sha1 = co_await crypto.hashFileSha1(path);
    const UploadUrlResponseDto link = co_await api.getUploadLink();
    ProgressBar bar(*context.console, context.progress, QStringLiteral("Uploading"),
                    QFileInfo(path).size());
    // The lambda holds a reference to bar, which lives in the coroutine frame until the function
    // ends, past the awaited upload.
    const ProgressCallback onProgress = [&bar](double fraction) {
        bar.update(fraction);
    };
    co_await api.uploadNolt(path, header.noltId, sha1, link, onProgress);
    bar.finish();
    if (context.json) {
        OrderedJsonObject json;
        json.add(QStringLiteral("nolt_id"), header.noltId).add(QStringLiteral("uploaded"), true);
        context.console->outJson(json.toJson());
    } else if (!context.quiet) {
        context.console->err(QStringLiteral("Uploaded %1").arg(header.noltId));
    }
}

namespace {

// An advisory lock held on a download's temporary file while it is written: another run can
// then tell a live temporary from one that a killed run left behind (its lock went with it).
class TemporaryLock {
public:
    // Opens the file read-only and waits for an exclusive flock. If the file cannot be opened,
    // m_fd stays negative, no lock is taken and no error is raised.
    explicit TemporaryLock(const QString &path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC)) {
        if (m_fd >= 0)
            ::flock(m_fd, LOCK_EX);
    }
    // Closing the descriptor releases the flock, so a temporary still left behind becomes
    // removable by a later run's sweep.
    ~TemporaryLock() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    TemporaryLock(const TemporaryLock &) = delete;
    TemporaryLock &operator=(const TemporaryLock &) = delete;

private:
    int m_fd;
};

// Removes the temporaries of earlier downloads of `target` ("NAME.XXXXXX.part" beside it) that
// no running download holds.
void removeStaleTemporaries(const QString &target, const QString &own) {
    const QFileInfo info(target);
    // Matches the names QTemporaryFile makes from runDownload's template. For target 'x.nolt',
    // 'x.nolt.aB3dE9.part' matches, while 'x.nolt.part' and other targets' temporaries do not.
    // Escaping makes the dots in the name match only dots.
    const QRegularExpression pattern(QStringLiteral("^%1\\.[A-Za-z0-9]{6}\\.part$")
                                         .arg(QRegularExpression::escape(info.fileName())));
    const QDir folder = info.dir();
    // Hidden and System are included so that temporaries whose names start with a dot are found
    // too.
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString path = folder.filePath(name);
        if (!pattern.match(name).hasMatch() || QFileInfo(path) == QFileInfo(own))
            continue;
        // With O_NOFOLLOW, open fails on a symbolic link with a matching name, so the link is
        // skipped rather than followed. Any entry that cannot be opened is left alone.
        const int fd =
            ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        // The non-blocking lock succeeds only when no other descriptor holds a flock on the file.
        // A temporary whose download is still running therefore keeps its file; close drops the
        // lock after the removal.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            QFile::remove(path);
        ::close(fd);
    }
}

} // namespace

QCoro::Task<> runDownload(CommandContext context) {
    ApiService &api = context.session->api();
    CryptoService &crypto = context.session->crypto();
    const QString noltId = context.args.value(0);
    // The details come first: the registered size sizes the progress bar, and the registered hash
    // is what the downloaded bytes must match.
    const GetNoltDto details = co_await api.getNoltDetails(noltId);

    // A safe file name for the id, as the download job makes it.
    const QString fileName =
        QFileInfo(AsyncProcessor::downloadTargetPath(QStringLiteral("."), noltId)).fileName();
    // outputPath combines the bare file name with the -o argument, which may be a file or a
    // folder.
    const QString target = outputPath(context, fileName);

    // Downloaded beside the target and checked before it replaces anything there.
    QString partial;
    {
        // QTemporaryFile fills in the six X characters and creates the file. With auto-remove off,
        // the file survives the end of this block, which closes it; what remains is an empty file
        // whose name is kept in partial.
        QTemporaryFile reserve(target + QStringLiteral(".XXXXXX.part"));
        reserve.setAutoRemove(false);
        if (!reserve.open())
            throw FileSystemError(
                QStringLiteral("Cannot write in %1").arg(QFileInfo(target).path()));
        partial = reserve.fileName();
    }
    // The lock is taken before the sweep and held until the function returns, so a sweep in
    // another run treats this temporary as live.
    const TemporaryLock partialInUse(partial);
    removeStaleTemporaries(target, partial);
    try {
        ProgressBar bar(*context.console, context.progress, QStringLiteral("Downloading"),
                        details.objectSize + 4096);
        const ProgressCallback onProgress = [&bar](double fraction) {
            bar.update(fraction);
        };
        co_await api.downloadNoltToFile(noltId, partial, onProgress);
        bar.finish();
        // The digest is taken over the finished temporary, so a mismatch is found before the
        // target is touched.
        const QString sha256 = co_await crypto.hashFileSha256(partial);
        if (sha256 != details.hash)
            throw IntegrityError(QStringLiteral(
                "the downloaded file's SHA-256 is not the one registered for this Nolt"));
        // Replaces an earlier file in one step: it is never missing or half written.
        std::error_code renameError;
        // The error_code overload turns a failed rename into FileSystemError carrying the system
        // message, instead of a std::filesystem exception.
        std::filesystem::rename(QFile::encodeName(partial).toStdString(),
                                QFile::encodeName(target).toStdString(), renameError);
        if (renameError)
            throw FileSystemError(QStringLiteral("Cannot write %1: %2")
                                      .arg(target, QString::fromStdString(renameError.message())));
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
    // The entry is recorded only once the file sits at the target. It holds the server's name, the
    // current local time and the final path.
    const LocalNoltModel entry{noltId, details.name, QDateTime::currentDateTime(), target};
    co_await context.session->index().addOrUpdateNolt(entry);
    if (context.json) {
        OrderedJsonObject json;
        json.add(QStringLiteral("nolt_id"), noltId).add(QStringLiteral("path"), target);
        context.console->outJson(json.toJson());
    } else {
        // The path goes through out and is printed even under quiet.
        context.console->out(target);
    }
}

QCoro::Task<> runDelete(CommandContext context) {
    const QString noltId = context.args.value(0);
    // Without --yes the console asks; validateDelete has already ensured that standard input is a
    // terminal in that case. A refusal throws GeneralError before any request is sent.
    if (!context.parser->isSet(QStringLiteral("yes"))) {
        if (!context.console->confirm(
                QStringLiteral("Delete the Nolt %1 from the server?").arg(noltId)))
            throw GeneralError(QStringLiteral("not deleted"));
    }
    co_await context.session->api().deleteNolt(noltId);
    if (context.json) {
        OrderedJsonObject json;
        json.add(QStringLiteral("nolt_id"), noltId).add(QStringLiteral("deleted"), true);
        context.console->outJson(json.toJson());
    } else if (!context.quiet) {
        context.console->err(QStringLiteral("Deleted %1").arg(noltId));
    }
}

QCoro::Task<> runEvents(CommandContext context) {
    // An empty --format becomes json under --json and table otherwise. Because validateEvents
    // limits any given value to the four names, the final else branch prints the table.
    QString format = context.parser->value(QStringLiteral("format"));
    if (format.isEmpty())
        format = context.json ? QStringLiteral("json") : QStringLiteral("table");
    const QString noltId = context.args.value(0);
    const PaginatedDto<EventModel> events = co_await context.session->api().getNoltEvents(noltId);
    Console &console = *context.console;
    if (format == QLatin1String("json"))
        console.outRaw(EventExporter::toJson(events.data));
    else if (format == QLatin1String("geojson"))
        console.outRaw(EventExporter::toGeoJson(events.data));
    else if (format == QLatin1String("csv"))
        console.outRaw(EventExporter::toCsv(events.data, false));
    else
        printTable(console, EventExporter::tableHeader(), EventExporter::tableRows(events.data));
}

QCoro::Task<> runUsers(CommandContext context) {
    ApiService &api = context.session->api();
    const QString action = context.args.value(0);
    if (action == QLatin1String("list")) {
        const QList<UserWithPermissionsDto> users = co_await api.getOrgUsers();
        if (context.json) {
            QList<QByteArray> items;
            for (const UserWithPermissionsDto &user : users)
                items.append(user.toJson());
            context.console->outJson(jsonArrayText(items));
            co_return;
        }
        QList<QStringList> rows;
        for (const UserWithPermissionsDto &user : users)
            rows.append({user.userId, (user.firstName + QLatin1Char(' ') + user.lastName).trimmed(),
                         yesNo(user.isRegistered), yesNo(user.isInvited),
                         user.permissions.join(QLatin1Char(','))});
        printTable(*context.console,
                   {QStringLiteral("USER"), QStringLiteral("NAME"), QStringLiteral("REGISTERED"),
                    QStringLiteral("INVITED"), QStringLiteral("PERMISSIONS")},
                   rows);
        co_return;
    }
    const QString email = context.args.value(1).trimmed().toLower();
    // The values of the repeatable option keep their command-line order. If none are given, an
    // empty list is sent and reported as 'no permissions'.
    const QStringList permissions = context.parser->values(QStringLiteral("permission"));
    const bool invite = context.parser->isSet(QStringLiteral("invite"));
    co_await api.addUser(email, permissions, invite);
    if (context.json) {
        OrderedJsonObject json;
        json.add(QStringLiteral("user_id"), email)
            .add(QStringLiteral("permissions"), stringArray(permissions))
            .add(QStringLiteral("send_invite"), invite);
        context.console->outJson(json.toJson());
    } else if (!context.quiet) {
        context.console->err(QStringLiteral("Set %1: %2")
                                 .arg(email, permissions.isEmpty()
                                                 ? QStringLiteral("no permissions")
                                                 : permissions.join(QStringLiteral(", "))));
    }
}
