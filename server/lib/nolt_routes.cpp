// Registration, catalogue, details, objects and their keys, licences and signing, people and
// events of Nolts.
#include <algorithm>
#include <filesystem>
#include <set>

#include <QJsonArray>
#include <QJsonDocument>

#include "halvora_server.h"
#include "json_body.h"
#include "server_crypto.h"

namespace {

// Converts with QString::fromStdString, which reads the bytes as UTF-8. Every text column copied
// into a JSON reply passes through here.
QString q(const std::string &text) {
    return QString::fromStdString(text);
}

// True only when the text has exactly length characters, all drawn from 0-9 and a-f. With length
// 4, "ab12" passes while "AB12" and "ab1" fail. handleRegister uses 64 and 40, the hex lengths of
// SHA-256 and SHA-1 digests.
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

// Takes the list by value and lower-cases each element in place, so the caller's list is left as
// it was. "owners", "shared_with" and "users" all pass through here before they are compared with
// or stored as user ids.
std::vector<std::string> lowerAll(std::vector<std::string> texts) {
    for (auto &text : texts) {
        text = HalvoraServer::lowerCase(std::move(text));
    }
    return texts;
}

} // namespace

// Dispatches on the path segments from index 3 on, where index 3 is either one of the fixed words
// below or a Nolt id. An id accepted by handleRegister starts with the organisation id and a dot,
// so it never equals "register", "owned", "shared" or "upload_link". Paths with fewer than four
// segments get 404.
void HalvoraServer::routeNolts(Call &call) {
    const auto &s = call.segments;
    const std::string &method = call.method;
    // Throws 405 when the request method differs from the one the matched route takes. The path is
    // matched first, so an unknown path gives 404 rather than 405.
    auto expect = [&](const char *wanted) {
        if (method != wanted) {
            throw HttpError(405, "method not allowed");
        }
    };
    if (s.size() == 4 && s[3] == "register") {
        expect("POST");
        handleRegister(call);
    } else if (s.size() == 4 && (s[3] == "owned" || s[3] == "shared")) {
        expect("GET");
        // "owned" lists the Nolts the caller owns. "shared" lists those shared with the caller
        // that the caller does not also own.
        handleList(call, s[3] == "owned");
    } else if (s.size() == 4 && s[3] == "upload_link") {
        expect("GET");
        handleUploadLink(call);
    } else if (s.size() >= 4) {
        routeNolt(call);
    } else {
        throw HttpError(404, "not found");
    }
}

// Only reached with at least four segments, so s[3] exists. Routing here looks only at the segment
// count, the word in s[4] and the method. Each handler checks for itself that the Nolt exists and
// what role the caller has.
void HalvoraServer::routeNolt(Call &call) {
    const auto &s = call.segments;
    const std::string &method = call.method;
    const std::string &noltId = s[3];
    auto expect = [&](const char *wanted) {
        if (method != wanted) {
            throw HttpError(405, "method not allowed");
        }
    };
    // Empty for the bare Nolt path, so the comparisons below never read past the last segment.
    const std::string part = s.size() > 4 ? s[4] : std::string();
    if (s.size() == 4) {
        if (method == "GET") {
            handleDetails(call, noltId);
        } else if (method == "PUT") {
            handleUpdateNolt(call, noltId);
        } else if (method == "DELETE") {
            handleDeleteNolt(call, noltId);
        } else {
            throw HttpError(405, "method not allowed");
        }
    } else if (s.size() == 5 && part == "objects") {
        expect("GET");
        handleObjects(call, noltId);
    } else if (s.size() == 6 && part == "objects") {
        expect("PUT");
        handleUpdateObject(call, noltId, s[5]);
    } else if (s.size() == 7 && part == "objects" && s[6] == "key") {
        expect("GET");
        handleKey(call, noltId, s[5]);
    } else if (s.size() == 5 && part == "licenses") {
        if (method == "POST") {
            handleAddLicenses(call, noltId);
        } else {
            expect("GET");
            handleNoltLicenses(call, noltId);
        }
    } else if (s.size() == 7 && part == "licenses" && s[6] == "sign") {
        expect("POST");
        handleSign(call, noltId, s[5]);
    } else if (s.size() == 5 && part == "owners") {
        expect("GET");
        handlePeople(call, noltId, true);
    } else if (s.size() == 5 && part == "shared_with") {
        // POST replaces the shared list, and GET returns it.
        if (method == "POST") {
            handleUpdateShared(call, noltId);
        } else {
            expect("GET");
            handlePeople(call, noltId, false);
        }
    } else if (s.size() == 5 && part == "events") {
        expect("GET");
        handleEvents(call, noltId);
    } else if (s.size() == 5 && part == "register_upload") {
        expect("POST");
        handleRegisterUpload(call, noltId);
    } else if (s.size() == 6 && part == "downloads" && s[5] == "download_link") {
        expect("GET");
        handleDownloadLink(call, noltId);
    } else {
        throw HttpError(404, "not found");
    }
}

// ---- helpers ----

