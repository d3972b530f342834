// An organisation with more licences than the server hands out in one page (it caps pages at
// 100): the command line lists all of them and accepts the last one for a new Nolt.
#include "api/api_service.h"
#include "api/challenge_helper.h"
#include "api/in_memory_session_storage.h"
#include "cli_runner.h"
#include "common/await_task.h"
#include "common/licence_support.h"
#include "format/crypto_service.h"
#include "models/login_request.h"
#include "common/reference_server.h"
#include "platform/settings_preference_store.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Signs in through the in-process API client as the organisation owner to add 250 licences to a
// reference server. It then drives the built command-line client against that same server to list
// licences as JSON and to seal a file with the last licence added. The API objects live in an
// inner block, so they are destroyed and the certificate variable is removed before any child
// process starts.
const QString kOwner = QStringLiteral("avery.admin@demo.halvora.test");

TEST(CliLicences, TwoHundredFiftyLicencesAreAllListedAndUsable) {
    ReferenceServer server;
    const QString failure = server.start();
    // start() answers an empty string on success and an error text otherwise, which is printed
    // when the assertion fails.
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());

    QStringList added;
    {
        // The certificate path is exported only while the in-process API objects exist. The child
        // client gets it through CliRunner::set instead, because CliRunner strips this variable
        // from the environment it inherits.
        qputenv("HALVORA_CA_FILE", server.certificate().toLocal8Bit());
        SettingsPreferenceStore store(work.filePath(QStringLiteral("api.ini")));
        InMemorySessionStorage session;
        ApiService api(session, &store);
        api.setServerUrl(server.url());
        CryptoService crypto;
        ChallengeHelper helper(api, crypto);
        // Login needs a challenge answer first: the helper requests a challenge and resolves it,
        // and awaitTask blocks until each asynchronous task finishes.
        const QString answer = awaitTask(helper.requestAndResolveChallenge());
        awaitTask(api.login(LoginRequest{kOwner, server.password(kOwner), answer}));
        // Answers the ids of the licences it added; the count is checked right after the block, so
        // a short batch fails before the client runs.
        added = licence_support::addLicences(api, server.url(), 250);
        qunsetenv("HALVORA_CA_FILE");
    }
    ASSERT_EQ(added.size(), 250);

    CliRunner runner;
    // Credentials go to the child through the environment, so the child signs in on its own from
    // its fresh temporary home.
    runner.set(QStringLiteral("HALVORA_SERVER"), server.url());
    runner.set(QStringLiteral("HALVORA_CA_FILE"), server.certificate());
    runner.set(QStringLiteral("HALVORA_USER"), kOwner);
    runner.set(QStringLiteral("HALVORA_PASSWORD"), server.password(kOwner));
    const CliRunner::Result listed =
        runner.run({QStringLiteral("licenses"), QStringLiteral("--json")});
    ASSERT_EQ(listed.exitCode, 0) << listed.errText().toStdString();
    // If the output is not a JSON array, array() is empty and the size check below fails instead
    // of the loop misreading it.
    const QJsonArray licences = QJsonDocument::fromJson(listed.out).array();
    // 254 licences at up to 100 per page need at least three pages (100 + 100 + 54), so a client
    // that reads only the first page can't reach this count.
    EXPECT_EQ(licences.size(), 254); // the demo's four and the 250
    QStringList ids;
    for (const QJsonValue &licence : licences)
        ids << licence[QStringLiteral("license_id")].toString();
    // The set shrinks below the list's size if any licence repeats, for example when two pages
    // overlap.
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), 254) << "no licence twice";
    // The seal step below uses this same id, so it must be among the ones listed.
    EXPECT_TRUE(ids.contains(added.last()));

    // The 250th is the organisation's, so a new Nolt may carry it.
    QFile input(work.filePath(QStringLiteral("a.txt")));
    ASSERT_TRUE(input.open(QIODevice::WriteOnly));
    input.write("a");
    input.close();
    // The temporary folder is the working directory, so the sealed file and anything relative stay
    // inside it.
    const CliRunner::Result sealed =
        runner.run({QStringLiteral("seal"), work.filePath(QStringLiteral("a.nolt")),
                    input.fileName(), QStringLiteral("--license"), added.last()},
                   work.path());
    EXPECT_EQ(sealed.exitCode, 0) << sealed.errText().toStdString();
}

} // namespace
