// Sign-in, the work challenge, tokens, organisations, members, licences of an organisation and
// feedback.
#include <algorithm>

#include <QDateTime>
#include <QJsonArray>

#include "halvora_server.h"
#include "json_body.h"
#include "server_crypto.h"

namespace {

// The only permission names handleAddUser accepts. A member's permissions are kept as one
// comma-joined text in org_members.permissions, so no name may contain a comma.
const std::vector<std::string> kPermissions = {"create_nolt", "manage_users", "list_org_nolts"};

// Longest texts kept, in characters.
constexpr size_t kMaxLicenseTitle = 1000;
constexpr size_t kMaxLicenseBody = 100000;
constexpr size_t kMaxFeedbackComment = 10000;
constexpr size_t kMaxFeedbackText = 1000;

// Joins with commas and no spaces, e.g. {"create_nolt", "manage_users"} gives
// "create_nolt,manage_users". An empty list gives an empty text, which splitPermissions turns back
// into an empty list.
std::string joinPermissions(const std::vector<std::string> &permissions) {
    std::string out;
    for (const auto &permission : permissions) {
        out += (out.empty() ? "" : ",") + permission;
    }
    return out;
}

// Cuts at every comma. "a,b" gives {"a", "b"}. An empty text never enters the loop and gives an
// empty list, not {""}. A trailing comma adds nothing: "a," ends with start == size and gives
// {"a"}.
std::vector<std::string> splitPermissions(const std::string &text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        const size_t comma = text.find(',', start);
        out.push_back(
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    return out;
}

// Shorthand for putting std::string values into JSON objects; the text is read as UTF-8.
QString q(const std::string &text) {
    return QString::fromStdString(text);
}

// What a user record may be kept under: an e-mail address of a sane length.
bool looksLikeAddress(const std::string &userId) {
    // Only checks for an '@' and a length of at most 320 bytes. "a@b" passes; an empty text or a
    // bare name fails.
    return userId.find('@') != std::string::npos && userId.size() <= 320;
}

} // namespace

// Segments are counted from the start of the path, so s[3] is the collection and s[4] the user id.
// Any other shape is 404, and a wrong method on the right shape is 405. handleUserDetails
// dereferences call.user, so the caller must be authenticated before this runs.
void HalvoraServer::routeAuth(Call &call) {
    const auto &s = call.segments;
    if (s.size() == 5 && s[3] == "users") {
        if (call.method != "GET") {
            throw HttpError(405, "method not allowed");
        }
        handleUserDetails(call, s[4]);
        return;
    }
    throw HttpError(404, "not found");
}

// Dispatches on the segment count: s[3] is the organisation id, and s[5] is a user or licence id.
// expect throws 405 for a known path with the wrong method. A POST on the licence collection
// passes an empty id, which handlePutLicense treats as a request for a new licence.
void HalvoraServer::routeOrgs(Call &call) {
    const auto &s = call.segments;
    const std::string &method = call.method;
    auto expect = [&](const char *wanted) {
        if (method != wanted) {
            throw HttpError(405, "method not allowed");
        }
    };
    if (s.size() == 3) {
        expect("GET");
        handleOrgs(call);
    } else if (s.size() == 5 && s[4] == "users") {
        expect("GET");
        handleOrgUsers(call, s[3]);
    } else if (s.size() == 6 && s[4] == "users") {
        expect("PUT");
        handleAddUser(call, s[3], s[5]);
    } else if (s.size() == 7 && s[4] == "users" && s[6] == "permissions") {
        expect("GET");
        handlePermissions(call, s[3], s[5]);
    } else if (s.size() == 5 && s[4] == "licenses") {
        if (method == "POST") {
            handlePutLicense(call, s[3], {});
        } else {
            expect("GET");
            handleOrgLicenses(call, s[3]);
        }
    } else if (s.size() == 6 && s[4] == "licenses") {
        expect("PUT");
        handlePutLicense(call, s[3], s[5]);
    } else {
        throw HttpError(404, "not found");
    }
}

// ---- tokens ----

std::string HalvoraServer::issueToken(const User &user) const {
    // Builds a compact HS256 token: base64url header, payload and signature joined by dots. The
    // expiry is issue time plus tokenLifetimeSeconds, e.g. issued at 1000 with a lifetime of 3600
    // gives exp 4600.
    const int64_t issued = now();
    QJsonObject header{{"alg", "HS256"}, {"typ", "JWT"}};
    QJsonObject payload{{"UserId", q(user.userId)},
                        {"FirstName", q(user.firstName)},
                        {"LastName", q(user.lastName)},
                        {"iat", qint64(issued)},
                        {"exp", qint64(issued + m_options.tokenLifetimeSeconds)}};
    // verifyToken recomputes the HMAC over exactly this text: the two encoded parts with their
    // dot. Any change to how they are encoded or joined would invalidate every token already
    // issued.
    const std::string signingInput = server_crypto::base64UrlEncode(json_body::toText(header)) +
                                     "." +
                                     server_crypto::base64UrlEncode(json_body::toText(payload));
    return signingInput + "." +
           server_crypto::base64UrlEncode(server_crypto::hmacSha256(m_tokenKey, signingInput));
}

std::optional<HalvoraServer::User> HalvoraServer::verifyToken(const std::string &token) {
    // The token must contain exactly two dots. "a.b.c" passes; "a.b" and "a.b.c.d" are rejected
    // before any decoding.
    const size_t first = token.find('.');
    const size_t second = first == std::string::npos ? first : token.find('.', first + 1);
    if (second == std::string::npos || token.find('.', second + 1) != std::string::npos) {
        return std::nullopt;
    }
    const std::string signingInput = token.substr(0, second);
    std::string signature;
    // The signature is checked before the header or payload is decoded or parsed, so unsigned
    // content never reaches the JSON parser. The comparison is constant-time.
    if (!server_crypto::base64UrlDecode(token.substr(second + 1), signature) ||
        !server_crypto::constantTimeEquals(signature,
                                           server_crypto::hmacSha256(m_tokenKey, signingInput))) {
        return std::nullopt;
    }
    std::string headerText;
    std::string payloadText;
    if (!server_crypto::base64UrlDecode(token.substr(0, first), headerText) ||
        !server_crypto::base64UrlDecode(token.substr(first + 1, second - first - 1), payloadText)) {
        return std::nullopt;
    }
    try {
        const QJsonObject header = json_body::parseObject(headerText);
        const QJsonObject payload = json_body::parseObject(payloadText);
        // The expiry must be strictly later than now: a token whose exp equals now() is already
        // expired. A missing or mistyped field throws BodyError, which the catch below turns into
        // a rejection.
        if (json_body::string(header, "alg") != "HS256" ||
            json_body::integer(payload, "exp") <= now()) {
            return std::nullopt;
        }
        User user{json_body::string(payload, "UserId"), json_body::string(payload, "FirstName"),
                  json_body::string(payload, "LastName")};
        // A user who no longer has an account loses access at once.
        if (!isRegistered(user.userId)) {
            return std::nullopt;
        }
        return user;
    } catch (const BodyError &) {
        return std::nullopt;
    }
}

HalvoraServer::User HalvoraServer::requireUser(Call &call) {
    // rfind(prefix, 0) == 0 is a starts-with test, and it is case-sensitive. Without the prefix,
    // call.user keeps whatever it already held. Later handlers dereference call.user, which is
    // only safe to do after this has returned.
    const std::string header = call.req.header("Authorization");
    const std::string prefix = "Bearer ";
    if (header.rfind(prefix, 0) == 0) {
        call.user = verifyToken(header.substr(prefix.size()));
    }
    if (!call.user) {
        throw HttpError(401, "a valid bearer token is required");
    }
    return *call.user;
}

// ---- sign-in ----

// Work challenges: see SignInGuard.
void HalvoraServer::handleChallenge(Call &call) {
    // The expiry in seconds is sent as a UTC ISO time with milliseconds. iterations tells the
    // client how much work its answer needs.
    const SignInGuard::Challenge challenge = m_signIn->issue(now());
    const QDateTime expiration = QDateTime::fromSecsSinceEpoch(challenge.expires, Qt::UTC);
    sendJson(call, QJsonObject{{"challenge", q(challenge.text)},
                               {"iterations", m_options.challengeIterations},
                               {"expiration", expiration.toString(Qt::ISODateWithMs)}});
}

void HalvoraServer::handleLogin(Call &call) {
    const QJsonObject body = json_body::parseObject(call.body);
    json_body::requireOnlyKeys(body, {"user_id", "password", "challenge"}, "LoginRequest");
    // The id is lowercased because setUser stores ids in lower case; "Ann@X" and "ann@x" are the
    // same account.
    const std::string userId = lowerCase(json_body::string(body, "user_id"));
    const std::string password = json_body::string(body, "password");
    const std::string answer = json_body::string(body, "challenge");
    // The challenge first, before any password work.
    if (!m_signIn->isOpen(answer, now())) {
        throw HttpError(403, "the work challenge is missing, wrong, expired or used");
    }
    // After failed sign-ins this account waits; the request is kept without a thread meanwhile.
    const auto held = m_signIn->heldUntil(userId);
    // On the first run, a held account gets retryAt set and no answer body. When the request is
    // rerun, reruns is nonzero and the hold is not checked again, so the sign-in goes ahead.
    if (call.req.reruns == 0 && held > SignInGuard::Clock::now()) {
        call.res.retryAt = held;
        return;
    }
    // The challenge is spent only after the hold, so a request that is merely held keeps its
    // challenge until it is rerun.
    if (!m_signIn->spend(answer, now())) {
        throw HttpError(403, "the work challenge is missing, wrong, expired or used");
    }
    std::optional<User> user;
    std::string salt;
    std::string expected;
    int iterations = 0;
    std::string first;
    std::string last;
    {
        // The row must be registered and must have a password. Otherwise iterations stays 0, which
        // picks the dummy branch below.
        auto query = m_db->prepare(
            "SELECT first_name, last_name, password_hash, password_salt, password_iterations "
            "FROM users WHERE user_id = ? AND is_registered = 1 AND password_hash IS NOT NULL");
        query.bindAll(userId);
        if (query.step()) {
            // Salt and hash are stored as base64url text and decoded to raw bytes before
            // comparing. The stored iteration count is used, so hashes written under an older
            // passwordIterations still verify.
            server_crypto::base64UrlDecode(query.text(3), salt);
            server_crypto::base64UrlDecode(query.text(2), expected);
            iterations = static_cast<int>(query.integer(4));
            first = query.text(0);
            last = query.text(1);
        }
    }
    if (iterations > 0) {
        if (server_crypto::constantTimeEquals(
                server_crypto::pbkdf2Sha256(password, salt, iterations), expected)) {
            user = User{userId, first, last};
        }
    } else {
        // The same work as for a known user, so the answer time does not tell who has an account.
        server_crypto::pbkdf2Sha256(password, "unknown user", m_options.passwordIterations);
    }
    // Unknown ids and wrong passwords take the same path with the same 401 message. Both are
    // reported to failed(), so the hold applies to ids without an account as well.
    if (!user) {
        m_signIn->failed(userId);
        throw HttpError(401, "wrong user id or password");
    }
    m_signIn->succeeded(userId);
    // The answer carries the lowercased id, which is what the token's UserId holds.
    sendJson(call, QJsonObject{{"jwt", q(issueToken(*user))}, {"user_id", q(user->userId)}});
}

// verifyToken calls this on every check. Clearing is_registered or removing the row invalidates
// tokens that have not yet expired.
bool HalvoraServer::isRegistered(const std::string &userId) {
    auto query = m_db->prepare("SELECT 1 FROM users WHERE user_id = ? AND is_registered = 1");
    query.bindAll(userId);
    return query.step();
}

// True for oneself, for anyone sharing an organisation, or when the caller owns a nolt in which
// the other person is a non-owner. The nolt relation is one-way: a non-owner cannot see the owner
// through it. One row from either branch is enough for step() to succeed.
bool HalvoraServer::canSeeUser(const std::string &callerId, const std::string &userId) {
    if (callerId == userId) {
        return true;
    }
    auto query = m_db->prepare(
        "SELECT 1 FROM org_members a JOIN org_members b ON a.org_id = b.org_id "
        "WHERE a.user_id = ? AND b.user_id = ? "
        "UNION ALL SELECT 1 FROM nolt_people o JOIN nolt_people s ON o.nolt_id = s.nolt_id "
        "WHERE o.user_id = ? AND o.is_owner = 1 AND s.user_id = ? AND s.is_owner = 0 LIMIT 1");
    query.bindAll(callerId, userId, callerId, userId);
    return query.step();
}

void HalvoraServer::handleUserDetails(Call &call, const std::string &userId) {
    // Lowercased so the visibility check and the lookup match stored ids.
    const std::string target = lowerCase(userId);
    // Whom the caller may not see is answered as unknown, so that no one learns who has an
    // account elsewhere.
    if (!canSeeUser(call.user->userId, target)) {
        // Refused and absent users get the same 404, so the answer does not tell them apart.
        throw HttpError(404, "no such user");
    }
    auto query = m_db->prepare("SELECT user_id, first_name, last_name, is_registered, is_invited "
                               "FROM users WHERE user_id = ?");
    query.bindAll(target);
    if (!query.step()) {
        throw HttpError(404, "no such user");
    }
    sendJson(call, QJsonObject{{"user_id", q(query.text(0))},
                               {"first_name", q(query.text(1))},
                               {"last_name", q(query.text(2))},
                               {"is_registered", query.integer(3) != 0},
                               {"is_invited", query.integer(4) != 0}});
}

// ---- administration ----

void HalvoraServer::createOrg(const std::string &orgId, const std::string &name,
                              const std::string &description) {
    // seq is the number of organisations before the insert, e.g. the third one created gets 2.
    // handleOrgs sorts by seq, so organisations list in creation order.
    auto insert = m_db->prepare("INSERT OR REPLACE INTO orgs (org_id, name, description, seq) "
                                "VALUES (?, ?, ?, (SELECT COUNT(*) FROM orgs))");
    insert.bindAll(orgId, name, description);
    insert.run();
}

void HalvoraServer::setUser(const std::string &userId, const std::string &firstName,
                            const std::string &lastName, const std::string &password) {
    // A fresh 16-byte salt is drawn on every call, so setting the same password twice stores
    // different hashes.
    const std::string salt = server_crypto::randomBytes(16);
    const std::string hash =
        server_crypto::pbkdf2Sha256(password, salt, m_options.passwordIterations);
    // On conflict the names, hash, salt and count are replaced and the user becomes registered.
    // is_invited keeps its old value.
    auto insert = m_db->prepare(
        "INSERT INTO users (user_id, first_name, last_name, password_hash, password_salt, "
        "password_iterations, is_registered, is_invited) VALUES (?, ?, ?, ?, ?, ?, 1, 0) "
        "ON CONFLICT (user_id) DO UPDATE SET first_name = excluded.first_name, "
        "last_name = excluded.last_name, password_hash = excluded.password_hash, "
        "password_salt = excluded.password_salt, "
        "password_iterations = excluded.password_iterations, is_registered = 1");
    insert.bindAll(lowerCase(userId), firstName, lastName, server_crypto::base64UrlEncode(hash),
                   server_crypto::base64UrlEncode(salt), m_options.passwordIterations);
    insert.run();
}

void HalvoraServer::setMember(const std::string &orgId, const std::string &userId,
                              const std::vector<std::string> &permissions) {
    // The whole permission list is replaced, not merged. Passing an empty list keeps the
    // membership but removes every permission.
    auto insert = m_db->prepare("INSERT OR REPLACE INTO org_members (org_id, user_id, permissions) "
                                "VALUES (?, ?, ?)");
    insert.bindAll(orgId, lowerCase(userId), joinPermissions(permissions));
    insert.run();
}

int64_t HalvoraServer::putLicense(const std::string &orgId, const std::string &licenseId,
                                  const std::string &title, const std::string &body,
                                  bool isRequired, const std::string &creator) {
    // Reading the highest revision and inserting the next one happen in one transaction. The first
    // save gets revision 1; a licence at revision 3 gets 4. A licence id owned by another
    // organisation throws 409 inside the transaction.
    return m_db->transaction([&] {
        auto current = m_db->prepare("SELECT org_id, MAX(revision) FROM licenses "
                                     "WHERE license_id = ? GROUP BY license_id");
        current.bindAll(licenseId);
        int64_t revision = 1;
        if (current.step()) {
            if (current.text(0) != orgId) {
                throw HttpError(409, "the licence id belongs to another organisation");
            }
            revision = current.integer(1) + 1;
        }
        auto insert = m_db->prepare(
            "INSERT INTO licenses (license_id, revision, org_id, title, body, hash, creator, "
            "timestamp, is_required) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // The stored hash is the SHA-256 hex of the body only. The time comes from nowIso().
        insert.bindAll(licenseId, revision, orgId, title, body, server_crypto::sha256Hex(body),
                       creator, nowIso(), isRequired);
        insert.run();
        return revision;
    });
}

// ---- organisations ----

std::optional<std::vector<std::string>>
HalvoraServer::memberPermissions(const std::string &orgId, const std::string &userId) {
    // Returns nullopt for a non-member and an empty list for a member without permissions, so
    // callers can tell the two apart.
    auto query =
        m_db->prepare("SELECT permissions FROM org_members WHERE org_id = ? AND user_id = ?");
    query.bindAll(orgId, userId);
    if (!query.step()) {
        return std::nullopt;
    }
    return splitPermissions(query.text(0));
}

// A null permission means membership alone is enough. Otherwise the exact name must be in the
// member's list.
void HalvoraServer::requireOrgPermission(Call &call, const std::string &orgId,
                                         const char *permission) {
    const auto permissions = memberPermissions(orgId, call.user->userId);
    if (!permissions) {
        throw HttpError(403, "not a member of this organisation");
    }
    if (permission &&
        std::find(permissions->begin(), permissions->end(), permission) == permissions->end()) {
        throw HttpError(403, std::string("permission \"") + permission + "\" is required");
    }
}

void HalvoraServer::handleOrgs(Call &call) {
    // Pages through the caller's organisations in seq order, with the id breaking ties.
    // total_count counts the caller's memberships.
    const auto [skip, limit] = paging(call);
    QJsonArray data;
    auto query = m_db->prepare(
        "SELECT o.org_id, o.name, o.description FROM orgs o JOIN org_members m "
        "ON m.org_id = o.org_id WHERE m.user_id = ? ORDER BY o.seq, o.org_id LIMIT ? OFFSET ?");
    query.bindAll(call.user->userId, limit, skip);
    while (query.step()) {
        data.append(QJsonObject{{"org_id", q(query.text(0))},
                                {"name", q(query.text(1))},
                                {"description", q(query.text(2))}});
    }
    auto total = m_db->prepare("SELECT COUNT(*) FROM org_members WHERE user_id = ?");
    total.bindAll(call.user->userId);
    total.step();
    sendJson(call, QJsonObject{{"skip", qint64(skip)},
                               {"limit", qint64(limit)},
                               {"count", data.size()},
                               {"total_count", qint64(total.integer(0))},
                               {"data", data}});
}

void HalvoraServer::handlePermissions(Call &call, const std::string &orgId,
                                      const std::string &userId) {
    const std::string target = lowerCase(userId);
    // Reading one's own permissions needs only membership; reading anyone else's needs
    // manage_users.
    requireOrgPermission(call, orgId, target == call.user->userId ? nullptr : "manage_users");
    const auto permissions = memberPermissions(orgId, target);
    if (!permissions) {
        // The caller is a member here, but the target may not be; that case is 404.
        throw HttpError(404, "not a member of this organisation");
    }
    sendJson(call, QJsonObject{{"user_id", q(target)},
                               {"org_id", q(orgId)},
                               {"permissions", json_body::toArray(*permissions)}});
}

void HalvoraServer::handleOrgUsers(Call &call, const std::string &orgId) {
    requireOrgPermission(call, orgId, "manage_users");
    // There is no paging: the whole list is sent as a bare array sorted by user id. The inner join
    // drops member rows without a users record.
    auto query =
        m_db->prepare("SELECT u.user_id, u.first_name, u.last_name, u.is_registered, u.is_invited, "
                      "m.permissions FROM org_members m JOIN users u ON u.user_id = m.user_id "
                      "WHERE m.org_id = ? ORDER BY u.user_id");
    query.bindAll(orgId);
    QJsonArray users;
    while (query.step()) {
        users.append(
            QJsonObject{{"user_id", q(query.text(0))},
                        {"first_name", q(query.text(1))},
                        {"last_name", q(query.text(2))},
                        {"is_registered", query.integer(3) != 0},
                        {"is_invited", query.integer(4) != 0},
                        {"permissions", json_body::toArray(splitPermissions(query.text(5)))}});
    }
    sendJsonArray(call, json_body::toText(users));
}

void HalvoraServer::handleAddUser(Call &call, const std::string &orgId, const std::string &userId) {
    requireOrgPermission(call, orgId, "manage_users");
    const QJsonObject body = json_body::parseObject(call.body);
    json_body::requireOnlyKeys(body, {"permissions", "send_invite"}, "SetPermissionsDto");
    std::vector<std::string> permissions;
    // Every name is validated before anything is written, so one unknown name rejects the whole
    // request. Duplicates are dropped and first-seen order is kept, e.g. ["manage_users",
    // "create_nolt", "manage_users"] stores "manage_users,create_nolt".
    for (const auto &permission : json_body::stringList(body, "permissions")) {
        if (std::find(kPermissions.begin(), kPermissions.end(), permission) == kPermissions.end()) {
            throw BodyError("unknown permission \"" + permission + "\"");
        }
        if (std::find(permissions.begin(), permissions.end(), permission) == permissions.end()) {
            permissions.push_back(permission);
        }
    }
    const bool sendInvite = json_body::boolean(body, "send_invite");
    const std::string target = lowerCase(userId);
    // Checked on the lowercased id, after the body has been validated.
    if (!looksLikeAddress(target)) {
        throw HttpError(400, "the user id must be an e-mail address");
    }
    // The user record and the membership are written in one transaction. Without an invitation,
    // INSERT OR IGNORE creates a blank, unregistered placeholder only when no record exists,
    // leaving existing names and registration untouched.
    m_db->transaction([&] {
        if (sendInvite) {
            markInvited({target});
        } else {
            auto insert =
                m_db->prepare("INSERT OR IGNORE INTO users (user_id, first_name, last_name, "
                              "is_registered, is_invited) VALUES (?, '', '', 0, 0)");
            insert.bindAll(target);
            insert.run();
        }
        setMember(orgId, target, permissions);
    });
    // Success carries no body.
    call.res.status = 200;
}

// The reference server sends no mail: an invitation is the mark a user record carries. People
// not known yet get a record of their own, as adding them to an organisation gives them. What
// is no address (a sharing list takes any text) gets no record and no invitation.
void HalvoraServer::markInvited(const std::vector<std::string> &userIds) {
    // A record that already exists only has is_invited set; its names and registration stay as
    // they are. Ids are used as given, since this method does not lowercase them.
    auto insert = m_db->prepare(
        "INSERT INTO users (user_id, first_name, last_name, is_registered, is_invited) "
        "VALUES (?, '', '', 0, 1) ON CONFLICT (user_id) DO UPDATE SET is_invited = 1");
    for (const auto &userId : userIds) {
        if (!looksLikeAddress(userId)) {
            continue;
        }
        insert.bindAll(userId);
        insert.run();
        // One prepared statement is reused for all ids; reset lets it be bound and run again.
        insert.reset();
    }
}

void HalvoraServer::handleOrgLicenses(Call &call, const std::string &orgId) {
    // Paging is read before the membership check. Any member may list, with no particular
    // permission. Each distinct licence id appears once however many revisions it has, and
    // licenseDto builds its entry.
    const auto [skip, limit] = paging(call);
    requireOrgPermission(call, orgId, nullptr);
    auto query = m_db->prepare("SELECT DISTINCT license_id FROM licenses WHERE org_id = ? "
                               "ORDER BY license_id LIMIT ? OFFSET ?");
    query.bindAll(orgId, limit, skip);
    QJsonArray data;
    while (query.step()) {
        data.append(licenseDto(query.text(0)));
    }
    auto total = m_db->prepare("SELECT COUNT(DISTINCT license_id) FROM licenses WHERE org_id = ?");
    total.bindAll(orgId);
    total.step();
    sendJson(call, QJsonObject{{"skip", qint64(skip)},
                               {"limit", qint64(limit)},
                               {"count", data.size()},
                               {"total_count", qint64(total.integer(0))},
                               {"data", data}});
}

void HalvoraServer::handlePutLicense(Call &call, const std::string &orgId,
                                     const std::string &licenseId) {
    // Writing licences needs manage_users. Length limits are checked before any database access.
    requireOrgPermission(call, orgId, "manage_users");
    const QJsonObject body = json_body::parseObject(call.body);
    json_body::requireOnlyKeys(body, {"title", "body", "is_required"}, "license");
    const std::string title = json_body::string(body, "title");
    const std::string text = json_body::string(body, "body");
    const bool isRequired = json_body::boolean(body, "is_required");
    json_body::requireAtMost(title, kMaxLicenseTitle, "title");
    json_body::requireAtMost(text, kMaxLicenseBody, "body");
    // An empty id comes from a POST and gets a fresh random hex id.
    const std::string id = licenseId.empty() ? server_crypto::randomHex(16) : licenseId;
    // A PUT only revises a licence this organisation already has. An unknown id, or one belonging
    // to another organisation, is 404 here, so PUT never creates a licence and never reaches
    // putLicense's 409.
    if (!licenseId.empty()) {
        auto exists = m_db->prepare("SELECT 1 FROM licenses WHERE license_id = ? AND org_id = ?");
        exists.bindAll(licenseId, orgId);
        if (!exists.step()) {
            throw HttpError(404, "no such licence");
        }
    }
    putLicense(orgId, id, title, text, isRequired, call.user->userId);
    // Only revisions of an existing licence notify. One LicenseUpdated event is added for each
    // nolt linked to the licence.
    if (!licenseId.empty()) {
        std::vector<std::string> nolts;
        {
            // The ids are gathered in their own scope, and that query ends before addEvent runs.
            auto query = m_db->prepare("SELECT nolt_id FROM nolt_licenses WHERE license_id = ?");
            query.bindAll(licenseId);
            while (query.step()) {
                nolts.push_back(query.text(0));
            }
        }
        for (const auto &noltId : nolts) {
            addEvent(call, noltId, "LicenseUpdated", true, "New revision of licence " + licenseId);
        }
    }
    // The answer is the licence's current description, built by licenseDto for the id just
    // written.
    sendJson(call, licenseDto(id));
}

void HalvoraServer::handleFeedback(Call &call) {
    const QJsonObject body = json_body::parseObject(call.body);
    json_body::requireOnlyKeys(
        body,
        {"product", "version", "platform", "session", "flow", "context", "experience", "comment"},
        "FeedbackModel");
    const QJsonObject platform = json_body::object(body, "platform");
    json_body::requireOnlyKeys(platform, {"os", "version", "architecture"}, "PlatformDto");
    // Applies one length limit to each text field, from both the body and its platform object, as
    // pairs of object and key.
    for (const auto &[object, key] : {std::pair{&body, "product"},
                                      {&body, "version"},
                                      {&body, "flow"},
                                      {&body, "context"},
                                      {&platform, "os"},
                                      {&platform, "version"},
                                      {&platform, "architecture"}}) {
        json_body::requireAtMost(json_body::string(*object, key), kMaxFeedbackText, key);
    }
    // session may be null; null counts as an empty text for the length check.
    json_body::requireAtMost(json_body::nullableString(body, "session").value_or(std::string()),
                             kMaxFeedbackText, "session");
    const int64_t experience = json_body::integer(body, "experience");
    // Both ends are allowed: 0 and 5 pass, -1 and 6 fail.
    if (experience < 0 || experience > 5) {
        throw BodyError("\"experience\" must lie between 0 and 5");
    }
    json_body::requireAtMost(json_body::string(body, "comment"), kMaxFeedbackComment, "comment");
    // The window is compared as text, so it relies on received_at being written in the same UTC
    // ISO form.
    const QString hourAgo =
        QDateTime::currentDateTimeUtc().addSecs(-3600).toString(Qt::ISODateWithMs);
    // Counting and inserting share one transaction. With maxFeedbackPerHour of 5, the sixth
    // submission within the hour gets 429 and nothing is stored. The whole body is kept as JSON
    // text.
    m_db->transaction([&] {
        auto recent =
            m_db->prepare("SELECT COUNT(*) FROM feedback WHERE user_id = ? AND received_at > ?");
        recent.bindAll(call.user->userId, hourAgo.toStdString());
        recent.step();
        if (recent.integer(0) >= m_options.maxFeedbackPerHour) {
            throw HttpError(429, "too much feedback in the last hour; please try again later");
        }
        auto insert =
            m_db->prepare("INSERT INTO feedback (user_id, received_at, record) VALUES (?, ?, ?)");
        insert.bindAll(call.user->userId, nowIso(), json_body::toText(body));
        insert.run();
    });
    call.res.status = 200;
}