HalvoraServer::Role HalvoraServer::roleOf(const std::string &noltId, const std::string &userId) {
    // MAX over the caller's rows yields one row even when there are none, and that row is then
    // NULL. A user with both a shared row and an owner row gets MAX 1, so the owner role wins.
    auto query =
        m_db->prepare("SELECT MAX(is_owner) FROM nolt_people WHERE nolt_id = ? AND user_id = ?");
    query.bindAll(noltId, userId);
    // No matching row gives NULL and Role::None. Otherwise 1 maps to Owner and 0 to Shared.
    if (!query.step() || query.isNull(0)) {
        return Role::None;
    }
    return query.integer(0) ? Role::Owner : Role::Shared;
}

// Existence is checked before the role, so an unknown id is 404 for every caller. A known id goes
// on to roleOf for the signed-in user.
HalvoraServer::Role HalvoraServer::requireNolt(Call &call, const std::string &noltId) {
    auto query = m_db->prepare("SELECT 1 FROM nolts WHERE nolt_id = ?");
    query.bindAll(noltId);
    if (!query.step()) {
        throw HttpError(404, "no such Nolt");
    }
    return roleOf(noltId, call.user->userId);
}

// A negative revision matches every row of the licence through the "? < 0" term, and the DESC
// order with LIMIT 1 keeps the newest. A revision of 0 or more matches that row only: 3 returns
// revision 3, or 404 if it is absent.
QJsonObject HalvoraServer::licenseDto(const std::string &licenseId, int64_t revision) {
    auto query = m_db->prepare(
        "SELECT license_id, revision, title, body, hash, creator, timestamp, is_required "
        "FROM licenses WHERE license_id = ? AND (revision = ? OR ? < 0) "
        "ORDER BY revision DESC LIMIT 1");
    query.bindAll(licenseId, revision, revision);
    if (!query.step()) {
        throw HttpError(404, "no such licence");
    }
    return QJsonObject{{"license_id", q(query.text(0))}, {"revision", qint64(query.integer(1))},
                       {"title", q(query.text(2))},      {"body", q(query.text(3))},
                       {"hash", q(query.text(4))},       {"creator", q(query.text(5))},
                       {"timestamp", q(query.text(6))},  {"is_required", query.integer(7) != 0}};
}

// Ids come back ordered by seq, the order used for "required_licenses" and by the licence listing.
std::vector<std::string> HalvoraServer::noltLicenseIds(const std::string &noltId) {
    auto query =
        m_db->prepare("SELECT license_id FROM nolt_licenses WHERE nolt_id = ? ORDER BY seq");
    query.bindAll(noltId);
    std::vector<std::string> ids;
    while (query.step()) {
        ids.push_back(query.text(0));
    }
    return ids;
}

// Counts the Nolt's licences that this user has not signed at the licence's highest revision, and
// returns true when that count is 0. That includes a Nolt that carries no licence. If licence A is
// at revision 2 and was signed only at revision 1, A counts, so the result stays false until
// revision 2 is signed.
bool HalvoraServer::hasSignedAll(const std::string &noltId, const std::string &userId) {
    auto query = m_db->prepare(
        "SELECT COUNT(*) FROM nolt_licenses nl WHERE nl.nolt_id = ? AND NOT EXISTS ("
        " SELECT 1 FROM signatures s WHERE s.nolt_id = nl.nolt_id AND s.license_id = nl.license_id"
        " AND s.user_id = ? AND s.revision = (SELECT MAX(revision) FROM licenses l"
        " WHERE l.license_id = nl.license_id))");
    query.bindAll(noltId, userId);
    // COUNT(*) always produces one row, so the step result needs no check.
    query.step();
    return query.integer(0) == 0;
}

// Builds the JSON for one Nolt from a single row plus correlated counts of its objects, and runs a
// second query for its licence ids. A missing row gives 404.
QJsonObject HalvoraServer::noltDto(const std::string &noltId) {
    auto query = m_db->prepare(
        "SELECT nolt_id, name, created_by, description, hash, file_id, hashsha1, "
        "creation_timestamp, name_is_public, description_is_public, downloads, header_downloads, "
        "(SELECT COUNT(*) FROM objects o WHERE o.nolt_id = n.nolt_id), "
        // TOTAL, unlike SUM, cannot fail on a sum past the integers.
        "(SELECT TOTAL(length) FROM objects o WHERE o.nolt_id = n.nolt_id) "
        "FROM nolts n WHERE nolt_id = ?");
    query.bindAll(noltId);
    if (!query.step()) {
        throw HttpError(404, "no such Nolt");
    }
    // is_hosted reports whether file_id is set, without exposing the id itself.
    return QJsonObject{{"nolt_id", q(query.text(0))},
                       {"name", q(query.text(1))},
                       {"created_by", q(query.text(2))},
                       {"description", q(query.text(3))},
                       {"hash", q(query.text(4))},
                       {"is_hosted", !query.isNull(5)},
                       {"hashsha1", q(query.text(6))},
                       {"creation_timestamp", q(query.text(7))},
                       {"name_is_public", query.integer(8) != 0},
                       {"description_is_public", query.integer(9) != 0},
                       {"required_licenses", json_body::toArray(noltLicenseIds(noltId))},
                       {"downloads", qint64(query.integer(10))},
                       {"header_downloads", qint64(query.integer(11))},
                       {"object_count", qint64(query.integer(12))},
                       {"object_size", qint64(query.integer(13))}};
}

// ---- registration and catalogue ----

