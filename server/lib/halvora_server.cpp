/*
 * Runs the server's lifecycle. start prepares the data folder, gets the three keys, opens and
 * migrates the database, removes leftover object files, builds the shared context and the route
 * areas, seeds a demo when asked, loads TLS, binds the port and serves; a background thread then
 * sweeps expired uploads once a second. stop ends serving, then wakes and joins that thread. The
 * steps in start depend on each other: the store and sign-in guard must exist before cleanup and
 * before the context, and the port must be bound before baseUrl is set. The administration methods
 * write through the Store, or through the organisation area for licences, so start must have run
 * first.
 */
#include "halvora_server.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include "event_area.h"
#include "feedback_area.h"
#include "nolt_area.h"
#include "object_store_area.h"
#include "org_area.h"
#include "server_crypto.h"
#include "server_log.h"
#include "sharing_area.h"
#include "sign_in_area.h"
#ifdef HALVORA_SERVER_TEST_HOOKS
#include "test_hooks.h"
#endif

namespace fs = std::filesystem;

namespace {

// Reads the whole file as bytes. A file that cannot be opened gives an empty string rather than an
// exception, so callers check that it exists first.
std::string readSmallFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

void writePrivateFile(const std::string &path, const std::string &content) {
    // The content goes to "<path>.tmp" and is then renamed over path, so path never holds a
    // half-written key file.
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        // The mode is set before any content is written, so the keys are never readable by others.
        chmod(temp.c_str(), 0600);
        out << content;
        // When the write fails, the exception skips the rename and any earlier file at path stays
        // as it was.
        if (!out) {
            throw std::runtime_error("cannot write " + temp);
        }
    }
    fs::rename(temp, path);
}

} // namespace

HalvoraServer::HalvoraServer(ServerOptions options)
    : m_options(std::move(options)) {}

HalvoraServer::~HalvoraServer() {
    stop();
}

std::string HalvoraServer::baseUrl() const {
    return m_options.publicUrl.empty() ? listenUrl() : m_options.publicUrl;
}

std::string HalvoraServer::listenUrl() const {
    std::string host = m_options.host;
    if (host == "0.0.0.0") {
        host = "127.0.0.1";
    } else if (host.find(':') != std::string::npos) {
        host = "[" + host + "]";
    }
    // m_port is the port actually bound by listen, so this is only meaningful after start.
    return std::string(m_options.plainHttp ? "http" : "https") + "://" + host + ":" +
           std::to_string(m_port);
}

void HalvoraServer::prepareDataFolder() {
    fs::create_directories(m_options.dataDir);
    // The folder holds the keys and the database, so only the owner may enter it.
    chmod(m_options.dataDir.c_str(), 0700);
    m_objects =
        std::make_unique<FolderObjectStore>((fs::path(m_options.dataDir) / "objects").string());
}

void HalvoraServer::loadSecrets() {
    // Three independent keys: token signing, download-link signing, sealing of object keys.
    // Instances that share a database must share them too: from a file or the environment.
    std::string secrets;
    // Sources in order: the configured secrets file, then the environment variable, then the file
    // in the data folder, which is created when absent.
    const char *fromEnvironment = std::getenv("HALVORA_SERVER_SECRETS");
    if (!m_options.secretsFile.empty()) {
        // A configured file that is missing reads as empty and fails the size check, so it is
        // never generated.
        secrets = fs::exists(m_options.secretsFile) ? readSmallFile(m_options.secretsFile) : "";
        if (secrets.size() != 96) {
            throw std::runtime_error(m_options.secretsFile +
                                     " must hold the server's 96 bytes of keys");
        }
    } else if (fromEnvironment && *fromEnvironment) {
        // 192 hex digits decode to the 96 key bytes; a bad digit or a wrong length stops start.
        if (!server_crypto::fromHex(fromEnvironment, secrets) || secrets.size() != 96) {
            throw std::runtime_error("HALVORA_SERVER_SECRETS must be 192 hexadecimal digits");
        }
    }
    const std::string path = (fs::path(m_options.dataDir) / "server-secrets.key").string();
    // The data-folder file is consulted only when neither explicit source supplied keys.
    if (secrets.empty()) {
        secrets = fs::exists(path) ? readSmallFile(path) : std::string();
    }
    // A present file of the wrong size ends start instead of being replaced, so existing tokens,
    // links and sealed keys are not silently replaced by new ones.
    if (secrets.size() != 96) {
        if (!secrets.empty()) {
            throw std::runtime_error(path + " is damaged; refusing to replace it");
        }
        secrets = server_crypto::randomBytes(96);
        writePrivateFile(path, secrets);
    }
    // The 96 bytes are split into three 32-byte keys: bytes 0–31, 32–63 and 64–95.
    m_secrets =
        ServerSecrets{secrets.substr(0, 32), secrets.substr(32, 32), secrets.substr(64, 32)};
}

