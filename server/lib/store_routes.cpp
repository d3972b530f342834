// The object store: single-use upload links, streamed uploads checked by length and SHA-1,
// registration of a stored file with its Nolt, and signed, short-lived download links.
#include <cerrno>
#include <filesystem>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <QJsonObject>

#include "background_file_writer.h"
#include "halvora_server.h"
#include "json_body.h"
#include "server_crypto.h"

namespace fs = std::filesystem;

namespace {

// Converts the std::string values put into the JSON replies.
QString q(const std::string &text) {
    return QString::fromStdString(text);
}

// Only echoed as bucketId in the upload-link and upload replies.
const char *kBucketId = "halvora-nolts";
// An upload that ends after its link expired may still be registered for this long.
constexpr int64_t kRegistrationGraceSeconds = 60;
// Size of each read from the request body and each block handed to the writer.
constexpr size_t kStreamChunk = 1024 * 1024;

// Owns a file descriptor.
struct FileHandle {
    // -1 means no descriptor; the destructor closes only non-negative ones, so wrapping a failed
    // open() is harmless.
    int fd = -1;
    explicit FileHandle(int f)
        : fd(f) {}
    ~FileHandle() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    // Not copyable, so the descriptor is closed once.
    FileHandle(const FileHandle &) = delete;
    FileHandle &operator=(const FileHandle &) = delete;
};

} // namespace

// Holds a user's share of the pending uploads while one arrives: uploaded files that no Nolt
// registered yet, and uploads under way, may not pass the cap together.
class HalvoraServer::PendingUpload {
public:
    // Adds this user's stored bytes not yet tied to a Nolt, the bytes of their uploads under way
    // and this upload's length, and refuses with 429 above maxPendingUploadBytes. With a 100 MB
    // cap, 60 MB stored and 30 MB in flight, a 20 MB upload makes 110 and is refused; a 10 MB one
    // is reserved. The database total is read before the mutex is taken; only the in-flight
    // counter is changed under it.
    PendingUpload(HalvoraServer &server, std::string userId, uint64_t length)
        : m_server(server)
        , m_userId(std::move(userId))
        , m_length(length) {
        uint64_t stored = 0;
        {
            auto query = server.m_db->prepare("SELECT TOTAL(length) FROM stored_files "
                                              "WHERE uploaded_by = ? AND nolt_id IS NULL");
            query.bindAll(m_userId);
            query.step();
            // TOTAL gives 0.0 rather than NULL when nothing matches, so a user with nothing
            // pending reads as 0.
            stored = static_cast<uint64_t>(query.real(0));
        }
        std::lock_guard lock(server.m_uploadMutex);
        uint64_t &inFlight = server.m_uploadsInFlight[m_userId];
        if (stored + inFlight + length > server.m_options.maxPendingUploadBytes) {
            throw HttpError(429, "too many uploaded bytes wait for registration; register or "
                                 "let them expire first");
        }
        // The reservation stands until the destructor gives it back.
        inFlight += length;
    }
    // The constructor either reserved under this user's entry or threw, so the entry exists here.
    // Erasing at zero keeps the map to users with uploads under way.
    ~PendingUpload() {
        std::lock_guard lock(m_server.m_uploadMutex);
        auto it = m_server.m_uploadsInFlight.find(m_userId);
        it->second -= m_length;
        if (it->second == 0) {
            m_server.m_uploadsInFlight.erase(it);
        }
    }
    PendingUpload(const PendingUpload &) = delete;
    PendingUpload &operator=(const PendingUpload &) = delete;

private:
    HalvoraServer &m_server;
    std::string m_userId;
    uint64_t m_length;
};

