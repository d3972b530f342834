// The built `halvora` binary against a server that misbehaves on purpose, on 127.0.0.1 in this
// process: answers that ask for endless work, paging that never ends, answers too large to hold,
// key records that cannot decrypt, names that hide characters, and a full disk.
#include "api/answer_limits.h"
#include "cli_runner.h"
#include "common/fake_http_server.h"
#include "format/nolt_sealer.h"
#include "models/download_link_dto.h"
#include "models/event_model.h"
#include "models/get_nolt_dto.h"
#include "models/key_response_dto.h"
#include "models/object_info_dto.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kUser = QStringLiteral("dana@hostile.test");
const QString kOrg = QStringLiteral("org1");
const QString kNoltId = QStringLiteral("org1.0123456789abcdef0123456789abcdef");

QByteArray base64Url(const QByteArray &bytes) {
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QByteArray page(const QByteArray &records, qsizetype count) {
    return R"({"skip":0,"limit":50,"count":)" + QByteArray::number(count) + R"(,"total_count":)" +
           QByteArray::number(count) + R"(,"data":[)" + records + "]}";
}

FakeHttpServer::Answer ok(const QByteArray &body) {
    FakeHttpServer::Answer answer;
    answer.body = body;
    return answer;
}

FakeHttpServer::Answer status(int code) {
    FakeHttpServer::Answer answer;
    answer.status = code;
    answer.body = "{}";
    return answer;
}

QByteArray eventJson(int id) {
    EventModel event;
    event.eventId = QStringLiteral("event-%1").arg(id);
    event.timestamp = QStringLiteral("2026-01-01T00:00:00Z");
    event.noltId = kNoltId;
    event.eventType = NoltEventType::KeyAccess;
    return event.toJson();
}

QByteArray eventsPage(int first, int count) {
    QList<QByteArray> items;
    for (int i = first; i < first + count; ++i)
        items.append(eventJson(i));
    return page(items.join(','), count);
}

class CliHostileServerTest : public ::testing::Test {
protected:
    using Route = std::function<std::optional<FakeHttpServer::Answer>(const QByteArray &path)>;

    void SetUp() override {
        ASSERT_TRUE(m_work.isValid());
        ASSERT_TRUE(m_server.listen());
        m_runner.set(QStringLiteral("HALVORA_SERVER"), m_server.url());
        m_runner.set(QStringLiteral("HALVORA_USER"), kUser);
        m_runner.set(QStringLiteral("HALVORA_PASSWORD"), QStringLiteral("secret"));
    }

    // Sign-in answers as a well-behaved server gives them, unless the test's route answers first.
    FakeHttpServer::Answer answer(const FakeHttpServer::Request &request) {
        const QByteArray path = request.path;
        if (m_route) {
            if (std::optional<FakeHttpServer::Answer> routed = m_route(path))
                return *routed;
        }
        if (path == "/api/v1/auth/work-challenge")
            return ok(R"({"challenge":"c","iterations":3,"expiration":"2099-01-01T00:00:00Z"})");
        if (path == "/api/v1/auth/login") {
            const QByteArray claims =
                R"({"UserId":")" + kUser.toUtf8() + R"(","FirstName":"Dana","LastName":"Hostile"})";
            const QByteArray jwt = base64Url(R"({"alg":"none"})") + '.' + base64Url(claims) + ".x";
            return ok(R"({"jwt":")" + jwt + R"(","user_id":")" + kUser.toUtf8() + "\"}");
        }
        if (path.startsWith("/api/v1/orgs?"))
            return ok(page(R"({"org_id":"org1","name":"Org","description":""})", 1));
        if (path.endsWith("/permissions"))
            return ok(R"({"user_id":")" + kUser.toUtf8() +
                      R"(","org_id":"org1","permissions":["CreateNolt"]})");
        return status(404);
    }

    CliRunner::Result run(const QStringList &arguments) {
        return m_runner.runServing(arguments, m_work.path());
    }

    int requestsTo(const QByteArray &prefix) const {
        int count = 0;
        for (const FakeHttpServer::Request &request : m_server.requests())
            count += request.path.startsWith(prefix) ? 1 : 0;
        return count;
    }

    // A Nolt sealed here for this server, with `files` (name -> content), and routes that answer
    // its details, its objects (as `adjust` changes them) and their keys.
    void serveNolt(const QList<std::pair<QString, QByteArray>> &files,
                   std::function<void(QList<ObjectInfoDto> &)> adjust = {}) {
        NoltSealer::Input input;
        input.noltId = kNoltId;
        input.noltName = QStringLiteral("Hostile");
        input.serverName = m_server.url();
        input.orgId = kOrg;
        input.userId = kUser;
        input.outputFile = m_work.filePath(QStringLiteral("hostile.nolt"));
        int index = 0;
        for (const auto &[name, content] : files) {
            const QString local = m_work.filePath(QStringLiteral("in/%1").arg(index++));
            QDir().mkpath(QFileInfo(local).path());
            QFile file(local);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(content);
            file.close();
            FileModel entry;
            entry.name = name;
            entry.folderPath = QStringLiteral("/");
            entry.localPath = local;
            entry.size = content.size();
            entry.compressed = name.endsWith(QLatin1String(".txt"));
            entry.allowExtraction = true;
            input.files.append(entry);
        }
        const RegisterNoltDto record = NoltSealer(input, {}).sealBlocking();

        GetNoltDto details;
        details.noltId = kNoltId;
        details.name = input.noltName;
        details.createdBy = kUser;
        details.hash = record.hash;
        details.hashsha1 = record.hashsha1;
        details.creationTimestamp = QDateTime::currentDateTimeUtc();
        m_details = details.toJson();
        m_objects.clear();
        m_keys.clear();
        QList<ObjectInfoDto> objects;
        for (const RegisterObjectDto &registered : record.objects) {
            ObjectInfoDto object;
            object.objectId = registered.objectId;
            object.name = registered.name;
            object.path = registered.path;
            object.mimeType = registered.mimeType;
            object.length = registered.length;
            object.compressed = registered.compressed;
            object.offset = registered.offset;
            object.hash = registered.hash;
            object.allowExtraction = true;
            objects.append(object);
            KeyResponseDto key;
            key.encryptionType = QStringLiteral("AES256");
            key.encryptionParameters = registered.encryptionParameters;
            m_keys.insert(registered.objectId.toUtf8(), key);
        }
        if (adjust)
            adjust(objects);
        QList<QByteArray> items;
        for (const ObjectInfoDto &object : objects)
            items.append(object.toJson());
        m_objects = '[' + items.join(',') + ']';
    }

    // Routes for the Nolt of serveNolt(), before `more`.
    Route noltRoutes(Route more = {}) {
        return [this, more](const QByteArray &path) -> std::optional<FakeHttpServer::Answer> {
            if (more) {
                if (auto answer = more(path))
                    return answer;
            }
            const QByteArray base = "/api/v1/nolts/" + kNoltId.toUtf8();
            if (path == base)
                return ok(m_details);
            if (path == base + "/objects")
                return ok(m_objects);
            if (path.startsWith(base + "/objects/") && path.endsWith("/key")) {
                const QByteArray id = path.mid(base.size() + 9).chopped(4);
                return ok(m_keys.value(id).toJson());
            }
            return std::nullopt;
        };
    }

    QTemporaryDir m_work;
    Route m_route;
    FakeHttpServer m_server{[this](const FakeHttpServer::Request &r) {
        return answer(r);
    }};
    CliRunner m_runner;
    QByteArray m_details;
    QByteArray m_objects;
    QHash<QByteArray, KeyResponseDto> m_keys;
};