void HalvoraServer::handleRegister(Call &call) {
    // Every field is read and checked before any permission or database access. A malformed body
    // is therefore refused with a body error even for a caller who may not create Nolts.
    const QJsonObject body = json_body::parseObject(call.body);
    json_body::requireOnlyKeys(body,
                               {"org_id", "nolt_id", "name", "description", "hash", "created_by",
                                "owners", "storage_id", "creation_timestamp", "shared_with",
                                "objects", "downloads", "header_downloads", "is_name_public",
                                "is_description_public", "counters", "metadata", "hashsha1",
                                "send_invites"},
                               "RegisterNoltDto");
    const std::string orgId = json_body::string(body, "org_id");
    const std::string noltId = json_body::string(body, "nolt_id");
    const std::string name = json_body::string(body, "name");
    const std::string description = json_body::string(body, "description");
    const std::string hash = json_body::string(body, "hash");
    // E-mail addresses are kept lower-cased, as sign-in and user administration keep them.
    const std::string createdBy = lowerCase(json_body::string(body, "created_by"));
    const auto owners = lowerAll(json_body::stringList(body, "owners"));
    // The value read here is discarded. storage_id, downloads, header_downloads, counters and
    // metadata are only read, and none of them reaches the database.
    json_body::nullableString(body, "storage_id");
    const auto timestamp = json_body::nullableDateTime(body, "creation_timestamp");
    const auto sharedWith = lowerAll(json_body::stringList(body, "shared_with"));
    const QJsonArray objects = json_body::array(body, "objects");
    json_body::nullableInteger(body, "downloads");
    json_body::nullableInteger(body, "header_downloads");
    const bool nameIsPublic = json_body::boolean(body, "is_name_public");
    const bool descriptionIsPublic = json_body::boolean(body, "is_description_public");
    json_body::nullableObject(body, "counters");
    json_body::nullableObject(body, "metadata");
    const std::string hashSha1 = json_body::string(body, "hashsha1");
    const bool sendInvites = json_body::boolean(body, "send_invites");

    // Digests must already be lower-case hex. An upper-case SHA-256 of 64 characters is refused
    // rather than folded to lower case.
    if (!isLowerHex(hash, 64) || !isLowerHex(hashSha1, 40)) {
        throw BodyError("\"hash\" and \"hashsha1\" must be lower-case SHA-256 and SHA-1 digests");
    }
    requireAtMost(name, kMaxTitle, "name");
    requireAtMost(description, kMaxDescription, "description");
    // For organisation "acme", "acme.lab" passes: it is longer than "acme." and starts with it.
    // "acme." (nothing after the dot), "acmex.lab" (wrong prefix) and any id over 200 characters
    // are refused.
    if (noltId.size() <= orgId.size() + 1 || noltId.rfind(orgId + ".", 0) != 0 ||
        noltId.size() > 200) {
        throw BodyError("\"nolt_id\" must be the organisation id, \".\" and an identifier");
    }

    // Field order matters, because the aggregate initialiser below fills the fields by position.
    // parameters is left empty there and gets the sealed text once the object has passed its
    // checks.
    struct Object {
        std::string storeId, objectId, path, name, description, mimeType, hash, encryptedHash,
            encryptionType, parameters;
        int64_t length, offset, keyRequests;
        bool compressed, isPublic, allowExtraction;
    };
    std::vector<Object> parsed;
    std::set<std::string> objectIds;
    int64_t totalLength = 0;
    // Each element must be a JSON object with only the listed keys. One bad element refuses the
    // whole registration.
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
        Object object{json_body::string(o, "object_store_id"),
                      json_body::string(o, "object_id"),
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
        // Every value must be a string; the keys are not limited here.
        const QJsonObject parameters = json_body::object(o, "encryption_parameters");
        for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it) {
            if (!it.value().isString()) {
                throw BodyError("\"encryption_parameters\" must map texts to texts");
            }
        }
        json_body::object(o, "counters");
        json_body::object(o, "metadata");
        // An empty id, or one already seen in this request, fails. For "o1", "o2", "o1" the
        // request is refused at the third element.
        if (object.objectId.empty() || !objectIds.insert(object.objectId).second) {
            throw BodyError("every object needs an \"object_id\" of its own");
        }
        if (object.length < 0 || object.offset < 0 || object.keyRequests < 0) {
            throw BodyError("\"length\", \"offset\" and \"key_requests\" must not be negative");
        }
        // Sums of lengths are read back by every listing: they must stay whole numbers.
        int64_t end = 0;
        // offset + length must fit in int64_t for each object, and so must the running
        // totalLength. For example, offset 2^62 with length 2^62 reaches 2^63 and is refused. end
        // serves only as the overflow probe.
        if (__builtin_add_overflow(object.offset, object.length, &end) ||
            __builtin_add_overflow(totalLength, object.length, &totalLength)) {
            throw BodyError("\"length\" and \"offset\" are too large");
        }
        requireAtMost(object.name, kMaxFileName, "name");
        requireAtMost(object.path, kMaxPath, "path");
        requireAtMost(object.description, kMaxDescription, "description");
        requireAtMost(object.mimeType, kMaxMimeType, "mime_type");
        // The parameters text is sealed with the Nolt id and the object id appended after "|"
        // separators. handleKey only accepts an opened value that ends in
        // "|<nolt_id>|<object_id>", so sealed text moved to another object's row does not open for
        // that row.
        object.parameters = server_crypto::sealSecret(
            m_sealKey, json_body::toText(parameters) + "|" + noltId + "|" + object.objectId);
        parsed.push_back(std::move(object));
    }

    // Permission is checked only after the whole body has been validated. created_by must be the
    // caller, and the caller must also appear in owners.
    requireOrgPermission(call, orgId, "create_nolt");
    if (createdBy != call.user->userId ||
        std::find(owners.begin(), owners.end(), call.user->userId) == owners.end()) {
        throw HttpError(403, "\"created_by\" and \"owners\" must name the signed-in user");
    }

    {
        // The duplicate check runs inside the transaction with the inserts. A taken id ends the
        // registration with 409 before anything is inserted.
        m_db->transaction([&] {
            auto exists = m_db->prepare("SELECT 1 FROM nolts WHERE nolt_id = ?");
            exists.bindAll(noltId);
            if (exists.step()) {
                throw HttpError(409, "a Nolt with this id is already registered");
            }
            auto insert = m_db->prepare(
                "INSERT INTO nolts (nolt_id, org_id, name, description, hash, hashsha1, "
                "created_by, creation_timestamp, name_is_public, description_is_public) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            insert.bindAll(noltId, orgId, name, description, hash, hashSha1, createdBy,
                           timestamp.value_or(nowIso()), nameIsPublic, descriptionIsPublic);
            insert.run();
            // Owners are inserted before shared users. A user named in both lists gets either one
            // owner row, if the table drops duplicate pairs, or two rows. roleOf's MAX(is_owner)
            // treats that user as owner in both cases.
            auto person = m_db->prepare(
                "INSERT OR IGNORE INTO nolt_people (nolt_id, user_id, is_owner) VALUES (?, ?, ?)");
            for (const auto &owner : owners) {
                person.bindAll(noltId, owner, true);
                person.run();
                // reset lets the single prepared statement be bound and run again for the next
                // user.
                person.reset();
            }
            for (const auto &shared : sharedWith) {
                person.bindAll(noltId, shared, false);
                person.run();
                person.reset();
            }
            // markInvited receives only the shared users, never the owners.
            if (sendInvites) {
                markInvited(sharedWith);
            }
            // position records the order of "objects" in the request, and handleObjects lists
            // objects in that order.
            int position = 0;
            for (const auto &o : parsed) {
                auto object = m_db->prepare(
                    "INSERT INTO objects (nolt_id, object_id, position, object_store_id, path, "
                    "name, description, mime_type, length, compressed, offset, hash, "
                    "encrypted_hash, encryption_type, sealed_parameters, is_public, "
                    "allow_extraction, key_requests) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
                object.bindAll(noltId, o.objectId, position++, o.storeId, o.path, o.name,
                               o.description, o.mimeType, o.length, o.compressed, o.offset, o.hash,
                               o.encryptedHash, o.encryptionType, o.parameters, o.isPublic,
                               o.allowExtraction, o.keyRequests);
                object.run();
            }
            // The organisation's required licences apply to every new Nolt.
            auto licences = m_db->prepare(
                "INSERT OR IGNORE INTO nolt_licenses (nolt_id, license_id) "
                "SELECT ?, license_id FROM licenses l WHERE org_id = ? AND revision = "
                "(SELECT MAX(revision) FROM licenses m WHERE m.license_id = l.license_id) "
                "AND is_required = 1 ORDER BY license_id");
            licences.bindAll(noltId, orgId);
            licences.run();
            // The events belong to the registration: all of it is kept, or none.
            addEvent(call, noltId, "NoltRegistered", true, "Registered " + name);
            addEvent(call, noltId, "OwnershipChanged", true, "Owners set at registration");
            if (!sharedWith.empty()) {
                addEvent(call, noltId, "SharedUserChanged", true, "Shared at registration");
            }
        });
    }
    call.res.status = 200;
}

