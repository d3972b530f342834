/*
 * Serves the Nolt REST routes. addRoutes binds each method and path to a member; each handler
 * reads path arguments and a strictly checked JSON body, asks m_context for the caller's role or
 * organisation permission, works on m_context.store, records events and answers with JSON or a
 * plain ok. Registration validates the whole body, every object and the id's form before any
 * permission check or write, then stores the Nolt, its people, objects, licences and events in one
 * store transaction. Each object's encryption parameters are sealed together with its Nolt and
 * object ids; the key route opens them, checks those ids and only then releases the parameters.
 */
#include "nolt_area.h"

#include <algorithm>
#include <set>

#include "json_body.h"
#include "server_crypto.h"

namespace {

QString q(const std::string &text) {
    return QString::fromStdString(text);
}

// Exact length and lower-case hex digits only: a 64-digit SHA-256 digest in upper case fails.
bool isLowerHex(const std::string &text, size_t length) {
    return text.size() == length && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Longest texts kept, in characters.
constexpr size_t kMaxTitle = 1000;
constexpr size_t kMaxDescription = 10000;
constexpr size_t kMaxFileName = 1024;
constexpr size_t kMaxPath = 4096;
constexpr size_t kMaxMimeType = 255;

using json_body::requireAtMost;

} // namespace

// "{nolt}" and "{object}" are path arguments read back with call.arg. The lambdas hold this, so
// the routes work only while this NoltArea lives.
void NoltArea::addRoutes(RouteTable &routes) {
    routes.add("POST", "/api/v1/nolts/register", [this](Call &c) { registerNolt(c); });
    routes.add("GET", "/api/v1/nolts/owned", [this](Call &c) { list(c, true); });
    routes.add("GET", "/api/v1/nolts/shared", [this](Call &c) { list(c, false); });
    routes.add("GET", "/api/v1/nolts/{nolt}", [this](Call &c) { details(c); });
    routes.add("PUT", "/api/v1/nolts/{nolt}", [this](Call &c) { update(c); });
    routes.add("DELETE", "/api/v1/nolts/{nolt}", [this](Call &c) { remove(c); });
    routes.add("GET", "/api/v1/nolts/{nolt}/objects", [this](Call &c) { objects(c); });
    routes.add("PUT", "/api/v1/nolts/{nolt}/objects/{object}",
               [this](Call &c) { updateObject(c); });
    routes.add("GET", "/api/v1/nolts/{nolt}/objects/{object}/key", [this](Call &c) { key(c); });
}

// Throws 404 for an unknown id. is_hosted tells only whether a stored file id exists, and the
// licence ids come from a separate store query.
QJsonObject NoltArea::noltJson(const std::string &noltId) {
    const auto nolt = m_context.store.nolt(noltId);
    if (!nolt) {
        throw HttpError(404, "no such Nolt");
    }
    return QJsonObject{
        {"nolt_id", q(nolt->noltId)},
        {"name", q(nolt->name)},
        {"created_by", q(nolt->createdBy)},
        {"description", q(nolt->description)},
        {"hash", q(nolt->hash)},
        {"is_hosted", nolt->fileId.has_value()},
        {"hashsha1", q(nolt->hashSha1)},
        {"creation_timestamp", q(nolt->creationTimestamp)},
        {"name_is_public", nolt->nameIsPublic},
        {"description_is_public", nolt->descriptionIsPublic},
        {"required_licenses", json_body::toArray(m_context.store.noltLicenseIds(noltId))},
        {"downloads", qint64(nolt->downloads)},
        {"header_downloads", qint64(nolt->headerDownloads)},
        {"object_count", qint64(nolt->objectCount)},
        {"object_size", qint64(nolt->objectSize)}};
}

// Checks every element of "objects" in full before any is kept, so one bad element fails the whole
// registration. The record is filled by position, so its initialiser order has to follow
// ObjectRecord's member order; the empty slot stays default here.
std::vector<ObjectRecord> NoltArea::parseObjects(const QJsonArray &objects,
                                                 const std::string &noltId) {
    std::vector<ObjectRecord> parsed;
    std::set<std::string> objectIds;
    int64_t totalLength = 0;
    for (const QJsonValue &value : objects) {
        if (!value.isObject()) {
            throw BodyError("every element of \"objects\" must be an object");
        }
        const QJsonObject o = value.toObject();
        json_body::requireOnlyKeys(o,
                                   {"object_store_id", "object_id", "path", "name", "description",
                                    "mime_type", "length", "compressed", "offset", "hash",
                                    "encrypted_hash", "encryption_type", "encryption_parameters",
                                    "is_public", "allow_extraction", "key_requests", "counters",
                                    "metadata"},
                                   "RegisterObjectDto");
        ObjectRecord object{json_body::string(o, "object_id"),
                            json_body::string(o, "object_store_id"),
                            json_body::string(o, "path"),
                            json_body::string(o, "name"),
                            json_body::string(o, "description"),
                            json_body::string(o, "mime_type"),
                            json_body::string(o, "hash"),
                            json_body::string(o, "encrypted_hash"),
                            json_body::string(o, "encryption_type"),
                            {},
                            json_body::integer(o, "length"),
                            json_body::integer(o, "offset"),
                            json_body::integer(o, "key_requests"),
                            json_body::boolean(o, "compressed"),
                            json_body::boolean(o, "is_public"),
                            json_body::boolean(o, "allow_extraction")};
        // encryption_parameters has to be an object whose values are all strings. counters and
        // metadata are only checked to be objects and are then dropped.
        const QJsonObject parameters = json_body::object(o, "encryption_parameters");
        for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it) {
            if (!it.value().isString()) {
                throw BodyError("\"encryption_parameters\" must map texts to texts");
            }
        }
        json_body::object(o, "counters");
        json_body::object(o, "metadata");
        // Ids have to be non-empty and unique within this request; the set rejects the second
        // occurrence of an id.
        if (object.objectId.empty() || !objectIds.insert(object.objectId).second) {
            throw BodyError("every object needs an \"object_id\" of its own");
        }
        if (object.length < 0 || object.offset < 0 || object.keyRequests < 0) {
            throw BodyError("\"length\", \"offset\" and \"key_requests\" must not be negative");
        }
        // Sums of lengths are read back by every listing: they must stay whole numbers.
        int64_t end = 0;
        // Both the end of each object and the running total of all lengths have to fit in int64.
        // Example: an offset and a length of 4611686018427387904 each sum to 2^63, which overflows
        // and fails.
        if (__builtin_add_overflow(object.offset, object.length, &end) ||
            __builtin_add_overflow(totalLength, object.length, &totalLength)) {
            throw BodyError("\"length\" and \"offset\" are too large");
        }
        requireAtMost(object.name, kMaxFileName, "name");
        requireAtMost(object.path, kMaxPath, "path");
        requireAtMost(object.description, kMaxDescription, "description");
        requireAtMost(object.mimeType, kMaxMimeType, "mime_type");
        // The plaintext is the compact parameters text followed by "|", the Nolt id, "|" and the
        // object id. key() refuses a sealed value that does not end with the ids it is read under.
        object.sealedParameters = server_crypto::sealSecret(m_context.secrets.sealKey,
                                                            json_body::toText(parameters) + "|" +
                                                                noltId + "|" + object.objectId);
        parsed.push_back(std::move(object));
    }
    return parsed;
}

