#pragma once

#include <QCommandLineOption>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

class CliSession;
class Console;
class QCommandLineParser;

// What one command gets: its positional arguments, its parsed options and the services.
struct CommandContext {
    QStringList args;
    const QCommandLineParser *parser = nullptr;
    CliSession *session = nullptr;
    Console *console = nullptr;
    bool json = false;
    bool quiet = false;
    bool progress = false; // progress bars may be drawn (standard error is a terminal, not quiet)
};

using CommandRunner = QCoro::Task<> (*)(CommandContext);
// Checks the command line before anything is signed in or sent; throws UsageError.
using CommandValidator = void (*)(const CommandContext &);

// One command of the client as the dispatcher and the help texts know it.
struct CommandSpec {
    QString name;
    QString synopsis; // what follows "halvora " in the usage line
    QString summary;
    QList<QCommandLineOption> options;
    int minArgs = 0;
    int maxArgs = 0; // -1: no limit
    bool needsSignIn = true;
    CommandRunner run = nullptr;
    CommandValidator validate = nullptr;
    // Lays out text and pictures (a PDF): the process needs the graphics side of Qt, drawn
    // offscreen.
    bool drawsDocuments = false;
};

// The commands, in the order the general help lists them.
const QList<CommandSpec> &commandSpecs();

// The checks of the command lines that have more rules than a count of arguments.
void validateSign(const CommandContext &context);
void validateExtract(const CommandContext &context);
void validateList(const CommandContext &context);
void validateDelete(const CommandContext &context);
void validateEvents(const CommandContext &context);
void validateUsers(const CommandContext &context);

// The command bodies.
QCoro::Task<> runLogin(CommandContext context);
QCoro::Task<> runSeal(CommandContext context);
QCoro::Task<> runLicenses(CommandContext context);
QCoro::Task<> runInspect(CommandContext context);
QCoro::Task<> runOpen(CommandContext context);
QCoro::Task<> runSign(CommandContext context);
QCoro::Task<> runLs(CommandContext context);
QCoro::Task<> runExtract(CommandContext context);
QCoro::Task<> runCat(CommandContext context);
QCoro::Task<> runList(CommandContext context);
QCoro::Task<> runUpload(CommandContext context);
QCoro::Task<> runDownload(CommandContext context);
QCoro::Task<> runDelete(CommandContext context);
QCoro::Task<> runEvents(CommandContext context);
QCoro::Task<> runUsers(CommandContext context);
QCoro::Task<> runCertificate(CommandContext context);
