#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "call.h"
#include "object_store.h"
#include "server_options.h"
#include "sign_in_guard.h"
#include "store.h"

// The three independent keys every instance must share: token signing, download-link signing,
// sealing of object keys.
struct ServerSecrets {
    std::string tokenKey;
    std::string linkKey;
    std::string sealKey;
};

// What the areas of the protocol share: the options, the store, the secrets, and the checks of
// who is calling and what they may do.
class ServerContext {
public:
    ServerContext(const ServerOptions &options, Store &store, ObjectStore &objects,
                  const ServerSecrets &secrets, SignInGuard &signIn)
        : options(options)
        , store(store)
        , objects(objects)
        , secrets(secrets)
        , signIn(signIn) {}

    const ServerOptions &options;
    Store &store;
    // Where stored Nolt files are kept.
    ObjectStore &objects;
    const ServerSecrets &secrets;
    SignInGuard &signIn;
    // Scheme, host and port that links point at.
    std::string baseUrl;

    static int64_t now();
    static std::string nowIso();
    // E-mail addresses are kept and compared lower-cased.
    static std::string lowerCase(std::string text);
    static std::vector<std::string> lowerAll(std::vector<std::string> texts);
    // What a user record may be kept under: an e-mail address of a sane length.
    static bool looksLikeAddress(const std::string &userId);

    // Tokens
    std::string issueToken(const User &user) const;
    std::optional<User> verifyToken(const std::string &token);
    // Sets call.user from the bearer token; 401 without a valid one.
    void requireUser(Call &call);

    // Organisations: 403 unless the caller is a member with `permission` (any member for null).
    void requireOrgPermission(const Call &call, const std::string &orgId, const char *permission);
    static std::vector<std::string> splitPermissions(const std::string &text);
    static std::string joinPermissions(const std::vector<std::string> &permissions);

    // Nolts: 404 when there is no such Nolt; the caller's role otherwise.
    Role requireNolt(const Call &call, const std::string &noltId);
    // Records an invitation for each e-mail address (the caller holds a transaction).
    void markInvited(const std::vector<std::string> &userIds);

    // Events, placed where the caller is.
    void addEvent(const Call &call, const std::string &noltId, const char *type, bool granted,
                  const std::string &message, const std::string &objectId = {},
                  const std::string &fileType = {});
    Place placeOf(const std::string &address);
};
