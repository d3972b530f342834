/*
 * Serves the organisation routes: the caller's organisations, member permissions, and the creation
 * and revision of licences. Each handler reads its path arguments from the Call and, except orgs,
 * checks access through requireOrgPermission before it touches the Store. orgs instead passes the
 * caller's own user id to orgsOf. Licence writes go through putLicense, which stores a new
 * revision together with a SHA-256 of the body. Reads go through licenseJson. Failures leave as
 * HttpError or BodyError, and the dispatcher turns them into statuses.
 */
#include "org_area.h"

#include <algorithm>

#include "json_body.h"
#include "server_crypto.h"

namespace {

// The only permission names addMember accepts. Any other name in a request body raises a BodyError
// before anything is stored.
const std::vector<std::string> kPermissions = {"create_nolt", "manage_users", "list_org_nolts"};

// Longest texts kept, in characters.
constexpr size_t kMaxLicenseTitle = 1000;
// Enforced by saveLicense through json_body::requireAtMost, so a title of 1001 characters or a
// body of 100001 characters is refused.
constexpr size_t kMaxLicenseBody = 100000;

// Uses QString::fromStdString, which reads the bytes as UTF-8.
QString q(const std::string &text) {
    return QString::fromStdString(text);
}

} // namespace

// POST creates a licence by passing an empty id to saveLicense. PUT passes the {license} path
// argument, so the same handler adds a revision to an existing licence.
void OrgArea::addRoutes(RouteTable &routes) {
    routes.add("GET", "/api/v1/orgs", [this](Call &c) { orgs(c); });
    routes.add("GET", "/api/v1/orgs/{org}/users", [this](Call &c) { members(c); });
    routes.add("PUT", "/api/v1/orgs/{org}/users/{user}", [this](Call &c) { addMember(c); });
    routes.add("GET", "/api/v1/orgs/{org}/users/{user}/permissions",
               [this](Call &c) { permissions(c); });
    routes.add("GET", "/api/v1/orgs/{org}/licenses", [this](Call &c) { licenses(c); });
    routes.add("POST", "/api/v1/orgs/{org}/licenses", [this](Call &c) { saveLicense(c, {}); });
    routes.add("PUT", "/api/v1/orgs/{org}/licenses/{license}",
               [this](Call &c) { saveLicense(c, c.arg("license")); });
}

// Throws 404 when the Store has no record for this id and revision. Callers such as licenses and
// saveLicense can therefore pass ids without checking them first.
QJsonObject OrgArea::licenseJson(Store &store, const std::string &licenseId, int64_t revision) {
    const auto license = store.license(licenseId, revision);
    if (!license) {
        throw HttpError(404, "no such licence");
    }
    return QJsonObject{{"license_id", q(license->licenseId)},
                       {"revision", qint64(license->revision)},
                       {"title", q(license->title)},
                       {"body", q(license->body)},
                       {"hash", q(license->hash)},
                       {"creator", q(license->creator)},
                       {"timestamp", q(license->timestamp)},
                       {"is_required", license->isRequired}};
}

// The record is built with revision 0, and the revision number comes from the value that
// addLicenseRevision answers. The hash covers only the body, so changing just the title keeps the
// same hash.
int64_t OrgArea::putLicense(const std::string &orgId, const std::string &licenseId,
                            const std::string &title, const std::string &body, bool isRequired,
                            const std::string &creator) {
    const auto revision = m_context.store.addLicenseRevision(
        LicenseRecord{licenseId, 0, orgId, title, body, server_crypto::sha256Hex(body), creator,
                      ServerContext::nowIso(), isRequired});
    // An empty optional from the Store is the only case turned into 409.
    if (!revision) {
        throw HttpError(409, "the licence id belongs to another organisation");
    }
    return *revision;
}

// No organisation permission is checked here; the Store is asked only for the caller's own user
// id. count is the number of items on this page, while total_count is page.total.
void OrgArea::orgs(Call &call) {
    const auto [skip, limit] = call.paging();
    const auto page = m_context.store.orgsOf(call.userId(), skip, limit);
    QJsonArray data;
    for (const auto &org : page.items) {
        data.append(QJsonObject{
            {"org_id", q(org.orgId)}, {"name", q(org.name)}, {"description", q(org.description)}});
    }
    call.sendJson(QJsonObject{{"skip", qint64(skip)},
                              {"limit", qint64(limit)},
                              {"count", data.size()},
                              {"total_count", qint64(page.total)},
                              {"data", data}});
}

void OrgArea::permissions(Call &call) {
    const std::string &orgId = call.arg("org");
    // Lower-casing makes the self check independent of letter case. A caller asking about
    // themselves passes no named permission, while a caller asking about anyone else needs
    // manage_users.
    const std::string target = ServerContext::lowerCase(call.arg("user"));
    m_context.requireOrgPermission(call, orgId, target == call.userId() ? nullptr : "manage_users");
    const auto permissions = m_context.store.memberPermissions(orgId, target);
    // An empty optional means the target is not a member. It is reported as 404 even to a caller
    // who holds manage_users.
    if (!permissions) {
        throw HttpError(404, "not a member of this organisation");
    }
    call.sendJson(QJsonObject{
        {"user_id", q(target)},
        {"org_id", q(orgId)},
        {"permissions", json_body::toArray(ServerContext::splitPermissions(*permissions))}});
}

