// The whole life of a Nolt driven through the built `halvora` binary against the reference
// server: sealing, sharing, uploading, downloading, the refused and granted key, signing,
// listing, extracting, the event history and deletion; and the error exits on the way.
#include "api/api_service.h"
#include "api/challenge_helper.h"
#include "api/in_memory_session_storage.h"
#include "cli_runner.h"
#include "common/await_task.h"
#include "common/reference_server.h"
#include "format/crypto_service.h"
#include "format/nolt_header.h"
#include "models/login_request.h"
#include "models/register_nolt_dto.h"
#include "models/update_object_dto.h"
#include "platform/settings_preference_store.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPdfDocument>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The owner seals and administers, the recipient is the one Nolts are shared with, and the
// outsider is neither shared with nor allowed to seal.
const QString kOwner = QStringLiteral("avery.admin@demo.halvora.test");
const QString kRecipient = QStringLiteral("blake.reader@demo.halvora.test");
const QString kOutsider = QStringLiteral("casey.reader@demo.halvora.test");

// A file that cannot be opened reads as an empty array, so a missing file and an empty file
// compare the same.
QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates any missing parent folders first. The ASSERT ends only this helper on failure, not the
// calling test.
void writeFile(const QString &path, const QByteArray &content) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

// The generator is seeded with 42 on each call. Contents are the same on every run, and two calls
// start with the same bytes.
QByteArray randomBytes(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(42);
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

// Parses the run's standard output. A parse failure is recorded as a non-fatal expectation, and
// the value returned is then an empty object, so later lookups give null or empty values.
QJsonValue json(const CliRunner::Result &result) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(result.out, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << result.out.toStdString();
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

// One reference server is shared by every test in the suite. Each test gets its own temporary
// folder and one runner per user, created on first use.
class CliEndToEndTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Start errors are kept rather than asserted here, so SetUp can fail each test with the
        // message.
        s_server = std::make_unique<ReferenceServer>();
        // Many short client runs: a cheap challenge and room for them all at once.
        s_startError =
            s_server->start({QStringLiteral("--challenge-iterations"), QStringLiteral("3"),
                             QStringLiteral("--threads"), QStringLiteral("8")});
    }
    static void TearDownTestSuite() { s_server.reset(); }

    void SetUp() override {
        // A failed server start or temporary folder stops the test before any client is run.
        ASSERT_TRUE(s_startError.isEmpty()) << s_startError.toStdString();
        ASSERT_TRUE(m_work.isValid());
    }

    // A client run as `user`, with the server and its certificate from the environment.
    CliRunner::Result as(const QString &user, const QStringList &arguments,
                         const QString &password = {}) {
        // The server URL, CA file, user and password are set on the user's runner before every
        // run. An empty password means the server's own password for that user, and a non-empty
        // one overrides it, as in the wrong-password case. The work folder is passed to run() with
        // the arguments.
        CliRunner &runner = runnerFor(user);
        runner.set(QStringLiteral("HALVORA_SERVER"), s_server->url());
        runner.set(QStringLiteral("HALVORA_CA_FILE"), s_server->certificate());
        runner.set(QStringLiteral("HALVORA_USER"), user);
        runner.set(QStringLiteral("HALVORA_PASSWORD"),
                   password.isEmpty() ? s_server->password(user) : password);
        return runner.run(arguments, m_work.path());
    }

    // Every user has a home of their own, as on separate machines.
    CliRunner &runnerFor(const QString &user) {
        // Runners are created lazily and kept for the whole test. Anything set or unset on one,
        // such as the display variables in the certificate test, stays for its later runs.
        auto &runner = m_runners[user];
        if (!runner)
            runner = std::make_unique<CliRunner>();
        return *runner;
    }

    QString path(const QString &relative) const { return m_work.filePath(relative); }

    // Seals `inputs` as the owner and answers the Nolt id.
    QString seal(const QString &output, const QStringList &inputs, const QStringList &extra = {}) {
        // "--json" is always appended and "nolt_id" is read from the reply. A failed seal yields
        // an empty id, which callers assert against.
        const CliRunner::Result result =
            as(kOwner, QStringList{QStringLiteral("seal"), output} + inputs + extra +
                           QStringList{QStringLiteral("--json")});
        EXPECT_EQ(result.exitCode, 0) << result.errText().toStdString();
        return json(result).toObject().value(QStringLiteral("nolt_id")).toString();
    }

    // Runs `work` with the owner signed in through the API client in this process, as any
    // client of the server could be: for records that the command line never writes.
    void asOwnerThroughTheApi(const std::function<void(ApiService &)> &work) {
        using testing_support::awaitTask;
        // The in-process client gets the server's certificate through the environment for the
        // length of work() only. An ASSERT that fails inside work() returns only from the lambda,
        // so the variable is still unset afterwards.
        qputenv("HALVORA_CA_FILE", s_server->certificate().toLocal8Bit());
        // The API client's settings are kept in a file inside this test's temporary folder.
        SettingsPreferenceStore store(m_work.filePath(QStringLiteral("api-settings.ini")));
        InMemorySessionStorage session;
        ApiService api(session, &store);
        api.setServerUrl(s_server->url());
        CryptoService crypto;
        ChallengeHelper helper(api, crypto);
        // A resolved challenge is part of the login request, so it is obtained first.
        const QString answer = awaitTask(helper.requestAndResolveChallenge());
        awaitTask(api.login(LoginRequest{kOwner, s_server->password(kOwner), answer}));
        work(api);
        qunsetenv("HALVORA_CA_FILE");
    }

    // Changes the folder and name of a contained file: the records of a Nolt are the owner's to
    // change.
    void renameObject(const QString &noltId, qsizetype index, const QString &folder,
                      const QString &name) {
        // Everything but the name and folder is copied from the existing record, so only those two
        // change.
        asOwnerThroughTheApi([&](ApiService &api) {
            using testing_support::awaitTask;
            const QList<ObjectInfoDto> objects = awaitTask(api.getNoltObjects(noltId));
            // Guards the index before objects[index] is read.
            ASSERT_GT(objects.size(), index);
            const ObjectInfoDto &o = objects[index];
            awaitTask(api.updateNoltObject(UpdateObjectDto{name, o.description, folder, o.mimeType,
                                                           o.isPublic, o.allowExtraction},
                                           noltId, o.objectId));
        });
    }

    // Registers a copy of the sealed Nolt `original` (id `noltId`) under a new id, with `change`
    // applied to its object records and bytes, and answers the copy's path. The copy's digests
    // are worked out anew, so it passes the opening checks whatever its content.
    QString
    registerCopy(const QString &original, const QString &noltId, const QString &copyName,
                 const std::function<void(QList<RegisterObjectDto> &, QByteArray &)> &change) {
        // The copy is written next to the other test files under copyName, and that name is also
        // its registered name.
        const QString copyPath = path(copyName);
        asOwnerThroughTheApi([&](ApiService &api) {
            using testing_support::awaitTask;
            QList<RegisterObjectDto> records;
            // Each record is rebuilt from the original's listing. The key's encryption type and
            // parameters are copied over, so the copied bytes open with the same settings.
            for (const ObjectInfoDto &o : awaitTask(api.getNoltObjects(noltId))) {
                const KeyResponseDto key = awaitTask(api.getObjectKey(noltId, o.objectId));
                RegisterObjectDto r;
                r.objectId = o.objectId;
                r.path = o.path;
                r.name = o.name;
                r.description = o.description;
                r.mimeType = o.mimeType;
                r.length = o.length;
                r.compressed = o.compressed;
                r.offset = o.offset;
                r.hash = o.hash;
                r.encryptedHash = o.hash;
                r.encryptionType = key.encryptionType;
                r.encryptionParameters = key.encryptionParameters;
                r.allowExtraction = o.allowExtraction;
                records.append(r);
            }
            // The header is rewritten with the new id before change() runs, so change() sees bytes
            // and records that already belong to the copy.
            QByteArray bytes = readAll(original);
            RegisterNoltDto copy;
            copy.orgId = QStringLiteral("demo");
            copy.noltId = QStringLiteral("demo.") + CryptoService().createId();
            // Only the first kSize bytes are parsed, and they are replaced by a header of the same
            // size, so object offsets stay valid.
            NoltFileHeader header = NoltFileHeader::parse(bytes.left(NoltFileHeader::kSize));
            header.noltId = copy.noltId;
            bytes.replace(0, NoltFileHeader::kSize, header.toBytes());
            change(records, bytes);
            writeFile(copyPath, bytes);
            copy.name = copyName;
            // Both file digests are computed over the final bytes after change(), so the
            // whole-file checks pass and only the object-level damage remains.
            copy.hash = QString::fromLatin1(
                QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
            copy.hashsha1 = QString::fromLatin1(
                QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
            copy.createdBy = kOwner;
            copy.owners = {kOwner};
            copy.creationTimestamp = QDateTime::currentDateTimeUtc();
            copy.objects = records;
            // The copy's records and digests reach the server only through this registration;
            // nothing is uploaded.
            awaitTask(api.registerNolt(copy));
        });
        return copyPath;
    }

    // Created in SetUpTestSuite and destroyed in TearDownTestSuite, so the server outlives every
    // test of the suite.
    static std::unique_ptr<ReferenceServer> s_server;
    static QString s_startError;
    // Per-test scratch folder, removed when the test object is destroyed.
    QTemporaryDir m_work;
    std::map<QString, std::unique_ptr<CliRunner>> m_runners;
};

std::unique_ptr<ReferenceServer> CliEndToEndTest::s_server;
QString CliEndToEndTest::s_startError;

TEST_F(CliEndToEndTest, TheWholeLifeOfANolt) {
    // The owner's files: a folder with a subfolder, a name used twice, binary content.
    const QString source = path(QStringLiteral("source"));
    // The report is 18 × 2000 = 36000 bytes of repeated text and the data is 307207 random bytes.
    // The listing below expects the text files compressed and the binary ones not.
    const QByteArray report = QByteArray("Quarterly figures\n").repeated(2000);
    const QByteArray data = randomBytes(300 * 1024 + 7);
    const QByteArray photo = randomBytes(4096);
    // Two files named notes.txt exist, one at the top of the folder and one in docs/sub. The
    // top-level one is listed and extracted as notes(1).txt under "/".
    writeFile(source + QStringLiteral("/notes.txt"), "top-level notes\n");
    writeFile(source + QStringLiteral("/docs/report.txt"), report);
    writeFile(source + QStringLiteral("/docs/sub/data.bin"), data);
    writeFile(source + QStringLiteral("/docs/sub/notes.txt"), "nested notes\n");
    writeFile(path(QStringLiteral("photo.png")), photo);

    const CliRunner::Result login = as(kOwner, {QStringLiteral("login"), QStringLiteral("--json")});
    ASSERT_EQ(login.exitCode, 0) << login.errText().toStdString();
    EXPECT_EQ(json(login)[QStringLiteral("org_id")].toString(), QStringLiteral("demo"));
    EXPECT_TRUE(json(login)[QStringLiteral("permissions")].toArray().contains(
        QStringLiteral("create_nolt")));

    const CliRunner::Result licenses = as(kOwner, {QStringLiteral("licenses")});
    ASSERT_EQ(licenses.exitCode, 0) << licenses.errText().toStdString();
    EXPECT_TRUE(licenses.outText().contains(QStringLiteral("demo-confidentiality")));

    // Seal with a share, an optional licence on top of the required ones, and upload.
    const QString sealed = path(QStringLiteral("quarterly.nolt"));
    // The recipient is given in capitals and still finds the Nolt in the shared list, so the share
    // matches regardless of case.
    const CliRunner::Result sealRun =
        as(kOwner, {QStringLiteral("seal"), sealed, source, path(QStringLiteral("photo.png")),
                    QStringLiteral("--title"), QStringLiteral("Quarterly"),
                    QStringLiteral("--share"), kRecipient.toUpper(), QStringLiteral("--license"),
                    QStringLiteral("demo-export"), QStringLiteral("--upload")});
    ASSERT_EQ(sealRun.exitCode, 0) << sealRun.errText().toStdString();
    // Standard error must be empty because the run has no terminal, so no progress output is
    // written.
    EXPECT_TRUE(sealRun.err.isEmpty())
        << "no progress bars without a terminal: " << sealRun.errText().toStdString();
    // Without "--json", the seal prints only the Nolt id on standard output.
    const QString noltId = sealRun.outText().trimmed();
    ASSERT_TRUE(noltId.startsWith(QStringLiteral("demo."))) << noltId.toStdString();
    // The id is "demo." (5 characters) followed by 32 more characters.
    EXPECT_EQ(noltId.size(), 5 + 32);

    const CliRunner::Result inspect =
        as(kOwner, {QStringLiteral("inspect"), sealed, QStringLiteral("--json")});
    ASSERT_EQ(inspect.exitCode, 0);
    EXPECT_EQ(json(inspect)[QStringLiteral("nolt_id")].toString(), noltId);
    // The sealed file's header records the server it belongs to.
    EXPECT_EQ(json(inspect)[QStringLiteral("server_url")].toString(), s_server->url());

    // The creator sees the files at once, with unique names and types by extension.
    const CliRunner::Result ownerOpen =
        as(kOwner, {QStringLiteral("open"), sealed, QStringLiteral("--json")});
    ASSERT_EQ(ownerOpen.exitCode, 0) << ownerOpen.errText().toStdString();
    EXPECT_TRUE(json(ownerOpen)[QStringLiteral("is_creator")].toBool());
    const QJsonArray ownerFiles = json(ownerOpen)[QStringLiteral("files")].toArray();
    // The five files are the two notes files, the report, the data and the photo.
    ASSERT_EQ(ownerFiles.size(), 5);
    QStringList listed;
    for (const QJsonValue &file : ownerFiles)
        listed.append(file[QStringLiteral("path")].toString() + QLatin1Char('|') +
                      file[QStringLiteral("name")].toString() + QLatin1Char('|') +
                      file[QStringLiteral("mime_type")].toString() + QLatin1Char('|') +
                      (file[QStringLiteral("compressed")].toBool() ? QStringLiteral("z")
                                                                   : QStringLiteral("-")));
    // Each entry reads folder|name|type|z or -, where z marks a compressed object. The expected
    // order is exactly as listed.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("/docs|report.txt|text/plain|z"),
                                   QStringLiteral("/docs/sub|data.bin|application/octet-stream|-"),
                                   QStringLiteral("/docs/sub|notes.txt|text/plain|z"),
                                   QStringLiteral("/|notes(1).txt|text/plain|z"),
                                   QStringLiteral("/|photo.png|image/png|-")}));
    QStringList licenceIds;
    for (const QJsonValue &licence : json(ownerOpen)[QStringLiteral("licenses")].toArray())
        licenceIds.append(licence[QStringLiteral("license_id")].toString());
    EXPECT_TRUE(licenceIds.contains(QStringLiteral("demo-confidentiality")));
    EXPECT_TRUE(licenceIds.contains(QStringLiteral("demo-export")));

    // The recipient finds it, downloads it and opens it: licences first, no files.
    const CliRunner::Result shared =
        as(kRecipient, {QStringLiteral("list"), QStringLiteral("shared"), QStringLiteral("--all"),
                        QStringLiteral("--json")});
    ASSERT_EQ(shared.exitCode, 0) << shared.errText().toStdString();
    EXPECT_TRUE(shared.outText().contains(noltId));
    const QString inbox = path(QStringLiteral("inbox"));
    QDir().mkpath(inbox);
    const CliRunner::Result download =
        as(kRecipient, {QStringLiteral("download"), noltId, QStringLiteral("-o"), inbox});
    ASSERT_EQ(download.exitCode, 0) << download.errText().toStdString();
    const QString received = download.outText().trimmed();
    // The download is written as <id>.nolt inside the given folder, and its path is printed. Its
    // bytes are identical to the owner's sealed file.
    EXPECT_EQ(received, QDir(inbox).filePath(noltId + QStringLiteral(".nolt")));
    EXPECT_EQ(readAll(received), readAll(sealed));

    const CliRunner::Result recipientOpen =
        as(kRecipient, {QStringLiteral("open"), received, QStringLiteral("--json")});
    ASSERT_EQ(recipientOpen.exitCode, 0) << recipientOpen.errText().toStdString();
    EXPECT_FALSE(json(recipientOpen)[QStringLiteral("is_creator")].toBool());
    EXPECT_FALSE(json(recipientOpen)[QStringLiteral("all_licenses_signed")].toBool());
    // Before every licence is signed, the recipient's open reply carries no file list at all.
    EXPECT_TRUE(json(recipientOpen)[QStringLiteral("files")].isNull());

    // Listing is refused with exit 1 while licences remain unsigned.
    const CliRunner::Result unsignedLs = as(kRecipient, {QStringLiteral("ls"), received});
    EXPECT_EQ(unsignedLs.exitCode, 1);
    EXPECT_TRUE(unsignedLs.errText().contains(QStringLiteral("not all signed")));

    // Before signing, the server refuses the key.
    const CliRunner::Result refused =
        as(kRecipient, {QStringLiteral("cat"), received, QStringLiteral("/docs/report.txt")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.out.isEmpty());
    EXPECT_TRUE(
        refused.errText().contains(QStringLiteral("Failed to fetch object key (status 403)")))
        << refused.errText().toStdString();
    EXPECT_TRUE(refused.errText().contains(QStringLiteral("not all signed")))
        << refused.errText().toStdString();

    // Signing one licence by id prints "Signed" and the id. The later "--all" reports only what it
    // newly signed: the required licence, not the one already signed.
    const CliRunner::Result signOne =
        as(kRecipient, {QStringLiteral("sign"), received, QStringLiteral("demo-export")});
    ASSERT_EQ(signOne.exitCode, 0) << signOne.errText().toStdString();
    EXPECT_EQ(signOne.outText().trimmed(), QStringLiteral("Signed demo-export"));
    const CliRunner::Result signAll =
        as(kRecipient,
           {QStringLiteral("sign"), received, QStringLiteral("--all"), QStringLiteral("--json")});
    ASSERT_EQ(signAll.exitCode, 0) << signAll.errText().toStdString();
    const QJsonArray signedNow = json(signAll)[QStringLiteral("signed")].toArray();
    EXPECT_TRUE(signedNow.contains(QStringLiteral("demo-confidentiality")));
    EXPECT_FALSE(signedNow.contains(QStringLiteral("demo-export")));

    const CliRunner::Result ls = as(kRecipient, {QStringLiteral("ls"), received});
    ASSERT_EQ(ls.exitCode, 0) << ls.errText().toStdString();
    // The human-readable listing starts with a PATH column header.
    EXPECT_TRUE(ls.outText().startsWith(QStringLiteral("PATH")));
    EXPECT_TRUE(ls.outText().contains(QStringLiteral("data.bin")));

    // Extracted files are byte-exact, in their folders, below the target only.
    const QString extracted = path(QStringLiteral("extracted"));
    const CliRunner::Result extract =
        as(kRecipient, {QStringLiteral("extract"), received, QStringLiteral("-o"), extracted});
    ASSERT_EQ(extract.exitCode, 0) << extract.errText().toStdString();
    // Every file comes back byte for byte at its folder below the target, including the renamed
    // notes(1).txt.
    EXPECT_EQ(readAll(extracted + QStringLiteral("/docs/report.txt")), report);
    EXPECT_EQ(readAll(extracted + QStringLiteral("/docs/sub/data.bin")), data);
    EXPECT_EQ(readAll(extracted + QStringLiteral("/docs/sub/notes.txt")),
              QByteArray("nested notes\n"));
    EXPECT_EQ(readAll(extracted + QStringLiteral("/notes(1).txt")),
              QByteArray("top-level notes\n"));
    EXPECT_EQ(readAll(extracted + QStringLiteral("/photo.png")), photo);

    // Extracting a single file by name still recreates its folders. The photo, not asked for, is
    // absent.
    const CliRunner::Result one =
        as(kRecipient, {QStringLiteral("extract"), received, QStringLiteral("data.bin"),
                        QStringLiteral("-o"), path(QStringLiteral("one"))});
    ASSERT_EQ(one.exitCode, 0) << one.errText().toStdString();
    EXPECT_EQ(QDir(path(QStringLiteral("one/docs/sub"))).entryList(QDir::Files),
              QStringList{QStringLiteral("data.bin")});
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("one/photo.png"))));

    // cat takes the in-Nolt path and writes the raw content to standard output.
    const CliRunner::Result cat =
        as(kRecipient, {QStringLiteral("cat"), received, QStringLiteral("/docs/report.txt")});
    ASSERT_EQ(cat.exitCode, 0) << cat.errText().toStdString();
    EXPECT_EQ(cat.out, report);

    // Only the owner reads the events; among them the refused and the granted key access.
    EXPECT_EQ(as(kRecipient, {QStringLiteral("events"), noltId}).exitCode, 1);
    const CliRunner::Result events =
        as(kOwner,
           {QStringLiteral("events"), noltId, QStringLiteral("--format"), QStringLiteral("json")});
    ASSERT_EQ(events.exitCode, 0) << events.errText().toStdString();
    // Among the recipient's KeyAccess events, a Warning stands for the refused key and an
    // Information for the granted one. Both must be present.
    bool refusedKey = false;
    bool grantedKey = false;
    for (const QJsonValue &event : json(events).toArray()) {
        if (event[QStringLiteral("event_type")].toString() != QLatin1String("KeyAccess") ||
            event[QStringLiteral("user_id")].toString() != kRecipient)
            continue;
        refusedKey |= event[QStringLiteral("severity")].toString() == QLatin1String("Warning");
        grantedKey |= event[QStringLiteral("severity")].toString() == QLatin1String("Information");
    }
    EXPECT_TRUE(refusedKey);
    EXPECT_TRUE(grantedKey);

    const CliRunner::Result geojson =
        as(kOwner, {QStringLiteral("events"), noltId, QStringLiteral("--format"),
                    QStringLiteral("geojson")});
    ASSERT_EQ(geojson.exitCode, 0);
    const QJsonObject collection = json(geojson).toObject();
    EXPECT_EQ(collection[QStringLiteral("type")].toString(), QStringLiteral("FeatureCollection"));
    const QJsonArray features = collection[QStringLiteral("features")].toArray();
    ASSERT_FALSE(features.isEmpty());
    const QJsonObject first = features.first().toObject();
    EXPECT_EQ(first[QStringLiteral("geometry")][QStringLiteral("type")].toString(),
              QStringLiteral("Point"));
    // Each property name is checked on the first feature only.
    for (const char *key : {"type", "outcome", "user", "time", "message"})
        EXPECT_TRUE(first[QStringLiteral("properties")].toObject().contains(QLatin1String(key)))
            << key;
    const CliRunner::Result csv = as(kOwner, {QStringLiteral("events"), noltId,
                                              QStringLiteral("--format"), QStringLiteral("csv")});
    ASSERT_EQ(csv.exitCode, 0);
    EXPECT_TRUE(csv.outText().startsWith(QStringLiteral("time,type,outcome,user,")));
    // In the CSV the outcome column comes before the user, so a refused key reads
    // ",KeyAccess,Denial Successful," followed by the recipient's id.
    EXPECT_TRUE(
        csv.outText().contains(QStringLiteral(",KeyAccess,Denial Successful,") + kRecipient));
    // One line per GeoJSON feature plus the header line.
    EXPECT_EQ(csv.out.count('\n'), features.size() + 1);

    // The owner deletes it; afterwards the server no longer knows it.
    EXPECT_EQ(as(kRecipient, {QStringLiteral("delete"), noltId, QStringLiteral("--yes")}).exitCode,
              1);
    const CliRunner::Result removed =
        as(kOwner, {QStringLiteral("delete"), noltId, QStringLiteral("--yes")});
    ASSERT_EQ(removed.exitCode, 0) << removed.errText().toStdString();
    // Opening the local file after deletion fails because the server no longer has its details.
    const CliRunner::Result gone = as(kOwner, {QStringLiteral("open"), sealed});
    EXPECT_EQ(gone.exitCode, 1);
    EXPECT_TRUE(gone.errText().contains(QStringLiteral("Failed to load NOLT details")))
        << gone.errText().toStdString();
}

