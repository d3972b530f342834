// The API client against the reference server over HTTPS on 127.0.0.1: one flow from sign-in
// through the catalogue to the keys and the transfers, and one table of failures.
#include "api/api_service.h"
#include "api/challenge_helper.h"
#include "api/in_memory_session_storage.h"
#include "common/await_task.h"
#include "common/reference_server.h"
#include "exceptions/api_service_exception.h"
#include "exceptions/file_corrupted_exception.h"
#include "exceptions/halvora_exception.h"
#include "format/crypto_service.h"
#include "format/nolt_file_extractor.h"
#include "format/nolt_sealer.h"
#include "models/update_nolt_dto.h"
#include "models/update_object_dto.h"
#include "models/update_shared_with_dto.h"
#include "platform/navigator.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class RecordingNavigator : public Navigator {
public:
    void go(const QString &location) override { locations << location; }
    QStringList locations;
};

QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QStringList entriesOf(const QString &dir) {
    return QDir(dir).entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// One signed-in client: its own session, the shared server.
struct Client {
    InMemorySessionStorage session;
    RecordingNavigator navigator;
    std::unique_ptr<ApiService> api;
    CryptoService crypto;

    explicit Client(const QString &baseUrl) {
        api = std::make_unique<ApiService>(session, nullptr);
        api->setServerUrl(baseUrl);
        api->setNavigator(&navigator);
    }
    void signIn(const ReferenceServer::DemoUser &user) {
        ChallengeHelper helper(*api, crypto);
        const QString solved = awaitTask(helper.requestAndResolveChallenge());
        awaitTask(api->login(LoginRequest{user.email, user.password, solved}));
    }
};

// The contained files of the sample Nolt: a compressed text with a non-ASCII name and 1 MiB of
// binary (a length where the object's form alone cannot tell padding from content).
struct SampleNolt {
    QString path;
    RegisterNoltDto record;
    QList<QByteArray> contents;
};

SampleNolt sealSample(const QString &dir, const QString &noltId, const QString &orgId,
                      const QString &userId, const QStringList &people) {
    SampleNolt sample;
    sample.contents << QStringLiteral("Szép napot! Ünnepi jelentés.\n").repeated(300).toUtf8();
    QByteArray binary(1 << 20, Qt::Uninitialized);
    for (qsizetype i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 131) ^ (i >> 9));
    sample.contents << binary;

    NoltSealer::Input input;
    input.noltId = noltId;
    input.noltName = QStringLiteral("Quarterly ő report");
    input.description = QStringLiteral("Sealed by the client tests");
    input.people = people;
    input.orgId = orgId;
    input.userId = userId;
    input.serverName = QStringLiteral("https://127.0.0.1");
    input.outputFile = dir + QStringLiteral("/Quarterly report ő.nolt");
    const QStringList names{QStringLiteral("jelentés.txt"), QStringLiteral("data.bin")};
    for (int i = 0; i < 2; ++i) {
        FileModel file;
        file.name = names[i];
        file.localPath = dir + QLatin1Char('/') + names[i];
        writeFile(file.localPath, sample.contents[i]);
        file.compressed = i == 0;
        file.mimeType =
            i == 0 ? QStringLiteral("text/plain") : QStringLiteral("application/octet-stream");
        input.files << file;
    }
    NoltSealer sealer(input, {});
    sample.record = sealer.sealBlocking();
    sample.path = input.outputFile;
    return sample;
}

FileModel fileFrom(const ObjectInfoDto &object) {
    FileModel file;
    file.objectId = object.objectId;
    file.name = object.name;
    file.offset = object.offset;
    file.size = object.length;
    file.compressed = object.compressed;
    file.hash = object.hash;
    return file;
}

class ApiServiceServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_server = new ReferenceServer();
        s_error = s_server->start();
        if (s_error.isEmpty())
            qputenv("HALVORA_CA_FILE", s_server->certificate().toLocal8Bit());
    }
    static void TearDownTestSuite() {
        delete s_server;
        s_server = nullptr;
        qunsetenv("HALVORA_CA_FILE");
    }
    void SetUp() override { ASSERT_TRUE(s_error.isEmpty()) << s_error.toStdString(); }

    static ReferenceServer::DemoUser user(int index) { return s_server->users().at(index); }
    static QString url() { return s_server->url(); }

    // Arms a fault of the server for the next matching request.
    static void injectFault(ApiService &api, const QJsonObject &rule) {
        const ApiResponse response = awaitTask(
            api._sendRequest(QStringLiteral("POST"), QUrl(url() + QStringLiteral("/__faults")),
                             QJsonDocument(rule).toJson(QJsonDocument::Compact)));
        ASSERT_EQ(response.statusCode, 200) << response.text().toStdString();
    }
    static void clearFaults(ApiService &api) {
        awaitTask(
            api._sendRequest(QStringLiteral("DELETE"), QUrl(url() + QStringLiteral("/__faults"))));
    }

    static ReferenceServer *s_server;
    static QString s_error;
};

ReferenceServer *ApiServiceServerTest::s_server = nullptr;
QString ApiServiceServerTest::s_error;

