// The schema and its migrations.
#include "store.h"

namespace {

// Each migration runs once, in order, inside a transaction; the schema_migrations table keeps
// the number of the last one applied. A migration is never changed once released: a change
// of the schema is a new one at the end.
struct Migration {
    // Versions rise through the array; migrate() compares each with the highest one recorded.
    int version;
    // May hold several statements, all run by one execute().
    const char *sql;
};

// Migration 1 creates its tables only if missing, so it also runs over databases made before
// migrations were recorded; later ones create outright and so must run exactly once.
const Migration kMigrations[] = {
    {1, R"SQL(
CREATE TABLE IF NOT EXISTS users (
  user_id TEXT PRIMARY KEY, first_name TEXT NOT NULL, last_name TEXT NOT NULL,
  password_hash TEXT, password_salt TEXT, password_iterations INTEGER,
  is_registered INTEGER NOT NULL, is_invited INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS orgs (
  org_id TEXT PRIMARY KEY, name TEXT NOT NULL, description TEXT NOT NULL,
  seq INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS org_members (
  org_id TEXT NOT NULL REFERENCES orgs(org_id), user_id TEXT NOT NULL REFERENCES users(user_id),
  permissions TEXT NOT NULL, PRIMARY KEY (org_id, user_id));
CREATE TABLE IF NOT EXISTS licenses (
  license_id TEXT NOT NULL, revision INTEGER NOT NULL, org_id TEXT NOT NULL REFERENCES orgs(org_id),
  title TEXT NOT NULL, body TEXT NOT NULL, hash TEXT NOT NULL, creator TEXT NOT NULL,
  timestamp TEXT NOT NULL, is_required INTEGER NOT NULL, PRIMARY KEY (license_id, revision));
CREATE TABLE IF NOT EXISTS nolts (
  seq INTEGER PRIMARY KEY AUTOINCREMENT, nolt_id TEXT NOT NULL UNIQUE,
  org_id TEXT NOT NULL REFERENCES orgs(org_id), name TEXT NOT NULL, description TEXT NOT NULL,
  hash TEXT NOT NULL, hashsha1 TEXT NOT NULL, created_by TEXT NOT NULL,
  creation_timestamp TEXT NOT NULL, name_is_public INTEGER NOT NULL,
  description_is_public INTEGER NOT NULL, downloads INTEGER NOT NULL DEFAULT 0,
  header_downloads INTEGER NOT NULL DEFAULT 0, file_id TEXT);
CREATE TABLE IF NOT EXISTS nolt_people (
  seq INTEGER PRIMARY KEY AUTOINCREMENT, nolt_id TEXT NOT NULL, user_id TEXT NOT NULL,
  is_owner INTEGER NOT NULL, UNIQUE (nolt_id, user_id, is_owner));
CREATE TABLE IF NOT EXISTS nolt_licenses (
  seq INTEGER PRIMARY KEY AUTOINCREMENT, nolt_id TEXT NOT NULL, license_id TEXT NOT NULL,
  UNIQUE (nolt_id, license_id));
CREATE TABLE IF NOT EXISTS objects (
  nolt_id TEXT NOT NULL, object_id TEXT NOT NULL, position INTEGER NOT NULL,
  object_store_id TEXT NOT NULL, path TEXT NOT NULL, name TEXT NOT NULL,
  description TEXT NOT NULL, mime_type TEXT NOT NULL, length INTEGER NOT NULL,
  compressed INTEGER NOT NULL, "offset" INTEGER NOT NULL, hash TEXT NOT NULL,
  encrypted_hash TEXT NOT NULL, encryption_type TEXT NOT NULL, sealed_parameters BLOB NOT NULL,
  is_public INTEGER NOT NULL, allow_extraction INTEGER NOT NULL, key_requests INTEGER NOT NULL,
  PRIMARY KEY (nolt_id, object_id));
CREATE TABLE IF NOT EXISTS signatures (
  nolt_id TEXT NOT NULL, license_id TEXT NOT NULL, revision INTEGER NOT NULL,
  user_id TEXT NOT NULL, signed_at TEXT NOT NULL,
  PRIMARY KEY (nolt_id, license_id, revision, user_id));
CREATE TABLE IF NOT EXISTS events (
  seq INTEGER PRIMARY KEY AUTOINCREMENT, event_id TEXT NOT NULL, nolt_id TEXT NOT NULL,
  timestamp TEXT NOT NULL, object_id TEXT, user_id TEXT, ip_address TEXT, message TEXT,
  severity TEXT NOT NULL, event_type TEXT NOT NULL, country_code TEXT, country_name TEXT,
  region_name TEXT, city_name TEXT, latitude REAL NOT NULL, longitude REAL NOT NULL,
  zip_code TEXT, file_type TEXT);
CREATE INDEX IF NOT EXISTS events_by_nolt ON events (nolt_id, seq);
CREATE TABLE IF NOT EXISTS locations (
  ip_address TEXT PRIMARY KEY, country_code TEXT, country_name TEXT, region_name TEXT,
  city_name TEXT, latitude REAL NOT NULL, longitude REAL NOT NULL, zip_code TEXT);
CREATE TABLE IF NOT EXISTS upload_links (
  upload_id TEXT PRIMARY KEY, token_hash TEXT NOT NULL, user_id TEXT NOT NULL,
  expires INTEGER NOT NULL, used INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS stored_files (
  file_id TEXT PRIMARY KEY, sha1 TEXT NOT NULL, length INTEGER NOT NULL, file_name TEXT NOT NULL,
  content_type TEXT NOT NULL, uploaded_by TEXT NOT NULL, uploaded_at TEXT NOT NULL,
  nolt_id TEXT, pending_until INTEGER);
CREATE TABLE IF NOT EXISTS feedback (
  seq INTEGER PRIMARY KEY AUTOINCREMENT, user_id TEXT NOT NULL, received_at TEXT NOT NULL,
  record TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS feedback_by_user ON feedback (user_id, received_at);
CREATE TABLE IF NOT EXISTS download_grants (
  grant_id TEXT PRIMARY KEY, file_id TEXT NOT NULL, nolt_id TEXT NOT NULL, user_id TEXT NOT NULL,
  expires INTEGER NOT NULL);
)SQL"},
    // What instances sharing the database must know of each other's work: the sign-in
    // challenges handed out, failed sign-ins by account, and the uploads under way.
    {2, R"SQL(
CREATE TABLE sign_in_challenges (answer TEXT PRIMARY KEY, expires INTEGER NOT NULL);
CREATE INDEX sign_in_challenges_by_expiry ON sign_in_challenges (expires);
CREATE TABLE sign_in_failures (
  user_id TEXT PRIMARY KEY, failures INTEGER NOT NULL, last_failure_ms INTEGER NOT NULL);
CREATE TABLE uploads_in_flight (
  upload_id TEXT PRIMARY KEY, user_id TEXT NOT NULL, length INTEGER NOT NULL,
  started INTEGER NOT NULL);
)SQL"},
};

} // namespace

// Takes the database over; no schema work is done until migrate() is called.
Store::Store(std::unique_ptr<Database> database)
    : m_db(std::move(database)) {}

// The schema is written once; PostgreSQL gets the same tables with its names of the types.
std::string Store::dialect(const char *sql) const {
    // Works on a copy; the migration text itself is left as written.
    std::string out = sql;
    // SQLite, and any kind but PostgreSQL, gets the text unchanged.
    if (m_db->kind() != Database::Kind::Postgres) {
        return out;
    }
    // The long AUTOINCREMENT phrase must come first: once its INTEGER had become BIGINT it could
    // no longer match. Example: "seq INTEGER PRIMARY KEY AUTOINCREMENT" becomes "seq BIGSERIAL
    // PRIMARY KEY", and then a plain "length INTEGER" becomes "length BIGINT".
    for (const auto &[from, to] :
         {std::pair<std::string, std::string>{"INTEGER PRIMARY KEY AUTOINCREMENT",
                                              "BIGSERIAL PRIMARY KEY"},
          {"INTEGER", "BIGINT"},
          {"REAL", "DOUBLE PRECISION"},
          {"BLOB", "BYTEA"}}) {
        // The search resumes past the text just inserted, so replacements are never rescanned; in
        // "a INTEGER, b INTEGER" the first match is at 2 and the next search starts at 8.
        for (size_t at = out.find(from); at != std::string::npos;
             at = out.find(from, at + to.size())) {
            out.replace(at, from.size(), to);
        }
    }
    return out;
}

void Store::migrate() {
    // All of it runs in one transaction: the check of the applied version, each migration and its
    // record.
    m_db->transaction([&] {
        // Made first so the query below works on a database that has never been migrated.
        m_db->execute("CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY)");
        // COALESCE turns the MAX of an empty table into 0, meaning nothing applied.
        auto last = m_db->prepare("SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
        last.step();
        const int64_t applied = last.integer(0);
        // No version recorded: either a new file, or one made before migrations were recorded,
        // whose existing tables migration 1 leaves as they are.
        const bool fresh = applied == 0;
        for (const auto &migration : kMigrations) {
            if (migration.version <= applied) {
                continue;
            }
            // Each migration's text is translated for the database kind before it runs.
            m_db->execute(dialect(migration.sql).c_str());
            // Only the first time migration 1 runs, and on SQLite only; on a new file these
            // changes find nothing to do. UPDATE OR IGNORE skips a row whose lowered id would
            // clash with UNIQUE (nolt_id, user_id, is_owner), and the DELETE then drops that row.
            // Example: ids "Ann" and "ann" with the same role on one Nolt leave only "ann".
            if (migration.version == 1 && fresh && m_db->kind() == Database::Kind::Sqlite) {
                // Databases of versions before the migrations: addresses as typed, uploads
                // without their deadline.
                m_db->execute("UPDATE OR IGNORE nolt_people SET user_id = lower(user_id) "
                              "WHERE user_id <> lower(user_id);"
                              "DELETE FROM nolt_people WHERE user_id <> lower(user_id);"
                              "UPDATE nolts SET created_by = lower(created_by) "
                              "WHERE created_by <> lower(created_by);");
                auto columns = m_db->prepare("SELECT 1 FROM pragma_table_info('stored_files') "
                                             "WHERE name = 'pending_until'");
                if (!columns.step()) {
                    m_db->execute("ALTER TABLE stored_files ADD COLUMN pending_until INTEGER");
                }
            }
            // Each version is recorded in the same transaction as its changes.
            auto record = m_db->prepare("INSERT INTO schema_migrations (version) VALUES (?)");
            record.bindAll(migration.version);
            record.run();
        }
    });
}