// Exit statuses seen here: 1 for refusals and bad input, 2 for an unknown command or missing
// arguments, 3 for a failed sign-in, and 4 for integrity failures.
TEST_F(CliEndToEndTest, ErrorExits) {
    writeFile(path(QStringLiteral("a.txt")), "alpha\n");
    const QString sealed = path(QStringLiteral("small.nolt"));
    const QString noltId = seal(sealed, {path(QStringLiteral("a.txt"))});
    ASSERT_FALSE(noltId.isEmpty());

    // Wrong password: sign-in failed, and the password shows up nowhere.
    const CliRunner::Result wrong =
        as(kOwner, {QStringLiteral("login")}, QStringLiteral("not-the-password-42"));
    // A wrong password gives exit 3, and the message starts with the server's 401.
    EXPECT_EQ(wrong.exitCode, 3);
    EXPECT_TRUE(wrong.errText().startsWith(
        QStringLiteral("halvora: sign-in failed: Failed to login (status 401)")))
        << wrong.errText().toStdString();
    // The rejected password must not be echoed in the error text.
    EXPECT_FALSE(wrong.errText().contains(QStringLiteral("not-the-password-42")));

    // A tampered copy: one byte changed in the last object.
    QByteArray bytes = readAll(sealed);
    // Only the lowest bit of the file's last byte is flipped.
    bytes[bytes.size() - 1] = char(bytes[bytes.size() - 1] ^ 0x01);
    const QString tampered = path(QStringLiteral("tampered.nolt"));
    writeFile(tampered, bytes);
    // open and ls report "File corrupted", and upload reports "does not match". All three exit
    // with 4.
    for (const char *command : {"open", "ls", "upload"}) {
        const CliRunner::Result result = as(kOwner, {QString::fromUtf8(command), tampered});
        EXPECT_EQ(result.exitCode, 4) << command << ": " << result.errText().toStdString();
        EXPECT_TRUE(result.errText().contains(command == std::string("upload")
                                                  ? QStringLiteral("does not match")
                                                  : QStringLiteral("File corrupted")))
            << result.errText().toStdString();
    }
    const CliRunner::Result tamperedExtract =
        as(kOwner,
           {QStringLiteral("extract"), tampered, QStringLiteral("-o"), path(QStringLiteral("t"))});
    EXPECT_EQ(tamperedExtract.exitCode, 4);
    EXPECT_TRUE(tamperedExtract.errText().contains(QStringLiteral("File corrupted")))
        << tamperedExtract.errText().toStdString();
    // Nothing at all: no file, no part file, not even the folder it would have made.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("t"))));

    // A header of another server is refused before the server is asked about the Nolt.
    QByteArray other = readAll(sealed);
    NoltFileHeader header = NoltFileHeader::parse(other.left(NoltFileHeader::kSize));
    // The recorded URL differs from the real one by a trailing slash only, and that is enough to
    // be refused with exit 4.
    header.serverUrl = s_server->url() + QLatin1Char('/');
    other.replace(0, NoltFileHeader::kSize, header.toBytes());
    const QString foreign = path(QStringLiteral("foreign.nolt"));
    writeFile(foreign, other);
    const CliRunner::Result mismatch = as(kOwner, {QStringLiteral("open"), foreign});
    EXPECT_EQ(mismatch.exitCode, 4);
    EXPECT_TRUE(mismatch.errText().contains(QStringLiteral("belongs to the server")))
        << mismatch.errText().toStdString();

    // A user the Nolt is not shared with is refused by the server.
    const CliRunner::Result outsider = as(kOutsider, {QStringLiteral("open"), sealed});
    EXPECT_EQ(outsider.exitCode, 1);
    // "(status 4" accepts any 4xx answer from the server.
    EXPECT_TRUE(outsider.errText().startsWith(
        QStringLiteral("halvora: Failed to load NOLT details (status 4")))
        << outsider.errText().toStdString();

    // Sealing without the right to: the server refuses the registration.
    const CliRunner::Result notAllowed =
        as(kOutsider, {QStringLiteral("seal"), path(QStringLiteral("no.nolt")),
                       path(QStringLiteral("a.txt"))});
    EXPECT_EQ(notAllowed.exitCode, 1);
    EXPECT_TRUE(notAllowed.errText().contains(QStringLiteral("Failed to register NOLT")))
        << notAllowed.errText().toStdString();

    // A missing input file gives exit 1 with nothing sealed.
    EXPECT_EQ(as(kOwner, {QStringLiteral("seal"), path(QStringLiteral("x.nolt")),
                          path(QStringLiteral("missing.txt"))})
                  .exitCode,
              1);
    // An unknown licence id also ends the seal with exit 1.
    EXPECT_EQ(as(kOwner, {QStringLiteral("seal"), path(QStringLiteral("x.nolt")),
                          path(QStringLiteral("a.txt")), QStringLiteral("--license"),
                          QStringLiteral("no-such")})
                  .exitCode,
              1);
    // An unknown command is a usage error, exit 2.
    EXPECT_EQ(as(kOwner, {QStringLiteral("frobnicate")}).exitCode, 2);
}