// A challenge of endless rounds is refused before any work, with what the server asked for.
TEST_F(CliHostileServerTest, ChallengeOfTooManyRoundsIsRefusedAtOnce) {
    for (const qint64 iterations : {qint64(2147483647), qint64(1000000000000000)}) {
        SCOPED_TRACE(iterations);
        m_route = [iterations](const QByteArray &path) -> std::optional<FakeHttpServer::Answer> {
            if (path == "/api/v1/auth/work-challenge")
                return ok(R"({"challenge":"c","iterations":)" + QByteArray::number(iterations) +
                          R"(,"expiration":"2099-01-01T00:00:00Z"})");
            return std::nullopt;
        };
        const CliRunner::Result result = run({QStringLiteral("login")});
        EXPECT_EQ(result.exitCode, 3) << result.errText().toStdString();
        EXPECT_TRUE(result.errText().contains(QString::number(iterations)))
            << result.errText().toStdString();
        EXPECT_TRUE(result.errText().contains(QStringLiteral("more than 100000000 are refused")))
            << result.errText().toStdString();
        EXPECT_EQ(requestsTo("/api/v1/auth/login"), 0);
    }
}

// A server that ignores "skip" (the same page again) or alternates between pages already sent
// is stopped at the first page that brings nothing new.
TEST_F(CliHostileServerTest, EventPagingStopsWhenAPageBringsNothingNew) {
    struct Case {
        const char *name;
        std::function<QByteArray(int request)> pageFor;
        int expectedRequests;
    };
    const QList<Case> cases = {
        {"skip ignored", [](int) { return eventsPage(0, 50); }, 2},
        {"two pages in turn", [](int request) { return eventsPage(request % 2 * 50, 50); }, 3},
        {"a short page again", [](int) { return eventsPage(0, 7); }, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int requests = 0;
        m_route = [&](const QByteArray &path) -> std::optional<FakeHttpServer::Answer> {
            if (path.contains("/events?"))
                return ok(c.pageFor(requests++));
            return std::nullopt;
        };
        const CliRunner::Result result = run({QStringLiteral("events"), kNoltId,
                                              QStringLiteral("--format"), QStringLiteral("json")});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.errText().contains(QStringLiteral("events it had already sent")))
            << result.errText().toStdString();
        EXPECT_EQ(requests, c.expectedRequests);
    }
}

