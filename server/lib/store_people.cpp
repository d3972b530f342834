// Users, organisations, members, licences, feedback and places.
#include "store.h"

// Only a registered user with a stored hash yields a record, so an unknown id, an unregistered
// placeholder and a user without a password all give nullopt alike.
std::optional<PasswordRecord> Store::password(const std::string &userId) {
    auto query = m_db->prepare(
        "SELECT first_name, last_name, password_hash, password_salt, password_iterations "
        "FROM users WHERE user_id = ? AND is_registered = 1 AND password_hash IS NOT NULL");
    query.bindAll(userId);
    if (!query.step()) {
        return std::nullopt;
    }
    // Columns map in order: first name, last name, hash, salt, then the iteration count narrowed
    // from a 64-bit integer to int.
    return PasswordRecord{query.text(0), query.text(1), query.text(2), query.text(3),
                          static_cast<int>(query.integer(4))};
}

// Rows created by addUserIfMissing or markInvited have is_registered = 0, so they give false here
// until putUser registers them.
bool Store::isRegistered(const std::string &userId) {
    auto query = m_db->prepare("SELECT 1 FROM users WHERE user_id = ? AND is_registered = 1");
    query.bindAll(userId);
    return query.step();
}

// True when both users share any organisation, or when the caller owns a Nolt that the other user
// belongs to as a non-owner. The Nolt half is one-way: a non-owner does not know the owner through
// it. A user in any organisation shares that organisation with themself, so knowsUser(x, x) is
// then true.
bool Store::knowsUser(const std::string &callerId, const std::string &userId) {
    auto query = m_db->prepare(
        "SELECT 1 FROM org_members a JOIN org_members b ON a.org_id = b.org_id "
        "WHERE a.user_id = ? AND b.user_id = ? "
        "UNION ALL SELECT 1 FROM nolt_people o JOIN nolt_people s ON o.nolt_id = s.nolt_id "
        "WHERE o.user_id = ? AND o.is_owner = 1 AND s.user_id = ? AND s.is_owner = 0 LIMIT 1");
    // Four placeholders bound in order: caller and user for the organisation branch, then caller
    // and user for the Nolt branch.
    query.bindAll(callerId, userId, callerId, userId);
    return query.step();
}

// Unlike password, any row matches, including unregistered placeholders whose names are empty
// strings.
std::optional<UserRecord> Store::user(const std::string &userId) {
    auto query = m_db->prepare("SELECT user_id, first_name, last_name, is_registered, is_invited "
                               "FROM users WHERE user_id = ?");
    query.bindAll(userId);
    if (!query.step()) {
        return std::nullopt;
    }
    return UserRecord{query.text(0), query.text(1), query.text(2), query.integer(3) != 0,
                      query.integer(4) != 0};
}

// Creates a registered user, or upgrades an existing row such as a placeholder or an invite by
// overwriting its names and password fields and setting is_registered. is_invited stays as it was
// on conflict; only a new row starts at 0.
void Store::putUser(const std::string &userId, const std::string &firstName,
                    const std::string &lastName, const std::string &hash, const std::string &salt,
                    int iterations) {
    auto insert = m_db->prepare(
        "INSERT INTO users (user_id, first_name, last_name, password_hash, password_salt, "
        "password_iterations, is_registered, is_invited) VALUES (?, ?, ?, ?, ?, ?, 1, 0) "
        "ON CONFLICT (user_id) DO UPDATE SET first_name = excluded.first_name, "
        "last_name = excluded.last_name, password_hash = excluded.password_hash, "
        "password_salt = excluded.password_salt, "
        "password_iterations = excluded.password_iterations, is_registered = 1");
    insert.bindAll(userId, firstName, lastName, hash, salt, iterations);
    insert.run();
}

// Creates an unregistered, uninvited placeholder with empty names; an existing row, registered or
// not, is left as it is.
void Store::addUserIfMissing(const std::string &userId) {
    auto insert = m_db->prepare("INSERT INTO users (user_id, first_name, last_name, "
                                "is_registered, is_invited) VALUES (?, '', '', 0, 0) "
                                "ON CONFLICT DO NOTHING");
    insert.bindAll(userId);
    insert.run();
}

// On an existing row only is_invited changes, leaving names and registration alone; otherwise a
// placeholder is inserted already marked invited.
void Store::markInvited(const std::string &userId) {
    auto insert = m_db->prepare(
        "INSERT INTO users (user_id, first_name, last_name, is_registered, is_invited) "
        "VALUES (?, '', '', 0, 1) ON CONFLICT (user_id) DO UPDATE SET is_invited = 1");
    insert.bindAll(userId);
    insert.run();
}

// seq is the row count at insert time, so organisations created in turn get 0, 1, 2 and so on. On
// conflict seq is not updated, so renaming keeps an organisation's place in orgsOf's order; equal
// seq values fall back to org_id there.
void Store::putOrg(const std::string &orgId, const std::string &name,
                   const std::string &description) {
    auto insert = m_db->prepare("INSERT INTO orgs (org_id, name, description, seq) "
                                "VALUES (?, ?, ?, (SELECT COUNT(*) FROM orgs)) "
                                "ON CONFLICT (org_id) DO UPDATE SET name = excluded.name, "
                                "description = excluded.description");
    insert.bindAll(orgId, name, description);
    insert.run();
}