TEST_F(CliEndToEndTest, ListsPageByPageAndAdministersUsers) {
    writeFile(path(QStringLiteral("p.txt")), "page\n");
    QStringList ids;
    // Six Nolts are sealed, none uploaded. Because the server is shared across the suite, the
    // owner may already own more from earlier tests.
    for (int i = 0; i < 6; ++i)
        ids.append(seal(path(QStringLiteral("p%1.nolt").arg(i)), {path(QStringLiteral("p.txt"))}));
    const CliRunner::Result page =
        as(kOwner, {QStringLiteral("list"), QStringLiteral("owned"), QStringLiteral("--json")});
    ASSERT_EQ(page.exitCode, 0) << page.errText().toStdString();
    // Without "--all" only one page of exactly five comes back, however many the owner holds.
    EXPECT_EQ(json(page).toArray().size(), 5);
    const CliRunner::Result all = as(kOwner, {QStringLiteral("list"), QStringLiteral("owned"),
                                              QStringLiteral("--all"), QStringLiteral("--json")});
    ASSERT_EQ(all.exitCode, 0);
    // With "--all" every one of the six new ids appears.
    for (const QString &id : ids)
        EXPECT_TRUE(all.outText().contains(id)) << id.toStdString();

    const QString newcomer = QStringLiteral("dana.new@demo.halvora.test");
    // Adds a member with one permission and an invitation, through the users command.
    const CliRunner::Result set =
        as(kOwner, {QStringLiteral("users"), QStringLiteral("set"), newcomer,
                    QStringLiteral("--permission"), QStringLiteral("create_nolt"),
                    QStringLiteral("--invite")});
    ASSERT_EQ(set.exitCode, 0) << set.errText().toStdString();
    const CliRunner::Result users =
        as(kOwner, {QStringLiteral("users"), QStringLiteral("list"), QStringLiteral("--json")});
    ASSERT_EQ(users.exitCode, 0) << users.errText().toStdString();
    bool found = false;
    for (const QJsonValue &user : json(users).toArray()) {
        if (user[QStringLiteral("user_id")].toString() == newcomer) {
            found = true;
            // The stored permissions are exactly the one given, nothing more.
            EXPECT_EQ(user[QStringLiteral("permissions")].toArray(),
                      QJsonArray{QStringLiteral("create_nolt")});
        }
    }
    EXPECT_TRUE(found);
    // The recipient lacks the right to manage users, so listing them exits 1.
    EXPECT_EQ(as(kRecipient, {QStringLiteral("users"), QStringLiteral("list")}).exitCode, 1);
}

