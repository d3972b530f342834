// Nolts, their objects, people, licences, signatures and events.
#include "store.h"

bool Store::noltExists(const std::string &noltId) {
    auto query = m_db->prepare("SELECT 1 FROM nolts WHERE nolt_id = ?");
    query.bindAll(noltId);
    return query.step();
}

// A user may hold both an owner and a shared row, since is_owner is part of the unique key, and
// MAX makes owner win. The aggregate always gives one row, NULL when the user has none. Example:
// rows 0 and 1 give 1, so Owner.
Role Store::roleOf(const std::string &noltId, const std::string &userId) {
    auto query =
        m_db->prepare("SELECT MAX(is_owner) FROM nolt_people WHERE nolt_id = ? AND user_id = ?");
    query.bindAll(noltId, userId);
    if (!query.step() || query.isNull(0)) {
        return Role::None;
    }
    return query.integer(0) ? Role::Owner : Role::Shared;
}

// One row with the Nolt's fields and, by subqueries, its object count and total object length; an
// unknown id gives nothing.
std::optional<NoltRecord> Store::nolt(const std::string &noltId) {
    // The sum is taken as a float: it cannot fail on a sum past the integers.
    auto query = m_db->prepare(
        "SELECT nolt_id, org_id, name, created_by, description, hash, hashsha1, "
        "creation_timestamp, file_id, name_is_public, description_is_public, downloads, "
        "header_downloads, (SELECT COUNT(*) FROM objects o WHERE o.nolt_id = n.nolt_id), "
        "(SELECT COALESCE(SUM(CAST(length AS DOUBLE PRECISION)), 0) FROM objects o "
        "WHERE o.nolt_id = n.nolt_id) FROM nolts n WHERE nolt_id = ?");
    query.bindAll(noltId);
    if (!query.step()) {
        return std::nullopt;
    }
    // The selected columns follow NoltRecord's field order up to fileId, so reordering either one
    // breaks this.
    NoltRecord nolt{query.text(0), query.text(1), query.text(2),
                    query.text(3), query.text(4), query.text(5),
                    query.text(6), query.text(7), query.optionalText(8)};
    nolt.nameIsPublic = query.integer(9) != 0;
    nolt.descriptionIsPublic = query.integer(10) != 0;
    nolt.downloads = query.integer(11);
    nolt.headerDownloads = query.integer(12);
    nolt.objectCount = query.integer(13);
    const double size = query.real(14);
    // 9.2e18 is just below INT64_MAX, and converting a larger double to int64_t is undefined, so
    // bigger sums clamp. Example: 1e19 gives INT64_MAX, 5e9 gives 5000000000.
    nolt.objectSize = size >= 9.2e18 ? INT64_MAX : static_cast<int64_t>(size);
    return nolt;
}

// In the order the licences were attached.
std::vector<std::string> Store::noltLicenseIds(const std::string &noltId) {
    auto query =
        m_db->prepare("SELECT license_id FROM nolt_licenses WHERE nolt_id = ? ORDER BY seq");
    query.bindAll(noltId);
    std::vector<std::string> ids;
    while (query.step()) {
        ids.push_back(query.text(0));
    }
    return ids;
}

// Counts the Nolt's licences lacking this user's signature of their newest revision; none left
// means true, and so does a Nolt with no licences.
bool Store::hasSignedAll(const std::string &noltId, const std::string &userId) {
    // A signature of an older revision does not count. Example: licence revisions 1 and 2, user
    // signed 1: the count is 1, so false. A licence with no rows in licenses has a NULL MAX, which
    // matches no signature.
    auto query = m_db->prepare(
        "SELECT COUNT(*) FROM nolt_licenses nl WHERE nl.nolt_id = ? AND NOT EXISTS ("
        " SELECT 1 FROM signatures s WHERE s.nolt_id = nl.nolt_id AND s.license_id = nl.license_id"
        " AND s.user_id = ? AND s.revision = (SELECT MAX(revision) FROM licenses l"
        " WHERE l.license_id = nl.license_id))");
    query.bindAll(noltId, userId);
    query.step();
    return query.integer(0) == 0;
}

