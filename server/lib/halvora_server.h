#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "http_server.h"
#include "route_table.h"
#include "server_context.h"
#include "server_options.h"
#include "sign_in_guard.h"
#include "store.h"

struct DemoUser {
    std::string email;
    std::string password;
    std::vector<std::string> permissions;
};

class EventArea;
class FeedbackArea;
class NoltArea;
class ObjectStoreArea;
class OrgArea;
class SharingArea;
class SignInArea;

// Routes and request plans added from outside the server's own areas (the test hooks, in
// builds that have them).
class ServerExtension {
public:
    virtual ~ServerExtension() = default;
    virtual void addRoutes(RouteTable &routes, ServerContext &context) = 0;
    // May change the plan of a request once its headers are in (no blocking work).
    virtual void plan(const HttpRequest &req, RequestPlan &plan) = 0;
};

// The reference server: the JSON API under /api/v1 and the object store under /b2, each area
// of the protocol in a class of its own (the *_area files), all data through the Store.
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
    // Where links point: the public URL when one is given, otherwise listenUrl().
    std::string baseUrl() const;
    std::string listenUrl() const;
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

private:
    void prepareDataFolder();
    void loadSecrets();
    void cleanUpStore();
    void removeExpiredUploads(bool withoutDeadline);
    void sweepUploads();
    void seedDemo();
    void addRoutes();

    // What to do with a request once its headers are in (no blocking work).
    RequestPlan plan(const HttpRequest &req);
    void dispatch(const HttpRequest &req, HttpResponse &res);
    std::string callerAddress(const HttpRequest &req) const;

    ServerOptions m_options;
    std::unique_ptr<Store> m_store;
    std::unique_ptr<ObjectStore> m_objects;
    ServerSecrets m_secrets;
    std::unique_ptr<SignInGuard> m_signIn;
    std::unique_ptr<ServerContext> m_context;
    RouteTable m_routes;
    std::unique_ptr<SignInArea> m_signInArea;
    std::unique_ptr<OrgArea> m_orgArea;
    std::unique_ptr<NoltArea> m_noltArea;
    std::unique_ptr<SharingArea> m_sharingArea;
    std::unique_ptr<ObjectStoreArea> m_objectStoreArea;
    std::unique_ptr<EventArea> m_eventArea;
    std::unique_ptr<FeedbackArea> m_feedbackArea;
    std::vector<std::unique_ptr<ServerExtension>> m_extensions;
    std::unique_ptr<HttpServer> m_http;
    std::thread m_sweeper;
    std::mutex m_sweepMutex;
    std::condition_variable m_sweepWake;
    std::atomic<bool> m_running{false};
    int m_port = 0;
    std::string m_certPath;
    std::string m_keyPath;
    std::vector<DemoUser> m_demoUsers;
};