// Every key is read, and so type-checked, before anything is stored. Some of them (storage_id,
// downloads, header_downloads, counters, metadata) are checked only and never kept.
void NoltArea::registerNolt(Call &call) {
    const QJsonObject body = call.jsonBody();
    json_body::requireOnlyKeys(body,
                               {"org_id", "nolt_id", "name", "description", "hash", "created_by",
                                "owners", "storage_id", "creation_timestamp", "shared_with",
                                "objects", "downloads", "header_downloads", "is_name_public",
                                "is_description_public", "counters", "metadata", "hashsha1",
                                "send_invites"},
                               "RegisterNoltDto");
    NoltRecord nolt;
    nolt.orgId = json_body::string(body, "org_id");
    nolt.noltId = json_body::string(body, "nolt_id");
    nolt.name = json_body::string(body, "name");
    nolt.description = json_body::string(body, "description");
    nolt.hash = json_body::string(body, "hash");
    // E-mail addresses are kept lower-cased, as sign-in and user administration keep them.
    nolt.createdBy = ServerContext::lowerCase(json_body::string(body, "created_by"));
    // Owner and shared addresses are lower-cased the same way as created_by, so the comparisons
    // with the signed-in user below see one spelling.
    const auto owners = ServerContext::lowerAll(json_body::stringList(body, "owners"));
    json_body::nullableString(body, "storage_id");
    const auto timestamp = json_body::nullableDateTime(body, "creation_timestamp");
    const auto sharedWith = ServerContext::lowerAll(json_body::stringList(body, "shared_with"));
    const QJsonArray objects = json_body::array(body, "objects");
    json_body::nullableInteger(body, "downloads");
    json_body::nullableInteger(body, "header_downloads");
    nolt.nameIsPublic = json_body::boolean(body, "is_name_public");
    nolt.descriptionIsPublic = json_body::boolean(body, "is_description_public");
    json_body::nullableObject(body, "counters");
    json_body::nullableObject(body, "metadata");
    nolt.hashSha1 = json_body::string(body, "hashsha1");
    const bool sendInvites = json_body::boolean(body, "send_invites");

    // The digests are checked before the organisation permission, so a malformed body gets 400
    // even from a caller who lacks that permission.
    if (!isLowerHex(nolt.hash, 64) || !isLowerHex(nolt.hashSha1, 40)) {
        throw BodyError("\"hash\" and \"hashsha1\" must be lower-case SHA-256 and SHA-1 digests");
    }
    requireAtMost(nolt.name, kMaxTitle, "name");
    requireAtMost(nolt.description, kMaxDescription, "description");
    const std::string &orgId = nolt.orgId;
    const std::string &noltId = nolt.noltId;
    // The id has to start with the org id and a dot, have at least one character after it and be
    // at most 200 bytes. Example: for org "acme", "acme.x" passes, while "acme." (too short) and
    // "acmex.y" (no "acme." prefix) fail.
    if (noltId.size() <= orgId.size() + 1 || noltId.rfind(orgId + ".", 0) != 0 ||
        noltId.size() > 200) {
        throw BodyError("\"nolt_id\" must be the organisation id, \".\" and an identifier");
    }
    const std::vector<ObjectRecord> parsed = parseObjects(objects, noltId);

    m_context.requireOrgPermission(call, orgId, "create_nolt");
    // The caller has to be named both as creator and among the owners; either one alone gets 403.
    if (nolt.createdBy != call.userId() ||
        std::find(owners.begin(), owners.end(), call.userId()) == owners.end()) {
        throw HttpError(403, "\"created_by\" and \"owners\" must name the signed-in user");
    }
    // A missing or null creation_timestamp becomes the current time.
    nolt.creationTimestamp = timestamp.value_or(ServerContext::nowIso());

    Store &store = m_context.store;
    store.transaction([&] {
        // The existence check runs inside the same transaction as the insert, and the 409 is
        // thrown from within it.
        if (store.noltExists(noltId)) {
            throw HttpError(409, "a Nolt with this id is already registered");
        }
        store.insertNolt(nolt);
        for (const auto &owner : owners) {
            store.addPerson(noltId, owner, true);
        }
        for (const auto &shared : sharedWith) {
            store.addPerson(noltId, shared, false);
        }
        if (sendInvites) {
            m_context.markInvited(sharedWith);
        }
        // Positions follow the order of the request's array, from 0 upward.
        int position = 0;
        for (const auto &object : parsed) {
            store.insertObject(noltId, position++, object);
        }
        // The organisation's required licences apply to every new Nolt.
        store.attachRequiredLicenses(noltId, orgId);
        // The events belong to the registration: all of it is kept, or none.
        m_context.addEvent(call, noltId, "NoltRegistered", true, "Registered " + nolt.name);
        m_context.addEvent(call, noltId, "OwnershipChanged", true, "Owners set at registration");
        if (!sharedWith.empty()) {
            m_context.addEvent(call, noltId, "SharedUserChanged", true, "Shared at registration");
        }
    });
    call.ok();
}

