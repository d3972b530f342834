// The object store's records: upload links, stored files, download grants and the sweep.
#include "store.h"

// Sums the lengths of this user's files not yet tied to a Nolt; the sum is a float so it cannot
// overflow, and no such files gives 0.
uint64_t Store::pendingUploadBytes(const std::string &userId) {
    auto query = m_db->prepare("SELECT COALESCE(SUM(CAST(length AS DOUBLE PRECISION)), 0) "
                               "FROM stored_files WHERE uploaded_by = ? AND nolt_id IS NULL");
    query.bindAll(userId);
    query.step();
    return static_cast<uint64_t>(query.real(0));
}

// Counts unused links that have not expired; one whose expires equals now still counts.
int64_t Store::openUploadLinks(const std::string &userId, int64_t now) {
    auto unused = m_db->prepare(
        "SELECT COUNT(*) FROM upload_links WHERE user_id = ? AND used = 0 AND expires >= ?");
    unused.bindAll(userId, now);
    unused.step();
    return unused.integer(0);
}

void Store::addUploadLink(const std::string &uploadId, const UploadLinkRecord &link) {
    auto insert = m_db->prepare("INSERT INTO upload_links (upload_id, token_hash, user_id, "
                                "expires, used) VALUES (?, ?, ?, ?, ?)");
    insert.bindAll(uploadId, link.tokenHash, link.userId, link.expires, link.used);
    insert.run();
}

// Neither expiry nor use is checked here; an unknown id gives nothing.
std::optional<UploadLinkRecord> Store::uploadLink(const std::string &uploadId) {
    auto query = m_db->prepare(
        "SELECT token_hash, user_id, expires, used FROM upload_links WHERE upload_id = ?");
    query.bindAll(uploadId);
    if (!query.step()) {
        return std::nullopt;
    }
    return UploadLinkRecord{query.text(0), query.text(1), query.integer(2), query.integer(3) != 0};
}

// An unknown id changes no row and raises no error.
void Store::spendUploadLink(const std::string &uploadId) {
    auto spend = m_db->prepare("UPDATE upload_links SET used = 1 WHERE upload_id = ?");
    spend.bindAll(uploadId);
    spend.run();
}

void Store::addStoredFile(const StoredFileRecord &f) {
    auto insert = m_db->prepare(
        "INSERT INTO stored_files (file_id, sha1, length, file_name, content_type, "
        "uploaded_by, uploaded_at, nolt_id, pending_until) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bindAll(f.fileId, f.sha1, f.length, f.fileName, f.contentType, f.uploadedBy,
                   f.uploadedAt, f.noltId, f.pendingUntil);
    insert.run();
}

// The selected columns follow StoredFileRecord's field order, not the insert's, so length is read
// at 6.
std::optional<StoredFileRecord> Store::storedFile(const std::string &fileId) {
    auto query = m_db->prepare(
        "SELECT file_id, sha1, file_name, content_type, uploaded_by, uploaded_at, length, "
        "nolt_id, pending_until FROM stored_files WHERE file_id = ?");
    query.bindAll(fileId);
    if (!query.step()) {
        return std::nullopt;
    }
    StoredFileRecord file{query.text(0),    query.text(1),         query.text(2),
                          query.text(3),    query.text(4),         query.text(5),
                          query.integer(6), query.optionalText(7), std::nullopt};
    // integer() would read a NULL deadline as 0, so isNull tells a file kept without a deadline
    // from one due at 0.
    if (!query.isNull(8)) {
        file.pendingUntil = query.integer(8);
    }
    return file;
}

bool Store::isStoredFile(const std::string &fileId) {
    auto query = m_db->prepare("SELECT 1 FROM stored_files WHERE file_id = ?");
    query.bindAll(fileId);
    return query.step();
}

// Reads the Nolt's current file first; for an unknown Nolt there is none, the file row is still
// tied to the id and the nolts update changes nothing.
std::optional<std::string> Store::hostFile(const std::string &noltId, const std::string &fileId) {
    auto nolt = m_db->prepare("SELECT file_id FROM nolts WHERE nolt_id = ?");
    nolt.bindAll(noltId);
    std::optional<std::string> previous;
    if (nolt.step()) {
        previous = nolt.optionalText(0);
    }
    // Setting nolt_id and clearing the deadline takes the file out of takeExpiredUploads, which
    // picks only rows whose nolt_id is NULL.
    auto tie = m_db->prepare(
        "UPDATE stored_files SET nolt_id = ?, pending_until = NULL WHERE file_id = ?");
    tie.bindAll(noltId, fileId);
    tie.run();
    auto host = m_db->prepare("UPDATE nolts SET file_id = ? WHERE nolt_id = ?");
    host.bindAll(fileId, noltId);
    host.run();
    // The replaced file's row is dropped here and its id is answered, so its bytes can be removed.
    if (previous) {
        auto drop = m_db->prepare("DELETE FROM stored_files WHERE file_id = ?");
        drop.bindAll(*previous);
        drop.run();
    }
    return previous;
}

void Store::countDownload(const std::string &noltId) {
    auto count = m_db->prepare("UPDATE nolts SET downloads = downloads + 1 WHERE nolt_id = ?");
    count.bindAll(noltId);
    count.run();
}

void Store::addGrant(const GrantRecord &g) {
    auto grant = m_db->prepare("INSERT INTO download_grants (grant_id, file_id, nolt_id, "
                               "user_id, expires) VALUES (?, ?, ?, ?, ?)");
    grant.bindAll(g.grantId, g.fileId, g.noltId, g.userId, g.expires);
    grant.run();
}

// Both ids must match; the expiry is answered, not checked.
std::optional<GrantRecord> Store::grant(const std::string &grantId, const std::string &fileId) {
    auto grant = m_db->prepare("SELECT nolt_id, user_id, expires FROM download_grants "
                               "WHERE grant_id = ? AND file_id = ?");
    grant.bindAll(grantId, fileId);
    if (!grant.step()) {
        return std::nullopt;
    }
    return GrantRecord{grantId, fileId, grant.text(0), grant.text(1), grant.integer(2)};
}

// In one transaction the files to drop are collected, then their rows, spent or expired links and
// expired grants are deleted; the ids are answered for their bytes to be removed.
std::vector<std::string> Store::takeExpiredUploads(int64_t now, bool withoutDeadline) {
    std::vector<std::string> files;
    m_db->transaction([&] {
        // A NULL deadline never compares less than now, so such files are taken only with
        // withoutDeadline; a deadline equal to now is kept. Example: now 100 takes deadlines 99
        // and below.
        auto query = m_db->prepare("SELECT file_id FROM stored_files WHERE nolt_id IS NULL AND "
                                   "(pending_until < ? OR (? = 1 AND pending_until IS NULL))");
        query.bindAll(now, withoutDeadline);
        while (query.step()) {
            files.push_back(query.text(0));
        }
        auto drop = m_db->prepare("DELETE FROM stored_files WHERE file_id = ?");
        for (const auto &file : files) {
            // reset clears the previous id before the next is bound; on the first pass it does
            // nothing.
            drop.reset();
            drop.bindAll(file);
            drop.run();
        }
        // Links go once used or when expires is below now; grants only by expiry.
        auto purge = m_db->prepare("DELETE FROM upload_links WHERE expires < ? OR used = 1");
        purge.bindAll(now);
        purge.run();
        auto grants = m_db->prepare("DELETE FROM download_grants WHERE expires < ?");
        grants.bindAll(now);
        grants.run();
    });
    return files;
}
