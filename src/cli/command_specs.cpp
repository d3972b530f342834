/*
 * Defines the table of the client's commands as CommandSpec aggregates for the dispatcher and the
 * help texts. Each brace list fills the fields in declaration order, and trailing fields that are
 * left out keep their defaults. The two helpers build the QCommandLineOption values from UTF-8
 * text.
 */
#include "command_context.h"

namespace {

// Builds an option without a value, such as --upload. Every name in the list refers to the same
// option.
QCommandLineOption flag(const QStringList &names, const char *description) {
    return QCommandLineOption(names, QString::fromUtf8(description));
}

// Builds an option that takes a value. The third argument is the value's name shown in help, such
// as DIR in '-o DIR'.
QCommandLineOption valued(const QStringList &names, const char *description, const char *value) {
    return QCommandLineOption(names, QString::fromUtf8(description), QString::fromUtf8(value));
}

} // namespace

// The list is a function-local static, built on the first call and alive until exit, so the
// returned reference stays valid; C++ makes that first initialisation thread-safe. Of the 16
// entries, inspect is the only one with needsSignIn false. Six carry a validator (sign, extract,
// list, delete, events and users), matching the validate functions declared next to the runners.
const QList<CommandSpec> &commandSpecs() {
    // A maxArgs of -1 (seal, sign, extract) means no upper limit; users accepts 1 to 2 arguments,
    // which validateUsers narrows. Entries that stop after the runner leave validate as nullptr
    // and drawsDocuments false. Certificate writes nullptr only to reach drawsDocuments, which is
    // true for it alone. An option with two names, such as delete's y and yes, answers to either,
    // so testing 'yes' also sees -y. No option declares a default value, so the events format
    // falls back to a default inside runEvents.
    static const QList<CommandSpec> specs = {
        {QStringLiteral("login"),
         QStringLiteral("login"),
         QStringLiteral("Sign in and print the user, the organisation and the permissions."),
         {},
         0,
         0,
         true,
         &runLogin},
        {QStringLiteral("seal"),
         QStringLiteral("seal OUTPUT.nolt PATH... [--title T] [--description D] [--public-title] "
                        "[--public-description] [--share EMAIL]... [--invite] [--license ID]... "
                        "[--upload]"),
         QStringLiteral(
             "Seal files and folders into a new Nolt, register it with the server, add the "
             "chosen licences, record it among the recently opened Nolts and optionally upload "
             "it; prints the Nolt id. A folder adds every file below it with its folder path "
             "relative to the folder. Names are made unique; MIME type and compression follow "
             "the extension. The title defaults to the output's base name."),
         {valued({QStringLiteral("title")}, "Title of the Nolt.", "T"),
          valued({QStringLiteral("description")}, "Description of the Nolt.", "D"),
          flag({QStringLiteral("public-title")}, "The title is visible to everyone."),
          flag({QStringLiteral("public-description")}, "The description is visible to everyone."),
          valued({QStringLiteral("share")}, "Share with this person (repeatable).", "EMAIL"),
          flag({QStringLiteral("invite")}, "Invite people who have no invitation yet."),
          valued({QStringLiteral("license")}, "Add this optional licence (repeatable).", "ID"),
          flag({QStringLiteral("upload")}, "Upload the sealed file afterwards.")},
         2,
         -1,
         true,
         &runSeal},
        {QStringLiteral("licenses"),
         QStringLiteral("licenses"),
         QStringLiteral("The organisation's licences: id, revision, title, required."),
         {},
         0,
         0,
         true,
         &runLicenses},
        {QStringLiteral("inspect"),
         QStringLiteral("inspect FILE.nolt"),
         QStringLiteral("Print the header of a Nolt file; needs no server."),
         {},
         1,
         1,
         false,
         &runInspect},
        {QStringLiteral("open"),
         QStringLiteral("open FILE.nolt"),
         QStringLiteral("Check a Nolt file against the server (server, details, digest), record "
                        "it among the recently opened Nolts, print its licences with their "
                        "signature state and, when all are signed or you created it, its files."),
         {},
         1,
         1,
         true,
         &runOpen},
        {QStringLiteral("sign"),
         QStringLiteral("sign FILE.nolt (--all | LICENSE_ID...)"),
         QStringLiteral("Sign licences of a Nolt: every unsigned one with --all, or those named."),
         {flag({QStringLiteral("all")}, "Sign every licence not signed yet.")},
         1,
         -1,
         true,
         &runSign,
         &validateSign},
        {QStringLiteral("ls"),
         QStringLiteral("ls FILE.nolt"),
         QStringLiteral("List the contained files: path, name, size, MIME type, compressed, "
                        "public, extraction permitted."),
         {},
         1,
         1,
         true,
         &runLs},
        {QStringLiteral("extract"),
         QStringLiteral("extract FILE.nolt [NAME_OR_PATH...] -o DIR"),
         QStringLiteral("Extract contained files (all by default) into DIR with their folder "
                        "paths, each verified against its registered digest. Nothing is written "
                        "outside DIR."),
         {valued({QStringLiteral("o"), QStringLiteral("output")}, "Target folder.", "DIR")},
         1,
         -1,
         true,
         &runExtract,
         &validateExtract},
        {QStringLiteral("cat"),
         QStringLiteral("cat FILE.nolt NAME_OR_PATH"),
         QStringLiteral("Write one contained file's content to stdout as it is decrypted; its "
                        "digest is checked at the end. On a mismatch (exit 4) the output already "
                        "written is not the file's content and must be discarded."),
         {},
         2,
         2,
         true,
         &runCat},
        {QStringLiteral("list"),
         QStringLiteral("list owned|shared [--all]"),
         QStringLiteral("The Nolts you own or that are shared with you: one page, or every page "
                        "with --all."),
         {flag({QStringLiteral("all")}, "Every page, not only the first.")},
         1,
         1,
         true,
         &runList,
         &validateList},
        {QStringLiteral("upload"),
         QStringLiteral("upload FILE.nolt"),
         QStringLiteral("Upload a registered Nolt file after checking it is the registered one."),
         {},
         1,
         1,
         true,
         &runUpload},
        {QStringLiteral("download"),
         QStringLiteral("download NOLT_ID [-o PATH]"),
         QStringLiteral("Download a Nolt into PATH (a file, or a folder to put NOLT_ID.nolt in; "
                        "the current folder by default), check its digest and record it among "
                        "the recently opened Nolts."),
         {valued({QStringLiteral("o"), QStringLiteral("output")}, "Target file or folder.",
                 "PATH")},
         1,
         1,
         true,
         &runDownload},
        {QStringLiteral("delete"),
         QStringLiteral("delete NOLT_ID [--yes]"),
         QStringLiteral("Delete a Nolt from the server. Asks first on a terminal; elsewhere "
                        "--yes is required."),
         {flag({QStringLiteral("y"), QStringLiteral("yes")}, "Do not ask.")},
         1,
         1,
         true,
         &runDelete,
         &validateDelete},
        {QStringLiteral("events"),
         QStringLiteral("events NOLT_ID [--format table|json|csv|geojson]"),
         QStringLiteral("The whole event history of a Nolt. GeoJSON points carry type, outcome, "
                        "user, time and message. CSV cells are written exactly as the server "
                        "sent them, for scripts (the map's export guards cells that a "
                        "spreadsheet would run as formulas)."),
         {valued({QStringLiteral("format")},
                 "table (default; json with --json), json, csv or "
                 "geojson.",
                 "FORMAT")},
         1,
         1,
         true,
         &runEvents,
         &validateEvents},
        {QStringLiteral("certificate"),
         QStringLiteral("certificate NOLT_ID [-o PATH]"),
         QStringLiteral("Write the one-page certificate of title of a Nolt you own as a PDF, "
                        "the same document the desktop program shows, into PATH (a file, or a "
                        "folder to put \"NOLT certificate for NAME.pdf\" in; the current folder "
                        "by default). Characters of the name that cannot be in a file name "
                        "become \"_\"."),
         {valued({QStringLiteral("o"), QStringLiteral("output")}, "Target file or folder.",
                 "PATH")},
         1,
         1,
         true,
         &runCertificate,
         nullptr,
         true},
        {QStringLiteral("users"),
         QStringLiteral("users list | users set EMAIL [--permission P]... [--invite]"),
         QStringLiteral("List the organisation's users, or add a user or replace a user's "
                        "permissions."),
         {valued({QStringLiteral("permission")}, "A permission to grant (repeatable).", "P"),
          flag({QStringLiteral("invite")}, "Send an invitation.")},
         1,
         2,
         true,
         &runUsers,
         &validateUsers},
    };
    // Every call returns the same list, in the order the general help shows the commands.
    return specs;
}
