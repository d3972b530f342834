#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <QJsonObject>

#include "database.h"
#include "fault_injector.h"
#include "http_message.h"
#include "http_server.h"
#include "server_options.h"
#include "sign_in_guard.h"

// An error answer: status and a short text body.
class HttpError : public std::runtime_error {
public:
    HttpError(int status, const std::string &text)
        : std::runtime_error(text)
        , m_status(status) {}
    int status() const { return m_status; }

private:
    int m_status;
};

struct DemoUser {
    std::string email;
    std::string password;
    std::vector<std::string> permissions;
};

// The reference server: the JSON API under /api/v1, the object store under /b2 and, when asked
// for, the fault-injection control under /__faults.
class HalvoraServer {
public:
    explicit HalvoraServer(ServerOptions options);
    ~HalvoraServer();
    HalvoraServer(const HalvoraServer &) = delete;
    HalvoraServer &operator=(const HalvoraServer &) = delete;

    // Prepares the data folder, database, secrets and certificate, seeds the demo when asked for,
    // binds the port and starts serving on threads of its own. Throws std::runtime_error.
    void start();
    // Closes every connection and waits for the work under way. Idempotent.
    void stop();

    int port() const { return m_port; }
    std::string baseUrl() const;
    std::string certificatePath() const { return m_certPath; }
    const std::vector<DemoUser> &demoUsers() const { return m_demoUsers; }

    // Administration used by seeding and tests.
    void createOrg(const std::string &orgId, const std::string &name,
                   const std::string &description);
    void setUser(const std::string &userId, const std::string &firstName,
                 const std::string &lastName, const std::string &password);
    void setMember(const std::string &orgId, const std::string &userId,
                   const std::vector<std::string> &permissions);
    // Adds a licence, or a new revision of it when the id exists. Answers the revision.
    int64_t putLicense(const std::string &orgId, const std::string &licenseId,
                       const std::string &title, const std::string &body, bool isRequired,
                       const std::string &creator);

    struct User {
        std::string userId;
        std::string firstName;
        std::string lastName;
    };
    enum class Role { None, Shared, Owner };
    // E-mail addresses are kept and compared lower-cased.
    static std::string lowerCase(std::string text);

    // One request being answered.
    struct Call {
        const HttpRequest &req;
        HttpResponse &res;
        // The request's method; HEAD is routed as GET (its answer goes without a body).
        std::string method;
        std::vector<std::string> segments;
        const std::string &body;
        std::optional<User> user;
        std::string address;
    };

private:
    void prepareDataFolder();
    void loadSecrets();
    void createSchema();
    void cleanUpStore();
    // Removes uploads that no Nolt registered before their deadline (and, at start-up, those
    // kept without one).
    void removeExpiredUploads(bool withoutDeadline);
    void sweepUploads();
    void seedDemo();

    // What to do with a request once its headers are in (no blocking work).
    RequestPlan plan(const HttpRequest &req);
    void dispatch(const HttpRequest &req, HttpResponse &res);
    void route(Call &call);
    void routeAuth(Call &call);
    void routeOrgs(Call &call);
    void routeNolts(Call &call);
    void routeNolt(Call &call);

    // Authentication
    std::string issueToken(const User &user) const;
    std::optional<User> verifyToken(const std::string &token);
    User requireUser(Call &call);
    void handleChallenge(Call &call);
    void handleLogin(Call &call);
    void handleUserDetails(Call &call, const std::string &userId);
    // The caller may see this user: themselves, someone of an organisation they share, or
    // someone a Nolt they own is shared with.
    bool canSeeUser(const std::string &callerId, const std::string &userId);