// Issues a single-use upload link after two checks: the caller holds create_nolt in some
// organisation (the same comma-wrapped LIKE as Store::mayCreateNolts), and has fewer than
// maxOpenUploadLinks unused, unexpired links. Only the token's SHA-256 is stored, so the token in
// this reply is its only copy.
void HalvoraServer::handleUploadLink(Call &call) {
    const std::string uploadId = server_crypto::randomHex(16);
    const std::string token = server_crypto::randomHex(32);
    {
        auto allowed = m_db->prepare("SELECT 1 FROM org_members WHERE user_id = ? AND "
                                     "(',' || permissions || ',') LIKE '%,create_nolt,%'");
        allowed.bindAll(call.user->userId);
        if (!allowed.step()) {
            throw HttpError(403, "permission \"create_nolt\" is required");
        }
        auto unused = m_db->prepare(
            "SELECT COUNT(*) FROM upload_links WHERE user_id = ? AND used = 0 AND expires >= ?");
        // A link whose expires equals now still counts as open, matching handleUpload, which
        // refuses only expires < now.
        unused.bindAll(call.user->userId, now());
        unused.step();
        if (unused.integer(0) >= m_options.maxOpenUploadLinks) {
            throw HttpError(429, "too many unused upload links; use or let some expire first");
        }
    }
    {
        auto insert = m_db->prepare("INSERT INTO upload_links (upload_id, token_hash, user_id, "
                                    "expires, used) VALUES (?, ?, ?, ?, 0)");
        insert.bindAll(uploadId, server_crypto::sha256Hex(token), call.user->userId,
                       now() + m_options.uploadLinkLifetimeSeconds);
        insert.run();
    }
    sendJson(call, QJsonObject{{"authorizationToken", q(token)},
                               {"bucketId", kBucketId},
                               {"uploadUrl", q(baseUrl() + "/b2/upload/" + uploadId)}});
}

