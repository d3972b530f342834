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
#include <httplib.h>

#include "guarded_http_server.h"
#include "json_body.h"
#include "server_crypto.h"

namespace fs = std::filesystem;

// Set while a fault asks to cut the answer being made after this many bytes.
thread_local int64_t t_dropAfterBytesForStreams = -1;

namespace {

thread_local std::chrono::steady_clock::time_point t_requestStart;

std::mutex g_logMutex;

bool decodeSegment(const std::string &raw, std::string &out) {
    out.clear();
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '%') {
            out.push_back(raw[i]);
            continue;
        }
        if (i + 2 >= raw.size() || !std::isxdigit(static_cast<unsigned char>(raw[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(raw[i + 2]))) {
            return false;
        }
        out.push_back(static_cast<char>(std::stoi(raw.substr(i + 1, 2), nullptr, 16)));
        i += 2;
    }
    return true;
}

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
    auto lock = m_db->lock();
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
        auto lock = m_db->lock();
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
            std::lock_guard logLock(g_logMutex);
            std::cerr << "error: removing expired uploads: " << error.what() << '\n';
        }
        lock.lock();
    }
}

void HalvoraServer::start() {
    // A caller that goes away mid-answer must not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    prepareDataFolder();
    loadSecrets();
    m_db = std::make_unique<Database>((fs::path(m_options.dataDir) / "halvora.db").string());
    createSchema();
    cleanUpStore();
    {
        auto lock = m_db->lock();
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
        tls = GuardedHttpServer::makeTlsContext(m_certPath, m_keyPath);
        if (!tls) {
            throw std::runtime_error("cannot load the TLS certificate " + m_certPath);
        }
    }
    m_http = std::make_unique<GuardedHttpServer>(m_options.connections, tls);
    // Bodies are limited per route: JSON bodies in readBody, uploads by their own limit.
    m_http->set_payload_max_length(m_options.maxUploadBytes);

    m_http->setPreRoutingHandler([this](const httplib::Request &req, httplib::Response &res) {
        t_requestStart = std::chrono::steady_clock::now();
        t_dropAfterBytesForStreams = -1;
        const bool isUpload = req.path.rfind("/b2/upload/", 0) == 0;
        if (!isUpload) {
            const bool chunked =
                req.get_header_value("Transfer-Encoding").find("chunked") != std::string::npos;
            const auto length = req.get_header_value<uint64_t>("Content-Length");
            if (chunked || length > m_options.maxJsonBodyBytes ||
                req.has_header("Content-Encoding")) {
                res.status = chunked ? 411 : (length > m_options.maxJsonBodyBytes ? 413 : 415);
                res.set_header("Connection", "close");
                res.set_content("request body refused", "text/plain");
                return httplib::Server::HandlerResponse::Handled;
            }
        }
        if (!m_options.testFaults || req.path.rfind("/__faults", 0) == 0) {
            return httplib::Server::HandlerResponse::Unhandled;
        }
        auto fault = m_faults.take(req.method, req.path);
        if (!fault) {
            return httplib::Server::HandlerResponse::Unhandled;
        }
        if (fault->delayMs > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(fault->delayMs));
        }
        // A stand-in answer leaves the request's body unread: the connection cannot carry
        // another request after it.
        if ((fault->status || fault->malformed) &&
            req.get_header_value<uint64_t>("Content-Length") > 0) {
            res.set_header("Connection", "close");
        }
        if (fault->status) {
            res.status = fault->status;
            res.set_content(fault->body, "text/plain");
            // A request body that is never read would be taken for the next request on this
            // connection.
            if (req.get_header_value<uint64_t>("Content-Length") > 0)
                res.set_header("Connection", "close");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (fault->malformed) {
            res.status = 200;
            res.set_content("{\"data\": [{\"nolt_id\": ", "application/json");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (fault->dropAfterBytes >= 0) {
            if (req.method == "POST" || req.method == "PUT") {
                // The real answer needs the body, which is not read yet: a stand-in body is cut.
                res.set_content(std::string(fault->dropAfterBytes + 64, ' '), "application/json");
            } else {
                t_dropAfterBytesForStreams = fault->dropAfterBytes;
                dispatch(req, res, nullptr);
                if (res.content_provider_) {
                    return httplib::Server::HandlerResponse::Handled; // the stream cuts itself
                }
            }
            auto body = std::make_shared<std::string>(std::move(res.body));
            const std::string type = res.get_header_value("Content-Type");
            const size_t cut = std::min<size_t>(fault->dropAfterBytes, body->size());
            res.body.clear();
            res.headers.clear();
            res.status = res.status == -1 ? 200 : res.status;
            res.set_content_provider(body->size(), type.empty() ? "application/json" : type.c_str(),
                                     [body, cut](size_t offset, size_t, httplib::DataSink &sink) {
                                         if (offset < cut) {
                                             sink.write(body->data() + offset, cut - offset);
                                         }
                                         return false;
                                     });
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });

    auto plain = [this](const httplib::Request &req, httplib::Response &res) {
        dispatch(req, res, nullptr);
    };
    auto withReader = [this](const httplib::Request &req, httplib::Response &res,
                             const httplib::ContentReader &reader) {
        dispatch(req, res, &reader);
    };
    m_http->Get(".*", plain);
    m_http->Delete(".*", plain);
    m_http->Post(".*", withReader);
    m_http->Post(".*", plain);
    m_http->Put(".*", withReader);
    m_http->Put(".*", plain);

    if (m_options.logRequests) {
        m_http->set_logger([](const httplib::Request &req, const httplib::Response &res) {
            const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(
                                     std::chrono::steady_clock::now() - t_requestStart)
                                     .count();
            // The path only: queries may carry link signatures.
            std::lock_guard lock(g_logMutex);
            std::cerr << req.method << ' ' << req.path << ' ' << res.status << ' ' << elapsed / 1000
                      << '.' << (elapsed % 1000) / 100 << "ms\n";
        });
    }

    if (m_options.port == 0) {
        m_port = m_http->bind_to_any_port(m_options.host);
    } else {
        m_port = m_http->bind_to_port(m_options.host, m_options.port) ? m_options.port : -1;
    }
    if (m_port <= 0) {
        throw std::runtime_error("cannot listen on " + m_options.host + ":" +
                                 std::to_string(m_options.port));
    }
    m_http->widenListenQueue();
    m_running = true;
    m_thread = std::thread([this] { m_http->listen_after_bind(); });
    m_sweeper = std::thread([this] { sweepUploads(); });
    // stop() only reaches a server whose accept loop runs, so wait for it.
    while (!m_http->is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void HalvoraServer::wait() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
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
    wait();
}

std::string HalvoraServer::callerAddress(const httplib::Request &req) const {
    if (m_options.trustForwardedFor) {
        const std::string forwarded = req.get_header_value("X-Forwarded-For");
        if (!forwarded.empty()) {
            std::string first = forwarded.substr(0, forwarded.find(','));
            const auto begin = first.find_first_not_of(' ');
            const auto end = first.find_last_not_of(' ');
            if (begin != std::string::npos) {
                return first.substr(begin, end - begin + 1);
            }
        }
    }
    return req.remote_addr;
}

void HalvoraServer::dispatch(const httplib::Request &req, httplib::Response &res,
                             const httplib::ContentReader *reader) {
    const std::string rawPath = req.target.substr(0, req.target.find('?'));
    Call call{req, res, {}, {}, std::nullopt, callerAddress(req)};
    try {
        if (rawPath.empty() || rawPath.front() != '/') {
            throw HttpError(400, "bad request target");
        }
        size_t start = 1;
        while (start <= rawPath.size()) {
            const size_t slash = rawPath.find('/', start);
            const std::string raw = rawPath.substr(
                start, slash == std::string::npos ? std::string::npos : slash - start);
            std::string decoded;
            if (!decodeSegment(raw, decoded)) {
                throw HttpError(400, "bad percent-encoding in the path");
            }
            call.segments.push_back(decoded);
            if (slash == std::string::npos) {
                break;
            }
            start = slash + 1;
        }
        route(call, reader);
    } catch (const HttpError &error) {
        res.status = error.status();
        res.set_content(std::string(error.what()) + "\n", "text/plain");
        if (error.status() == 413) {
            res.set_header("Connection", "close");
        }
    } catch (const BodyError &error) {
        res.status = 400;
        res.set_content(std::string("bad request body: ") + error.what() + "\n", "text/plain");
    } catch (const std::exception &error) {
        {
            std::lock_guard lock(g_logMutex);
            std::cerr << "error: " << req.method << ' ' << req.path << ": " << error.what() << '\n';
        }
        res.status = 500;
        res.set_content("internal error\n", "text/plain");
    }
}

void HalvoraServer::route(Call &call, const httplib::ContentReader *reader) {
    const auto &s = call.segments;
    const std::string &method = call.req.method;
    if (s.size() >= 2 && s[0] == "b2") {
        if (s.size() == 3 && s[1] == "upload") {
            if (method != "POST") {
                throw HttpError(405, "method not allowed");
            }
            handleUpload(call, s[2], reader);
            return;
        }
        if (s.size() == 3 && s[1] == "download") {
            if (method != "GET") {
                throw HttpError(405, "method not allowed");
            }
            handleDownload(call, s[2]);
            return;
        }
        throw HttpError(404, "not found");
    }
    if (s.size() == 1 && s[0] == "__faults" && m_options.testFaults) {
        if (method == "GET") {
            sendJsonArray(call, json_body::toText(m_faults.list()));
        } else if (method == "DELETE") {
            m_faults.clear();
            call.res.status = 200;
        } else if (method == "POST") {
            readBody(call, reader);
            m_faults.add(FaultInjector::fromJson(json_body::parseObject(call.body)));
            call.res.status = 200;
        } else {
            throw HttpError(405, "method not allowed");
        }
        return;
    }
    if (s.size() == 1 && s[0] == "__events" && m_options.testFaults && method == "POST") {
        readBody(call, reader);
        handleBulkEvents(call);
        return;
    }
    if (s.size() < 3 || s[0] != "api" || s[1] != "v1") {
        throw HttpError(404, "not found");
    }
    if (s[2] == "auth" && s.size() == 4 && (s[3] == "login" || s[3] == "work-challenge")) {
        if (s[3] == "login") {
            if (method != "POST") {
                throw HttpError(405, "method not allowed");
            }
            readBody(call, reader);
            handleLogin(call);
        } else {
            if (method != "GET") {
                throw HttpError(405, "method not allowed");
            }
            handleChallenge(call);
        }
        return;
    }
    requireUser(call);
    if (method == "POST" || method == "PUT") {
        readBody(call, reader);
    }
    if (s[2] == "auth") {
        routeAuth(call);
    } else if (s[2] == "orgs") {
        routeOrgs(call);
    } else if (s[2] == "nolts") {
        routeNolts(call, reader);
    } else if (s[2] == "feedback" && s.size() == 3) {
        if (method != "POST") {
            throw HttpError(405, "method not allowed");
        }
        handleFeedback(call);
    } else {
        throw HttpError(404, "not found");
    }
}

void HalvoraServer::readBody(Call &call, const httplib::ContentReader *reader) {
    if (!reader) {
        call.body.clear();
        return;
    }
    bool tooLarge = false;
    (*reader)([&](const char *data, size_t length) {
        if (call.body.size() + length > m_options.maxJsonBodyBytes) {
            tooLarge = true;
            return false;
        }
        call.body.append(data, length);
        return true;
    });
    if (tooLarge) {
        throw HttpError(413, "request body too large");
    }
}

void HalvoraServer::sendJson(Call &call, const QJsonObject &object) {
    call.res.status = 200;
    call.res.set_content(json_body::toText(object), "application/json; charset=utf-8");
}

void HalvoraServer::sendJsonArray(Call &call, const std::string &text) {
    call.res.status = 200;
    call.res.set_content(text, "application/json; charset=utf-8");
}

std::pair<int64_t, int64_t> HalvoraServer::paging(const Call &call) {
    auto read = [&](const char *key, int64_t fallback) -> int64_t {
        if (!call.req.has_param(key)) {
            return fallback;
        }
        const std::string text = call.req.get_param_value(key);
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
    auto lock = m_db->lock();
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
    auto lock = m_db->lock();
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
