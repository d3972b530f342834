#include "halvora_server.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <sys/stat.h>

#include <QDateTime>

#include "json_body.h"
#include "server_crypto.h"
#include "server_log.h"

namespace fs = std::filesystem;

namespace {

std::string readSmallFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

void writePrivateFile(const std::string &path, const std::string &content) {
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        chmod(temp.c_str(), 0600);
        out << content;
        if (!out) {
            throw std::runtime_error("cannot write " + temp);
        }
    }
    fs::rename(temp, path);
}

const char *kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS users (
  user_id TEXT PRIMARY KEY, first_name TEXT NOT NULL, last_name TEXT NOT NULL,
  password_hash TEXT, password_salt TEXT, password_iterations INTEGER,
  is_registered INTEGER NOT NULL, is_invited INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS orgs (
  org_id TEXT PRIMARY KEY, name TEXT NOT NULL, description TEXT NOT NULL,
  seq INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS org_members (
  org_id TEXT NOT NULL REFERENCES orgs(org_id), user_id TEXT NOT NULL REFERENCES users(user_id),
  permissions TEXT NOT NULL, PRIMARY KEY (org_id, user_id));
CREATE TABLE IF NOT EXISTS licenses (
  license_id TEXT NOT NULL, revision INTEGER NOT NULL, org_id TEXT NOT NULL REFERENCES orgs(org_id),
  title TEXT NOT NULL, body TEXT NOT NULL, hash TEXT NOT NULL, creator TEXT NOT NULL,
  timestamp TEXT NOT NULL, is_required INTEGER NOT NULL, PRIMARY KEY (license_id, revision));
CREATE TABLE IF NOT EXISTS nolts (
  seq INTEGER PRIMARY KEY AUTOINCREMENT, nolt_id TEXT NOT NULL UNIQUE,
  org_id TEXT NOT NULL REFERENCES orgs(org_id), name TEXT NOT NULL, description TEXT NOT NULL,
  hash TEXT NOT NULL, hashsha1 TEXT NOT NULL, created_by TEXT NOT NULL,
  creation_timestamp TEXT NOT NULL, name_is_public INTEGER NOT NULL,
  description_is_public INTEGER NOT NULL, downloads INTEGER NOT NULL DEFAULT 0,
  header_downloads INTEGER NOT NULL DEFAULT 0, file_id TEXT);
CREATE TABLE IF NOT EXISTS nolt_people (
  seq INTEGER PRIMARY KEY AUTOINCREMENT, nolt_id TEXT NOT NULL, user_id TEXT NOT NULL,
  is_owner INTEGER NOT NULL, UNIQUE (nolt_id, user_id, is_owner));
CREATE TABLE IF NOT EXISTS nolt_licenses (
  seq INTEGER PRIMARY KEY AUTOINCREMENT, nolt_id TEXT NOT NULL, license_id TEXT NOT NULL,
  UNIQUE (nolt_id, license_id));
CREATE TABLE IF NOT EXISTS objects (
  nolt_id TEXT NOT NULL, object_id TEXT NOT NULL, position INTEGER NOT NULL,
  object_store_id TEXT NOT NULL, path TEXT NOT NULL, name TEXT NOT NULL,
  description TEXT NOT NULL, mime_type TEXT NOT NULL, length INTEGER NOT NULL,
  compressed INTEGER NOT NULL, offset INTEGER NOT NULL, hash TEXT NOT NULL,
  encrypted_hash TEXT NOT NULL, encryption_type TEXT NOT NULL, sealed_parameters BLOB NOT NULL,
  is_public INTEGER NOT NULL, allow_extraction INTEGER NOT NULL, key_requests INTEGER NOT NULL,
  PRIMARY KEY (nolt_id, object_id));
CREATE TABLE IF NOT EXISTS signatures (
  nolt_id TEXT NOT NULL, license_id TEXT NOT NULL, revision INTEGER NOT NULL,
  user_id TEXT NOT NULL, signed_at TEXT NOT NULL,
  PRIMARY KEY (nolt_id, license_id, revision, user_id));
CREATE TABLE IF NOT EXISTS events (
  seq INTEGER PRIMARY KEY AUTOINCREMENT, event_id TEXT NOT NULL, nolt_id TEXT NOT NULL,
  timestamp TEXT NOT NULL, object_id TEXT, user_id TEXT, ip_address TEXT, message TEXT,
  severity TEXT NOT NULL, event_type TEXT NOT NULL, country_code TEXT, country_name TEXT,
  region_name TEXT, city_name TEXT, latitude REAL NOT NULL, longitude REAL NOT NULL,
  zip_code TEXT, file_type TEXT);
CREATE INDEX IF NOT EXISTS events_by_nolt ON events (nolt_id, seq);
CREATE TABLE IF NOT EXISTS locations (
  ip_address TEXT PRIMARY KEY, country_code TEXT, country_name TEXT, region_name TEXT,
  city_name TEXT, latitude REAL NOT NULL, longitude REAL NOT NULL, zip_code TEXT);
CREATE TABLE IF NOT EXISTS upload_links (
  upload_id TEXT PRIMARY KEY, token_hash TEXT NOT NULL, user_id TEXT NOT NULL,
  expires INTEGER NOT NULL, used INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS stored_files (
  file_id TEXT PRIMARY KEY, sha1 TEXT NOT NULL, length INTEGER NOT NULL, file_name TEXT NOT NULL,
  content_type TEXT NOT NULL, uploaded_by TEXT NOT NULL, uploaded_at TEXT NOT NULL,
  nolt_id TEXT, pending_until INTEGER);
CREATE TABLE IF NOT EXISTS feedback (
  seq INTEGER PRIMARY KEY AUTOINCREMENT, user_id TEXT NOT NULL, received_at TEXT NOT NULL,
  record TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS feedback_by_user ON feedback (user_id, received_at);
CREATE TABLE IF NOT EXISTS download_grants (
  grant_id TEXT PRIMARY KEY, file_id TEXT NOT NULL, nolt_id TEXT NOT NULL, user_id TEXT NOT NULL,
  expires INTEGER NOT NULL);
)SQL";

} // namespace

HalvoraServer::HalvoraServer(ServerOptions options)
    : m_options(std::move(options)) {}

HalvoraServer::~HalvoraServer() {
    stop();
}

int64_t HalvoraServer::now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string HalvoraServer::lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string HalvoraServer::nowIso() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
}

std::string HalvoraServer::baseUrl() const {
    if (!m_options.publicUrl.empty()) {
        return m_options.publicUrl;
    }
    std::string host = m_options.host;
    if (host == "0.0.0.0") {
        host = "127.0.0.1";
    } else if (host.find(':') != std::string::npos) {
        host = "[" + host + "]";
    }
    return std::string(m_options.plainHttp ? "http" : "https") + "://" + host + ":" +
           std::to_string(m_port);
}

void HalvoraServer::prepareDataFolder() {
    fs::create_directories(m_options.dataDir);
    chmod(m_options.dataDir.c_str(), 0700);
    m_objectsDir = (fs::path(m_options.dataDir) / "objects").string();
    fs::create_directories(fs::path(m_objectsDir) / "incoming");
}

void HalvoraServer::loadSecrets() {
    // Three independent keys: token signing, download-link signing, sealing of object keys.
    const std::string path = (fs::path(m_options.dataDir) / "server-secrets.key").string();
    std::string secrets = fs::exists(path) ? readSmallFile(path) : std::string();
    if (secrets.size() != 96) {
        if (!secrets.empty()) {
            throw std::runtime_error(path + " is damaged; refusing to replace it");
        }
        secrets = server_crypto::randomBytes(96);
        writePrivateFile(path, secrets);
    }
    m_tokenKey = secrets.substr(0, 32);
    m_linkKey = secrets.substr(32, 32);
    m_sealKey = secrets.substr(64, 32);
}

void HalvoraServer::createSchema() {
    m_db->execute(kSchema);
    // Data of earlier versions: addresses as typed, uploads without their deadline.
    m_db->execute(
        "UPDATE OR IGNORE nolt_people SET user_id = lower(user_id) WHERE user_id <> lower(user_id);"
        "DELETE FROM nolt_people WHERE user_id <> lower(user_id);"
        "UPDATE nolts SET created_by = lower(created_by) WHERE created_by <> lower(created_by);");
    auto columns = m_db->prepare("SELECT 1 FROM pragma_table_info('stored_files') "
                                 "WHERE name = 'pending_until'");
    if (!columns.step()) {
        m_db->execute("ALTER TABLE stored_files ADD COLUMN pending_until INTEGER");
    }
}

void HalvoraServer::cleanUpStore() {
    // Files whose upload never finished, or that no row knows of, are removed, and so are
    // uploads that no Nolt registered in time (earlier versions kept them without a deadline).
    fs::remove_all(fs::path(m_objectsDir) / "incoming");
    fs::create_directories(fs::path(m_objectsDir) / "incoming");
    removeExpiredUploads(true);
    for (const auto &entry : fs::directory_iterator(m_objectsDir)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        auto query = m_db->prepare("SELECT 1 FROM stored_files WHERE file_id = ?");
        query.bindAll(entry.path().filename().string());
        if (!query.step()) {
            fs::remove(entry.path());
        }
    }
}

void HalvoraServer::removeExpiredUploads(bool withoutDeadline) {
    std::vector<std::string> files;
    {
        m_db->transaction([&] {
            auto query = m_db->prepare("SELECT file_id FROM stored_files WHERE nolt_id IS NULL AND "
                                       "(pending_until < ? OR (? = 1 AND pending_until IS NULL))");
            query.bindAll(now(), withoutDeadline);
            while (query.step()) {
                files.push_back(query.text(0));
            }
            auto drop = m_db->prepare("DELETE FROM stored_files WHERE file_id = ?");
            for (const auto &file : files) {
                drop.bindAll(file);
                drop.run();
                drop.reset();
            }
            auto purge = m_db->prepare("DELETE FROM upload_links WHERE expires < ? OR used = 1");
            purge.bindAll(now());
            purge.run();
            auto grants = m_db->prepare("DELETE FROM download_grants WHERE expires < ?");
            grants.bindAll(now());
            grants.run();
        });
    }
    for (const auto &file : files) {
        std::error_code ignored;
        fs::remove(fs::path(m_objectsDir) / file, ignored);
    }
}

void HalvoraServer::sweepUploads() {
    std::unique_lock lock(m_sweepMutex);
    while (!m_sweepWake.wait_for(lock, std::chrono::seconds(1), [this] { return !m_running; })) {
        lock.unlock();
        try {
            removeExpiredUploads(false);
        } catch (const std::exception &error) {
            serverLog(std::string("error: removing expired uploads: ") + error.what());
        }
        lock.lock();
    }
}

void HalvoraServer::start() {
    // A caller that goes away mid-answer must not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    prepareDataFolder();
    loadSecrets();
    SignInGuard::Settings signIn;
    signIn.iterations = m_options.challengeIterations;
    signIn.lifetimeSeconds = m_options.challengeLifetimeSeconds;
    signIn.freeFailures = m_options.signInFreeFailures;
    signIn.firstWait = m_options.signInFirstWait;
    signIn.maxWait = m_options.signInMaxWait;
    m_signIn = std::make_unique<SignInGuard>(signIn);
    m_db = std::make_unique<Database>((fs::path(m_options.dataDir) / "halvora.db").string());
    createSchema();
    cleanUpStore();
    {
        for (const auto &[address, place] : m_options.places) {
            auto insert = m_db->prepare(
                "INSERT OR REPLACE INTO locations (ip_address, country_code, country_name, "
                "region_name, city_name, latitude, longitude, zip_code) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, NULL)");
            insert.bindAll(address, place.countryCode, place.countryName, place.regionName,
                           place.cityName, place.latitude, place.longitude);
            insert.run();
        }
    }
    if (m_options.seedDemo) {
        seedDemo();
    }

    SSL_CTX *tls = nullptr;
    if (!m_options.plainHttp) {
        if (m_options.tlsCert.empty()) {
            m_certPath = (fs::path(m_options.dataDir) / "server-cert.pem").string();
            m_keyPath = (fs::path(m_options.dataDir) / "server-key.pem").string();
            if (!fs::exists(m_certPath) || !fs::exists(m_keyPath)) {
                server_crypto::writeSelfSignedCertificate(m_certPath, m_keyPath, m_options.host);
            }
        } else {
            m_certPath = m_options.tlsCert;
            m_keyPath = m_options.tlsKey;
        }
        tls = HttpServer::makeTlsContext(m_certPath, m_keyPath);
        if (!tls) {
            throw std::runtime_error("cannot load the TLS certificate " + m_certPath);
        }
    }
    HttpServer::Routes routes;
    routes.plan = [this](const HttpRequest &req) {
        return plan(req);
    };
    routes.handle = [this](HttpRequest &req, HttpResponse &res) {
        dispatch(req, res);
    };
    if (m_options.logRequests) {
        routes.log = [](const HttpRequest &req, const HttpResponse &res,
                        std::chrono::microseconds elapsed) {
            // The path only: queries may carry link signatures.
            std::ostringstream line;
            line << req.method << ' ' << req.path << ' ' << res.status << ' '
                 << elapsed.count() / 1000 << '.' << (elapsed.count() % 1000) / 100 << "ms";
            serverLog(line.str());
        };
    }
    m_http = std::make_unique<HttpServer>(m_options.connections, tls, std::move(routes));
    m_port = m_http->listen(m_options.host, m_options.port);
    m_running = true;
    m_http->start();
    m_sweeper = std::thread([this] { sweepUploads(); });
}

void HalvoraServer::stop() {
    if (m_http && m_running.exchange(false)) {
        m_http->stop();
    }
    {
        std::lock_guard lock(m_sweepMutex);
        m_sweepWake.notify_all();
    }
    if (m_sweeper.joinable()) {
        m_sweeper.join();
    }
}

void HalvoraServer::sendJson(Call &call, const QJsonObject &object) {
    call.res.status = 200;
    call.res.setContent(json_body::toText(object), "application/json; charset=utf-8");
}

void HalvoraServer::sendJsonArray(Call &call, const std::string &text) {
    call.res.status = 200;
    call.res.setContent(text, "application/json; charset=utf-8");
}

std::pair<int64_t, int64_t> HalvoraServer::paging(const Call &call) {
    auto read = [&](const char *key, int64_t fallback) -> int64_t {
        if (!call.req.hasParam(key)) {
            return fallback;
        }
        const std::string text = call.req.param(key);
        if (text.empty() || text.size() > 12 ||
            text.find_first_not_of("0123456789") != std::string::npos) {
            throw HttpError(400, std::string("\"") + key + "\" must be a whole number");
        }
        return std::stoll(text);
    };
    const int64_t skip = read("skip", 0);
    const int64_t limit = read("limit", 50);
    if (limit < 1) {
        throw HttpError(400, "\"limit\" must be at least 1");
    }
    // Larger pages are cut down; the answer's "limit" says so.
    return {skip, std::min(limit, kMaxPageSize)};
}

Place HalvoraServer::placeOf(const std::string &address) {
    auto query = m_db->prepare("SELECT country_code, country_name, region_name, city_name, "
                               "latitude, longitude FROM locations WHERE ip_address = ?");
    query.bindAll(address);
    if (query.step()) {
        return Place{query.text(0), query.text(1), query.text(2),
                     query.text(3), query.real(4), query.real(5)};
    }
    if (address.rfind("127.", 0) == 0 || address == "::1" || address == "::ffff:127.0.0.1") {
        return m_options.defaultPlace;
    }
    return Place{};
}

void HalvoraServer::addEvent(const Call &call, const std::string &noltId, const char *type,
                             bool granted, const std::string &message, const std::string &objectId,
                             const std::string &fileType) {
    const Place place = placeOf(call.address);
    auto insert = m_db->prepare(
        "INSERT INTO events (event_id, nolt_id, timestamp, object_id, user_id, ip_address, "
        "message, severity, event_type, country_code, country_name, region_name, city_name, "
        "latitude, longitude, zip_code, file_type) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, NULL, ?)");
    auto optional = [](const std::string &text) {
        return text.empty() ? std::optional<std::string>() : std::optional<std::string>(text);
    };
    insert.bindAll(server_crypto::randomHex(16), noltId, nowIso(), optional(objectId),
                   call.user ? call.user->userId : std::string(), call.address, message,
                   granted ? "Information" : "Warning", type, optional(place.countryCode),
                   optional(place.countryName), optional(place.regionName),
                   optional(place.cityName), place.latitude, place.longitude, optional(fileType));
    insert.run();
}