// Lists by membership. For owned, the caller must have an owner row. For shared, the caller must
// have a non-owner row and no owner row, so a user in both sets shows up only under owned. The "?
// = 1" term, bound to owned, switches that second condition off for owned.
void HalvoraServer::handleList(Call &call, bool owned) {
    const auto [skip, limit] = paging(call);
    std::vector<std::string> ids;
    int64_t total = 0;
    {
        auto query = m_db->prepare(
            "SELECT n.nolt_id FROM nolts n WHERE EXISTS (SELECT 1 FROM nolt_people p "
            "WHERE p.nolt_id = n.nolt_id AND p.user_id = ? AND p.is_owner = ?) "
            "AND (? = 1 OR NOT EXISTS (SELECT 1 FROM nolt_people p WHERE p.nolt_id = n.nolt_id "
            "AND p.user_id = ? AND p.is_owner = 1)) ORDER BY n.seq LIMIT ? OFFSET ?");
        // owned is bound twice: once as the is_owner value to match and once for the switch. limit
        // comes before skip to match LIMIT ? OFFSET ?.
        query.bindAll(call.user->userId, owned, owned, call.user->userId, limit, skip);
        while (query.step()) {
            ids.push_back(query.text(0));
        }
        // Runs the same filter without paging to give total_count. With 25 matches, skip 20 and
        // limit 10, data holds 5 entries and total_count is 25.
        auto count = m_db->prepare(
            "SELECT COUNT(*) FROM nolts n WHERE EXISTS (SELECT 1 FROM nolt_people p "
            "WHERE p.nolt_id = n.nolt_id AND p.user_id = ? AND p.is_owner = ?) "
            "AND (? = 1 OR NOT EXISTS (SELECT 1 FROM nolt_people p WHERE p.nolt_id = n.nolt_id "
            "AND p.user_id = ? AND p.is_owner = 1))");
        count.bindAll(call.user->userId, owned, owned, call.user->userId);
        count.step();
        total = count.integer(0);
    }
    QJsonArray data;
    for (const auto &id : ids) {
        // Each page entry is built by noltDto, which runs its own queries for every Nolt.
        data.append(noltDto(id));
    }
    sendJson(call, QJsonObject{{"skip", qint64(skip)},
                               {"limit", qint64(limit)},
                               {"count", data.size()},
                               {"total_count", qint64(total)},
                               {"data", data}});
}