TEST_F(CliEndToEndTest, TextsFromTheServerCannotDriveTheTerminal) {
    // A title that writes the clipboard, moves the cursor and renames the window, and a file
    // name that clears the screen.
    const QString title = QStringLiteral("Q3\x1b]52;c;ZWNobyBoaQ==\x07\x1b[2A\x1b]0;owned\x07");
    // The file name embeds an escape sequence, and the same name is used on disk and inside the
    // Nolt.
    const QString name = QStringLiteral("bad\x1b[2Jname.txt");
    writeFile(path(name), "payload\n");
    const QString sealed = path(QStringLiteral("escape.nolt"));
    ASSERT_FALSE(seal(sealed, {path(name)}, {QStringLiteral("--title"), title}).isEmpty());

    for (const char *command : {"open", "ls"}) {
        const CliRunner::Result human = as(kOwner, {QString::fromUtf8(command), sealed});
        ASSERT_EQ(human.exitCode, 0) << command << ": " << human.errText().toStdString();
        // Human output must carry no ESC or BEL byte at all. The escape shows instead as the four
        // literal characters backslash, x, 1, b.
        EXPECT_FALSE(human.out.contains('\x1b')) << command << ": " << human.out.toStdString();
        EXPECT_FALSE(human.out.contains('\x07')) << command;
        EXPECT_TRUE(human.outText().contains(QStringLiteral("bad\\x1b[2Jname.txt"))) << command;
    }
    const CliRunner::Result shown = as(kOwner, {QStringLiteral("open"), sealed});
    // Every control character of the title is shown in the same escaped form.
    EXPECT_TRUE(shown.outText().contains(
        QStringLiteral("Q3\\x1b]52;c;ZWNobyBoaQ==\\x07\\x1b[2A\\x1b]0;owned\\x07")))
        << shown.out.toStdString();

    // Machine-readable output stays exact.
    const CliRunner::Result exact =
        as(kOwner, {QStringLiteral("open"), sealed, QStringLiteral("--json")});
    ASSERT_EQ(exact.exitCode, 0);
    // The JSON output keeps the title and file name with their raw control characters.
    EXPECT_EQ(json(exact)[QStringLiteral("name")].toString(), title);
    EXPECT_EQ(json(exact)[QStringLiteral("files")][0][QStringLiteral("name")].toString(), name);
}

