/*
 * Serves the sharing endpoints of a Nolt: listing and adding licences, signing a licence revision,
 * listing owners or shared users, and replacing the shared list. Each handler first asks the
 * context for the caller's role in the Nolt. Reads need any role other than None, while changes
 * need Owner. Refused changes and successful ones are recorded as events through the context. The
 * writes of addLicenses and share run inside one store.transaction call together with their
 * success event.
 */
#include "sharing_area.h"

#include <algorithm>

#include "json_body.h"
#include "org_area.h"

// The handlers capture `this`, so the area must outlive the route table. Owners and shared_with
// use one handler, and the flag picks which list it reads.
void SharingArea::addRoutes(RouteTable &routes) {
    routes.add("GET", "/api/v1/nolts/{nolt}/licenses", [this](Call &c) { licenses(c); });
    routes.add("POST", "/api/v1/nolts/{nolt}/licenses", [this](Call &c) { addLicenses(c); });
    routes.add("POST", "/api/v1/nolts/{nolt}/licenses/{license}/sign",
               [this](Call &c) { sign(c); });
    routes.add("GET", "/api/v1/nolts/{nolt}/owners", [this](Call &c) { people(c, true); });
    routes.add("GET", "/api/v1/nolts/{nolt}/shared_with", [this](Call &c) { people(c, false); });
    routes.add("POST", "/api/v1/nolts/{nolt}/shared_with", [this](Call &c) { share(c); });
}

// For each licence it reports whether the caller signed the revision found in that licence's JSON.
// The date is an empty string when the caller has not signed.
void SharingArea::licenses(Call &call) {
    const std::string &noltId = call.arg("nolt");
    if (m_context.requireNolt(call, noltId) == Role::None) {
        throw HttpError(403, "no access to this Nolt");
    }
    QJsonArray out;
    for (const auto &licenseId : m_context.store.noltLicenseIds(noltId)) {
        const QJsonObject license = OrgArea::licenseJson(m_context.store, licenseId);
        const auto signedAt = m_context.store.signedAt(
            noltId, licenseId, license["revision"].toInteger(), call.userId());
        out.append(QJsonObject{
            {"license", license},
            {"is_signed", signedAt.has_value()},
            {"signature_date", QString::fromStdString(signedAt.value_or(std::string()))}});
    }
    call.sendJson(out);
}

void SharingArea::addLicenses(Call &call) {
    const std::string &noltId = call.arg("nolt");
    const Role role = m_context.requireNolt(call, noltId);
    const QJsonObject body = call.jsonBody();
    json_body::requireOnlyKeys(body, {"license_ids"}, "AddLicensesDto");
    const auto ids = json_body::stringList(body, "license_ids");
    if (role != Role::Owner) {
        m_context.addEvent(call, noltId, "LicenseUpdated", false, "Licence change refused");
        throw HttpError(403, "only an owner may change the licences of this Nolt");
    }
    Store &store = m_context.store;
    // An unknown id throws out of the lambda midway, after earlier ids were added, so
    // store.transaction decides their fate. The success event is added only after every id passed,
    // inside the same transaction.
    store.transaction([&] {
        for (const auto &id : ids) {
            if (!store.licenseFitsNolt(id, noltId)) {
                throw HttpError(400, "unknown licence \"" + id + "\"");
            }
            store.addNoltLicense(noltId, id);
        }
        m_context.addEvent(call, noltId, "LicenseUpdated", true, "Licences added");
    });
    call.ok();
}

void SharingArea::sign(Call &call) {
    const std::string &noltId = call.arg("nolt");
    const std::string &licenseId = call.arg("license");
    const Role role = m_context.requireNolt(call, noltId);
    // The revision comes from a required whole-number parameter, not from the body.
    call.requireNullBody();
    const int64_t revision = call.wholeNumberParam("revision");
    // Access first: a stranger must not learn which licences the Nolt carries.
    if (role == Role::None) {
        m_context.addEvent(call, noltId, "LicenseSigned", false,
                           "Signature refused for " + licenseId);
        throw HttpError(403, "no access to this Nolt");
    }
    // Membership is checked before the licence is loaded. A licence that exists but is not
    // attached to this Nolt answers "does not apply" rather than being signed.
    const auto ids = m_context.store.noltLicenseIds(noltId);
    if (std::find(ids.begin(), ids.end(), licenseId) == ids.end()) {
        throw HttpError(404, "this licence does not apply to this Nolt");
    }
    const auto current = m_context.store.license(licenseId);
    if (!current) {
        throw HttpError(404, "no such licence");
    }
    // Only the current revision can be signed. For example, with the licence at revision 3,
    // revision=2 gets 409 "revision 3 is the current one".
    if (revision != current->revision) {
        m_context.addEvent(call, noltId, "LicenseSigned", false,
                           "Signature of an old revision of " + licenseId);
        throw HttpError(409,
                        "revision " + std::to_string(current->revision) + " is the current one");
    }
    // A false answer means the store added nothing. Only a new signature is recorded as an event.
    const bool added = m_context.store.addSignature(noltId, licenseId, revision, call.userId(),
                                                    ServerContext::nowIso());
    if (added) {
        m_context.addEvent(call, noltId, "LicenseSigned", true,
                           "Signed " + licenseId + " revision " + std::to_string(revision));
    }
    // 202: this revision was signed before; nothing changed.
    call.ok(added ? 200 : 202);
}

// The owners flag picks the list. Any role in the Nolt may read either list.
void SharingArea::people(Call &call, bool owners) {
    const std::string &noltId = call.arg("nolt");
    if (m_context.requireNolt(call, noltId) == Role::None) {
        throw HttpError(403, "no access to this Nolt");
    }
    call.sendJson(
        QJsonObject{{"users", json_body::toArray(m_context.store.people(noltId, owners))}});
}

// Replaces the whole shared list: existing shared people are removed, then the given ones are
// added. An empty "users" array therefore clears the sharing. Ids are lower-cased first, so "A@x"
// and "a@x" name the same user.
void SharingArea::share(Call &call) {
    const std::string &noltId = call.arg("nolt");
    const Role role = m_context.requireNolt(call, noltId);
    const QJsonObject body = call.jsonBody();
    json_body::requireOnlyKeys(body, {"users", "send_invite"}, "UpdateSharedWithDto");
    const auto users = ServerContext::lowerAll(json_body::stringList(body, "users"));
    const bool sendInvite = json_body::boolean(body, "send_invite");
    if (role != Role::Owner) {
        m_context.addEvent(call, noltId, "SharedUserChanged", false, "Sharing change refused");
        throw HttpError(403, "only an owner may change who this Nolt is shared with");
    }
    Store &store = m_context.store;
    store.transaction([&] {
        store.removeSharedPeople(noltId);
        for (const auto &user : users) {
            store.addPerson(noltId, user, false);
        }
        if (sendInvite) {
            m_context.markInvited(users);
        }
        // Joins the ids with ", ". An empty list gives the message "Shared with: ".
        std::string list;
        for (const auto &user : users) {
            list += (list.empty() ? "" : ", ") + user;
        }
        m_context.addEvent(call, noltId, "SharedUserChanged", true, "Shared with: " + list);
    });
    call.ok();
}