// The access attempt is logged before the refusal, so refused reads leave an event too. The flag
// passed says whether access was granted.
void HalvoraServer::handleDetails(Call &call, const std::string &noltId) {
    const Role role = requireNolt(call, noltId);
    addEvent(call, noltId, "NoltAccess", role != Role::None,
             role != Role::None ? "Details read" : "Details refused");
    if (role == Role::None) {
        throw HttpError(403, "no access to this Nolt");
    }
    sendJson(call, noltDto(noltId));
}

// The owner check comes before body parsing, so non-owners get 403 whatever they send. All four
// fields are replaced together; there is no partial update.
void HalvoraServer::handleUpdateNolt(Call &call, const std::string &noltId) {
    if (requireNolt(call, noltId) != Role::Owner) {
        throw HttpError(403, "only an owner may change this Nolt");
    }
    const QJsonObject body = json_body::parseObject(call.body);
    json_body::requireOnlyKeys(
        body, {"name", "description", "name_is_public", "description_is_public"}, "UpdateNoltDto");
    const std::string name = json_body::string(body, "name");
    const std::string description = json_body::string(body, "description");
    requireAtMost(name, kMaxTitle, "name");
    requireAtMost(description, kMaxDescription, "description");
    auto update = m_db->prepare("UPDATE nolts SET name = ?, description = ?, name_is_public = ?, "
                                "description_is_public = ? WHERE nolt_id = ?");
    update.bindAll(name, description, json_body::boolean(body, "name_is_public"),
                   json_body::boolean(body, "description_is_public"), noltId);
    update.run();
    addEvent(call, noltId, "MetaDataUpdate", true, "Name or description changed");
    call.res.status = 200;
}

// Collects the Nolt's stored file ids, then deletes its rows from every table inside one
// transaction call. The nolts row is deleted last.
void HalvoraServer::handleDeleteNolt(Call &call, const std::string &noltId) {
    if (requireNolt(call, noltId) != Role::Owner) {
        throw HttpError(403, "only an owner may delete this Nolt");
    }
    std::vector<std::string> files;
    {
        m_db->transaction([&] {
            auto query = m_db->prepare("SELECT file_id FROM stored_files WHERE nolt_id = ?");
            query.bindAll(noltId);
            while (query.step()) {
                files.push_back(query.text(0));
            }
            for (const char *sql :
                 {"DELETE FROM stored_files WHERE nolt_id = ?",
                  "DELETE FROM objects WHERE nolt_id = ?",
                  "DELETE FROM nolt_people WHERE nolt_id = ?",
                  "DELETE FROM nolt_licenses WHERE nolt_id = ?",
                  "DELETE FROM signatures WHERE nolt_id = ?",
                  "DELETE FROM events WHERE nolt_id = ?", "DELETE FROM nolts WHERE nolt_id = ?"}) {
                auto statement = m_db->prepare(sql);
                statement.bindAll(noltId);
                statement.run();
            }
        });
    }
    // Files are removed only after the transaction call returns. The error_code overload of remove
    // does not throw, so a file that cannot be removed is skipped silently and the deletion still
    // answers 200.
    for (const auto &file : files) {
        std::error_code ignored;
        std::filesystem::remove(std::filesystem::path(m_objectsDir) / file, ignored);
    }
    call.res.status = 200;
}

// ---- objects and keys ----

void HalvoraServer::handleObjects(Call &call, const std::string &noltId) {
    // Any member, owner or shared, may list the objects. The sealed parameters, the store id and
    // the counters are left out, and the order follows position from registration.
    if (requireNolt(call, noltId) == Role::None) {
        throw HttpError(403, "no access to this Nolt");
    }
    auto query = m_db->prepare(
        "SELECT object_id, name, description, path, mime_type, length, compressed, offset, hash, "
        "is_public, allow_extraction FROM objects WHERE nolt_id = ? ORDER BY position");
    query.bindAll(noltId);
    QJsonArray objects;
    while (query.step()) {
        objects.append(QJsonObject{{"object_id", q(query.text(0))},
                                   {"name", q(query.text(1))},
                                   {"description", q(query.text(2))},
                                   {"path", q(query.text(3))},
                                   {"mime_type", q(query.text(4))},
                                   {"length", qint64(query.integer(5))},
                                   {"compressed", query.integer(6) != 0},
                                   {"offset", qint64(query.integer(7))},
                                   {"hash", q(query.text(8))},
                                   {"is_public", query.integer(9) != 0},
                                   {"allow_extraction", query.integer(10) != 0}});
    }
    sendJsonArray(call, json_body::toText(objects));
}