// owned true: Nolts where the user has an owner row. owned false: those with a shared row and no
// owner row, so a Nolt the user owns is never also listed as shared.
Page<std::string> Store::noltIdsOf(const std::string &userId, bool owned, int64_t skip,
                                   int64_t limit) {
    // The `? = 1` takes owned again and skips the no-owner test when owned is true.
    const char *where = "FROM nolts n WHERE EXISTS (SELECT 1 FROM nolt_people p "
                        "WHERE p.nolt_id = n.nolt_id AND p.user_id = ? AND p.is_owner = ?) "
                        "AND (? = 1 OR NOT EXISTS (SELECT 1 FROM nolt_people p "
                        "WHERE p.nolt_id = n.nolt_id AND p.user_id = ? AND p.is_owner = 1))";
    Page<std::string> page;
    // Ordered by seq, the order in which Nolts were inserted.
    auto query = m_db->prepare(
        (std::string("SELECT n.nolt_id ") + where + " ORDER BY n.seq LIMIT ? OFFSET ?").c_str());
    // Bound in placeholder order: user and owned for the first EXISTS, owned for `? = 1`, user for
    // the second EXISTS, then limit and skip.
    query.bindAll(userId, owned, owned, userId, limit, skip);
    while (query.step()) {
        page.items.push_back(query.text(0));
    }
    // total counts every match, whatever skip and limit are.
    auto count = m_db->prepare((std::string("SELECT COUNT(*) ") + where).c_str());
    count.bindAll(userId, owned, owned, userId);
    count.step();
    page.total = count.integer(0);
    return page;
}

// seq, downloads and header_downloads take their defaults and file_id stays NULL; the record's
// fileId and counts are not stored.
void Store::insertNolt(const NoltRecord &nolt) {
    auto insert =
        m_db->prepare("INSERT INTO nolts (nolt_id, org_id, name, description, hash, hashsha1, "
                      "created_by, creation_timestamp, name_is_public, description_is_public) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bindAll(nolt.noltId, nolt.orgId, nolt.name, nolt.description, nolt.hash, nolt.hashSha1,
                   nolt.createdBy, nolt.creationTimestamp, nolt.nameIsPublic,
                   nolt.descriptionIsPublic);
    insert.run();
}

// ON CONFLICT skips only an exact repeat of (Nolt, user, is_owner).
void Store::addPerson(const std::string &noltId, const std::string &userId, bool owner) {
    auto person = m_db->prepare("INSERT INTO nolt_people (nolt_id, user_id, is_owner) "
                                "VALUES (?, ?, ?) ON CONFLICT DO NOTHING");
    person.bindAll(noltId, userId, owner);
    person.run();
}

void Store::removeSharedPeople(const std::string &noltId) {
    // Owners keep their rows.
    auto clear = m_db->prepare("DELETE FROM nolt_people WHERE nolt_id = ? AND is_owner = 0");
    clear.bindAll(noltId);
    clear.run();
}

// In the order the people were added.
std::vector<std::string> Store::people(const std::string &noltId, bool owners) {
    auto query = m_db->prepare(
        "SELECT user_id FROM nolt_people WHERE nolt_id = ? AND is_owner = ? ORDER BY seq");
    query.bindAll(noltId, owners);
    std::vector<std::string> users;
    while (query.step()) {
        users.push_back(query.text(0));
    }
    return users;
}