void HalvoraServer::handleUpload(Call &call, const std::string &uploadId) {
    const auto &req = call.req;
    const std::string token = req.header("Authorization");
    std::string userId;
    int64_t linkExpires = 0;
    m_db->transaction([&] {
        auto query = m_db->prepare(
            "SELECT token_hash, user_id, expires, used FROM upload_links WHERE upload_id = ?");
        query.bindAll(uploadId);
        // An unknown upload id and a wrong token get the same 401, and the hashes are compared in
        // constant time.
        if (!query.step() ||
            !server_crypto::constantTimeEquals(query.text(0), server_crypto::sha256Hex(token))) {
            throw HttpError(401, "bad upload authorization token");
        }
        userId = query.text(1);
        linkExpires = query.integer(2);
        // Expiry and use are checked only after the token matched, so these details are disclosed
        // only to the token holder.
        if (linkExpires < now() || query.integer(3) != 0) {
            throw HttpError(401, "the upload link has expired or was used");
        }
        // The link is spent as soon as an upload starts, whatever its outcome.
        auto spend = m_db->prepare("UPDATE upload_links SET used = 1 WHERE upload_id = ?");
        spend.bindAll(uploadId);
        spend.run();
    });
    const std::string expectedSha1 = req.header("X-Bz-Content-Sha1");
    const std::string fileName = req.header("X-Bz-File-Name");
    std::string contentType = req.header("Content-Type");
    // The digest must be exactly 40 lower-case hex characters, so it can be compared as text with
    // the computed one below.
    if (expectedSha1.size() != 40 ||
        expectedSha1.find_first_not_of("0123456789abcdef") != std::string::npos) {
        throw HttpError(400, "X-Bz-Content-Sha1 must be a lower-case SHA-1 digest");
    }
    // Names of 1 to 1024 bytes are accepted; empty and overlong names get the same 400.
    if (fileName.empty() || fileName.size() > 1024) {
        throw HttpError(400, "X-Bz-File-Name is required");
    }
    // The declared length is needed before reading, both for the size cap and for the quota
    // reservation.
    if (!req.contentLength) {
        throw HttpError(411, "Content-Length is required");
    }
    const uint64_t expectedLength = *req.contentLength;
    if (expectedLength > m_options.maxUploadBytes) {
        throw HttpError(413, "the file is too large");
    }
    // Reserved before any byte is written. It is released when this function returns or throws; on
    // success that is after the stored_files row exists, so the bytes never go uncounted in
    // between.
    const PendingUpload pending(*this, userId, expectedLength);

    const std::string fileId = server_crypto::randomHex(20);
    // Written under incoming/ and renamed only after verification, so no file sits under its final
    // name until it passed the length and SHA-1 checks.
    const fs::path partial = fs::path(m_objectsDir) / "incoming" / (fileId + ".part");
    const fs::path final = fs::path(m_objectsDir) / fileId;
    // O_EXCL refuses an existing path, so a repeated random id fails instead of overwriting; 0600
    // keeps the file readable only by the server's user.
    FileHandle out(::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (out.fd < 0) {
        throw std::runtime_error("cannot create " + partial.string());
    }
    server_crypto::Sha1Stream sha1;
    uint64_t received = 0;
    // Set true only when the stream ends cleanly with a 0-byte read; a negative read leaves it
    // false.
    bool complete = false;
    int writeError = 0;
    {
        // Three threads share the work: the connection's receives (and decrypts) the body, this
        // one hashes it, and the writer's writes it to disk in 1 MiB blocks.
        BackgroundFileWriter writer(out.fd, nullptr);
        std::vector<char> buffer(kStreamChunk);
        for (;;) {
            // A request without a body stream reads as an immediate end with 0 bytes, which passes
            // only if Content-Length was 0.
            const std::ptrdiff_t n =
                req.bodyStream ? req.bodyStream->read(buffer.data(), buffer.size()) : 0;
            if (n <= 0) {
                complete = n == 0;
                break;
            }
            received += static_cast<uint64_t>(n);
            sha1.update(buffer.data(), static_cast<size_t>(n));
            // A false return means the writer failed; reading stops and the cause is taken from
            // error() below.
            if (!writer.append(buffer.data(), static_cast<size_t>(n))) {
                break;
            }
        }
        // finish() flushes the remaining blocks; if it fails the upload counts as incomplete. The
        // writer is destroyed at the closing brace, before out closes the descriptor.
        if (complete && !writer.finish()) {
            complete = false;
        }
        writeError = writer.error();
    }
    std::error_code ignored;
    // Write errors are checked before length and hash: a full disk or quota gives 507, any other
    // error a server error. Each failing path removes the partial file.
    if (writeError != 0) {
        fs::remove(partial, ignored);
        if (writeError == ENOSPC || writeError == EDQUOT) {
            throw HttpError(507, "no room left to store the upload");
        }
        throw std::runtime_error("cannot write an uploaded file");
    }
    // If 1000 bytes were declared and the stream ended after 800, this gives 400 and the partial
    // file is removed.
    if (!complete || received != expectedLength) {
        fs::remove(partial, ignored);
        throw HttpError(400, "the upload ended before Content-Length bytes arrived");
    }
    const std::string actualSha1 = sha1.finalHex();
    if (actualSha1 != expectedSha1) {
        fs::remove(partial, ignored);
        throw HttpError(400, "the SHA-1 of the upload does not match X-Bz-Content-Sha1");
    }
    // The throwing overload of rename: a failure here leaves the .part file in incoming/ and no
    // database row.
    fs::rename(partial, final);
    if (contentType.empty()) {
        contentType = "application/octet-stream";
    }
    {
        // pending_until is in the same seconds as link expiry, which handleRegisterUpload compares
        // with now(). With a link expiring at 1000, an upload finished at 990 keeps 1000; one
        // finished at 1010 gets 1070.
        auto insert = m_db->prepare(
            "INSERT INTO stored_files (file_id, sha1, length, file_name, content_type, "
            "uploaded_by, uploaded_at, nolt_id, pending_until) VALUES (?, ?, ?, ?, ?, ?, ?, NULL, "
            "?)");
        // Removed unless a Nolt registers it before the link expires (or soon after an upload
        // that outlasted its link).
        insert.bindAll(fileId, actualSha1, int64_t(received), fileName, contentType, userId,
                       nowIso(),
                       linkExpires >= now() ? linkExpires : now() + kRegistrationGraceSeconds);
        insert.run();
    }
    // contentMd5 is empty because only SHA-1 is computed.
    sendJson(call, QJsonObject{{"accountId", "halvora"},
                               {"action", "upload"},
                               {"bucketId", kBucketId},
                               {"contentLength", qint64(received)},
                               {"contentMd5", ""},
                               {"contentSha1", q(actualSha1)},
                               {"contentType", q(contentType)},
                               {"fileId", q(fileId)},
                               {"fileName", q(fileName)}});
}

// Ties an uploaded file to a Nolt. The body's keys are checked before the role, so a malformed
// body gets its error before a non-owner gets 403. Someone else's file and a file past
// pending_until both give 404, like an unknown id.
void HalvoraServer::handleRegisterUpload(Call &call, const std::string &noltId) {
    const Role role = requireNolt(call, noltId);
    const QJsonObject body = json_body::parseObject(call.body);
    json_body::requireOnlyKeys(body, {"file_id", "sha1"}, "RegisterUploadDto");
    const std::string fileId = json_body::string(body, "file_id");
    const std::string sha1 = json_body::string(body, "sha1");
    if (role != Role::Owner) {
        throw HttpError(403, "only an owner may upload this Nolt");
    }
    std::string previous;
    {
        m_db->transaction([&] {
            // The expiry test runs in SQL against the same now() used when pending_until was set.
            auto file = m_db->prepare("SELECT sha1, uploaded_by, nolt_id, pending_until < ? "
                                      "FROM stored_files WHERE file_id = ?");
            file.bindAll(now(), fileId);
            if (!file.step() || file.text(1) != call.user->userId || file.integer(3) != 0) {
                throw HttpError(404, "no such uploaded file");
            }
            if (!file.isNull(2)) {
                throw HttpError(409, "the file belongs to a Nolt already");
            }
            auto nolt = m_db->prepare("SELECT hashsha1, file_id FROM nolts WHERE nolt_id = ?");
            nolt.bindAll(noltId);
            nolt.step();
            // The given SHA-1 must equal both the stored file's and the Nolt's hashsha1, so only
            // content matching the Nolt's registered hash can be hosted.
            if (sha1 != file.text(0) || sha1 != nolt.text(0)) {
                throw HttpError(400, "the SHA-1 does not match the registered Nolt");
            }
            previous = nolt.isNull(1) ? std::string() : nolt.text(1);
            auto tie = m_db->prepare(
                "UPDATE stored_files SET nolt_id = ?, pending_until = NULL WHERE file_id = ?");
            tie.bindAll(noltId, fileId);
            tie.run();
            auto host = m_db->prepare("UPDATE nolts SET file_id = ? WHERE nolt_id = ?");
            host.bindAll(fileId, noltId);
            host.run();
            // The replaced file's row goes inside the transaction and its bytes only after commit,
            // so the database never references a file already removed.
            if (!previous.empty()) {
                auto drop = m_db->prepare("DELETE FROM stored_files WHERE file_id = ?");
                drop.bindAll(previous);
                drop.run();
            }
        });
    }
    if (!previous.empty()) {
        std::error_code ignored;
        // Removal errors are ignored; nothing in the database refers to this file any longer.
        fs::remove(fs::path(m_objectsDir) / previous, ignored);
    }
    // Success sends only status 200, with no body.
    call.res.status = 200;
}

// HMAC-SHA256 under m_linkKey over fileId, expires and grantId joined by newlines; handleDownload
// recomputes it from the URL. Changing the fields, their order or the separator invalidates every
// link already issued.
std::string HalvoraServer::downloadSignature(const std::string &fileId, int64_t expires,
                                             const std::string &grantId) const {
    const std::string mac = server_crypto::hmacSha256(
        m_linkKey, fileId + "\n" + std::to_string(expires) + "\n" + grantId);
    return server_crypto::toHex(reinterpret_cast<const unsigned char *>(mac.data()), mac.size());
}

// A download link names a grant: who it was issued to and for which Nolt, so that it stops
// working as soon as that person's access ends.
void HalvoraServer::handleDownloadLink(Call &call, const std::string &noltId) {
    // A refusal is logged as an event before the 403.
    const Role role = requireNolt(call, noltId);
    if (role == Role::None) {
        addEvent(call, noltId, "NoltDownload", false, "Download refused");
        throw HttpError(403, "no access to this Nolt");
    }
    // Each request makes a new grant, so every link traces to one user and one Nolt.
    const std::string grantId = server_crypto::randomHex(16);
    const int64_t expires = now() + m_options.downloadLinkLifetimeSeconds;
    std::string fileId;
    // Finding the hosted file, counting the download, storing the grant and logging the event
    // happen in one transaction; downloads counts links issued, not completed transfers.
    m_db->transaction([&] {
        auto query = m_db->prepare("SELECT file_id FROM nolts WHERE nolt_id = ?");
        query.bindAll(noltId);
        if (!query.step() || query.isNull(0)) {
            throw HttpError(404, "this Nolt is not hosted");
        }
        fileId = query.text(0);
        auto count = m_db->prepare("UPDATE nolts SET downloads = downloads + 1 WHERE nolt_id = ?");
        count.bindAll(noltId);
        count.run();
        auto grant = m_db->prepare("INSERT INTO download_grants (grant_id, file_id, nolt_id, "
                                   "user_id, expires) VALUES (?, ?, ?, ?, ?)");
        grant.bindAll(grantId, fileId, noltId, call.user->userId, expires);
        grant.run();
        addEvent(call, noltId, "NoltDownload", true, "Download link issued");
    });
    // expires, grant and signature travel as query parameters that handleDownload checks.
    sendJson(call, QJsonObject{{"download_url",
                                q(baseUrl() + "/b2/download/" + fileId +
                                  "?expires=" + std::to_string(expires) + "&grant=" + grantId +
                                  "&signature=" + downloadSignature(fileId, expires, grantId))}});
}

void HalvoraServer::handleDownload(Call &call, const std::string &fileId) {
    const auto &req = call.req;
    const std::string expiresText = req.param("expires");
    const std::string grantId = req.param("grant");
    const std::string signature = req.param("signature");
    // expires must be 1 to 12 digits before stoll runs, and the || chain reaches stoll only for
    // such text, so it cannot throw or overflow. The signature is checked before expiry, so an
    // edited expiry fails as a bad signature.
    if (expiresText.empty() || expiresText.size() > 12 ||
        expiresText.find_first_not_of("0123456789") != std::string::npos ||
        !server_crypto::constantTimeEquals(
            signature, downloadSignature(fileId, std::stoll(expiresText), grantId))) {
        throw HttpError(403, "bad download signature");
    }
    // Only checked once the signature has shown this value is authentic.
    if (std::stoll(expiresText) < now()) {
        throw HttpError(403, "the download link has expired");
    }
    std::string noltId;
    std::string userId;
    {
        // A valid signature is not enough: the grant row must also exist for this file, so
        // deleting the row revokes its links.
        auto grant =
            m_db->prepare("SELECT nolt_id, user_id FROM download_grants WHERE grant_id = ? AND "
                          "file_id = ?");
        grant.bindAll(grantId, fileId);
        if (!grant.step()) {
            throw HttpError(403, "the download link is no longer valid");
        }
        noltId = grant.text(0);
        userId = grant.text(1);
    }
    // Access as it is now, not as it was when the link was issued.
    if (roleOf(noltId, userId) == Role::None || !isRegistered(userId)) {
        throw HttpError(403, "access to this Nolt has ended");
    }
    std::string contentType;
    {
        // The file must still belong to the grant's Nolt; replacing a Nolt's file deletes the old
        // row, so links to it then give 404.
        auto query = m_db->prepare("SELECT content_type FROM stored_files WHERE file_id = ? AND "
                                   "nolt_id = ?");
        query.bindAll(fileId, noltId);
        if (!query.step()) {
            throw HttpError(404, "no such file");
        }
        contentType = query.text(0);
    }
    // Opened now: a file removed later keeps streaming from its open handle.
    auto file = std::make_shared<FileHandle>(
        ::open((fs::path(m_objectsDir) / fileId).c_str(), O_RDONLY | O_CLOEXEC));
    if (file->fd < 0) {
        throw HttpError(404, "no such file");
    }
    // Seeking to the end gives the size; the position is not used later because reads use pread
    // with explicit offsets.
    const off_t size = ::lseek(file->fd, 0, SEEK_END);
    if (size < 0) {
        throw std::runtime_error("cannot read a stored file");
    }
    // Read front to back: a larger read-ahead keeps it streaming.
    ::posix_fadvise(file->fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    call.res.status = 200;
    // The lambda holds the shared_ptr, keeping the descriptor open while the stream callback
    // lives. pread is retried on EINTR; its result, including 0 at end of file, short reads and -1
    // on other errors, is returned as is.
    call.res.setStream(static_cast<uint64_t>(size), contentType,
                       [file](uint64_t offset, char *buffer, size_t length) -> std::ptrdiff_t {
                           for (;;) {
                               const ssize_t got =
                                   ::pread(file->fd, buffer, length, static_cast<off_t>(offset));
                               if (got >= 0 || errno != EINTR) {
                                   return got;
                               }
                           }
                       });
}