TEST_F(CliEndToEndTest, FilesOfTheSameFolderAndNameAreBothExtracted) {
    writeFile(path(QStringLiteral("one/a.txt")), "first\n");
    writeFile(path(QStringLiteral("two/b.txt")), "second\n");
    const QString sealed = path(QStringLiteral("twins.nolt"));
    const QString noltId =
        seal(sealed, {path(QStringLiteral("one/a.txt")), path(QStringLiteral("two/b.txt"))});
    ASSERT_FALSE(noltId.isEmpty());
    // The second object is moved to "/" and named a.txt, so it clashes with the first file's
    // folder and name.
    renameObject(noltId, 1, QStringLiteral("/"), QStringLiteral("a.txt"));

    const QString out = path(QStringLiteral("out"));
    const CliRunner::Result extract =
        as(kOwner, {QStringLiteral("extract"), sealed, QStringLiteral("-o"), out});
    ASSERT_EQ(extract.exitCode, 0) << extract.errText().toStdString();
    // The first file keeps its name, and the clashing one is written as a(1).txt. Standard error
    // reports the new path.
    EXPECT_EQ(readAll(out + QStringLiteral("/a.txt")), "first\n");
    EXPECT_EQ(readAll(out + QStringLiteral("/a(1).txt")), "second\n");
    EXPECT_TRUE(extract.errText().contains(QStringLiteral("written as ") + out +
                                           QStringLiteral("/a(1).txt")))
        << extract.errText().toStdString();
}