void HalvoraServer::cleanUpStore() {
    // Files whose upload never finished, or that no row knows of, are removed, and so are
    // uploads that no Nolt registered in time (earlier versions kept them without a deadline).
    // Other instances may share the folder: what an upload under way on any of them writes
    // stays.
    for (const std::string &fileId : m_objects->uploadsUnderWay()) {
        // An upload folder that the database no longer lists as under way is left over and is
        // removed.
        if (!m_store->isUploadUnderWay(fileId)) {
            m_objects->removeUpload(fileId);
        }
    }
    // true also takes uploads that carry no deadline at all.
    removeExpiredUploads(true);
    for (const std::string &fileId : m_objects->storedFiles()) {
        // A file is kept while the database knows it as stored or still under way, so an upload
        // being finished on another instance survives.
        if (!m_store->isStoredFile(fileId) && !m_store->isUploadUnderWay(fileId)) {
            m_objects->remove(fileId);
        }
    }
}

void HalvoraServer::removeExpiredUploads(bool withoutDeadline) {
    // Each file the store hands back as expired is then deleted from the object folder.
    for (const auto &file : m_store->takeExpiredUploads(ServerContext::now(), withoutDeadline)) {
        m_objects->remove(file);
    }
}

void HalvoraServer::sweepUploads() {
    std::unique_lock lock(m_sweepMutex);
    // The predicate ends the loop once m_running is false; otherwise a sweep runs after each
    // one-second timeout.
    while (!m_sweepWake.wait_for(lock, std::chrono::seconds(1), [this] { return !m_running; })) {
        // The mutex is released during the sweep, so stop can take it and notify without waiting
        // for database work.
        lock.unlock();
        try {
            removeExpiredUploads(false);
            // An upload under way is cut after 30 s without progress: a day-old one was left
            // by an instance that ended.
            const int64_t now = ServerContext::now();
            // The second argument is in milliseconds and the third in seconds: with now =
            // 1,000,000 and forgetAfter 600 s they are 999,400,000 and 913,600.
            m_store->forgetStaleSignInsAndUploads(
                now, (now - m_signIn->forgetAfter().count()) * 1000, now - 24 * 3600);
        } catch (const std::exception &error) {
            serverLog(std::string("error: removing expired uploads: ") + error.what());
        }
        lock.lock();
    }
}