// An honest history still reads to its empty page.
TEST_F(CliHostileServerTest, EventPagingReadsAWholeHistory) {
    m_route = [](const QByteArray &path) -> std::optional<FakeHttpServer::Answer> {
        if (!path.contains("/events?"))
            return std::nullopt;
        const int skip = QByteArray(path).split('=').value(1).split('&').value(0).toInt();
        return ok(eventsPage(skip, skip < 120 ? std::min(50, 120 - skip) : 0));
    };
    const CliRunner::Result result = run(
        {QStringLiteral("events"), kNoltId, QStringLiteral("--format"), QStringLiteral("json")});
    EXPECT_EQ(result.exitCode, 0) << result.errText().toStdString();
    EXPECT_TRUE(result.outText().contains(QStringLiteral("\"event-119\"")));
    EXPECT_EQ(requestsTo("/api/v1/nolts/" + kNoltId.toUtf8() + "/events?"), 4);
}

// A JSON answer past 64 MiB is cut off, whether its length is announced or not.
TEST_F(CliHostileServerTest, AnswerLargerThanTheJsonLimitIsRefused) {
    for (const bool announced : {true, false}) {
        SCOPED_TRACE(announced);
        m_route = [announced](const QByteArray &path) -> std::optional<FakeHttpServer::Answer> {
            if (!path.startsWith("/api/v1/orgs?"))
                return std::nullopt;
            FakeHttpServer::Answer huge =
                ok(page(R"({"org_id":"org1","name":")" +
                            QByteArray(qsizetype(AnswerLimits::kMaxJsonAnswerBytes), 'x') +
                            R"(","description":""})",
                        1));
            huge.endsWithClose = !announced;
            return huge;
        };
        const CliRunner::Result result = run({QStringLiteral("login")});
        EXPECT_EQ(result.exitCode, 3) << result.errText().toStdString();
        EXPECT_TRUE(result.errText().contains(QStringLiteral("larger than 64 MiB")))
            << result.errText().toStdString();
    }
}