TEST_F(CliEndToEndTest, DownloadRemovesTemporariesThatKilledRunsLeft) {
    writeFile(path(QStringLiteral("d.txt")), "download me\n");
    // The Nolt is uploaded, since download fetches it from the server.
    const QString noltId = seal(path(QStringLiteral("d.nolt")), {path(QStringLiteral("d.txt"))},
                                {QStringLiteral("--upload")});
    ASSERT_FALSE(noltId.isEmpty());
    const QString folder = path(QStringLiteral("incoming"));
    const QString target = folder + QLatin1Char('/') + noltId + QStringLiteral(".nolt");
    // Left by killed runs; one of a run still going (it holds its lock); one of another target.
    const QStringList stale = {target + QStringLiteral(".a1B2c3.part"),
                               target + QStringLiteral(".zzzzzz.part")};
    // Temporaries are named after the target plus a six-character part and ".part". The one kept
    // locked belongs to a run still going, and the one named after another target is not this
    // download's.
    const QString live = target + QStringLiteral(".L1ve00.part");
    const QString other = folder + QStringLiteral("/other.nolt.a1B2c3.part");
    for (const QString &file : stale + QStringList{live, other})
        writeFile(file, "partial");
    // flock takes an exclusive lock even on a read-only descriptor. The lock is held for the whole
    // client run and released by the close after it.
    const int held = ::open(QFile::encodeName(live).constData(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    const CliRunner::Result download =
        as(kOwner, {QStringLiteral("download"), noltId, QStringLiteral("-o"), folder});
    ::close(held);
    ASSERT_EQ(download.exitCode, 0) << download.errText().toStdString();
    EXPECT_TRUE(QFileInfo::exists(target));
    for (const QString &file : stale)
        EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
    EXPECT_TRUE(QFileInfo::exists(live));
    EXPECT_TRUE(QFileInfo::exists(other));
    // The two stale temporaries are gone. The folder holds only the finished target, the locked
    // temporary and the other target's temporary.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 3) << "target, live and other";
}

// Files 1 to 16 bytes short of a whole mebibyte seal to an object of exactly that many mebibytes;
// every size around those edges comes back byte-exact through `extract` and `cat`, compressed
// (".txt") and not (".bin").
TEST_F(CliEndToEndTest, EveryEdgeSizeComesBackExactThroughExtractAndCat) {
    // The sizes are 0, 1, 15, 16 and 17, the 33 sizes from 1 MiB − 16 to 1 MiB + 16, then three
    // more near 2 and 3 MiB. That makes 41 sizes, each sealed once as .bin and once as .txt.
    constexpr qsizetype kMiB = 1 << 20;
    QList<qsizetype> sizes{0, 1, 15, 16, 17};
    for (qsizetype size = kMiB - 16; size <= kMiB + 16; ++size)
        sizes.append(size);
    sizes << 2 * kMiB - 1 << 2 * kMiB - 15 << 3 * kMiB - 7;

    const QString source = path(QStringLiteral("sizes"));
    const QByteArray pool = randomBytes(3 * kMiB);
    std::map<QString, QByteArray> expected;
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        for (const char *suffix : {".bin", ".txt"}) {
            const QString name = QStringLiteral("s%1%2").arg(sizes[i]).arg(QLatin1String(suffix));
            // The start offset moves by 4099 bytes per size index, wrapping at 1 MiB, so
            // neighbouring files hold different bytes.
            QByteArray content = pool.mid(i * 4099 % kMiB, sizes[i]);
            if (!content.isEmpty())
                content[content.size() - 1] = 1; // content that ends like one byte of padding
            writeFile(source + QLatin1Char('/') + name, content);
            expected[name] = content;
        }
    }
    const QString sealed = path(QStringLiteral("sizes.nolt"));
    // The whole folder is sealed in one run, so every file is one object of the same Nolt.
    ASSERT_FALSE(seal(sealed, {source}).isEmpty());

    const CliRunner::Result listing =
        as(kOwner, {QStringLiteral("ls"), sealed, QStringLiteral("--json")});
    ASSERT_EQ(listing.exitCode, 0) << listing.errText().toStdString();
    // Only uncompressed objects count, which leaves out the .txt files. Exactly the .bin files
    // from 1 MiB − 16 through 1 MiB report a size of one mebibyte.
    int wholeMebibyteObjects = 0;
    for (const QJsonValue &file : json(listing).toArray())
        if (!file[QStringLiteral("compressed")].toBool() &&
            file[QStringLiteral("size")].toInteger() == kMiB)
            ++wholeMebibyteObjects;
    EXPECT_EQ(wholeMebibyteObjects, 17); // 1 MiB - 16 ... 1 MiB

    const QString out = path(QStringLiteral("out"));
    const CliRunner::Result extracted =
        as(kOwner, {QStringLiteral("extract"), sealed, QStringLiteral("-o"), out});
    ASSERT_EQ(extracted.exitCode, 0) << extracted.errText().toStdString();
    // Every one of the 82 files is compared, including the two empty ones.
    for (const auto &[name, content] : expected)
        EXPECT_EQ(readAll(out + QLatin1Char('/') + name), content) << name.toStdString();

    // cat is run on a subset around the first and second mebibyte edges, with each file's path at
    // the Nolt's root.
    for (const qsizetype size : {kMiB - 16, kMiB - 15, kMiB - 5, kMiB - 1, kMiB, 2 * kMiB - 15}) {
        for (const char *suffix : {".bin", ".txt"}) {
            const QString name = QStringLiteral("s%1%2").arg(size).arg(QLatin1String(suffix));
            const CliRunner::Result cat =
                as(kOwner, {QStringLiteral("cat"), sealed, QLatin1Char('/') + name});
            EXPECT_EQ(cat.exitCode, 0) << name.toStdString() << cat.errText().toStdString();
            EXPECT_EQ(cat.out, expected[name]) << name.toStdString();
        }
    }
}

// Content that does not decrypt or unpack, and content whose digest differs, are integrity
// failures (exit 4). `cat` writes as it decrypts: on a mismatch the content has gone out, and the
// exit status and message say to discard it.
TEST_F(CliEndToEndTest, DamagedContentIsAnIntegrityFailure) {
    // 18 × 4000 = 72000 bytes of repeated text, so the one object is stored compressed.
    writeFile(path(QStringLiteral("text.txt")), QByteArray("compressible line\n").repeated(4000));
    const QString sealed = path(QStringLiteral("damaged.nolt"));
    const QString noltId = seal(sealed, {path(QStringLiteral("text.txt"))});
    ASSERT_FALSE(noltId.isEmpty());
    struct Case {
        const char *name;
        std::function<void(QList<RegisterObjectDto> &, QByteArray &)> change;
        QString message;
    };
    // Each case damages a registered copy differently: it scrambles the first 16 content bytes,
    // shortens the recorded length by one, or replaces the recorded digest with 64 'a' characters.
    // Each expected message is only a substring of the error.
    const std::vector<Case> cases = {
        {"invalid gzip stream",
         [](QList<RegisterObjectDto> &objects, QByteArray &bytes) {
             // Object offsets count from the end of the header, so the position is kSize + offset
             // + i.
             for (qsizetype i = 0; i < 16; ++i) // the first block, where the gzip header is
                 bytes[NoltFileHeader::kSize + objects[0].offset + i] ^= char(0x5a);
         },
         QStringLiteral("gzip")},
        {"ciphertext not a multiple of 16 bytes",
         [](QList<RegisterObjectDto> &objects, QByteArray &) { objects[0].length -= 1; },
         QStringLiteral("16-byte")},
        {"content digest differs",
         [](QList<RegisterObjectDto> &objects, QByteArray &) {
             objects[0].hash = QString(64, QLatin1Char('a'));
         },
         QStringLiteral("digest")},
    };
    for (const Case &c : cases) {
        // Each copy is named after its case. The third one's file is opened again after the loop
        // by that name.
        const QString copy = registerCopy(
            sealed, noltId, QStringLiteral("%1.nolt").arg(QLatin1String(c.name)), c.change);
        const QString out = path(QStringLiteral("out-%1").arg(QLatin1String(c.name)));
        const CliRunner::Result extract =
            as(kOwner, {QStringLiteral("extract"), copy, QStringLiteral("-o"), out});
        EXPECT_EQ(extract.exitCode, 4) << c.name << ": " << extract.errText().toStdString();
        EXPECT_TRUE(extract.errText().contains(c.message)) << extract.errText().toStdString();
        // extract must leave no text.txt behind for any of the three cases.
        EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/text.txt"))) << c.name;
        const CliRunner::Result cat =
            as(kOwner, {QStringLiteral("cat"), copy, QStringLiteral("/text.txt")});
        EXPECT_EQ(cat.exitCode, 4) << c.name << ": " << cat.errText().toStdString();
        EXPECT_TRUE(cat.errText().contains(c.message)) << cat.errText().toStdString();
    }
    // The digest is checked after the content went out.
    const QString mismatched = path(QStringLiteral("content digest differs.nolt"));
    // For the digest case, cat has already written the full decompressed text before the mismatch
    // is found. It still exits 4.
    const CliRunner::Result streamed =
        as(kOwner, {QStringLiteral("cat"), mismatched, QStringLiteral("/text.txt")});
    EXPECT_EQ(streamed.out, QByteArray("compressible line\n").repeated(4000));
    EXPECT_EQ(streamed.exitCode, 4);
}

} // namespace

