// The client without a server: usage errors, help, the offline header command, and the
// failures that happen before or during sign-in.
#include "cli_runner.h"
#include "common/case_name.h"
#include "format/nolt_header.h"

#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks the client's command-line behaviour that needs no reachable server, by running the built
// binary through CliRunner. A parameterised table feeds argument lists into one test that expects
// exit status 2, no standard output and exactly one prefixed error line naming the problem. Other
// tests cover help for every command, the offline inspect command on headers written by
// NoltFileHeader, and the sign-in failures for a missing password, a missing user and a closed
// port. Each test gets its own runner, so no settings or session carry over between runs.
struct UsageCase {
    std::vector<const char *> arguments;
    const char *errorPart;
};

// Parameterised over UsageCase; each row of the table below becomes its own named test.
class CliUsageTest : public ::testing::TestWithParam<UsageCase> {};

TEST_P(CliUsageTest, ExitsWithTwoAndOneErrorLine) {
    const UsageCase c = GetParam();
    QStringList arguments;
    for (const char *argument : c.arguments)
        arguments.append(QString::fromUtf8(argument));
    CliRunner runner;
    // Both credentials are set so a missing user or password can't be what fails; the error must
    // come from the arguments themselves.
    runner.set(QStringLiteral("HALVORA_USER"), QStringLiteral("a@example.com"));
    runner.set(QStringLiteral("HALVORA_PASSWORD"), QStringLiteral("secret"));
    const CliRunner::Result result = runner.run(arguments);
    EXPECT_EQ(result.exitCode, 2) << result.errText().toStdString();
    EXPECT_TRUE(result.out.isEmpty());
    EXPECT_TRUE(result.errText().startsWith(QStringLiteral("halvora: ")))
        << result.errText().toStdString();
    // Counting newline bytes in the raw stream requires the whole message to be one terminated
    // line, with no usage text after it.
    EXPECT_EQ(result.err.count('\n'), 1) << result.errText().toStdString();
    EXPECT_TRUE(result.errText().contains(QString::fromUtf8(c.errorPart)))
        << result.errText().toStdString();
}

// The row holding only --server expects 'no command', so a global option left without a value must
// not be taken for a command. The third argument names each case from its arguments.
INSTANTIATE_TEST_SUITE_P(
    Table, CliUsageTest,
    ::testing::Values(UsageCase{{"frobnicate"}, "unknown command 'frobnicate'"},
                      UsageCase{{}, "no command"}, UsageCase{{"inspect"}, "usage: halvora inspect"},
                      UsageCase{{"inspect", "a.nolt", "b.nolt"}, "usage: halvora inspect"},
                      UsageCase{{"seal", "out.nolt"}, "usage: halvora seal"},
                      UsageCase{{"ls", "x.nolt", "--no-such-option"}, "no-such-option"},
                      UsageCase{{"--server"}, "no command"},
                      // Checked before anything is sent: no server listens on port 9.
                      UsageCase{
                          {"events", "id", "--format", "xml", "--server", "http://127.0.0.1:9"},
                          "unknown format 'xml'"},
                      UsageCase{{"list", "mine"}, "'owned' or 'shared'"},
                      UsageCase{{"sign", "x.nolt"}, "--all or licence ids"},
                      UsageCase{{"sign", "x.nolt", "--all", "L1"}, "--all or licence ids"},
                      UsageCase{{"extract", "x.nolt"}, "-o DIR"},
                      UsageCase{{"delete", "org.1"}, "--yes"},
                      UsageCase{{"users", "set", "nobody"}, "not an e-mail address"},
                      UsageCase{{"users", "drop"}, "usage: halvora users"}),
    [](const auto &info) {
        // Joins the arguments with single spaces, none leading, before caseName turns the text
        // into a test name.
        std::string command;
        for (const char *argument : info.param.arguments)
            command += (command.empty() ? "" : " ") + std::string(argument);
        return caseName(command);
    });

TEST(CliOfflineTest, HelpIsAvailableEverywhere) {
    CliRunner runner;
    const CliRunner::Result general = runner.run({QStringLiteral("--help")});
    EXPECT_EQ(general.exitCode, 0);
    // Each command must appear in the general help and answer its own --help with status 0, a
    // usage line that starts with its name, a mention of --json and nothing on standard error.
    for (const char *command :
         {"login", "seal", "licenses", "inspect", "open", "sign", "ls", "extract", "cat", "list",
          "upload", "download", "delete", "events", "users"}) {
        EXPECT_TRUE(general.outText().contains(QLatin1String(command))) << command;
        const CliRunner::Result help =
            runner.run({QString::fromUtf8(command), QStringLiteral("--help")});
        EXPECT_EQ(help.exitCode, 0) << command;
        EXPECT_TRUE(help.outText().startsWith(QStringLiteral("Usage: halvora [global options] ") +
                                              QString::fromUtf8(command)))
            << help.outText().toStdString();
        EXPECT_TRUE(help.outText().contains(QStringLiteral("--json"))) << command;
        EXPECT_TRUE(help.err.isEmpty()) << command;
    }
}

