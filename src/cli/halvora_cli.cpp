/*
 * Runs one invocation of the command-line client: finds the command word, parses global and
 * command options, builds a session and context, signs in when the command needs it and runs it.
 * Commands come from commandSpecs(), each with its options, argument counts, an optional validate
 * step and a run coroutine. run() turns any failure into one "halvora: " line on standard error
 * and an exit status from exitStatusFor, so commands report errors by throwing.
 */
#include "halvora_cli.h"

#include "build_info.h"
#include "cli_errors.h"
#include "cli_session.h"
#include "command_context.h"
#include "console.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <exception>
#include <memory>
#include <optional>

namespace {

const QString kServer = QStringLiteral("server");
const QString kUser = QStringLiteral("user");
const QString kJson = QStringLiteral("json");
const QString kQuiet = QStringLiteral("quiet");
const QString kHelp = QStringLiteral("help");

QList<QCommandLineOption> globalOptions() {
    return {
        QCommandLineOption(kServer,
                           QStringLiteral("Server URL (else HALVORA_SERVER, else the stored or "
                                          "default address)."),
                           QStringLiteral("URL")),
        QCommandLineOption(kUser,
                           QStringLiteral("E-mail address to sign in with (else "
                                          "HALVORA_USER)."),
                           QStringLiteral("EMAIL")),
        QCommandLineOption(kJson, QStringLiteral("Machine-readable JSON results on stdout.")),
        QCommandLineOption(kQuiet, QStringLiteral("No progress bars or notes on stderr.")),
        QCommandLineOption({QStringLiteral("h"), kHelp}, QStringLiteral("Show this help.")),
    };
}

QString optionLines(const QList<QCommandLineOption> &options) {
    QString text;
    for (const QCommandLineOption &option : options) {
        QStringList names;
        for (const QString &name : option.names())
            names.append(name.size() == 1 ? QLatin1Char('-') + name : QStringLiteral("--") + name);
        // Example: names h and help with no value give "  -h, --help" padded to 26 columns, then
        // the description.
        QString left = names.join(QStringLiteral(", "));
        if (!option.valueName().isEmpty())
            left += QLatin1Char(' ') + option.valueName();
        text += QStringLiteral("  ") + left.leftJustified(26) + QLatin1Char(' ') +
                option.description() + QLatin1Char('\n');
    }
    return text;
}

// Which argument is the command: the first that is neither an option nor the value of one.
qsizetype commandIndex(const QStringList &arguments) {
    // Only --server and --user are known to take a value here, so a value-taking command option
    // placed before the command word makes its value look like the command. A lone "-" counts as
    // the command; after "--" the next argument is it.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == QLatin1String("--"))
            return i + 1 < arguments.size() ? i + 1 : -1;
        if (argument == QLatin1String("--server") || argument == QLatin1String("--user")) {
            ++i;
            continue;
        }
        if (argument.startsWith(QLatin1Char('-')) && argument.size() > 1)
            continue;
        return i;
    }
    return -1;
}

const CommandSpec *findSpec(const QString &name) {
    for (const CommandSpec &command : commandSpecs()) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

QString commandHelp(const CommandSpec &command) {
    QString text = QStringLiteral("Usage: halvora [global options] %1\n\n%2\n")
                       .arg(command.synopsis, command.summary);
    if (!command.options.isEmpty())
        text += QStringLiteral("\nOptions:\n") + optionLines(command.options);
    text += QStringLiteral("\nGlobal options:\n") + optionLines(globalOptions());
    return text;
}

QString readPassword(Console &console, bool quiet, const QString &user) {
    // HALVORA_PASSWORD wins over the terminal; with neither, the run fails as a SignInError
    // instead of reading a password from a non-terminal stdin.
    const QByteArray fromEnvironment = qgetenv("HALVORA_PASSWORD");
    if (!fromEnvironment.isEmpty())
        return QString::fromUtf8(fromEnvironment);
    if (!console.stdinIsTerminal())
        throw SignInError(QStringLiteral(
            "no password: set HALVORA_PASSWORD or run on a terminal to be asked for it"));
    Q_UNUSED(quiet);
    return console.readSecret(QStringLiteral("Password for %1: ").arg(user));
}

} // namespace

HalvoraCli::HalvoraCli(Console &console)
    : m_console(console) {}

QString HalvoraCli::generalHelp() const {
    QString text = QStringLiteral(
        "Usage: halvora [global options] COMMAND [arguments] [options]\n\n"
        "Seal files into Nolts, open, sign, list and extract them, and follow their events,\n"
        "against the organisation's server. Every run signs in anew (password from\n"
        "HALVORA_PASSWORD or asked on the terminal); nothing of the sign-in is stored.\n\n"
        "Commands:\n");
    for (const CommandSpec &command : commandSpecs())
        text += QStringLiteral("  ") + command.synopsis + QLatin1Char('\n');
    text += QStringLiteral("\nGlobal options:\n") + optionLines(globalOptions());
    text += QStringLiteral(
        "\nExit status: 0 success, 1 the operation failed, 2 usage error, 3 sign-in failed,\n"
        "4 integrity failure (digest mismatch, server mismatch, corrupt file).\n"
        "'halvora COMMAND --help' shows the options of a command.\n");
    return text;
}

