// The tests' launcher of the reference server: a server that does not come up is reported with
// what it said, so the suites that need it fail with the cause instead of passing unseen.
#include "common/reference_server.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ReferenceServerLauncher, StartsAndTellsWhereAndWho) {
    ReferenceServer server;
    const QString failure = server.start();
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_TRUE(server.url().startsWith(QLatin1String("https://127.0.0.1:")))
        << server.url().toStdString();
    EXPECT_TRUE(QFile::exists(server.certificate()));
    ASSERT_GE(server.users().size(), 3);
    EXPECT_FALSE(server.password(server.users().front().email).isEmpty());
}

struct RefusedStart {
    const char *name;
    QStringList arguments;
    QString expected; // in the server's own words
};

class ReferenceServerRefusal : public testing::TestWithParam<RefusedStart> {};

TEST_P(ReferenceServerRefusal, AnswersTheServersOwnError) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList arguments = GetParam().arguments;
    arguments.replaceInStrings(QStringLiteral("{dir}"), dir.path());
    ReferenceServer server;
    const QString failure = server.start(arguments);
    EXPECT_TRUE(failure.contains(GetParam().expected)) << failure.toStdString();
    EXPECT_TRUE(server.url().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReferenceServerRefusal,
    testing::Values(RefusedStart{"UnknownOption",
                                 {QStringLiteral("--no-such-option")},
                                 QStringLiteral("halvora-server: unknown option --no-such-option")},
                    RefusedStart{"MissingCertificate",
                                 {QStringLiteral("--tls-cert"), QStringLiteral("{dir}/missing.pem"),
                                  QStringLiteral("--tls-key"), QStringLiteral("{dir}/missing.key")},
                                 QStringLiteral("cannot load the TLS certificate")}),
    [](const testing::TestParamInfo<RefusedStart> &info) { return std::string(info.param.name); });

// A server that dies of a signal before it listens: the crash is named, with its last words.
TEST(ReferenceServerLauncher, ReportsAServerThatCrashesWhileStarting) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString script = dir.filePath(QStringLiteral("crashing-server"));
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\necho 'cannot open the store: disk on fire' >&2\nkill -SEGV $$\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    ReferenceServer server(script);
    const QString failure = server.start();
    EXPECT_TRUE(failure.contains(QLatin1String("crashed while starting"))) << failure.toStdString();
    EXPECT_TRUE(failure.contains(QLatin1String("cannot open the store: disk on fire")))
        << failure.toStdString();
}

} // namespace
