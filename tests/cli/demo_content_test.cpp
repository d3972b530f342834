// The demo organisation's content as scripts/seed-demo-content makes it on a fresh data folder:
// four Nolts of the administrator shared with both readers and hosted, one reader's signatures,
// a year of events on several continents, and nothing made twice on a second run. Checked
// through the command-line client as each demo user.
#include "cli_runner.h"
#include "common/reference_server.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

#if defined(HALVORA_SERVER_BINARY) && defined(HALVORA_SOURCE_DIR)

namespace {

// Runs the demo seeding script against a fresh reference server, then checks what it made by
// calling the command-line client as each demo user with --json. SetUp starts the server; seed
// runs the script through bash with the build folder, the server's data folder, URL and
// certificate. The single test seeds once and checks the owned and shared lists and every Nolt's
// events. It then runs the server's event step and the script again to show that nothing is added
// twice. The file compiles only when the build defines both the server binary and source folder
// macros.
const QString kAdmin = QStringLiteral("avery.admin@demo.halvora.test");
const QString kBlake = QStringLiteral("blake.reader@demo.halvora.test");
const QString kCasey = QStringLiteral("casey.reader@demo.halvora.test");

// The continent a point lies on, near enough for the demo's cities.
QString continentOf(double latitude, double longitude) {
    // Longitude first splits the Americas (west of -30), Europe and Africa (up to 60) and the
    // rest, then latitude splits each band: (48.9, 2.3) is Europe, and (-33.9, 151.2) is Oceania.
    if (longitude < -30)
        return latitude > 12 ? QStringLiteral("North America") : QStringLiteral("South America");
    if (longitude < 60)
        return latitude > 36 ? QStringLiteral("Europe") : QStringLiteral("Africa");
    if (latitude < -10)
        return QStringLiteral("Oceania");
    return QStringLiteral("Asia");
}

class DemoContent : public ::testing::Test {
protected:
    void SetUp() override {
        const QString failure = m_server.start();
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    }

    // Runs the seeding as run-demo does; answers its exit code.
    int seed(QString *output = nullptr) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HALVORA_DEMO_LARGE_MB"), QStringLiteral("6"));
        process.setProcessEnvironment(environment);
        // Merged channels let the single readAll collect both streams for the failure message.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral("bash"),
                      {QStringLiteral(HALVORA_SOURCE_DIR "/scripts/seed-demo-content"),
                       QStringLiteral(HALVORA_BINARY_DIR), m_server.dataDir(), m_server.url(),
                       m_server.certificate()});
        EXPECT_TRUE(process.waitForFinished(300000));
        if (output)
            *output = QString::fromUtf8(process.readAll());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    QJsonDocument as(const QString &user, const QStringList &arguments) {
        // operator[] creates a runner the first time a user appears and reuses it after that, so
        // each user keeps one home folder across calls.
        CliRunner &runner = m_runners[user];
        runner.set(QStringLiteral("HALVORA_SERVER"), m_server.url());
        runner.set(QStringLiteral("HALVORA_CA_FILE"), m_server.certificate());
        runner.set(QStringLiteral("HALVORA_USER"), user);
        runner.set(QStringLiteral("HALVORA_PASSWORD"), m_server.password(user));
        // --json is added to every command so the answer can be parsed; a failed run gives an
        // empty document whose array() is empty.
        const CliRunner::Result result = runner.run(arguments + QStringList{"--json"});
        EXPECT_EQ(result.exitCode, 0) << result.errText().toStdString();
        return QJsonDocument::fromJson(result.out);
    }

    ReferenceServer m_server;
    std::map<QString, CliRunner> m_runners;
};

TEST_F(DemoContent, AFreshFolderGetsALivingOrganisationAndASecondRunReusesIt) {
    QString output;
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(seed(&output), 0) << output.toStdString();
    // The seeding time is printed for information only and is never checked.
    std::printf("[ figures  ] demo content seeded in %.1f s\n", double(clock.elapsed()) / 1000.0);

    const QJsonArray owned =
        as(kAdmin, {QStringLiteral("list"), QStringLiteral("owned"), QStringLiteral("--all")})
            .array();
    ASSERT_EQ(owned.size(), 4);
    QStringList titles;
    for (const QJsonValue &nolt : owned) {
        titles << nolt[QStringLiteral("name")].toString();
        EXPECT_TRUE(nolt[QStringLiteral("is_hosted")].toBool()) << "hosted, so it downloads";
    }
    titles.sort();
    EXPECT_EQ(titles, (QStringList{"Partner agreement pack", "Quarterly report Q3 2024",
                                   "Regional sales 2024", "Sensor archive 2024"}));
    // Each of the two readers must see all four Nolts as shared.
    for (const QString &reader : {kBlake, kCasey})
        EXPECT_EQ(as(reader, {QStringLiteral("list"), QStringLiteral("shared")}).array().size(), 4);

    // A year of events each, from several continents, with refusals among them.
    for (const QJsonValue &nolt : owned) {
        const QString id = nolt[QStringLiteral("nolt_id")].toString();
        SCOPED_TRACE(nolt[QStringLiteral("name")].toString().toStdString());
        const QJsonArray events = as(kAdmin, {QStringLiteral("events"), id}).array();
        EXPECT_GE(events.size(), 700);
        QSet<QString> continents;
        int refused = 0;
        QDateTime first, last;
        for (const QJsonValue &event : events) {
            const QJsonObject place = event[QStringLiteral("location")].toObject();
            continents.insert(continentOf(place[QStringLiteral("latitude")].toDouble(),
                                          place[QStringLiteral("longitude")].toDouble()));
            // Warning events count as refusals; the bool adds 0 or 1.
            refused += event[QStringLiteral("severity")].toString() == QLatin1String("Warning");
            const QDateTime at = QDateTime::fromString(
                event[QStringLiteral("timestamp")].toString(), Qt::ISODateWithMs);
            // Keeps the earliest and latest timestamps seen for this Nolt.
            if (!first.isValid() || at < first)
                first = at;
            if (!last.isValid() || at > last)
                last = at;
        }
        EXPECT_GE(continents.size(), 3) << QStringList(continents.values()).join(',').toStdString();
        EXPECT_GT(refused, 10);
        // The events must span at least 300 days, and none may lie after the current UTC time.
        EXPECT_GE(first.daysTo(last), 300);
        EXPECT_LE(last, QDateTime::currentDateTimeUtc());
    }

    // A second run makes nothing anew, and the server's step adds no second history.
    QProcess step;
    // The server's --seed-demo-events step, run on a folder already seeded, must report that it
    // added no events.
    step.start(QStringLiteral(HALVORA_SERVER_BINARY), {QStringLiteral("--data"), m_server.dataDir(),
                                                     QStringLiteral("--seed-demo-events")});
    ASSERT_TRUE(step.waitForFinished(60000));
    EXPECT_EQ(step.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(step.readAllStandardOutput())
                    .contains(QStringLiteral("demo events added: 0")));
    ASSERT_EQ(seed(&output), 0) << output.toStdString();
    EXPECT_EQ(as(kAdmin, {QStringLiteral("list"), QStringLiteral("owned")}).array().size(), 4);
    // The event count is taken after the second seeding, so the third seeding must leave it
    // unchanged.
    const QString id = owned.first()[QStringLiteral("nolt_id")].toString();
    const qsizetype events = as(kAdmin, {QStringLiteral("events"), id}).array().size();
    ASSERT_EQ(seed(&output), 0);
    EXPECT_EQ(as(kAdmin, {QStringLiteral("events"), id}).array().size(), events);
}

} // namespace

#endif