TEST_F(CliEndToEndTest, CertificateWritesTheOnePageTitleAsAPdf) {
    writeFile(path(QStringLiteral("c.txt")), "certified\n");
    const QString sealed = path(QStringLiteral("certified.nolt"));
    // The title begins with "../". The file name written below does not keep that prefix, while
    // the PDF text shows the title unchanged.
    const QString noltId = seal(sealed, {path(QStringLiteral("c.txt"))},
                                {QStringLiteral("--title"), QStringLiteral("../Plans Q3")});
    ASSERT_FALSE(noltId.isEmpty());
    // SHA-256 of the sealed file as lowercase hex, expected both in the page text and in the raw
    // PDF bytes.
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(readAll(sealed), QCryptographicHash::Sha256).toHex());

    // Without a display or a chosen platform, into a folder: the cleaned name of the Nolt.
    CliRunner &owner = runnerFor(kOwner);
    // These variables stay unset on the owner's runner for every later run in this test.
    owner.unset(QStringLiteral("QT_QPA_PLATFORM"));
    owner.unset(QStringLiteral("DISPLAY"));
    owner.unset(QStringLiteral("WAYLAND_DISPLAY"));
    const QString folder = path(QStringLiteral("titles"));
    QDir().mkpath(folder);
    const CliRunner::Result made =
        as(kOwner, {QStringLiteral("certificate"), noltId, QStringLiteral("-o"), folder});
    ASSERT_EQ(made.exitCode, 0) << made.errText().toStdString();
    const QString written = made.outText().trimmed();
    EXPECT_EQ(written,
              QDir(folder).filePath(QStringLiteral("NOLT certificate for __Plans Q3.pdf")));
    // A headless run must not warn on standard error.
    EXPECT_TRUE(made.err.isEmpty()) << made.errText().toStdString();

    const QByteArray pdf = readAll(written);
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    ASSERT_EQ(document.status(), QPdfDocument::Status::Ready);
    EXPECT_EQ(document.pageCount(), 1);
    const QString text = document.getAllText(0).text();
    // Each row is searched for from where the previous one was found, so the rows must appear in
    // this order. Using max keeps a missing row's −1 from moving the search back to the start.
    qsizetype at = 0;
    for (const QString &row :
         {QStringLiteral("Noltcase\u2122 Certificate of Title"), noltId,
          QStringLiteral("NOLT Name: ../Plans Q3"), QStringLiteral("NOLT Creator: ") + kOwner,
          QStringLiteral("NOLT Content Owner(s): ") + kOwner,
          QStringLiteral("Signed by NOLT hash:"), hash, QStringLiteral("End of Title")}) {
        const qsizetype found = text.indexOf(row, at);
        EXPECT_GE(found, 0) << row.toStdString() << " after " << at << " in\n"
                            << text.toStdString();
        at = std::max(at, found);
    }
    // The verifiable part: the id and the digest in the document's metadata too.
    EXPECT_TRUE(pdf.contains("<dc:identifier>" + noltId.toUtf8() + "</dc:identifier>"));
    EXPECT_TRUE(pdf.contains(hash.toLatin1()));

    // Into a named file, replacing what was there in one step; --json tells the size.
    const QString named = path(QStringLiteral("title.pdf"));
    writeFile(named, "an older file");
    const CliRunner::Result again =
        as(kOwner, {QStringLiteral("certificate"), noltId, QStringLiteral("--output"), named,
                    QStringLiteral("--json")});
    ASSERT_EQ(again.exitCode, 0) << again.errText().toStdString();
    EXPECT_EQ(json(again)[QStringLiteral("path")].toString(), named);
    EXPECT_EQ(json(again)[QStringLiteral("nolt_id")].toString(), noltId);
    // The reported byte count equals the size of the written file.
    EXPECT_EQ(json(again)[QStringLiteral("bytes")].toInteger(), QFileInfo(named).size());
    EXPECT_TRUE(readAll(named).startsWith("%PDF"));
    // After replacing the older file, no temporary or hidden sibling of title.pdf remains.
    EXPECT_EQ(
        QDir(m_work.path()).entryList({QStringLiteral("title.pdf*")}, QDir::Files | QDir::Hidden),
        QStringList{QStringLiteral("title.pdf")});

    // Failures write nothing: a missing folder, a user without access, an unknown Nolt.
    const CliRunner::Result noFolder =
        as(kOwner, {QStringLiteral("certificate"), noltId, QStringLiteral("-o"),
                    path(QStringLiteral("missing/title.pdf"))});
    EXPECT_EQ(noFolder.exitCode, 1);
    // An output path in a folder that does not exist is refused with exit 1 and names the problem.
    EXPECT_TRUE(noFolder.errText().contains(QStringLiteral("No such folder")))
        << noFolder.errText().toStdString();
    const QString refusedFolder = path(QStringLiteral("refused"));
    QDir().mkpath(refusedFolder);
    const CliRunner::Result outsider =
        as(kOutsider, {QStringLiteral("certificate"), noltId, QStringLiteral("-o"), refusedFolder});
    EXPECT_EQ(outsider.exitCode, 1) << outsider.errText().toStdString();
    const CliRunner::Result unknown =
        as(kOwner, {QStringLiteral("certificate"), QStringLiteral("demo.nosuchnolt"),
                    QStringLiteral("-o"), refusedFolder});
    EXPECT_EQ(unknown.exitCode, 1) << unknown.errText().toStdString();
    // Neither the outsider's run nor the unknown id left anything in the folder.
    EXPECT_TRUE(QDir(refusedFolder).isEmpty());

    const CliRunner::Result help =
        as(kOwner, {QStringLiteral("certificate"), QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    // The help text shows the command's usage line and exits 0, while the command without an id is
    // a usage error, exit 2.
    EXPECT_TRUE(help.outText().contains(QStringLiteral("certificate NOLT_ID [-o PATH]")));
    EXPECT_EQ(as(kOwner, {QStringLiteral("certificate")}).exitCode, 2);
}