// gtest builds a fresh fixture for each test, so the folder and runner are new every time;
// writeNolt always writes file.nolt, so a second call within one test replaces the first file.
class CliHeaderTest : public ::testing::Test {
protected:
    // Answers the path even when opening fails; the EXPECT records that failure and the test goes
    // on. The QFile closes as it leaves scope, before the client reads the file.
    QString writeNolt(const QByteArray &bytes) {
        const QString path = m_dir.filePath(QStringLiteral("file.nolt"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QTemporaryDir m_dir;
    CliRunner m_runner;
};

TEST_F(CliHeaderTest, InspectReadsTheHeaderOffline) {
    NoltFileHeader header;
    header.noltId = QStringLiteral("org1.0123456789abcdef0123456789abcdef");
    header.serverUrl = QStringLiteral("https://nolts.example");
    // 48 more bytes follow the header, so the file holds more than a bare header.
    const QString path = writeNolt(header.toBytes() + QByteArray(48, 'x'));

    const CliRunner::Result text = m_runner.run({QStringLiteral("inspect"), path});
    EXPECT_EQ(text.exitCode, 0) << text.errText().toStdString();
    EXPECT_TRUE(text.outText().contains(header.noltId));
    EXPECT_TRUE(text.outText().contains(QStringLiteral("https://nolts.example")));

    const CliRunner::Result json =
        m_runner.run({QStringLiteral("inspect"), path, QStringLiteral("--json")});
    EXPECT_EQ(json.exitCode, 0);
    // The JSON output, trimmed of its trailing newline, must equal the header's own JSON text
    // exactly.
    EXPECT_EQ(json.out.trimmed(), header.toJsonText());
}

TEST_F(CliHeaderTest, InspectOfADamagedFileIsAnIntegrityFailure) {
    // A short JSON fragment, too little to be a full header.
    const QString shortFile = writeNolt("{\"nolt_id\":\"x\"}");
    const CliRunner::Result tooShort = m_runner.run({QStringLiteral("inspect"), shortFile});
    // A damaged file gets status 4, while the missing file below gets 1: a file that can't be
    // opened is a general failure, not an integrity one.
    EXPECT_EQ(tooShort.exitCode, 4);
    EXPECT_TRUE(
        tooShort.errText().startsWith(QStringLiteral("halvora: Error reading NOLT header file: ")))
        << tooShort.errText().toStdString();

    // 4096 bytes of one letter: long enough to read, but not a header.
    const QString garbage = writeNolt(QByteArray(4096, 'g'));
    EXPECT_EQ(m_runner.run({QStringLiteral("inspect"), garbage}).exitCode, 4);

    const CliRunner::Result missing =
        m_runner.run({QStringLiteral("inspect"), m_dir.filePath(QStringLiteral("none.nolt"))});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.errText().contains(QStringLiteral("No such file")));
}

// CliRunner gives the child the null device as standard input, so there is no terminal to prompt
// on; without HALVORA_PASSWORD the client must fail sign-in with status 3 and name that variable.
TEST(CliSignInTest, NoPasswordWithoutATerminalFailsSignIn) {
    CliRunner runner;
    runner.set(QStringLiteral("HALVORA_USER"), QStringLiteral("a@example.com"));
    const CliRunner::Result result =
        runner.run({QStringLiteral("login"), QStringLiteral("--server"),
                    QStringLiteral("http://127.0.0.1:9")});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_TRUE(result.errText().contains(QStringLiteral("HALVORA_PASSWORD")));
}

// Without a user, sign-in can't begin; this is a usage error (status 2) pointing at --user rather
// than a sign-in failure.
TEST(CliSignInTest, NoUserIsAUsageError) {
    CliRunner runner;
    runner.set(QStringLiteral("HALVORA_PASSWORD"), QStringLiteral("pw"));
    const CliRunner::Result result = runner.run({QStringLiteral("login")});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.errText().contains(QStringLiteral("--user")));
}

TEST(CliSignInTest, UnreachableServerFailsSignInWithoutLeakingThePassword) {
    // A port that was just free: nothing listens there.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    // The port is read while the socket listens, then the socket closes so connections are
    // refused; another process could take the port in between.
    const QString url = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
    probe.close();
    CliRunner runner;
    runner.set(QStringLiteral("HALVORA_SERVER"), url);
    runner.set(QStringLiteral("HALVORA_PASSWORD"), QStringLiteral("hunter2-unique"));
    const CliRunner::Result result = runner.run(
        {QStringLiteral("licenses"), QStringLiteral("--user"), QStringLiteral("a@example.com")});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_TRUE(
        result.errText().startsWith(QStringLiteral("halvora: sign-in failed: Request failed")))
        << result.errText().toStdString();
    // The password is given only through the environment, and the error text must not echo it.
    EXPECT_FALSE(result.errText().contains(QStringLiteral("hunter2-unique")));
    EXPECT_TRUE(result.out.isEmpty());
}

} // namespace