// count is the size of this page, while total_count is what the store reports for the user across
// all pages. Each listed id is read again through noltJson.
void NoltArea::list(Call &call, bool owned) {
    const auto [skip, limit] = call.paging();
    const auto page = m_context.store.noltIdsOf(call.userId(), owned, skip, limit);
    QJsonArray data;
    for (const auto &id : page.items) {
        data.append(noltJson(id));
    }
    call.sendJson(QJsonObject{{"skip", qint64(skip)},
                              {"limit", qint64(limit)},
                              {"count", data.size()},
                              {"total_count", qint64(page.total)},
                              {"data", data}});
}

void NoltArea::details(Call &call) {
    const std::string &noltId = call.arg("nolt");
    // The access event is written whether or not the caller may read, so refusals are recorded
    // too, before the 403.
    const Role role = m_context.requireNolt(call, noltId);
    m_context.addEvent(call, noltId, "NoltAccess", role != Role::None,
                       role != Role::None ? "Details read" : "Details refused");
    if (role == Role::None) {
        throw HttpError(403, "no access to this Nolt");
    }
    call.sendJson(noltJson(noltId));
}

void NoltArea::update(Call &call) {
    const std::string &noltId = call.arg("nolt");
    if (m_context.requireNolt(call, noltId) != Role::Owner) {
        throw HttpError(403, "only an owner may change this Nolt");
    }
    const QJsonObject body = call.jsonBody();
    // All four keys are required, so each update replaces name, description and both public flags
    // together.
    json_body::requireOnlyKeys(
        body, {"name", "description", "name_is_public", "description_is_public"}, "UpdateNoltDto");
    const std::string name = json_body::string(body, "name");
    const std::string description = json_body::string(body, "description");
    requireAtMost(name, kMaxTitle, "name");
    requireAtMost(description, kMaxDescription, "description");
    m_context.store.updateNolt(noltId, name, description,
                               json_body::boolean(body, "name_is_public"),
                               json_body::boolean(body, "description_is_public"));
    m_context.addEvent(call, noltId, "MetaDataUpdate", true, "Name or description changed");
    call.ok();
}