bool HalvoraCli::needsGraphics(const QStringList &arguments) {
    // Works on the raw argument list before any parsing, with the same rule as run(); a missing or
    // unknown command needs no graphics.
    const qsizetype index = commandIndex(arguments);
    const CommandSpec *command = index < 0 ? nullptr : findSpec(arguments[index]);
    return command && command->drawsDocuments;
}

QCoro::Task<int> HalvoraCli::run(QStringList arguments) {
    Console &console = m_console;
    std::exception_ptr failure;
    try {
        const qsizetype index = commandIndex(arguments);
        // Without a command word only --help or -h, then --version, are honoured; anything else is
        // a usage error.
        if (index < 0) {
            if (arguments.contains(QStringLiteral("--help")) ||
                arguments.contains(QStringLiteral("-h"))) {
                console.outRaw(generalHelp().toUtf8());
                co_return int(ExitStatus::success);
            }
            if (arguments.contains(QStringLiteral("--version"))) {
                console.out(
                    QStringLiteral("halvora %1").arg(QLatin1String(halvora::build::kVersion)));
                co_return int(ExitStatus::success);
            }
            throw UsageError(QStringLiteral("no command given (see 'halvora --help')"));
        }
        // The command word is taken out, so the parser sees only options and the command's
        // positional arguments.
        const QString name = arguments.takeAt(index);
        const CommandSpec *command = findSpec(name);
        if (!command)
            throw UsageError(
                QStringLiteral("unknown command '%1' (see 'halvora --help')").arg(name));

        QCommandLineParser parser;
        // ParseAsLongOptions makes -json the same as --json; a program name is prepended because
        // parse() treats the first element as one.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOptions(globalOptions());
        parser.addOptions(command->options);
        if (!parser.parse(QStringList{QStringLiteral("halvora")} + arguments))
            throw UsageError(QStringLiteral("%1 (see 'halvora %2 --help')")
                                 .arg(parser.errorText(), command->name));
        // Help is shown before the argument count is checked, so 'halvora CMD --help' works
        // without the arguments.
        if (parser.isSet(kHelp)) {
            console.outRaw(commandHelp(*command).toUtf8());
            co_return int(ExitStatus::success);
        }
        const QStringList positional = parser.positionalArguments();
        // A negative maxArgs means no upper limit.
        if (positional.size() < command->minArgs ||
            (command->maxArgs >= 0 && positional.size() > command->maxArgs))
            throw UsageError(QStringLiteral("usage: halvora %1 (see 'halvora %2 --help')")
                                 .arg(command->synopsis, command->name));

        std::optional<QString> serverUrl;
        // --server beats HALVORA_SERVER; with neither, serverUrl stays unset and the address is
        // left to CliSession. A set but empty value is refused.
        if (parser.isSet(kServer))
            serverUrl = parser.value(kServer);
        else if (qEnvironmentVariableIsSet("HALVORA_SERVER"))
            serverUrl = qEnvironmentVariable("HALVORA_SERVER");
        if (serverUrl && serverUrl->isEmpty())
            throw UsageError(QStringLiteral("the server URL is empty"));

        // session and parser live in this coroutine's frame and context only points at them, so
        // they stay valid across the awaited sign-in and command run.
        CliSession session(serverUrl);
        CommandContext context;
        context.args = positional;
        context.parser = &parser;
        context.session = &session;
        context.console = &console;
        context.json = parser.isSet(kJson);
        context.quiet = parser.isSet(kQuiet);
        // Progress bars only when not quiet and stderr is a terminal.
        context.progress = !context.quiet && console.stderrIsTerminal();

        // validate runs before sign-in, so option mistakes are reported without asking for a
        // password.
        if (command->validate)
            command->validate(context);
        if (command->needsSignIn) {
            const QString user =
                parser.isSet(kUser) ? parser.value(kUser) : qEnvironmentVariable("HALVORA_USER");
            if (user.isEmpty())
                throw UsageError(QStringLiteral("no user: give --user EMAIL or set HALVORA_USER"));
            const QString password = readPassword(console, context.quiet, user);
            co_await session.signIn(user, password);
        }
        co_await command->run(context);
        console.flush();
        co_return int(ExitStatus::success);
    } catch (...) {
        // Every exception, usage errors included, ends here; errorMessageFor and exitStatusFor map
        // it to the message and the status.
        failure = std::current_exception();
    }
    // Standard output is flushed first so results written before the failure come out ahead of the
    // error line.
    console.flush();
    console.err(QStringLiteral("halvora: ") + errorMessageFor(failure));
    co_return int(exitStatusFor(failure));
}