TEST_F(ApiServiceServerTest, SignInCatalogueKeysAndTransfers) {
    QTemporaryDir dir;
    Client owner(url());
    int changed = 0;
    QObject::connect(owner.api.get(), &ApiService::changed, [&changed] { ++changed; });
    owner.signIn(user(0));

    // The session as sign-in fills it.
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(owner.session.value(QStringLiteral("userId")), user(0).email);
    EXPECT_FALSE(owner.session.value(QStringLiteral("firstName")).value_or(QString()).isEmpty());
    const QString orgId = owner.session.value(QStringLiteral("orgId")).value_or(QString());
    EXPECT_FALSE(orgId.isEmpty());
    EXPECT_FALSE(owner.session.value(QStringLiteral("orgName")).value_or(QString()).isEmpty());
    EXPECT_EQ(owner.session.value(QStringLiteral("sessionId")).value_or(QString()).size(), 36);
    EXPECT_TRUE(awaitTask(owner.api->getOrgPermissions())
                    .value_or(QStringList())
                    .contains(QStringLiteral("create_nolt")));

    // Organisation.
    const auto licences = awaitTask(owner.api->getOrgLicenses());
    ASSERT_GE(licences.data.size(), 3);
    QString optionalLicence;
    for (const LicenseDto &l : licences.data)
        if (!l.isRequired)
            optionalLicence = l.licenseId;
    ASSERT_FALSE(optionalLicence.isEmpty());
    const auto members = awaitTask(owner.api->getOrgUsers());
    EXPECT_GE(members.size(), 3);
    awaitTask(owner.api->addUser(QStringLiteral("dana.new@example.org"),
                                 {QStringLiteral("list_org_nolts")}, false));
    EXPECT_EQ(awaitTask(owner.api->getOrgUsers()).size(), members.size() + 1);
    EXPECT_EQ(awaitTask(owner.api->getUserDetails(user(1).email)).userId, user(1).email);
    // An unknown person is answered locally with empty names.
    const UserDto unknown = awaitTask(owner.api->getUserDetails(QStringLiteral("nobody@x.org")));
    EXPECT_EQ(unknown.userId, QStringLiteral("nobody@x.org"));
    EXPECT_TRUE(unknown.firstName.isEmpty());
    EXPECT_FALSE(unknown.isRegistered);

    // Registration, with an id that carries "/", "?" and "#": each stays in its own segment.
    const QString noltId = orgId + QStringLiteral(".a/b?c#d-") + owner.crypto.createId();
    const SampleNolt sample = sealSample(dir.path(), noltId, orgId, user(0).email, {user(1).email});
    awaitTask(owner.api->registerNolt(sample.record));
    awaitTask(owner.api->addLicenses(noltId, {optionalLicence}));
    const GetNoltDto details = awaitTask(owner.api->getNoltDetails(noltId));
    EXPECT_EQ(details.noltId, noltId);
    EXPECT_EQ(details.name, QStringLiteral("Quarterly ő report")); // UTF-8 both ways
    EXPECT_EQ(details.hash, sample.record.hash);
    EXPECT_TRUE(details.requiredLicenses.contains(optionalLicence));
    EXPECT_FALSE(details.isHosted);
    bool listed = false;
    for (qint64 skip = 0; !listed; skip += 5) {
        const auto page = awaitTask(owner.api->getOwnedNolts(skip));
        if (page.data.isEmpty())
            break;
        for (const GetNoltDto &n : page.data)
            listed = listed || n.noltId == noltId;
    }
    EXPECT_TRUE(listed);

    // Changes.
    awaitTask(owner.api->updateNolt(
        UpdateNoltDto{QStringLiteral("Renamed"), QStringLiteral("d"), true, false}, noltId));
    EXPECT_EQ(awaitTask(owner.api->getNoltDetails(noltId)).name, QStringLiteral("Renamed"));
    const QList<ObjectInfoDto> objects = awaitTask(owner.api->getNoltObjects(noltId));
    ASSERT_EQ(objects.size(), 2);
    UpdateObjectDto objectUpdate;
    objectUpdate.name = QStringLiteral("szöveg.txt");
    objectUpdate.path = QStringLiteral("/");
    objectUpdate.mimeType = QStringLiteral("text/plain");
    awaitTask(owner.api->updateNoltObject(objectUpdate, noltId, objects[0].objectId));
    EXPECT_EQ(awaitTask(owner.api->getNoltObjects(noltId))[0].name, QStringLiteral("szöveg.txt"));
    EXPECT_EQ(awaitTask(owner.api->getNoltOwners(noltId)).users, QStringList{user(0).email});
    EXPECT_EQ(awaitTask(owner.api->getSharedWith(noltId)).users, QStringList{user(1).email});
    awaitTask(owner.api->updateSharedWith(
        UpdateSharedWithDto{{user(1).email, user(2).email}, false}, noltId));
    EXPECT_EQ(awaitTask(owner.api->getSharedWith(noltId)).users.size(), 2);

    // Keys and content, in memory and into a file.
    NoltFileExtractor extractor(owner.crypto, *owner.api);
    for (int i = 0; i < 2; ++i) {
        const FileModel file = fileFrom(objects[i]);
        EXPECT_EQ(awaitTask(extractor.extractFileContent(file, noltId, sample.path)),
                  sample.contents[i]);
        const QString target = dir.filePath(QStringLiteral("out%1").arg(i));
        double lastProgress = 0;
        awaitTask(extractor.extractFileToPath(file, noltId, sample.path, target,
                                              [&](double p) { lastProgress = p; }));
        EXPECT_EQ(readAll(target), sample.contents[i]);
        EXPECT_EQ(lastProgress, 1.0);
    }

    // A person it is shared with gets the key only after signing every licence.
    Client reader(url());
    reader.signIn(user(1));
    EXPECT_TRUE(awaitTask(reader.api->getOrgPermissions()).value_or(QStringList()).isEmpty());
    bool shared = false;
    for (const GetNoltDto &n : awaitTask(reader.api->getNoltsSharedWithMe(0)).data)
        shared = shared || n.noltId == noltId;
    EXPECT_TRUE(shared);
    try {
        awaitTask(reader.api->getObjectKey(noltId, objects[1].objectId));
        ADD_FAILURE() << "key released before signing";
    } catch (const ApiServiceException &e) {
        EXPECT_EQ(e.statusCode(), 403);
        EXPECT_EQ(e.message(), QStringLiteral("Failed to fetch object key"));
    }
    const QList<GetNoltLicenseDto> toSign = awaitTask(reader.api->getNoltLicenses(noltId));
    ASSERT_GE(toSign.size(), 2);
    for (const GetNoltLicenseDto &l : toSign)
        awaitTask(reader.api->signLicense(noltId, l.license.licenseId, l.license.revision));
    // Signing again is answered 202, also a success.
    awaitTask(
        reader.api->signLicense(noltId, toSign[0].license.licenseId, toSign[0].license.revision));
    NoltFileExtractor readerExtractor(reader.crypto, *reader.api);
    EXPECT_EQ(
        awaitTask(readerExtractor.extractFileContent(fileFrom(objects[1]), noltId, sample.path)),
        sample.contents[1]);

    // Upload (the name has spaces and a non-ASCII letter), then both downloads.
    const QString sha1 = awaitTask(owner.crypto.hashFileSha1(sample.path));
    QList<double> progress;
    awaitTask(owner.api->uploadNolt(sample.path, noltId, sha1,
                                    awaitTask(owner.api->getUploadLink()),
                                    [&](double p) { progress << p; }));
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), 1.0);
    EXPECT_TRUE(std::is_sorted(progress.cbegin(), progress.cend()));
    EXPECT_TRUE(awaitTask(owner.api->getNoltDetails(noltId)).isHosted);
    const QByteArray original = readAll(sample.path);
    EXPECT_EQ(awaitTask(reader.api->downloadNolt(noltId)), original);
    const QString downloaded = dir.filePath(QStringLiteral("downloads/copy.nolt"));
    QDir().mkpath(dir.filePath(QStringLiteral("downloads")));
    progress.clear();
    EXPECT_EQ(awaitTask(reader.api->downloadNoltToFile(noltId, downloaded,
                                                       [&](double p) { progress << p; })),
              original.size());
    EXPECT_EQ(readAll(downloaded), original);
    EXPECT_EQ(progress.last(), 1.0);
    EXPECT_EQ(entriesOf(dir.filePath(QStringLiteral("downloads"))),
              QStringList{QStringLiteral("copy.nolt")});

    // The event history, in pages until an empty one.
    const auto events = awaitTask(owner.api->getNoltEvents(noltId));
    EXPECT_GE(events.data.size(), 5);
    bool keyAccess = false;
    for (const EventModel &e : events.data)
        keyAccess = keyAccess || e.eventType == NoltEventType::KeyAccess;
    EXPECT_TRUE(keyAccess);

    FeedbackModel feedback;
    feedback.product = QStringLiteral("HalvoraVantrelPlus");
    feedback.version = QStringLiteral("1.0.0.1");
    feedback.flow = QStringLiteral("GeneralFeedback");
    feedback.experience = 4;
    feedback.comment = QStringLiteral("Nagyon jó");
    awaitTask(owner.api->submitFeedback(feedback));

    awaitTask(owner.api->deleteNolt(noltId));
    EXPECT_THROW(awaitTask(owner.api->getNoltDetails(noltId)), ApiServiceException);

    awaitTask(owner.api->logout());
    EXPECT_FALSE(owner.session.value(QStringLiteral("token")).has_value());
    EXPECT_TRUE(owner.navigator.locations.isEmpty());
}