void Store::insertObject(const std::string &noltId, int position, const ObjectRecord &o) {
    auto object = m_db->prepare(
        "INSERT INTO objects (nolt_id, object_id, position, object_store_id, path, name, "
        "description, mime_type, length, compressed, \"offset\", hash, encrypted_hash, "
        "encryption_type, sealed_parameters, is_public, allow_extraction, key_requests) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Wrapping sealedParameters in Blob sends it through bind's Blob case.
    object.bindAll(noltId, o.objectId, position, o.storeId, o.path, o.name, o.description,
                   o.mimeType, o.length, o.compressed, o.offset, o.hash, o.encryptedHash,
                   o.encryptionType, Database::Blob{o.sealedParameters}, o.isPublic,
                   o.allowExtraction, o.keyRequests);
    object.run();
}

// Attaches the organisation's licences whose newest revision is marked required; one required only
// in an older revision is left out.
void Store::attachRequiredLicenses(const std::string &noltId, const std::string &orgId) {
    // CAST gives the bare parameter in the select list a definite type; ORDER BY license_id makes
    // seq follow the ids, and ON CONFLICT skips licences already attached.
    auto licences = m_db->prepare(
        "INSERT INTO nolt_licenses (nolt_id, license_id) "
        "SELECT CAST(? AS TEXT), license_id FROM licenses l WHERE org_id = ? AND revision = "
        "(SELECT MAX(revision) FROM licenses m WHERE m.license_id = l.license_id) "
        "AND is_required = 1 ORDER BY license_id ON CONFLICT DO NOTHING");
    licences.bindAll(noltId, orgId);
    licences.run();
}

// An unknown id changes nothing, without error.
void Store::updateNolt(const std::string &noltId, const std::string &name,
                       const std::string &description, bool nameIsPublic,
                       bool descriptionIsPublic) {
    auto update = m_db->prepare("UPDATE nolts SET name = ?, description = ?, name_is_public = ?, "
                                "description_is_public = ? WHERE nolt_id = ?");
    update.bindAll(name, description, nameIsPublic, descriptionIsPublic, noltId);
    update.run();
}

// In one transaction the ids of files tied to the Nolt are read first, since their rows are
// deleted next, then every table's rows for it, the nolts row last.
std::vector<std::string> Store::deleteNolt(const std::string &noltId) {
    std::vector<std::string> files;
    m_db->transaction([&] {
        auto query = m_db->prepare("SELECT file_id FROM stored_files WHERE nolt_id = ?");
        query.bindAll(noltId);
        while (query.step()) {
            files.push_back(query.text(0));
        }
        // Files uploaded but never tied to this Nolt are neither answered nor deleted.
        for (const char *sql :
             {"DELETE FROM stored_files WHERE nolt_id = ?", "DELETE FROM objects WHERE nolt_id = ?",
              "DELETE FROM nolt_people WHERE nolt_id = ?",
              "DELETE FROM nolt_licenses WHERE nolt_id = ?",
              "DELETE FROM signatures WHERE nolt_id = ?", "DELETE FROM events WHERE nolt_id = ?",
              "DELETE FROM download_grants WHERE nolt_id = ?",
              "DELETE FROM nolts WHERE nolt_id = ?"}) {
            auto statement = m_db->prepare(sql);
            statement.bindAll(noltId);
            statement.run();
        }
    });
    return files;
}

namespace {

// Ends with "FROM objects " and a space so callers append WHERE; "offset" is quoted as it is an
// SQL keyword. The order must match objectOf's indexes.
const char *kObjectColumns =
    "object_id, object_store_id, path, name, description, mime_type, hash, encrypted_hash, "
    "encryption_type, sealed_parameters, length, \"offset\", key_requests, compressed, "
    "is_public, allow_extraction FROM objects ";

// Follows ObjectRecord's field order: nine strings, the sealed parameters read as bytes, then
// length, offset and key requests, then the three flags.
ObjectRecord objectOf(const Database::Statement &q) {
    return ObjectRecord{q.text(0),     q.text(1),          q.text(2),          q.text(3),
                        q.text(4),     q.text(5),          q.text(6),          q.text(7),
                        q.text(8),     q.blob(9),          q.integer(10),      q.integer(11),
                        q.integer(12), q.integer(13) != 0, q.integer(14) != 0, q.integer(15) != 0};
}

} // namespace

std::vector<ObjectRecord> Store::objects(const std::string &noltId) {
    // Ordered by the position given at insert.
    auto query = m_db->prepare(
        (std::string("SELECT ") + kObjectColumns + "WHERE nolt_id = ? ORDER BY position").c_str());
    query.bindAll(noltId);
    std::vector<ObjectRecord> objects;
    while (query.step()) {
        objects.push_back(objectOf(query));
    }
    return objects;
}

std::optional<ObjectRecord> Store::object(const std::string &noltId, const std::string &objectId) {
    auto query = m_db->prepare(
        (std::string("SELECT ") + kObjectColumns + "WHERE nolt_id = ? AND object_id = ?").c_str());
    query.bindAll(noltId, objectId);
    if (!query.step()) {
        return std::nullopt;
    }
    return objectOf(query);
}

// Only name, description, path, MIME type and the two flags change; the record's other fields are
// ignored. changes() right after tells whether a row matched.
bool Store::updateObject(const std::string &noltId, const ObjectRecord &o) {
    auto update = m_db->prepare(
        "UPDATE objects SET name = ?, description = ?, path = ?, mime_type = ?, is_public = ?, "
        "allow_extraction = ? WHERE nolt_id = ? AND object_id = ?");
    update.bindAll(o.name, o.description, o.path, o.mimeType, o.isPublic, o.allowExtraction, noltId,
                   o.objectId);
    update.run();
    return m_db->changes() > 0;
}

// An unknown object changes nothing.
void Store::countKeyRequest(const std::string &noltId, const std::string &objectId) {
    auto count = m_db->prepare("UPDATE objects SET key_requests = key_requests + 1 "
                               "WHERE nolt_id = ? AND object_id = ?");
    count.bindAll(noltId, objectId);
    count.run();
}

// True when any revision of the licence belongs to the Nolt's organisation; an unknown Nolt or
// licence gives false.
bool Store::licenseFitsNolt(const std::string &licenseId, const std::string &noltId) {
    auto check = m_db->prepare("SELECT 1 FROM licenses l JOIN nolts n ON n.org_id = l.org_id "
                               "WHERE l.license_id = ? AND n.nolt_id = ?");
    check.bindAll(licenseId, noltId);
    return check.step();
}

// Repeats are skipped; the licence's organisation is not checked here.
void Store::addNoltLicense(const std::string &noltId, const std::string &licenseId) {
    auto insert = m_db->prepare("INSERT INTO nolt_licenses (nolt_id, license_id) VALUES (?, ?) "
                                "ON CONFLICT DO NOTHING");
    insert.bindAll(noltId, licenseId);
    insert.run();
}

// Only the exact revision is looked for.
std::optional<std::string> Store::signedAt(const std::string &noltId, const std::string &licenseId,
                                           int64_t revision, const std::string &userId) {
    auto query = m_db->prepare("SELECT signed_at FROM signatures WHERE nolt_id = ? AND "
                               "license_id = ? AND revision = ? AND user_id = ?");
    query.bindAll(noltId, licenseId, revision, userId);
    if (!query.step()) {
        return std::nullopt;
    }
    return query.text(0);
}

bool Store::addSignature(const std::string &noltId, const std::string &licenseId, int64_t revision,
                         const std::string &userId, const std::string &signedAt) {
    auto insert =
        m_db->prepare("INSERT INTO signatures (nolt_id, license_id, revision, user_id, signed_at) "
                      "VALUES (?, ?, ?, ?, ?) ON CONFLICT DO NOTHING");
    insert.bindAll(noltId, licenseId, revision, userId, signedAt);
    insert.run();
    // Zero changed rows means the primary key already held this signature.
    return m_db->changes() > 0;
}

void Store::addEvent(const EventRecord &event) {
    addEvents({event});
}

// One statement serves every event, reset before each bind; an empty list inserts nothing. Outside
// transaction() each insert commits on its own.
void Store::addEvents(const std::vector<EventRecord> &events) {
    auto insert = m_db->prepare(
        "INSERT INTO events (event_id, nolt_id, timestamp, object_id, user_id, ip_address, "
        "message, severity, event_type, country_code, country_name, region_name, city_name, "
        "latitude, longitude, zip_code, file_type) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const auto &e : events) {
        insert.reset();
        insert.bindAll(e.eventId, e.noltId, e.timestamp, e.objectId, e.userId, e.ipAddress,
                       e.message, e.severity, e.eventType, e.countryCode, e.countryName,
                       e.regionName, e.cityName, e.latitude, e.longitude, e.zipCode, e.fileType);
        insert.run();
    }
}

// Columns are assigned field by field since their order differs from the record's; total counts
// all the Nolt's events, whatever skip and limit are.
Page<EventRecord> Store::events(const std::string &noltId, int64_t skip, int64_t limit) {
    auto query = m_db->prepare(
        "SELECT event_id, timestamp, nolt_id, object_id, user_id, ip_address, message, severity, "
        "event_type, country_code, country_name, region_name, city_name, latitude, longitude, "
        "zip_code, file_type FROM events WHERE nolt_id = ? ORDER BY seq LIMIT ? OFFSET ?");
    query.bindAll(noltId, limit, skip);
    Page<EventRecord> page;
    while (query.step()) {
        EventRecord e;
        e.eventId = query.text(0);
        e.timestamp = query.text(1);
        e.noltId = query.text(2);
        e.objectId = query.optionalText(3);
        e.userId = query.optionalText(4);
        e.ipAddress = query.optionalText(5);
        e.message = query.optionalText(6);
        e.severity = query.text(7);
        e.eventType = query.text(8);
        e.countryCode = query.optionalText(9);
        e.countryName = query.optionalText(10);
        e.regionName = query.optionalText(11);
        e.cityName = query.optionalText(12);
        // Latitude and longitude are NOT NULL columns, so real() is read directly.
        e.latitude = query.real(13);
        e.longitude = query.real(14);
        e.zipCode = query.optionalText(15);
        e.fileType = query.optionalText(16);
        page.items.push_back(std::move(e));
    }
    auto total = m_db->prepare("SELECT COUNT(*) FROM events WHERE nolt_id = ?");
    total.bindAll(noltId);
    total.step();
    page.total = total.integer(0);
    return page;
}
