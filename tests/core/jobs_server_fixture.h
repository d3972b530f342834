/*
 * Runs a local reference server and builds the client objects on top of it in dependency order:
 * preference store, API service, local index, then job processor. SetUp must finish before any
 * helper runs, because signIn, newNoltId and injectFault all send requests through m_api. TearDown
 * releases the objects in the reverse of that order and only then stops the server. Errors the
 * processor reports are rethrown and their messages kept in m_dialogErrors. The other helpers
 * build inputs (files, file records, seal requests, slow-to-compress text) and pump the Qt event
 * loop until a job finishes.
 */
#pragma once

#include "api/api_service.h"
#include "api/challenge_helper.h"
#include "api/in_memory_session_storage.h"
#include "common/await_task.h"
#include "common/reference_server.h"
#include "diagnostics/platform_non_web.h"
#include "documents/file_entry_builder.h"
#include "jobs/async_processor.h"
#include "jobs/seal_request.h"
#include "local/local_nolt_index.h"
#include "models/login_request.h"
#include "platform/app_paths.h"
#include "platform/settings_preference_store.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The reference server over HTTPS on a free loopback port (its self-signed certificate
// trusted through HALVORA_CA_FILE), with the demo seed, and a job processor
// wired to it the way the program wires it. The diagnostic log, the documents folder and the
// preference store are temporary.
class JobsServerTest : public ::testing::Test {
protected:
    // Both accounts come from the server's demo seed, and signIn looks up their passwords there.
    static constexpr const char *kAdmin = "avery.admin@demo.halvora.test";   // may create Nolts
    static constexpr const char *kReader = "blake.reader@demo.halvora.test"; // may not