// Only owners may edit. Length, offset, hash and the encryption fields cannot be changed through
// this route.
void HalvoraServer::handleUpdateObject(Call &call, const std::string &noltId,
                                       const std::string &objectId) {
    if (requireNolt(call, noltId) != Role::Owner) {
        throw HttpError(403, "only an owner may change this Nolt");
    }
    const QJsonObject body = json_body::parseObject(call.body);
    json_body::requireOnlyKeys(
        body, {"name", "description", "path", "mime_type", "is_public", "allow_extraction"},
        "UpdateObjectDto");
    const std::string name = json_body::string(body, "name");
    const std::string description = json_body::string(body, "description");
    const std::string path = json_body::string(body, "path");
    const std::string mimeType = json_body::string(body, "mime_type");
    requireAtMost(name, kMaxFileName, "name");
    requireAtMost(description, kMaxDescription, "description");
    requireAtMost(path, kMaxPath, "path");
    requireAtMost(mimeType, kMaxMimeType, "mime_type");
    auto update = m_db->prepare(
        "UPDATE objects SET name = ?, description = ?, path = ?, mime_type = ?, is_public = ?, "
        "allow_extraction = ? WHERE nolt_id = ? AND object_id = ?");
    update.bindAll(name, description, path, mimeType, json_body::boolean(body, "is_public"),
                   json_body::boolean(body, "allow_extraction"), noltId, objectId);
    update.run();
    // An UPDATE that matches no row reports no changes, and an unknown object id then becomes 404.
    if (m_db->changes() == 0) {
        throw HttpError(404, "no such object");
    }
    call.res.status = 200;
}

// Reads the object first, then decides. No role gives 403 whether or not the object exists. A
// known role with an unknown object gives 404. Only after that are the owner and licence rules
// applied.
void HalvoraServer::handleKey(Call &call, const std::string &noltId, const std::string &objectId) {
    const Role role = requireNolt(call, noltId);
    std::string name, mimeType, encryptionType, sealed;
    bool known = false;
    {
        auto query = m_db->prepare("SELECT name, mime_type, encryption_type, sealed_parameters "
                                   "FROM objects WHERE nolt_id = ? AND object_id = ?");
        query.bindAll(noltId, objectId);
        if (query.step()) {
            known = true;
            name = query.text(0);
            mimeType = query.text(1);
            encryptionType = query.text(2);
            sealed = query.text(3);
        }
    }
    // Who cannot read the Nolt learns nothing of its objects, not even which ids exist.
    if (role == Role::None) {
        // An id that names no object is not kept.
        addEvent(call, noltId, "KeyAccess", false,
                 known ? "Key refused for " + name + "//" + mimeType : "Key refused",
                 known ? objectId : std::string(), mimeType);
        throw HttpError(403, "no access to this Nolt");
    }
    if (!known) {
        throw HttpError(404, "no such object");
    }
    // Owners always get the key. A shared user gets it only once every licence of the Nolt is
    // signed at its newest revision, which also holds when the Nolt carries no licence.
    const bool granted =
        role == Role::Owner || (role == Role::Shared && hasSignedAll(noltId, call.user->userId));
    // The outcome is logged before any refusal is thrown, so refused requests leave an event.
    addEvent(call, noltId, "KeyAccess", granted,
             (granted ? "Key released for " : "Key refused for ") + name + "//" + mimeType,
             objectId, mimeType);
    if (!granted) {
        throw HttpError(403, role == Role::Shared ? "every licence must be signed first"
                                                  : "no access to this Nolt");
    }
    std::string opened;
    // For Nolt "acme.lab" and object "o1" the suffix is "|acme.lab|o1". The opened text must end
    // with it, and the part before it is the parameters JSON sealed at registration.
    const std::string suffix = "|" + noltId + "|" + objectId;
    // A value that fails to open, or lacks the suffix, raises a std::runtime_error rather than an
    // HttpError.
    if (!server_crypto::openSecret(m_sealKey, sealed, opened) || opened.size() < suffix.size() ||
        opened.compare(opened.size() - suffix.size(), suffix.size(), suffix) != 0) {
        throw std::runtime_error("stored object key does not open");
    }
    {
        // The request counter goes up only after the key has opened, and outside any transaction.
        auto count = m_db->prepare("UPDATE objects SET key_requests = key_requests + 1 "
                                   "WHERE nolt_id = ? AND object_id = ?");
        count.bindAll(noltId, objectId);
        count.run();
    }
    // encryption_parameters is sent back as a JSON object, parsed from the text before the suffix.
    sendJson(call, QJsonObject{{"encryption_type", q(encryptionType)},
                               {"encryption_parameters", json_body::parseObject(opened.substr(
                                                             0, opened.size() - suffix.size()))}});
}

// ---- licences ----