// A key or vector of the wrong length is an integrity failure (exit 4), and nothing is written.
TEST_F(CliHostileServerTest, KeyRecordOfTheWrongLengthIsAnIntegrityFailure) {
    serveNolt({{QStringLiteral("data.bin"), QByteArray(5000, 'd')}});
    struct Case {
        const char *name;
        const char *entry;
        int bytes;
        const char *expected;
    };
    for (const Case &c : {Case{"short key", "key", 31, "\"key\" is 31 bytes long, not 32"},
                          Case{"long vector", "iv", 17, "\"iv\" is 17 bytes long, not 16"}}) {
        SCOPED_TRACE(c.name);
        for (KeyResponseDto &key : m_keys)
            key.encryptionParameters.insert(
                QString::fromLatin1(c.entry),
                QString::fromLatin1(QByteArray(c.bytes, 'k').toBase64()));
        m_route = noltRoutes();
        const QString out = m_work.filePath(QStringLiteral("out-%1").arg(c.bytes));
        const CliRunner::Result extract =
            run({QStringLiteral("extract"), m_work.filePath(QStringLiteral("hostile.nolt")),
                 QStringLiteral("-o"), out});
        EXPECT_EQ(extract.exitCode, 4) << extract.errText().toStdString();
        EXPECT_TRUE(extract.errText().contains(QString::fromLatin1(c.expected)))
            << extract.errText().toStdString();
        EXPECT_TRUE(QDir(out).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
        const CliRunner::Result cat =
            run({QStringLiteral("cat"), m_work.filePath(QStringLiteral("hostile.nolt")),
                 QStringLiteral("data.bin")});
        EXPECT_EQ(cat.exitCode, 4) << cat.errText().toStdString();
        EXPECT_TRUE(cat.out.isEmpty());
        serveNolt({{QStringLiteral("data.bin"), QByteArray(5000, 'd')}});
    }
}

// A name with a NUL character in it is refused with its whole name in the message.
TEST_F(CliHostileServerTest, NulInANameDoesNotCutTheMessage) {
    serveNolt(
        {{QStringLiteral("plain.bin"), QByteArray(100, 'p')}}, [](QList<ObjectInfoDto> &objects) {
            objects[0].name = QStringLiteral("before") + QChar(0) + QStringLiteral("after.bin");
        });
    m_route = noltRoutes();
    const CliRunner::Result result =
        run({QStringLiteral("extract"), m_work.filePath(QStringLiteral("hostile.nolt")),
             QStringLiteral("-o"), m_work.filePath(QStringLiteral("out"))});
    EXPECT_EQ(result.exitCode, 4) << result.errText().toStdString();
    EXPECT_TRUE(result.errText().contains(QStringLiteral("before\\x00after.bin")))
        << result.errText().toStdString();
}

// Every file below `root`, one per line, for a comparison that prints readably.
std::string filesBelow(const QString &root) {
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files.join(QLatin1Char('\n')).toStdString();
}

// A folder or name from the server that would lead out of the target folder is refused before
// anything is written: the exit says integrity (4), the message names what was refused, and no
// file appears anywhere, not even the honest one listed before it.
TEST_F(CliHostileServerTest, ObjectPathsThatLeaveTheTargetFolderAreRefused) {
    struct Case {
        const char *path;
        const char *name;
        const char *expected;
    };
    const Case cases[] = {
        {"/../", "escaped.bin", "refusing the folder path '/../'"},
        {"/inside/../../..", "escaped.bin", "refusing the folder path '/inside/../../..'"},
        {"..", "escaped.bin", "refusing the folder path '..'"},
        {"/x\\..\\..", "escaped.bin", "refusing the folder path"},
        {"/", "..", "refusing the file name '..'"},
        {"/", "../escaped.bin", "refusing the file name '../escaped.bin'"},
        {"/", "sub/escaped.bin", "refusing the file name 'sub/escaped.bin'"},
        {"/", "line\nbreak.bin", "refusing the file name"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.name);
        serveNolt({{QStringLiteral("honest.bin"), QByteArray(100, 'h')},
                   {QStringLiteral("hostile.bin"), QByteArray(100, 'x')}},
                  [&c](QList<ObjectInfoDto> &objects) {
                      objects[1].path = QString::fromUtf8(c.path);
                      objects[1].name = QString::fromUtf8(c.name);
                  });
        m_route = noltRoutes();
        const std::string before = filesBelow(m_work.path());
        const QString out = m_work.filePath(QStringLiteral("deep/out"));
        const CliRunner::Result result =
            run({QStringLiteral("extract"), m_work.filePath(QStringLiteral("hostile.nolt")),
                 QStringLiteral("-o"), out});
        EXPECT_EQ(result.exitCode, 4) << result.errText().toStdString();
        EXPECT_TRUE(result.errText().contains(QString::fromUtf8(c.expected)))
            << result.errText().toStdString();
        EXPECT_EQ(filesBelow(m_work.path()), before);
        EXPECT_TRUE(QDir(out).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    }
}

// Many files of one name come out as name, name(1), name(2), ... in their order.
TEST_F(CliHostileServerTest, ManySameNamedFilesGetNamesOfTheirOwn) {
    constexpr int kCount = 300;
    QList<std::pair<QString, QByteArray>> files;
    for (int i = 0; i < kCount; ++i)
        files.append({QStringLiteral("same.bin"), QByteArray::number(i)});
    serveNolt(files);
    m_route = noltRoutes();
    const QString out = m_work.filePath(QStringLiteral("out"));
    const CliRunner::Result result =
        run({QStringLiteral("extract"), m_work.filePath(QStringLiteral("hostile.nolt")),
             QStringLiteral("-o"), out, QStringLiteral("--quiet")});
    ASSERT_EQ(result.exitCode, 0) << result.errText().toStdString();
    for (int i = 0; i < kCount; ++i) {
        const QString name =
            i == 0 ? QStringLiteral("same.bin") : QStringLiteral("same(%1).bin").arg(i);
        QFile file(QDir(out).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(file.readAll(), QByteArray::number(i)) << name.toStdString();
    }
}

// A download that the object store refuses is reported with the store's status.
TEST_F(CliHostileServerTest, RefusedDownloadShowsTheStoresStatus) {
    serveNolt({{QStringLiteral("data.bin"), QByteArray(100, 'd')}});
    m_route = noltRoutes([this](const QByteArray &path) -> std::optional<FakeHttpServer::Answer> {
        if (path.endsWith("/downloads/download_link")) {
            DownloadLinkDto link;
            link.downloadUrl = m_server.url() + QStringLiteral("/store/file");
            return ok(link.toJson());
        }
        if (path == "/store/file")
            return status(503);
        return std::nullopt;
    });
    const CliRunner::Result result =
        run({QStringLiteral("download"), kNoltId, QStringLiteral("-o"), m_work.path()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.errText().contains(QStringLiteral("object store answered status 503")))
        << result.errText().toStdString();
    EXPECT_FALSE(result.errText().contains(QStringLiteral("status 0")));
}

// An extraction that would pass the free space of its folder stops with a clear error and
// leaves no part file: the target folder is a 1 MiB file system of its own (a private mount
// namespace, so no privilege is needed). The uncompressed file is refused before writing; the
// compressed one (which unpacks past 1 MiB from a few bytes) once its output passes the space.
TEST_F(CliHostileServerTest, ExtractionPastTheFreeSpaceStopsAndLeavesNothing) {
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    ASSERT_FALSE(unshare.isEmpty()) << "unshare (util-linux) is needed";
    QByteArray random(3 << 20, Qt::Uninitialized);
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(random.data()), random.size() / 4);
    serveNolt({{QStringLiteral("random.bin"), random},
               {QStringLiteral("zeros.txt"), QByteArray(3 << 20, '\0')}});
    m_route = noltRoutes();
    const QString small = m_work.filePath(QStringLiteral("small"));
    QDir().mkpath(small);
    for (const QString &name : {QStringLiteral("random.bin"), QStringLiteral("zeros.txt")}) {
        SCOPED_TRACE(name.toStdString());
        // Mounts the small file system, extracts into it, then lists what is left there.
        const QString script = QStringLiteral(
            "mount -t tmpfs -o size=1m none \"$1\" || exit 99; shift; \"$@\"; code=$?; "
            "echo LEFT:; ls -A \"$0\"; exit $code");
        const CliRunner::Result result = m_runner.runProgram(
            unshare,
            {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"), script, small,
             small, CliRunner::cliPath(), QStringLiteral("extract"),
             m_work.filePath(QStringLiteral("hostile.nolt")), name, QStringLiteral("-o"), small},
            m_work.path(), true);
        ASSERT_NE(result.exitCode, 99) << "no private mount: " << result.errText().toStdString();
        EXPECT_EQ(result.exitCode, 1) << result.errText().toStdString();
        EXPECT_TRUE(result.errText().contains(QStringLiteral("Not enough free space in")))
            << result.errText().toStdString();
        EXPECT_TRUE(result.outText().endsWith(QStringLiteral("LEFT:\n")))
            << result.outText().toStdString();
    }
}

} // namespace