    void SetUp() override {
        // ASSERT in SetUp returns at once, so no later step runs against a directory that doesn't
        // exist.
        ASSERT_TRUE(m_dir.isValid());
        // start() answers an empty string on success and an error text otherwise, which the
        // assertion prints.
        const QString started = m_server.start();
        ASSERT_TRUE(started.isEmpty()) << started.toStdString();
        // The variable is set before any request is made, so HTTPS requests to the loopback server
        // accept its self-signed certificate.
        qputenv("HALVORA_CA_FILE", m_server.certificate().toLocal8Bit());

        // These overrides keep application support data and downloaded documents inside the
        // temporary directory, which QTemporaryDir removes when the fixture is destroyed.
        AppPaths::setOverride(AppPaths::Kind::ApplicationSupport, m_dir.filePath("support"));
        AppPaths::setOverride(AppPaths::Kind::Documents, m_dir.filePath("documents"));
        m_store = std::make_unique<SettingsPreferenceStore>(m_dir.filePath("settings.ini"));
        m_api = std::make_unique<ApiService>(m_session, m_store.get());
        m_api->setServerUrl(m_server.url());
        m_index = std::make_unique<LocalNoltIndex>(*m_api, *m_store);
        m_processor = std::make_unique<AsyncProcessor>(*m_api, CryptoService(), *m_index);
        // The exception is rethrown only to read its message. Only errors derived from
        // std::exception are recorded.
        m_processor->setErrorHandler([this](std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception &e) {
                m_dialogErrors << QString::fromUtf8(e.what());
            }
        });
    }

    void TearDown() override {
        // Each object is released before the objects it was built from, and the server stops only
        // after all of its clients are gone.
        m_processor.reset();
        m_index.reset();
        m_api.reset();
        m_server.stop();
        // Clearing the variable and the path overrides stops later tests in the same process from
        // inheriting this test's server and folders.
        qunsetenv("HALVORA_CA_FILE");
        AppPaths::clearOverrides();
    }

    // Takes the password from the server's seeded users, fetches and solves a login challenge,
    // then logs in, blocking on each step. An email that isn't seeded leaves the password empty.
    void signIn(const char *email) {
        QString password;
        for (const auto &user : m_server.users())
            if (user.email == QLatin1String(email))
                password = user.password;
        CryptoService crypto;
        ChallengeHelper helper(*m_api, crypto);
        const QString challenge = awaitTask(helper.requestAndResolveChallenge());
        awaitTask(m_api->login(LoginRequest{QString::fromLatin1(email), password, challenge}));
    }

    // The id is the organisation id, a dot and a fresh id from CryptoService, as in "<org>.<id>".
    // With no organisation id the prefix is empty and the id starts with the dot.
    QString newNoltId() {
        return awaitTask(m_api->getOrgId()).value_or(QString()) + QLatin1Char('.') +
               CryptoService().createId();
    }

    // A failed open is only a non-fatal expectation failure: the write then does nothing, and the
    // path is still returned.
    QString writeFile(const QString &name, const QByteArray &content) {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    // A file that can't be opened reads as an empty array, so callers can't tell it apart from an
    // empty file.
    static QByteArray readFile(const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The size is read from disk when this is called, so the file must already be written. A
    // missing path gives size 0.
    static FileModel fileEntry(const QString &path, const QString &name, bool compressed) {
        FileModel file;
        file.name = name;
        file.localPath = path;
        file.mimeType = QStringLiteral("text/plain");
        file.compressed = compressed;
        file.size = QFileInfo(path).size();
        return file;
    }

    // A contained file as the server lists it, as a file record for the extractor.
    static FileModel fileFrom(const ObjectInfoDto &object) {
        return FileEntryBuilder::fileFromObject(object);
    }

    QString log() const { return QString::fromUtf8(readFile(logFilePath())); }

    // Arms a fault of the reference server (see its /__faults).
    void injectFault(const QJsonObject &rule) {
        // The rule goes as compact JSON through the same API service, so the request uses the same
        // server URL and certificate settings as the code under test.
        const ApiResponse response = awaitTask(m_api->_sendRequest(
            QStringLiteral("POST"), QUrl(m_server.url() + QStringLiteral("/__faults")),
            QJsonDocument(rule).toJson(QJsonDocument::Compact)));
        // Any status other than 200 means the fault was not armed, and the server's reply text is
        // printed.
        ASSERT_EQ(response.statusCode, 200) << response.text().toStdString();
    }

    // A sealing request of `files` into `output` under a fresh id, named "Title".
    SealRequest sealRequest(const QList<FileModel> &files, const QString &output, bool upload) {
        SealRequest request;
        request.label =
            upload ? QStringLiteral("NOLT - Create & Upload") : QStringLiteral("NOLT - Create");
        // Each call asks for a new id, so requests built one after another don't reuse an id.
        request.noltId = newNoltId();
        request.noltName = QStringLiteral("Title");
        request.description = QStringLiteral("Description");
        request.isNamePublic = true;
        request.files = files;
        request.outputFile = output;
        request.upload = upload;
        return request;
    }

    // Text of `bytes` bytes that compresses, yet slowly (so that sealing it takes a while).
    static QByteArray slowText(qint64 bytes) {
        QByteArray text;
        text.reserve(bytes + 64);
        // The fixed seed gives the same text on every run. Each step is an xorshift with shifts
        // 13, 7 and 17, and it appends the state modulo 1000003, then a newline when the state is
        // divisible by 7 and a space otherwise.
        quint64 state = 88172645463325252ull;
        while (text.size() < bytes) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            text += QByteArray::number(state % 1000003) + (state % 7 == 0 ? "\n" : " ");
        }
        // The last number can run past `bytes` (reserve leaves 64 spare), so the text is cut to
        // exactly `bytes`.
        text.truncate(bytes);
        return text;
    }

    // Whether a folder holds no file but those named.
    static QStringList filesIn(const QString &folder) {
        QStringList found;
        // Hidden and system files count too, so leftover temporary files show up. Paths are
        // relative to `folder` and sorted, so two lists compare equal whatever the traversal
        // order.
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found << QDir(folder).relativeFilePath(it.next());
        found.sort();
        return found;
    }

    // The condition is checked before the deadline, so one that is already true returns true at
    // once. Between checks the event loop runs for up to 20 ms so that queued job work can
    // progress, and the call returns false once timeoutMs (30 s by default) passes.
    static bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 30000) {
        QDeadlineTimer deadline(timeoutMs);
        while (!condition()) {
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }

    // The last job's state once it has finished.
    AsyncJob waitForLastJob() {
        // This expects at least one job to exist. The timeout is a non-fatal failure, so the last
        // job is still returned even if it never finished.
        EXPECT_TRUE(waitUntil([&] { return m_processor->jobs().last().isFinished(); }));
        return m_processor->jobs().last();
    }

    // Declared first, so it is destroyed last, after everything that wrote into it.
    QTemporaryDir m_dir;
    ReferenceServer m_server;
    InMemorySessionStorage m_session;
    std::unique_ptr<SettingsPreferenceStore> m_store;
    std::unique_ptr<ApiService> m_api;
    std::unique_ptr<LocalNoltIndex> m_index;
    std::unique_ptr<AsyncProcessor> m_processor;
    // Messages from the processor's error handler, in the order they were raised.
    QStringList m_dialogErrors;
};