void HalvoraServer::handleNoltLicenses(Call &call, const std::string &noltId) {
    // Each attached licence is reported at the revision licenseDto returns for the id alone.
    // is_signed is true only for a signature of exactly that revision, and signature_date is ""
    // when unsigned.
    if (requireNolt(call, noltId) == Role::None) {
        throw HttpError(403, "no access to this Nolt");
    }
    QJsonArray out;
    for (const auto &licenseId : noltLicenseIds(noltId)) {
        const QJsonObject license = licenseDto(licenseId);
        auto query = m_db->prepare("SELECT signed_at FROM signatures WHERE nolt_id = ? AND "
                                   "license_id = ? AND revision = ? AND user_id = ?");
        query.bindAll(noltId, licenseId, qint64(license["revision"].toInteger()),
                      call.user->userId);
        // Whether step() finds a row is the signed flag; that row's first column is the signature
        // time.
        const bool signedNow = query.step();
        out.append(QJsonObject{{"license", license},
                               {"is_signed", signedNow},
                               {"signature_date", signedNow ? q(query.text(0)) : QString("")}});
    }
    sendJsonArray(call, json_body::toText(out));
}

// The body is parsed before the role decides, so a malformed body is a body error even for
// non-owners. A well-formed request from a non-owner is logged as refused.
void HalvoraServer::handleAddLicenses(Call &call, const std::string &noltId) {
    const Role role = requireNolt(call, noltId);
    const QJsonObject body = json_body::parseObject(call.body);
    json_body::requireOnlyKeys(body, {"license_ids"}, "AddLicensesDto");
    const auto ids = json_body::stringList(body, "license_ids");
    if (role != Role::Owner) {
        addEvent(call, noltId, "LicenseUpdated", false, "Licence change refused");
        throw HttpError(403, "only an owner may change the licences of this Nolt");
    }
    {
        // Each id must be a licence of the Nolt's own organisation, checked by joining licences to
        // the Nolt on org_id. An unknown id throws 400 from inside the transaction call.
        m_db->transaction([&] {
            for (const auto &id : ids) {
                auto check =
                    m_db->prepare("SELECT 1 FROM licenses l JOIN nolts n ON n.org_id = l.org_id "
                                  "WHERE l.license_id = ? AND n.nolt_id = ?");
                check.bindAll(id, noltId);
                if (!check.step()) {
                    throw HttpError(400, "unknown licence \"" + id + "\"");
                }
                // OR IGNORE makes an id that is already attached a no-op instead of an error.
                auto insert = m_db->prepare(
                    "INSERT OR IGNORE INTO nolt_licenses (nolt_id, license_id) VALUES (?, ?)");
                insert.bindAll(noltId, id);
                insert.run();
            }
            addEvent(call, noltId, "LicenseUpdated", true, "Licences added");
        });
    }
    call.res.status = 200;
}

// Signing takes no body, so the body must parse as JSON null. The revision comes from the query
// string and must equal the licence's current revision.
void HalvoraServer::handleSign(Call &call, const std::string &noltId,
                               const std::string &licenseId) {
    const Role role = requireNolt(call, noltId);
    if (!json_body::parse(call.body).isNull()) {
        throw BodyError("the body must be the JSON literal null");
    }
    const std::string revisionText =
        call.req.hasParam("revision") ? call.req.param("revision") : std::string();
    // At most 12 decimal digits are accepted, so std::stoll below cannot overflow. "007" is read
    // as 7, while "", "-1" and "1e3" are refused.
    if (revisionText.empty() || revisionText.size() > 12 ||
        revisionText.find_first_not_of("0123456789") != std::string::npos) {
        throw HttpError(400, "\"revision\" must be a whole number");
    }
    const int64_t revision = std::stoll(revisionText);
    // Access first: a stranger must not learn which licences the Nolt carries.
    if (role == Role::None) {
        addEvent(call, noltId, "LicenseSigned", false, "Signature refused for " + licenseId);
        throw HttpError(403, "no access to this Nolt");
    }
    // Only licences attached to this Nolt can be signed here; any other id gives 404.
    const auto ids = noltLicenseIds(noltId);
    if (std::find(ids.begin(), ids.end(), licenseId) == ids.end()) {
        throw HttpError(404, "this licence does not apply to this Nolt");
    }
    // revision is compared with what licenseDto returns for the id alone. Signing revision 2 while
    // 3 is current gives 409 naming 3, and the attempt is logged as a failed signature.
    const int64_t current = licenseDto(licenseId)["revision"].toInteger();
    if (revision != current) {
        addEvent(call, noltId, "LicenseSigned", false,
                 "Signature of an old revision of " + licenseId);
        throw HttpError(409, "revision " + std::to_string(current) + " is the current one");
    }
    bool added = false;
    {
        // OR IGNORE turns a repeat signature of the same revision into a no-op.
        auto insert = m_db->prepare(
            "INSERT OR IGNORE INTO signatures (nolt_id, license_id, revision, user_id, signed_at) "
            "VALUES (?, ?, ?, ?, ?)");
        insert.bindAll(noltId, licenseId, revision, call.user->userId, nowIso());
        insert.run();
        // changes() reads the count of the INSERT just run, so added is true only for a new
        // signature.
        added = m_db->changes() > 0;
    }
    if (added) {
        addEvent(call, noltId, "LicenseSigned", true,
                 "Signed " + licenseId + " revision " + std::to_string(revision));
    }
    // 202: this revision was signed before; nothing changed.
    call.res.status = added ? 200 : 202;
}