// Each failure reaches the caller as the error the protocol gives it, and loses nothing.
TEST_F(ApiServiceServerTest, FailuresMapToTheirErrors) {
    QTemporaryDir dir;
    Client owner(url());
    owner.signIn(user(0));
    const QString orgId = owner.session.value(QStringLiteral("orgId")).value_or(QString());
    const QString noltId = orgId + QStringLiteral(".") + owner.crypto.createId();
    const SampleNolt sample = sealSample(dir.path(), noltId, orgId, user(0).email, {});
    awaitTask(owner.api->registerNolt(sample.record));
    const QString sha1 = awaitTask(owner.crypto.hashFileSha1(sample.path));
    awaitTask(
        owner.api->uploadNolt(sample.path, noltId, sha1, awaitTask(owner.api->getUploadLink())));
    const QString downloads = dir.filePath(QStringLiteral("downloads"));
    QDir().mkpath(downloads);
    const QString target = downloads + QStringLiteral("/kept.nolt");

    struct Context {
        Client *client;
        QString noltId;
        QString noltPath;
        QString target;
        QString password;
    };
    enum class Kind { api, format, type, general };
    struct Case {
        const char *name;
        QJsonObject fault; // empty: none
        std::function<QCoro::Task<>(Context)> call;
        Kind kind;
        const char *message; // ApiServiceException message, or the start of what()
        int status = 0;
        const char *body = "";
    };
    const auto rule = [](const char *path, const char *method, QJsonObject more) {
        more.insert(QStringLiteral("path"), QString::fromLatin1(path));
        if (method)
            more.insert(QStringLiteral("method"), QString::fromLatin1(method));
        return more;
    };
    const Case cases[] = {
        {"500 with a body", rule("/api/v1/nolts/", "GET", {{"status", 500}, {"body", "kaputt"}}),
         [](Context c) -> QCoro::Task<> { co_await c.client->api->getNoltDetails(c.noltId); },
         Kind::api, "Failed to load NOLT details", 500, "kaputt"},
        {"503 on a list", rule("/api/v1/nolts/owned", nullptr, {{"status", 503}, {"body", "busy"}}),
         [](Context c) -> QCoro::Task<> { co_await c.client->api->getOwnedNolts(0); }, Kind::api,
         "Failed to fetch Nolts", 503, "busy"},
        {"malformed JSON", rule("/api/v1/orgs", "GET", {{"malformed", true}}),
         [](Context c) -> QCoro::Task<> { co_await c.client->api->getMyOrgs(); }, Kind::format, ""},
        {"record missing a key",
         rule("/api/v1/nolts/shared", "GET",
              {{"status", 200},
               {"body",
                R"({"skip":0,"limit":10,"count":1,"total_count":1,"data":[{"nolt_id":"x"}]})"}}),
         [](Context c) -> QCoro::Task<> { co_await c.client->api->getNoltsSharedWithMe(0); },
         Kind::type, ""},
        {"sign-in answer without a token",
         rule("/api/v1/auth/login", "POST", {{"status", 200}, {"body", R"({"user_id":"x"})"}}),
         [](Context c) -> QCoro::Task<> {
             // A named local: g++ 12 destroys a braced temporary of a co_await twice.
             const LoginRequest request{QStringLiteral("x"), c.password, QStringLiteral("c")};
             co_await c.client->api->login(request);
         },
         Kind::general, "Invalid response data: Missing required fields"},
        {"wrong SHA-1 on upload",
         {},
         [](Context c) -> QCoro::Task<> {
             const UploadUrlResponseDto link = co_await c.client->api->getUploadLink();
             co_await c.client->api->uploadNolt(c.noltPath, c.noltId, QString(40, QLatin1Char('0')),
                                                link);
         },
         Kind::api,
         "Failed to upload file to B2",
         400,
         ""},
        {"connection dropped mid-download",
         rule("/b2/download", "GET", {{"drop_after_bytes", 300000}}),
         [](Context c) -> QCoro::Task<> {
             co_await c.client->api->downloadNoltToFile(c.noltId, c.target);
         },
         Kind::api, "Failed to download nolt", 0, ""},
        {"download answered 403", rule("/b2/download", "GET", {{"status", 403}}),
         [](Context c) -> QCoro::Task<> { co_await c.client->api->downloadNolt(c.noltId); },
         Kind::api, "Failed to download nolt", 0, "403"},
        {"refused connection",
         {},
         [](Context c) -> QCoro::Task<> {
             c.client->api->setServerUrl(QStringLiteral("https://127.0.0.1:1"));
             co_await c.client->api->getMyOrgs();
         },
         Kind::general,
         "Request failed: "},
        {"401 mid-session", rule("/api/v1/nolts/", "GET", {{"status", 401}, {"body", "expired"}}),
         [](Context c) -> QCoro::Task<> { co_await c.client->api->getNoltObjects(c.noltId); },
         Kind::api, "Failed to fetch NOLT objects", 401, "expired"},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Client client(url());
        client.signIn(user(0));
        writeFile(target, "kept");
        clearFaults(*client.api);
        if (!c.fault.isEmpty())
            injectFault(*client.api, c.fault);
        try {
            awaitTask(c.call(Context{&client, noltId, sample.path, target, user(0).password}));
            ADD_FAILURE() << "no error";
        } catch (const ApiServiceException &e) {
            EXPECT_EQ(c.kind, Kind::api) << e.what();
            EXPECT_EQ(e.message(), QString::fromLatin1(c.message));
            EXPECT_EQ(e.statusCode(), c.status);
            if (c.status == 0)
                EXPECT_TRUE(e.body().contains(QString::fromLatin1(c.body))) << e.what();
            else
                EXPECT_EQ(e.body(), QString::fromLatin1(c.body));
        } catch (const RecordFieldError &e) {
            EXPECT_EQ(c.kind, Kind::type) << e.what();
        } catch (const FormatError &e) {
            EXPECT_EQ(c.kind, Kind::format) << e.what();
        } catch (const GeneralError &e) {
            EXPECT_EQ(c.kind, Kind::general) << e.what();
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QString::fromLatin1(c.message)))
                << e.what();
        }
        // Nothing lost: the earlier download stays, no temporary file is left beside it.
        EXPECT_EQ(readAll(target), QByteArray("kept"));
        EXPECT_EQ(entriesOf(downloads), QStringList{QStringLiteral("kept.nolt")});
        // Only a 401 signs the user out and asks for the sign-in screen.
        const bool unauthorized = c.status == 401;
        EXPECT_EQ(client.session.value(QStringLiteral("token")).has_value(), !unauthorized);
        EXPECT_EQ(client.navigator.locations,
                  unauthorized ? QStringList{QStringLiteral("/login")} : QStringList());
    }
    clearFaults(*owner.api);
}

