// Two launches of the built program, as a file manager makes them: the second hands its relative
// path over, exits at once with success, and the first logs the absolute path it received.
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// HALVORA_BINARY_DIR is a string macro supplied at compile time and joined to the relative path by
// literal concatenation.
const QString kProgram = QStringLiteral(HALVORA_BINARY_DIR "/src/app/halvora-vantrel");

QString readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(HandOverProcessTest, ASecondLaunchHandsItsPathToTheRunningInstance) {
    if (!QFile::exists(kProgram))
        GTEST_SKIP() << "the program is not built";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // Every per-user location is redirected into the temporary home, so both launches share a
    // fresh communication file and log. The offscreen platform lets the program run without a
    // display.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QDir().mkpath(home.filePath(QStringLiteral("run")));
    // Owner-only permissions, as the XDG base-directory rules require of a runtime directory.
    QFile::setPermissions(home.filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString log =
        home.filePath(QStringLiteral("data/Halvora/HalvoraVantrelPlus/halvoralogs.txt"));

    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(kProgram, {});
    ASSERT_TRUE(first.waitForStarted(10000));
    // The first instance listens once its communication file exists.
    const QString handOver = home.filePath(QStringLiteral("run/instance_comm.json"));
    // Polls every 20 ms for up to 20 s.
    QDeadlineTimer ready(20000);
    while (!QFile::exists(handOver) && !ready.hasExpired())
        QThread::msleep(20);
    ASSERT_TRUE(QFile::exists(handOver));

    const QString folder = home.filePath(QStringLiteral("folder with spaces"));
    QDir().mkpath(folder);
    QProcess second;
    second.setProcessEnvironment(environment);
    // A working directory with spaces and a relative argument with a space: the expected log line
    // checks that the first instance got the path resolved against the second's working directory,
    // with its spaces intact.
    second.setWorkingDirectory(folder);
    QElapsedTimer lived;
    lived.start();
    second.start(kProgram, {QStringLiteral("q3 report.nolt")});
    ASSERT_TRUE(second.waitForFinished(20000));
    // Reported for information only; no assertion rests on this duration.
    std::printf("second instance lived %lld ms\n", static_cast<long long>(lived.elapsed()));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);

    // The expected text ends at "] at " so that whatever the log writes after it does not affect
    // the match.
    const QString expected = QStringLiteral("Received arguments from file: [") +
                             QDir(folder).filePath(QStringLiteral("q3 report.nolt")) +
                             QStringLiteral("] at ");
    // The first instance writes the log on its own schedule, so the test polls every 50 ms for up
    // to 20 s.
    QDeadlineTimer received(20000);
    while (!readAll(log).contains(expected) && !received.hasExpired())
        QThread::msleep(50);
    const QString written = readAll(log);
    EXPECT_TRUE(written.contains(expected)) << written.toStdString();
    // The second launch logs its closing only after the hand-over is written.
    EXPECT_LT(written.indexOf(QStringLiteral("Arguments written to file: ")),
              written.indexOf(QStringLiteral("Closing another instance")));

    // The first instance does not exit by itself, so it is killed to end the test.
    first.kill();
    first.waitForFinished(10000);
}

} // namespace