void HalvoraServer::addRoutes() {
    // Every area is built over the same context, which must therefore outlive them.
    m_signInArea = std::make_unique<SignInArea>(*m_context);
    m_orgArea = std::make_unique<OrgArea>(*m_context);
    m_noltArea = std::make_unique<NoltArea>(*m_context);
    m_sharingArea = std::make_unique<SharingArea>(*m_context);
    m_objectStoreArea = std::make_unique<ObjectStoreArea>(*m_context);
    m_eventArea = std::make_unique<EventArea>(*m_context);
    m_feedbackArea = std::make_unique<FeedbackArea>(*m_context);
    m_signInArea->addRoutes(m_routes);
    m_orgArea->addRoutes(m_routes);
    m_noltArea->addRoutes(m_routes);
    m_sharingArea->addRoutes(m_routes);
    m_objectStoreArea->addRoutes(m_routes);
    m_eventArea->addRoutes(m_routes);
    m_feedbackArea->addRoutes(m_routes);
#ifdef HALVORA_SERVER_TEST_HOOKS
    // Test hooks are added only in builds that have them and only when testFaults is set.
    if (m_options.testFaults) {
        m_extensions.push_back(makeTestHooks());
    }
#endif
    // Extensions add their routes after the built-in areas.
    for (const auto &extension : m_extensions) {
        extension->addRoutes(m_routes, *m_context);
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
    // Without a configured database, halvora.db in the data folder is used.
    m_store = std::make_unique<Store>(openDatabase(
        m_options.database.empty() ? (fs::path(m_options.dataDir) / "halvora.db").string()
                                   : m_options.database));
    // The schema is migrated before the sign-in guard and the cleanup use it.
    m_store->migrate();
    m_signIn = std::make_unique<SignInGuard>(signIn, *m_store);
    // Cleanup runs before the port is bound, so no request of this instance overlaps it.
    cleanUpStore();
    for (const auto &[address, place] : m_options.places) {
        m_store->putPlace(address, place, true);
    }
    // The context is built from the store, object store, secrets and sign-in guard, all members of
    // this server.
    m_context =
        std::make_unique<ServerContext>(m_options, *m_store, *m_objects, m_secrets, *m_signIn);
    addRoutes();
    if (m_options.seedDemo) {
        seedDemo();
    }

    SSL_CTX *tls = nullptr;
    if (!m_options.plainHttp) {
        // With no certificate configured, a self-signed pair is created in the data folder once
        // and reused on later starts.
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
        // A certificate or key that does not load stops start before anything listens.
        if (!tls) {
            throw std::runtime_error("cannot load the TLS certificate " + m_certPath);
        }
    }
    HttpServer::Routes routes;
    // Connections call plan once the headers are in and handle to answer; both go back to this
    // server.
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
            // Elapsed time is printed in milliseconds with one decimal: 12,345 µs prints as
            // "12.3ms".
            line << req.method << ' ' << req.path << ' ' << res.status << ' '
                 << elapsed.count() / 1000 << '.' << (elapsed.count() % 1000) / 100 << "ms";
            serverLog(line.str());
        };
    }
    m_http = std::make_unique<HttpServer>(m_options.connections, tls, std::move(routes));
    m_port = m_http->listen(m_options.host, m_options.port);
    // Set only after listen, because listenUrl needs the bound port.
    m_context->baseUrl = baseUrl();
    // Set before the sweeper starts, otherwise its wait predicate would end it at once.
    m_running = true;
    m_http->start();
    m_sweeper = std::thread([this] { sweepUploads(); });
}

void HalvoraServer::stop() {
    // exchange lets only the first call stop the HTTP server; m_http is null when start failed
    // before binding.
    if (m_http && m_running.exchange(false)) {
        m_http->stop();
    }
    {
        // Notifying under the mutex means the sweeper cannot check the predicate and then miss the
        // wake-up.
        std::lock_guard lock(m_sweepMutex);
        m_sweepWake.notify_all();
    }
    // A sweeper that never started or was already joined is skipped, so repeated calls do nothing.
    if (m_sweeper.joinable()) {
        m_sweeper.join();
    }
}

void HalvoraServer::createOrg(const std::string &orgId, const std::string &name,
                              const std::string &description) {
    m_store->putOrg(orgId, name, description);
}

void HalvoraServer::setUser(const std::string &userId, const std::string &firstName,
                            const std::string &lastName, const std::string &password) {
    // Each call draws a new 16-byte salt.
    const std::string salt = server_crypto::randomBytes(16);
    const std::string hash =
        server_crypto::pbkdf2Sha256(password, salt, m_options.passwordIterations);
    // The iteration count is stored with the hash, so changing the option later does not break
    // passwords that already exist.
    m_store->putUser(ServerContext::lowerCase(userId), firstName, lastName,
                     server_crypto::base64UrlEncode(hash), server_crypto::base64UrlEncode(salt),
                     m_options.passwordIterations);
}

void HalvoraServer::setMember(const std::string &orgId, const std::string &userId,
                              const std::vector<std::string> &permissions) {
    // User ids are lower-cased here as in setUser, so both refer to the same row.
    m_store->setMember(orgId, ServerContext::lowerCase(userId),
                       ServerContext::joinPermissions(permissions));
}

int64_t HalvoraServer::putLicense(const std::string &orgId, const std::string &licenseId,
                                  const std::string &title, const std::string &body,
                                  bool isRequired, const std::string &creator) {
    return m_orgArea->putLicense(orgId, licenseId, title, body, isRequired, creator);
}