void NoltArea::remove(Call &call) {
    const std::string &noltId = call.arg("nolt");
    if (m_context.requireNolt(call, noltId) != Role::Owner) {
        throw HttpError(403, "only an owner may delete this Nolt");
    }
    // The store deletes the Nolt first and returns the stored files it held; those are then
    // removed from object storage one by one.
    for (const auto &file : m_context.store.deleteNolt(noltId)) {
        m_context.objects.remove(file);
    }
    call.ok();
}

void NoltArea::objects(Call &call) {
    const std::string &noltId = call.arg("nolt");
    // Any role but None may list. The listing leaves out the encrypted hash, encryption type and
    // parameters, and key request counts.
    if (m_context.requireNolt(call, noltId) == Role::None) {
        throw HttpError(403, "no access to this Nolt");
    }
    QJsonArray objects;
    for (const auto &o : m_context.store.objects(noltId)) {
        objects.append(QJsonObject{{"object_id", q(o.objectId)},
                                   {"name", q(o.name)},
                                   {"description", q(o.description)},
                                   {"path", q(o.path)},
                                   {"mime_type", q(o.mimeType)},
                                   {"length", qint64(o.length)},
                                   {"compressed", o.compressed},
                                   {"offset", qint64(o.offset)},
                                   {"hash", q(o.hash)},
                                   {"is_public", o.isPublic},
                                   {"allow_extraction", o.allowExtraction}});
    }
    call.sendJson(objects);
}