// ---- people ----

void HalvoraServer::handlePeople(Call &call, const std::string &noltId, bool owners) {
    // Any member may list people. Owners come from is_owner = 1 rows and shared users from
    // is_owner = 0 rows, in seq order. A user with both rows appears in both lists.
    if (requireNolt(call, noltId) == Role::None) {
        throw HttpError(403, "no access to this Nolt");
    }
    auto query = m_db->prepare(
        "SELECT user_id FROM nolt_people WHERE nolt_id = ? AND is_owner = ? ORDER BY seq");
    query.bindAll(noltId, owners);
    std::vector<std::string> users;
    while (query.step()) {
        users.push_back(query.text(0));
    }
    sendJson(call, QJsonObject{{"users", json_body::toArray(users)}});
}

// Replaces the whole shared list rather than adding to it: every non-owner row is deleted, then
// each listed user is inserted. An empty users list removes all sharing, and owner rows are
// untouched.
void HalvoraServer::handleUpdateShared(Call &call, const std::string &noltId) {
    const Role role = requireNolt(call, noltId);
    const QJsonObject body = json_body::parseObject(call.body);
    json_body::requireOnlyKeys(body, {"users", "send_invite"}, "UpdateSharedWithDto");
    const auto users = lowerAll(json_body::stringList(body, "users"));
    const bool sendInvite = json_body::boolean(body, "send_invite");
    // The body is parsed first, so only a well-formed request from a non-owner is logged as a
    // refused change.
    if (role != Role::Owner) {
        addEvent(call, noltId, "SharedUserChanged", false, "Sharing change refused");
        throw HttpError(403, "only an owner may change who this Nolt is shared with");
    }
    {
        m_db->transaction([&] {
            auto clear =
                m_db->prepare("DELETE FROM nolt_people WHERE nolt_id = ? AND is_owner = 0");
            clear.bindAll(noltId);
            clear.run();
            for (const auto &user : users) {
                auto insert = m_db->prepare("INSERT OR IGNORE INTO nolt_people (nolt_id, user_id, "
                                            "is_owner) VALUES (?, ?, 0)");
                insert.bindAll(noltId, user);
                insert.run();
            }
            if (sendInvite) {
                markInvited(users);
            }
            // Joins the users with ", ". ["u1", "u2"] gives "Shared with: u1, u2", and an empty
            // list gives "Shared with: ".
            std::string list;
            for (const auto &user : users) {
                list += (list.empty() ? "" : ", ") + user;
            }
            addEvent(call, noltId, "SharedUserChanged", true, "Shared with: " + list);
        });
    }
    call.res.status = 200;
}

// ---- events ----

void HalvoraServer::handleEvents(Call &call, const std::string &noltId) {
    // Paging is read before the role check, so bad paging parameters fail for any caller. Only
    // owners see the events.
    const auto [skip, limit] = paging(call);
    if (requireNolt(call, noltId) != Role::Owner) {
        throw HttpError(403, "only an owner may read the events of this Nolt");
    }
    auto query = m_db->prepare(
        "SELECT event_id, timestamp, nolt_id, object_id, user_id, ip_address, message, severity, "
        "event_type, country_code, country_name, region_name, city_name, latitude, longitude, "
        "zip_code, file_type FROM events WHERE nolt_id = ? ORDER BY seq LIMIT ? OFFSET ?");
    query.bindAll(noltId, limit, skip);
    // Maps SQL NULL to JSON null instead of an empty string, so absent location fields stay
    // distinguishable from empty ones.
    auto text = [&](int column) {
        return query.isNull(column) ? QJsonValue(QJsonValue::Null)
                                    : QJsonValue(q(query.text(column)));
    };
    QJsonArray data;
    while (query.step()) {
        // location repeats ip_address. latitude and longitude are read with real() without a NULL
        // check.
        data.append(QJsonObject{{"event_id", text(0)},
                                {"timestamp", text(1)},
                                {"nolt_id", text(2)},
                                {"object_id", text(3)},
                                {"user_id", text(4)},
                                {"ip_address", text(5)},
                                {"message", text(6)},
                                {"severity", text(7)},
                                {"event_type", text(8)},
                                {"location", QJsonObject{{"ip_address", text(5)},
                                                         {"country_code", text(9)},
                                                         {"country_name", text(10)},
                                                         {"region_name", text(11)},
                                                         {"city_name", text(12)},
                                                         {"latitude", query.real(13)},
                                                         {"longitude", query.real(14)},
                                                         {"zip_code", text(15)}}},
                                {"file_type", text(16)}});
    }
    // total_count counts all of the Nolt's events, whatever skip and limit are.
    auto total = m_db->prepare("SELECT COUNT(*) FROM events WHERE nolt_id = ?");
    total.bindAll(noltId);
    total.step();
    sendJson(call, QJsonObject{{"skip", qint64(skip)},
                               {"limit", qint64(limit)},
                               {"count", data.size()},
                               {"total_count", qint64(total.integer(0))},
                               {"data", data}});
}