bool Store::orgExists(const std::string &orgId) {
    auto query = m_db->prepare("SELECT 1 FROM orgs WHERE org_id = ?");
    query.bindAll(orgId);
    return query.step();
}

// Keyed on (org_id, user_id): calling again replaces the permission string instead of adding a
// second membership.
void Store::setMember(const std::string &orgId, const std::string &userId,
                      const std::string &permissions) {
    auto insert = m_db->prepare("INSERT INTO org_members (org_id, user_id, permissions) "
                                "VALUES (?, ?, ?) ON CONFLICT (org_id, user_id) "
                                "DO UPDATE SET permissions = excluded.permissions");
    insert.bindAll(orgId, userId, permissions);
    insert.run();
}

// nullopt means not a member at all; an empty string is a member with no permissions.
std::optional<std::string> Store::memberPermissions(const std::string &orgId,
                                                    const std::string &userId) {
    auto query =
        m_db->prepare("SELECT permissions FROM org_members WHERE org_id = ? AND user_id = ?");
    query.bindAll(orgId, userId);
    if (!query.step()) {
        return std::nullopt;
    }
    return query.text(0);
}

// One page of the user's organisations, ordered by seq. total counts all of the user's
// memberships, not this page: a user in 5 organisations asking with skip 4 and limit 2 gets 1 item
// and total 5.
Page<OrgRecord> Store::orgsOf(const std::string &userId, int64_t skip, int64_t limit) {
    Page<OrgRecord> page;
    auto query = m_db->prepare(
        "SELECT o.org_id, o.name, o.description FROM orgs o JOIN org_members m "
        "ON m.org_id = o.org_id WHERE m.user_id = ? ORDER BY o.seq, o.org_id LIMIT ? OFFSET ?");
    // limit is bound before skip to match "LIMIT ? OFFSET ?".
    query.bindAll(userId, limit, skip);
    while (query.step()) {
        page.items.push_back({query.text(0), query.text(1), query.text(2)});
    }
    auto total = m_db->prepare("SELECT COUNT(*) FROM org_members WHERE user_id = ?");
    total.bindAll(userId);
    // COUNT(*) always returns one row, so the step result needs no check.
    total.step();
    page.total = total.integer(0);
    return page;
}

// Inner join: a membership whose user_id has no users row is left out. Ordered by user_id so the
// listing is stable between calls.
std::vector<MemberRecord> Store::members(const std::string &orgId) {
    auto query =
        m_db->prepare("SELECT u.user_id, u.first_name, u.last_name, u.is_registered, u.is_invited, "
                      "m.permissions FROM org_members m JOIN users u ON u.user_id = m.user_id "
                      "WHERE m.org_id = ? ORDER BY u.user_id");
    query.bindAll(orgId);
    std::vector<MemberRecord> members;
    while (query.step()) {
        members.push_back({{query.text(0), query.text(1), query.text(2), query.integer(3) != 0,
                            query.integer(4) != 0},
                           query.text(5)});
    }
    return members;
}

// permissions is a comma-separated list; wrapping it in commas lets LIKE match a whole entry in
// any position. "read,create_nolt" becomes ",read,create_nolt," and matches, while "create_nolts"
// does not. The entry in any one organisation is enough. SQLite's LIKE ignores ASCII case, so
// "CREATE_NOLT" matches too.
bool Store::mayCreateNolts(const std::string &userId) {
    auto allowed = m_db->prepare("SELECT 1 FROM org_members WHERE user_id = ? AND "
                                 "(',' || permissions || ',') LIKE '%,create_nolt,%'");
    allowed.bindAll(userId);
    return allowed.step();
}

// A negative revision means the latest: "? < 0" then lets every revision through and ORDER BY
// revision DESC LIMIT 1 keeps the highest. With revisions 1 to 3 stored, -1 returns 3, 2 returns 2
// and 4 returns nullopt.
std::optional<LicenseRecord> Store::license(const std::string &licenseId, int64_t revision) {
    auto query = m_db->prepare(
        "SELECT license_id, revision, org_id, title, body, hash, creator, timestamp, is_required "
        "FROM licenses WHERE license_id = ? AND (revision = ? OR ? < 0) "
        "ORDER BY revision DESC LIMIT 1");
    // revision fills both placeholders, the exact match and the sign test.
    query.bindAll(licenseId, revision, revision);
    if (!query.step()) {
        return std::nullopt;
    }
    return LicenseRecord{query.text(0), query.integer(1), query.text(2),
                         query.text(3), query.text(4),    query.text(5),
                         query.text(6), query.text(7),    query.integer(8) != 0};
}