// Answers a bare array of the members the Store returns, with no paging, unlike orgs and licenses.
void OrgArea::members(Call &call) {
    m_context.requireOrgPermission(call, call.arg("org"), "manage_users");
    QJsonArray users;
    for (const auto &member : m_context.store.members(call.arg("org"))) {
        users.append(QJsonObject{{"user_id", q(member.user.userId)},
                                 {"first_name", q(member.user.firstName)},
                                 {"last_name", q(member.user.lastName)},
                                 {"is_registered", member.user.isRegistered},
                                 {"is_invited", member.user.isInvited},
                                 {"permissions", json_body::toArray(ServerContext::splitPermissions(
                                                     member.permissions))}});
    }
    call.sendJson(users);
}

void OrgArea::addMember(Call &call) {
    const std::string &orgId = call.arg("org");
    m_context.requireOrgPermission(call, orgId, "manage_users");
    const QJsonObject body = call.jsonBody();
    json_body::requireOnlyKeys(body, {"permissions", "send_invite"}, "SetPermissionsDto");
    std::vector<std::string> permissions;
    // Each name must be in kPermissions. A duplicate is kept once, in first-seen order, so
    // ["manage_users","create_nolt","manage_users"] stores manage_users and then create_nolt.
    for (const auto &permission : json_body::stringList(body, "permissions")) {
        if (std::find(kPermissions.begin(), kPermissions.end(), permission) == kPermissions.end()) {
            throw BodyError("unknown permission \"" + permission + "\"");
        }
        if (std::find(permissions.begin(), permissions.end(), permission) == permissions.end()) {
            permissions.push_back(permission);
        }
    }
    const bool sendInvite = json_body::boolean(body, "send_invite");
    // The body is checked before the path's user id, so a bad body is reported as a body error
    // even when the user id is also bad.
    const std::string target = ServerContext::lowerCase(call.arg("user"));
    if (!ServerContext::looksLikeAddress(target)) {
        throw HttpError(400, "the user id must be an e-mail address");
    }
    Store &store = m_context.store;
    // The user record and the membership are written in one Store transaction. With send_invite
    // the target goes through markInvited; otherwise the user is created only if missing.
    store.transaction([&] {
        if (sendInvite) {
            m_context.markInvited({target});
        } else {
            store.addUserIfMissing(target);
        }
        store.setMember(orgId, target, ServerContext::joinPermissions(permissions));
    });
    call.ok();
}

void OrgArea::licenses(Call &call) {
    // Paging is read before the permission check, and no named permission is required, only what
    // requireOrgPermission checks with nullptr.
    const auto [skip, limit] = call.paging();
    m_context.requireOrgPermission(call, call.arg("org"), nullptr);
    const auto page = m_context.store.orgLicenseIds(call.arg("org"), skip, limit);
    QJsonArray data;
    for (const auto &licenseId : page.items) {
        // Loads each licence through licenseJson with the default revision.
        data.append(licenseJson(m_context.store, licenseId));
    }
    call.sendJson(QJsonObject{{"skip", qint64(skip)},
                              {"limit", qint64(limit)},
                              {"count", data.size()},
                              {"total_count", qint64(page.total)},
                              {"data", data}});
}

// Shared by create (empty licenseId) and revise.
void OrgArea::saveLicense(Call &call, const std::string &licenseId) {
    const std::string &orgId = call.arg("org");
    m_context.requireOrgPermission(call, orgId, "manage_users");
    const QJsonObject body = call.jsonBody();
    json_body::requireOnlyKeys(body, {"title", "body", "is_required"}, "license");
    const std::string title = json_body::string(body, "title");
    const std::string text = json_body::string(body, "body");
    const bool isRequired = json_body::boolean(body, "is_required");
    json_body::requireAtMost(title, kMaxLicenseTitle, "title");
    json_body::requireAtMost(text, kMaxLicenseBody, "body");
    // A new licence gets an id from randomHex(16). A revision must name a licence of this
    // organisation, or it is answered with 404 before anything is written.
    const std::string id = licenseId.empty() ? server_crypto::randomHex(16) : licenseId;
    if (!licenseId.empty() && !m_context.store.licenseInOrg(licenseId, orgId)) {
        throw HttpError(404, "no such licence");
    }
    putLicense(orgId, id, title, text, isRequired, call.userId());
    // Only revisions raise events: every Nolt using the licence gets a LicenseUpdated event. A
    // newly created licence has no Nolts to notify.
    if (!licenseId.empty()) {
        for (const auto &noltId : m_context.store.noltsWithLicense(licenseId)) {
            m_context.addEvent(call, noltId, "LicenseUpdated", true,
                               "New revision of licence " + licenseId);
        }
    }
    // Answers the stored record, read back by id.
    call.sendJson(licenseJson(m_context.store, id));
}