// Verification stays on: without the server's certificate among the trusted roots no call passes.
TEST_F(ApiServiceServerTest, UntrustedCertificateFails) {
    const QByteArray caFile = qgetenv("HALVORA_CA_FILE");
    qunsetenv("HALVORA_CA_FILE");
    Client client(url());
    qputenv("HALVORA_CA_FILE", caFile);
    try {
        awaitTask(client.api->requestPasswordResetChallenge());
        FAIL() << "an untrusted server was accepted";
    } catch (const GeneralError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Request failed: ")))
            << e.what();
    }
}

// The object's digest decides: a Nolt whose object bytes were altered fails as corrupted, and
// one cut inside an object's range as truncated.
TEST_F(ApiServiceServerTest, ExtractionRefusesAlteredAndTruncatedFiles) {
    QTemporaryDir dir;
    Client owner(url());
    owner.signIn(user(0));
    const QString orgId = owner.session.value(QStringLiteral("orgId")).value_or(QString());
    const QString noltId = orgId + QStringLiteral(".") + owner.crypto.createId();
    const SampleNolt sample = sealSample(dir.path(), noltId, orgId, user(0).email, {});
    awaitTask(owner.api->registerNolt(sample.record));
    const QList<ObjectInfoDto> objects = awaitTask(owner.api->getNoltObjects(noltId));
    const FileModel binary = fileFrom(objects[1]);
    NoltFileExtractor extractor(owner.crypto, *owner.api);

    const QByteArray original = readAll(sample.path);
    const QString target = dir.filePath(QStringLiteral("out.bin"));
    const struct {
        const char *name;
        QByteArray nolt;
        const char *error;
    } cases[] = {
        {"altered",
         [&] {
             QByteArray b = original;
             b[4096 + binary.offset + 100] = char(b[4096 + binary.offset + 100] ^ 1);
             return b;
         }(),
         "FileCorruptedException: the content does not match its registered digest."},
        // Cut on a 16-byte boundary inside the range: decryption alone would not notice.
        {"truncated", original.left(4096 + binary.offset + binary.size - 4096),
         "FileCorruptedException: the NOLT file is truncated."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(sample.path, c.nolt);
        writeFile(target, "kept");
        try {
            awaitTask(extractor.extractFileContent(binary, noltId, sample.path));
            ADD_FAILURE() << "no error in memory";
        } catch (const FileCorruptedException &e) {
            EXPECT_STREQ(e.what(), c.error);
        }
        try {
            awaitTask(extractor.extractFileToPath(binary, noltId, sample.path, target));
            ADD_FAILURE() << "no error into a file";
        } catch (const FileCorruptedException &e) {
            EXPECT_STREQ(e.what(), c.error);
        }
        EXPECT_EQ(readAll(target), QByteArray("kept"));
    }
}

} // namespace
