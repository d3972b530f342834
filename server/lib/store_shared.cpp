// State that every instance on the database shares: sign-in challenges and failures, uploads
// under way.
#include "store.h"

// A duplicate answer leaves the row already there, its expiry included, and raises no error.
void Store::addChallenge(const std::string &answer, int64_t expires) {
    auto insert = m_db->prepare("INSERT INTO sign_in_challenges (answer, expires) VALUES (?, ?) "
                                "ON CONFLICT DO NOTHING");
    insert.bindAll(answer, expires);
    insert.run();
}

// Only checks: the challenge stays until spendChallenge or the stale sweep removes it. A challenge
// whose expiry equals now still counts as open.
bool Store::isChallengeOpen(const std::string &answer, int64_t now) {
    auto query =
        m_db->prepare("SELECT 1 FROM sign_in_challenges WHERE answer = ? AND expires >= ?");
    query.bindAll(answer, now);
    return query.step();
}

bool Store::spendChallenge(const std::string &answer, int64_t now) {
    // One statement: of two sign-ins with the same answer, on any instances, one wins.
    auto spend = m_db->prepare("DELETE FROM sign_in_challenges WHERE answer = ? AND expires >= ?");
    spend.bindAll(answer, now);
    spend.run();
    // changes() reports the rows removed by the delete just run, so true means this call took the
    // challenge; an expired or already spent one gives false.
    return m_db->changes() > 0;
}

// Returns the failure count and the time of the last failure in milliseconds, or nullopt when the
// user has no row.
std::optional<std::pair<int, int64_t>> Store::signInFailures(const std::string &userId) {
    auto query =
        m_db->prepare("SELECT failures, last_failure_ms FROM sign_in_failures WHERE user_id = ?");
    query.bindAll(userId);
    if (!query.step()) {
        return std::nullopt;
    }
    return std::pair<int, int64_t>(static_cast<int>(query.integer(0)), query.integer(1));
}

void Store::addSignInFailure(const std::string &userId, int64_t nowMs, int64_t forgetAfterMs) {
    // The first failure inserts a count of 1; a later one starts over at 1 when more than
    // forgetAfterMs has passed since the last, and otherwise adds one. With forgetAfterMs 60000,
    // the last failure at 1000 and now at 70000, the gap of 69000 resets the count to 1; a gap of
    // exactly 60000 would add one.
    auto upsert = m_db->prepare(
        "INSERT INTO sign_in_failures (user_id, failures, last_failure_ms) VALUES (?, 1, ?) "
        "ON CONFLICT (user_id) DO UPDATE SET failures = CASE WHEN "
        "excluded.last_failure_ms - sign_in_failures.last_failure_ms > ? THEN 1 "
        "ELSE sign_in_failures.failures + 1 END, last_failure_ms = excluded.last_failure_ms");
    upsert.bindAll(userId, nowMs, forgetAfterMs);
    upsert.run();
}

void Store::clearSignInFailures(const std::string &userId) {
    auto clear = m_db->prepare("DELETE FROM sign_in_failures WHERE user_id = ?");
    clear.bindAll(userId);
    clear.run();
}

bool Store::startUpload(const std::string &uploadId, const std::string &userId, uint64_t length,
                        uint64_t cap, int64_t now) {
    return m_db->transaction([&] {
        // Sums what the user already holds: stored files not yet tied to a nolt plus uploads still
        // under way, both summed as doubles and read back with real(0).
        auto held = m_db->prepare(
            "SELECT (SELECT COALESCE(SUM(CAST(length AS DOUBLE PRECISION)), 0) FROM stored_files "
            "WHERE uploaded_by = ? AND nolt_id IS NULL) + (SELECT COALESCE(SUM(CAST(length AS "
            "DOUBLE PRECISION)), 0) FROM uploads_in_flight WHERE user_id = ?)");
        held.bindAll(userId, userId);
        held.step();
        // A total equal to the cap is allowed. Held 900, length 200 and cap 1000 give 1100, so the
        // upload is refused and no row is inserted.
        if (held.real(0) + static_cast<double>(length) > static_cast<double>(cap)) {
            return false;
        }
        auto insert = m_db->prepare("INSERT INTO uploads_in_flight (upload_id, user_id, length, "
                                    "started) VALUES (?, ?, ?, ?)");
        insert.bindAll(uploadId, userId, static_cast<int64_t>(length), now);
        insert.run();
        return true;
    });
}

void Store::endUpload(const std::string &uploadId) {
    auto end = m_db->prepare("DELETE FROM uploads_in_flight WHERE upload_id = ?");
    end.bindAll(uploadId);
    end.run();
}

bool Store::isUploadUnderWay(const std::string &uploadId) {
    auto query = m_db->prepare("SELECT 1 FROM uploads_in_flight WHERE upload_id = ?");
    query.bindAll(uploadId);
    return query.step();
}

// Each table has its own cutoff: challenges by expiry against now, failures by milliseconds, and
// uploads by their start time, each in the units the callers stored.
void Store::forgetStaleSignInsAndUploads(int64_t now, int64_t failuresBeforeMs,
                                         int64_t uploadsBefore) {
    // Strictly before now, matching isChallengeOpen, which still treats an expiry equal to now as
    // open.
    auto challenges = m_db->prepare("DELETE FROM sign_in_challenges WHERE expires < ?");
    challenges.bindAll(now);
    challenges.run();
    auto failures = m_db->prepare("DELETE FROM sign_in_failures WHERE last_failure_ms < ?");
    failures.bindAll(failuresBeforeMs);
    failures.run();
    auto uploads = m_db->prepare("DELETE FROM uploads_in_flight WHERE started < ?");
    uploads.bindAll(uploadsBefore);
    uploads.run();
}
