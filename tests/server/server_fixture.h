/*
 * Gives each test a temporary data folder and, on the PostgreSQL run, a freshly created database,
 * then starts the server in-process from options(). Tests sign in with signIn, which fetches a
 * work challenge, solves it and posts the demo user's password. They then pass the token to call,
 * getObject or getArray. parse, text, registration and objectRecord build and read the JSON
 * bodies. TearDown stops the server before it drops the test's database.
 */
#pragma once

#include <memory>
#include <string>

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <httplib.h>

#include "halvora_server.h"
#include "postgres_database.h"
#include "server_crypto.h"

// Starts the server in-process on a free loopback port over plain HTTP with the demo seed, and
// offers the calls the tests make.
class ServerTest : public ::testing::Test {
protected:
    // Accounts created by the demo seed; passwordOf finds their passwords among the server's demo
    // users.
    static constexpr const char *kAdmin = "avery.admin@demo.halvora.test";
    static constexpr const char *kBlake = "blake.reader@demo.halvora.test";
    static constexpr const char *kCasey = "casey.reader@demo.halvora.test";

    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // On PostgreSQL (the suite's second run) every test gets a fresh database of its own in
        // the cluster whose URI HALVORA_TEST_POSTGRES gives.
        if (const char *cluster = std::getenv("HALVORA_TEST_POSTGRES"); cluster && *cluster) {
            m_cluster = cluster;
            // A letter followed by random hex, so the name can be used unquoted in CREATE
            // DATABASE.
            m_databaseName = "t" + server_crypto::randomHex(12);
            // The new database is created through a connection to the cluster URI itself.
            PostgresDatabase(m_cluster).execute(("CREATE DATABASE " + m_databaseName).c_str());
            m_database = m_cluster;
            // The cluster URI must contain /postgres. Its first occurrence, nine characters,
            // becomes a slash and the new name, so …/postgres turns into …/t followed by the hex.
            // Without it, find returns npos and replace throws std::out_of_range.
            m_database.replace(m_database.find("/postgres"), 9, "/" + m_databaseName);
        }
        startServer();
    }
    void TearDown() override {
        // The server is stopped first. WITH (FORCE) drops the database even while other sessions
        // are still connected.
        m_server.reset();
        if (!m_databaseName.empty()) {
            PostgresDatabase(m_cluster).execute(
                ("DROP DATABASE " + m_databaseName + " WITH (FORCE)").c_str());
        }
    }

    // True only when SetUp's PostgreSQL branch has filled m_database.
    bool onPostgres() const { return !m_database.empty(); }
    // The server's database, opened as the server opens it.
    std::unique_ptr<Database> openServerDatabase() const {
        // Without PostgreSQL the server's database is a file inside the temporary data folder.
        return openDatabase(onPostgres() ? m_database : m_dir.path().toStdString() + "/halvora.db");
    }

    ServerOptions options() const {
        ServerOptions o;
        o.dataDir = m_dir.path().toStdString();
        o.database = m_database;
        // Port 0 lets the system pick a free port; tests read it back through port().
        o.port = 0;
        o.plainHttp = true;
        o.seedDemo = true;
        o.logRequests = false;
        o.passwordIterations = 1000;
        o.challengeIterations = 3;
        o.testFaults = true;
        o.trustForwardedFor = true;
        return o;
    }

    void startServer() { startServer(options()); }
    void startServer(const ServerOptions &o) {
        m_server = std::make_unique<HalvoraServer>(o);
        m_server->start();
    }
    void restartServer() {
        m_server.reset();
        startServer();
    }

    // A new plain-HTTP client to the in-process server on each call, with a 10 s read timeout.
    std::unique_ptr<httplib::Client> client() const {
        auto c = std::make_unique<httplib::Client>("127.0.0.1", m_server->port());
        c->set_read_timeout(10, 0);
        return c;
    }

    // Returns empty when the email is not a demo user, and the login then fails.
    std::string passwordOf(const std::string &email) const {
        for (const auto &user : m_server->demoUsers()) {
            if (user.email == email) {
                return user.password;
            }
        }
        return {};
    }

    // Solves a challenge the way the client does: repeated SHA-256 over the hex text.
    static std::string solve(const std::string &challenge, int iterations) {
        // Each round hashes the previous round's lowercase hex text. With 2 iterations the result
        // is hex(SHA-256(hex(SHA-256(challenge)))); 0 iterations return the challenge unchanged.
        QByteArray value = QByteArray::fromStdString(challenge);
        for (int i = 0; i < iterations; ++i) {
            value = QCryptographicHash::hash(value, QCryptographicHash::Sha256).toHex();
        }
        return value.toStdString();
    }

    std::string solvedChallenge() const {
        auto res = client()->Get("/api/v1/auth/work-challenge");
        EXPECT_TRUE(res && res->status == 200);
        const QJsonObject o = parse(res->body);
        return solve(o["challenge"].toString().toStdString(), o["iterations"].toInt());
    }

    static std::string loginBody(const std::string &user, const std::string &password,
                                 const std::string &challenge) {
        return text(QJsonObject{{"user_id", QString::fromStdString(user)},
                                {"password", QString::fromStdString(password)},
                                {"challenge", QString::fromStdString(challenge)}});
    }

    // Each sign-in spends a fresh challenge from solvedChallenge. A failed sign-in yields an empty
    // token, because the missing jwt field reads as an empty string.
    std::string signIn(const std::string &email) {
        auto res = client()->Post("/api/v1/auth/login",
                                  loginBody(email, passwordOf(email), solvedChallenge()),
                                  "application/json; charset=utf-8");
        EXPECT_TRUE(res && res->status == 200) << (res ? res->body : "no answer");
        return res ? parse(res->body)["jwt"].toString().toStdString() : std::string();
    }

    static httplib::Headers auth(const std::string &token) {
        return {{"Authorization", "Bearer " + token}};
    }

    // Any method other than GET, DELETE and POST is sent as PUT. -1 means no answer came. When
    // answer is given it receives the body whatever the status.
    int call(const std::string &method, const std::string &path, const std::string &token,
             const std::string &body = {}, std::string *answer = nullptr) const {
        auto c = client();
        httplib::Result res{nullptr, httplib::Error::Unknown};
        const auto headers = auth(token);
        if (method == "GET") {
            res = c->Get(path.c_str(), headers);
        } else if (method == "DELETE") {
            res = c->Delete(path.c_str(), headers);
        } else if (method == "POST") {
            res = c->Post(path.c_str(), headers, body, "application/json; charset=utf-8");
        } else {
            res = c->Put(path.c_str(), headers, body, "application/json; charset=utf-8");
        }
        if (!res) {
            return -1;
        }
        if (answer) {
            *answer = res->body;
        }
        return res->status;
    }

    QJsonObject getObject(const std::string &path, const std::string &token) const {
        std::string answer;
        EXPECT_EQ(call("GET", path, token, {}, &answer), 200) << path << ": " << answer;
        return parse(answer);
    }
    QJsonArray getArray(const std::string &path, const std::string &token) const {
        std::string answer;
        EXPECT_EQ(call("GET", path, token, {}, &answer), 200) << path << ": " << answer;
        // A body that is not a JSON array yields an empty array.
        return QJsonDocument::fromJson(QByteArray::fromStdString(answer)).array();
    }

    static QJsonObject parse(const std::string &body) {
        // Invalid JSON, or a body that is not an object, yields an empty object.
        return QJsonDocument::fromJson(QByteArray::fromStdString(body)).object();
    }
    static std::string text(const QJsonObject &o) {
        // Compact output has no whitespace or line breaks.
        return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
    }

    static QJsonObject objectRecord(const std::string &objectId) {
        // One object entry with fixed values: a 48-byte PDF under docs, hashes of 64 'a'
        // characters, AES256 parameters and an empty object_store_id.
        return QJsonObject{{"object_store_id", ""},
                           {"object_id", QString::fromStdString(objectId)},
                           {"path", "docs"},
                           {"name", "report.pdf"},
                           {"description", ""},
                           {"mime_type", "application/pdf"},
                           {"length", 48},
                           {"compressed", false},
                           {"offset", 0},
                           {"hash", QString(64, 'a')},
                           {"encrypted_hash", QString(64, 'a')},
                           {"encryption_type", "AES256"},
                           {"encryption_parameters",
                            QJsonObject{{"key", "a2V5a2V5a2V5a2V5a2V5a2V5a2V5a2V5a2V5a2V5a2U="},
                                        {"iv", "aXZpdml2aXZpdml2aXZpdg=="}}},
                           {"is_public", false},
                           {"allow_extraction", true},
                           {"key_requests", 0},
                           {"counters", QJsonObject{}},
                           {"metadata", QJsonObject{}}};
    }

    // A registration record as the client writes it.
    static QJsonObject registration(const std::string &noltId, const std::string &owner,
                                    const std::vector<std::string> &sharedWith,
                                    const std::string &sha1 = std::string(40, '1')) {
        // An empty sharedWith leaves shared_with an empty array. The default sha1 is forty '1'
        // characters. Every registration carries the single object from objectRecord with a fixed
        // id.
        QJsonArray shared;
        for (const auto &user : sharedWith) {
            shared.append(QString::fromStdString(user));
        }
        return QJsonObject{
            {"org_id", "demo"},
            {"nolt_id", QString::fromStdString(noltId)},
            {"name", "Quarterly report"},
            {"description", "Numbers"},
            {"hash", QString(64, 'b')},
            {"created_by", QString::fromStdString(owner)},
            {"owners", QJsonArray{QString::fromStdString(owner)}},
            {"storage_id", QJsonValue::Null},
            {"creation_timestamp", "2026-12-01T10:00:00.000Z"},
            {"shared_with", shared},
            {"objects", QJsonArray{objectRecord("0123456789abcdef0123456789abcdef")}},
            {"downloads", QJsonValue::Null},
            {"header_downloads", QJsonValue::Null},
            {"is_name_public", true},
            {"is_description_public", false},
            {"counters", QJsonValue::Null},
            {"metadata", QJsonValue::Null},
            {"hashsha1", QString::fromStdString(sha1)},
            {"send_invites", false}};
    }

    // Percent-encodes one path segment the way the client does.
    static std::string segment(const std::string &value) {
        // Qt encodes every character outside the unreserved set, '/' included, so the value stays
        // a single path segment.
        return QUrl::toPercentEncoding(QString::fromStdString(value)).toStdString();
    }

    // The data folder; the instances in the balancer test also share it.
    QTemporaryDir m_dir;
    // Empty unless the PostgreSQL branch ran; TearDown drops a database only when m_databaseName
    // is set.
    std::string m_cluster;
    std::string m_databaseName;
    std::string m_database;
    std::unique_ptr<HalvoraServer> m_server;
};