void NoltArea::updateObject(Call &call) {
    const std::string &noltId = call.arg("nolt");
    if (m_context.requireNolt(call, noltId) != Role::Owner) {
        throw HttpError(403, "only an owner may change this Nolt");
    }
    const QJsonObject body = call.jsonBody();
    json_body::requireOnlyKeys(
        body, {"name", "description", "path", "mime_type", "is_public", "allow_extraction"},
        "UpdateObjectDto");
    // Only the editable fields are set; the object id comes from the path, not the body. A false
    // result from the store means no such object in this Nolt and becomes 404.
    ObjectRecord object;
    object.objectId = call.arg("object");
    object.name = json_body::string(body, "name");
    object.description = json_body::string(body, "description");
    object.path = json_body::string(body, "path");
    object.mimeType = json_body::string(body, "mime_type");
    requireAtMost(object.name, kMaxFileName, "name");
    requireAtMost(object.description, kMaxDescription, "description");
    requireAtMost(object.path, kMaxPath, "path");
    requireAtMost(object.mimeType, kMaxMimeType, "mime_type");
    object.isPublic = json_body::boolean(body, "is_public");
    object.allowExtraction = json_body::boolean(body, "allow_extraction");
    if (!m_context.store.updateObject(noltId, object)) {
        throw HttpError(404, "no such object");
    }
    call.ok();
}

void NoltArea::key(Call &call) {
    const std::string &noltId = call.arg("nolt");
    const std::string &objectId = call.arg("object");
    const Role role = m_context.requireNolt(call, noltId);
    const auto object = m_context.store.object(noltId, objectId);
    // Empty when the object does not exist, so the refusal event below carries no type.
    const std::string mimeType = object ? object->mimeType : std::string();
    // Who cannot read the Nolt learns nothing of its objects, not even which ids exist.
    if (role == Role::None) {
        // An id that names no object is not kept.
        m_context.addEvent(call, noltId, "KeyAccess", false,
                           object ? "Key refused for " + object->name + "//" + mimeType
                                  : "Key refused",
                           object ? objectId : std::string(), mimeType);
        throw HttpError(403, "no access to this Nolt");
    }
    // The 403 above comes before this 404, so only callers with some role can tell a missing
    // object from a present one.
    if (!object) {
        throw HttpError(404, "no such object");
    }
    // Owners always get the key; shared users only once they have signed every licence the store
    // requires for this Nolt; any other role is refused.
    const bool granted =
        role == Role::Owner ||
        (role == Role::Shared && m_context.store.hasSignedAll(noltId, call.userId()));
    m_context.addEvent(call, noltId, "KeyAccess", granted,
                       (granted ? "Key released for " : "Key refused for ") + object->name + "//" +
                           mimeType,
                       objectId, mimeType);
    if (!granted) {
        throw HttpError(403, role == Role::Shared ? "every licence must be signed first"
                                                  : "no access to this Nolt");
    }
    std::string opened;
    // Example: for Nolt "acme.x" and object "o1" the suffix is "|acme.x|o1". It has to end the
    // opened text, and what comes before it is returned as the parameters object.
    const std::string suffix = "|" + noltId + "|" + objectId;
    if (!server_crypto::openSecret(m_context.secrets.sealKey, object->sealedParameters, opened) ||
        opened.size() < suffix.size() ||
        opened.compare(opened.size() - suffix.size(), suffix.size(), suffix) != 0) {
        // A value that does not open or does not carry these ids fails as a runtime_error rather
        // than an HttpError.
        throw std::runtime_error("stored object key does not open");
    }
    // The request is counted only after the key opened and is about to be sent; refused or failed
    // requests are not counted.
    m_context.store.countKeyRequest(noltId, objectId);
    call.sendJson(QJsonObject{{"encryption_type", q(object->encryptionType)},
                              {"encryption_parameters", json_body::parseObject(opened.substr(
                                                            0, opened.size() - suffix.size()))}});
}