// Ids are distinct, so a licence with several revisions appears once, and total counts it once.
Page<std::string> Store::orgLicenseIds(const std::string &orgId, int64_t skip, int64_t limit) {
    Page<std::string> page;
    auto query = m_db->prepare("SELECT DISTINCT license_id FROM licenses WHERE org_id = ? "
                               "ORDER BY license_id LIMIT ? OFFSET ?");
    query.bindAll(orgId, limit, skip);
    while (query.step()) {
        page.items.push_back(query.text(0));
    }
    auto total = m_db->prepare("SELECT COUNT(DISTINCT license_id) FROM licenses WHERE org_id = ?");
    total.bindAll(orgId);
    total.step();
    page.total = total.integer(0);
    return page;
}

// True if any revision of the licence belongs to the organisation.
bool Store::licenseInOrg(const std::string &licenseId, const std::string &orgId) {
    auto exists = m_db->prepare("SELECT 1 FROM licenses WHERE license_id = ? AND org_id = ?");
    exists.bindAll(licenseId, orgId);
    return exists.step();
}

// Reading the highest revision and inserting the next run in one transaction. A new id starts at
// 1; an existing maximum of 3 gives 4. nullopt means the id already belongs to another
// organisation and nothing is inserted.
std::optional<int64_t> Store::addLicenseRevision(const LicenseRecord &license) {
    return m_db->transaction([&]() -> std::optional<int64_t> {
        // One row per (licence, organisation) pair; for a licence held by a single organisation
        // that is its owner and its highest revision.
        auto current = m_db->prepare("SELECT org_id, MAX(revision) FROM licenses "
                                     "WHERE license_id = ? GROUP BY license_id, org_id");
        current.bindAll(license.licenseId);
        int64_t revision = 1;
        if (current.step()) {
            // A licence id stays with the organisation that created it; another organisation
            // cannot add revisions under it.
            if (current.text(0) != license.orgId) {
                return std::nullopt;
            }
            revision = current.integer(1) + 1;
        }
        auto insert = m_db->prepare(
            "INSERT INTO licenses (license_id, revision, org_id, title, body, hash, creator, "
            "timestamp, is_required) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        insert.bindAll(license.licenseId, revision, license.orgId, license.title, license.body,
                       license.hash, license.creator, license.timestamp, license.isRequired);
        insert.run();
        return revision;
    });
}

// Every Nolt linked to the licence, in no set order since there is no ORDER BY.
std::vector<std::string> Store::noltsWithLicense(const std::string &licenseId) {
    auto query = m_db->prepare("SELECT nolt_id FROM nolt_licenses WHERE license_id = ?");
    query.bindAll(licenseId);
    std::vector<std::string> nolts;
    while (query.step()) {
        nolts.push_back(query.text(0));
    }
    return nolts;
}

// Counts only rows strictly after since. received_at and since are compared as text, so both must
// use one format whose text order is time order, such as same-form ISO timestamps.
int64_t Store::feedbackSince(const std::string &userId, const std::string &since) {
    auto recent =
        m_db->prepare("SELECT COUNT(*) FROM feedback WHERE user_id = ? AND received_at > ?");
    recent.bindAll(userId, since);
    recent.step();
    return recent.integer(0);
}

// No limit is checked here; the record is stored as given.
void Store::addFeedback(const std::string &userId, const std::string &receivedAt,
                        const std::string &record) {
    auto insert =
        m_db->prepare("INSERT INTO feedback (user_id, received_at, record) VALUES (?, ?, ?)");
    insert.bindAll(userId, receivedAt, record);
    insert.run();
}

// Caches a location for an address. With replace, an existing row is overwritten; without it, the
// first stored location wins. zip_code is stored as NULL either way.
void Store::putPlace(const std::string &address, const Place &place, bool replace) {
    auto insert = m_db->prepare(
        replace ? "INSERT INTO locations (ip_address, country_code, country_name, region_name, "
                  "city_name, latitude, longitude, zip_code) VALUES (?, ?, ?, ?, ?, ?, ?, NULL) "
                  "ON CONFLICT (ip_address) DO UPDATE SET country_code = excluded.country_code, "
                  "country_name = excluded.country_name, region_name = excluded.region_name, "
                  "city_name = excluded.city_name, latitude = excluded.latitude, "
                  "longitude = excluded.longitude, zip_code = NULL"
                : "INSERT INTO locations (ip_address, country_code, country_name, region_name, "
                  "city_name, latitude, longitude, zip_code) VALUES (?, ?, ?, ?, ?, ?, ?, NULL) "
                  "ON CONFLICT DO NOTHING");
    // Seven values fill the seven placeholders; zip_code is a literal NULL in both statements.
    insert.bindAll(address, place.countryCode, place.countryName, place.regionName, place.cityName,
                   place.latitude, place.longitude);
    insert.run();
}

// zip_code is not read back; latitude and longitude come back as reals.
std::optional<Place> Store::place(const std::string &address) {
    auto query = m_db->prepare("SELECT country_code, country_name, region_name, city_name, "
                               "latitude, longitude FROM locations WHERE ip_address = ?");
    query.bindAll(address);
    if (!query.step()) {
        return std::nullopt;
    }
    return Place{query.text(0), query.text(1), query.text(2),
                 query.text(3), query.real(4), query.real(5)};
}