    // Organisations
    void handleOrgs(Call &call);
    std::optional<std::vector<std::string>> memberPermissions(const std::string &orgId,
                                                              const std::string &userId);
    void requireOrgPermission(Call &call, const std::string &orgId, const char *permission);
    void handlePermissions(Call &call, const std::string &orgId, const std::string &userId);
    void handleOrgUsers(Call &call, const std::string &orgId);
    void handleAddUser(Call &call, const std::string &orgId, const std::string &userId);
    void handleOrgLicenses(Call &call, const std::string &orgId);
    void handlePutLicense(Call &call, const std::string &orgId, const std::string &licenseId);
    void handleFeedback(Call &call);

    // Nolts
    Role roleOf(const std::string &noltId, const std::string &userId);
    Role requireNolt(Call &call, const std::string &noltId);
    QJsonObject noltDto(const std::string &noltId);
    QJsonObject licenseDto(const std::string &licenseId, int64_t revision = -1);
    std::vector<std::string> noltLicenseIds(const std::string &noltId);
    bool hasSignedAll(const std::string &noltId, const std::string &userId);
    void handleRegister(Call &call);
    void handleList(Call &call, bool owned);
    void handleDetails(Call &call, const std::string &noltId);
    void handleUpdateNolt(Call &call, const std::string &noltId);
    void handleDeleteNolt(Call &call, const std::string &noltId);
    void handleObjects(Call &call, const std::string &noltId);
    void handleUpdateObject(Call &call, const std::string &noltId, const std::string &objectId);
    void handleKey(Call &call, const std::string &noltId, const std::string &objectId);
    void handleNoltLicenses(Call &call, const std::string &noltId);
    void handleAddLicenses(Call &call, const std::string &noltId);
    void handleSign(Call &call, const std::string &noltId, const std::string &licenseId);
    void handlePeople(Call &call, const std::string &noltId, bool owners);
    void handleUpdateShared(Call &call, const std::string &noltId);
    void handleEvents(Call &call, const std::string &noltId);
    // POST /__events, only with --test-faults: adds many events at once.
    void handleBulkEvents(Call &call);

    // Object store
    class PendingUpload;
    void handleUploadLink(Call &call);
    void handleUpload(Call &call, const std::string &uploadId);
    void handleRegisterUpload(Call &call, const std::string &noltId);
    void handleDownloadLink(Call &call, const std::string &noltId);
    void handleDownload(Call &call, const std::string &fileId);
    // Records an invitation for each address; the caller holds the database lock.
    void markInvited(const std::vector<std::string> &userIds);
    std::string downloadSignature(const std::string &fileId, int64_t expires,
                                  const std::string &grantId) const;
    // A user with an account (not only an invitation).
    bool isRegistered(const std::string &userId);

    // Events and places
    void addEvent(const Call &call, const std::string &noltId, const char *type, bool granted,
                  const std::string &message, const std::string &objectId = {},
                  const std::string &fileType = {});
    Place placeOf(const std::string &address);
    std::string callerAddress(const HttpRequest &req) const;

    static void sendJson(Call &call, const QJsonObject &object);
    static void sendJsonArray(Call &call, const std::string &text);
    // skip and limit of a page; limit at most kMaxPageSize.
    static std::pair<int64_t, int64_t> paging(const Call &call);
    static constexpr int64_t kMaxPageSize = 100;
    static int64_t now();
    static std::string nowIso();

    ServerOptions m_options;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<HttpServer> m_http;
    std::thread m_sweeper;
    std::mutex m_sweepMutex;
    std::condition_variable m_sweepWake;
    // Bytes being uploaded now, by user.
    std::mutex m_uploadMutex;
    std::map<std::string, uint64_t> m_uploadsInFlight;
    std::atomic<bool> m_running{false};
    int m_port = 0;
    std::string m_certPath;
    std::string m_keyPath;
    std::string m_objectsDir;
    std::string m_tokenKey;
    std::string m_linkKey;
    std::string m_sealKey;
    std::vector<DemoUser> m_demoUsers;
    FaultInjector m_faults;

    std::unique_ptr<SignInGuard> m_signIn;
};
