/*
 * Serves the upload and download endpoints for stored Nolt files. An upload link is a random id
 * plus a token whose SHA-256 alone is stored. upload() spends the link in a transaction, checks
 * the headers, reserves the user's pending bytes with PendingUpload, then streams the body through
 * a SHA-1 hash into an ObjectStore upload, committing and recording the file only when the length
 * and hash match. registerUpload() attaches such a file to a Nolt and deletes the bytes of the
 * file it replaces. downloadLink() records a grant and signs file id, expiry and grant id with an
 * HMAC; download() checks the signature, the expiry, the grant and current access before streaming
 * the file.
 */
#include "object_store_area.h"

#include <cerrno>
#include <memory>
#include <vector>

#include "json_body.h"
#include "server_crypto.h"

namespace {

QString q(const std::string &text) {
    return QString::fromStdString(text);
}

const char *kBucketId = "halvora-nolts";
// An upload that ends after its link expired may still be registered for this long.
constexpr int64_t kRegistrationGraceSeconds = 60;
// Size of each body read, and of the one buffer reused for all of them.
constexpr size_t kStreamChunk = 1024 * 1024;

} // namespace

// Holds a user's share of the pending uploads while one arrives: uploaded files that no Nolt
// registered yet, and uploads under way on any instance, may not pass the cap together.
class ObjectStoreArea::PendingUpload {
public:
    PendingUpload(Store &store, const std::string &fileId, const std::string &userId,
                  uint64_t length, uint64_t cap)
        : m_store(store)
        , m_fileId(fileId) {
        // If this throws, the constructor never completes, so the destructor does not call
        // endUpload for a reservation that was never made.
        if (!store.startUpload(fileId, userId, length, cap, ServerContext::now())) {
            throw HttpError(429, "too many uploaded bytes wait for registration; register or "
                                 "let them expire first");
        }
    }
    // Releases the reservation on every exit from upload(), including exceptions. Errors are
    // swallowed because a destructor that throws during unwinding terminates the program.
    ~PendingUpload() {
        try {
            m_store.endUpload(m_fileId);
        } catch (const std::exception &) {
            // Forgotten by the sweep after a while.
        }
    }
    PendingUpload(const PendingUpload &) = delete;
    PendingUpload &operator=(const PendingUpload &) = delete;

private:
    Store &m_store;
    std::string m_fileId;
};

void ObjectStoreArea::addRoutes(RouteTable &routes) {
    using Caller = RouteTable::Caller;
    routes.add("GET", "/api/v1/nolts/upload_link", [this](Call &c) { uploadLink(c); });
    // Uploads go to disk as they arrive; the handler sets their limits.
    routes.add(
        "POST", "/b2/upload/{upload}", [this](Call &c) { upload(c); }, Caller::Anyone,
        HandlerLane::Stream, true);
    routes.add("POST", "/api/v1/nolts/{nolt}/register_upload",
               [this](Call &c) { registerUpload(c); });
    routes.add("GET", "/api/v1/nolts/{nolt}/downloads/download_link",
               [this](Call &c) { downloadLink(c); });
    routes.add(
        "GET", "/b2/download/{file}", [this](Call &c) { download(c); }, Caller::Anyone);
}

void ObjectStoreArea::uploadLink(Call &call) {
    Store &store = m_context.store;
    const std::string uploadId = server_crypto::randomHex(16);
    const std::string token = server_crypto::randomHex(32);
    if (!store.mayCreateNolts(call.userId())) {
        throw HttpError(403, "permission \"create_nolt\" is required");
    }
    // The comparison is >=, so with a limit of 5 a user with 4 open links gets a fifth and one
    // with 5 is refused.
    if (store.openUploadLinks(call.userId(), ServerContext::now()) >=
        m_context.options.maxOpenUploadLinks) {
        throw HttpError(429, "too many unused upload links; use or let some expire first");
    }
    // Only the token's hash is kept; the plain token appears once, in this response.
    store.addUploadLink(uploadId, UploadLinkRecord{server_crypto::sha256Hex(token), call.userId(),
                                                   ServerContext::now() +
                                                       m_context.options.uploadLinkLifetimeSeconds,
                                                   false});
    call.sendJson(QJsonObject{{"authorizationToken", q(token)},
                              {"bucketId", kBucketId},
                              {"uploadUrl", q(m_context.baseUrl + "/b2/upload/" + uploadId)}});
}

void ObjectStoreArea::upload(Call &call) {
    const auto &req = call.req;
    const std::string &uploadId = call.arg("upload");
    const std::string token = req.header("Authorization");
    Store &store = m_context.store;
    // Checking and spending the link in one transaction means two uploads with the same link
    // cannot both pass.
    const UploadLinkRecord link = store.transaction([&] {
        const auto link = store.uploadLink(uploadId);
        if (!link ||
            !server_crypto::constantTimeEquals(link->tokenHash, server_crypto::sha256Hex(token))) {
            throw HttpError(401, "bad upload authorization token");
        }
        if (link->expires < ServerContext::now() || link->used) {
            throw HttpError(401, "the upload link has expired or was used");
        }
        // The link is spent as soon as an upload starts, whatever its outcome.
        store.spendUploadLink(uploadId);
        return *link;
    });
    const std::string expectedSha1 = req.header("X-Bz-Content-Sha1");
    const std::string fileName = req.header("X-Bz-File-Name");
    std::string contentType = req.header("Content-Type");
    // Exactly 40 characters, lower-case hex only; an upper-case digest is refused.
    if (expectedSha1.size() != 40 ||
        expectedSha1.find_first_not_of("0123456789abcdef") != std::string::npos) {
        throw HttpError(400, "X-Bz-Content-Sha1 must be a lower-case SHA-1 digest");
    }
    if (fileName.empty() || fileName.size() > 1024) {
        throw HttpError(400, "X-Bz-File-Name is required");
    }
    // The exact length is needed both to reserve pending bytes up front and to check that the
    // whole body arrived.
    if (!req.contentLength) {
        throw HttpError(411, "Content-Length is required");
    }
    const uint64_t expectedLength = *req.contentLength;
    if (expectedLength > m_context.options.maxUploadBytes) {
        throw HttpError(413, "the file is too large");
    }
    const std::string fileId = server_crypto::randomHex(20);
    // Declared before out, so out is destroyed first, deleting an uncommitted partial file, and
    // only then is the reservation released.
    const PendingUpload pending(store, fileId, link.userId, expectedLength,
                                m_context.options.maxPendingUploadBytes);

    const std::unique_ptr<ObjectStore::Upload> out = m_context.objects.create(fileId);
    server_crypto::Sha1Stream sha1;
    uint64_t received = 0;
    bool complete = false;
    // Three threads share the work: the connection's receives (and decrypts) the body, this one
    // hashes it, and the store's writer writes it out in 1 MiB blocks.
    std::vector<char> buffer(kStreamChunk);
    for (;;) {
        const std::ptrdiff_t n =
            req.bodyStream ? req.bodyStream->read(buffer.data(), buffer.size()) : 0;
        // n == 0 is a clean end and n < 0 a read error. A missing body stream counts as an empty
        // body, which only passes when Content-Length is 0.
        if (n <= 0) {
            complete = n == 0;
            break;
        }
        received += static_cast<uint64_t>(n);
        sha1.update(buffer.data(), static_cast<size_t>(n));
        // A false append means the write failed; error() below tells why.
        if (!out->append(buffer.data(), static_cast<size_t>(n))) {
            break;
        }
    }
    // finish() runs only after a clean end of the body.
    if (complete && !out->finish()) {
        complete = false;
    }
    const int writeError = out->error();
    // Write errors are checked before the length, so a full disk or quota gives 507 rather than
    // 400.
    if (writeError != 0) {
        if (writeError == ENOSPC || writeError == EDQUOT) {
            throw HttpError(507, "no room left to store the upload");
        }
        throw std::runtime_error("cannot write an uploaded file");
    }
    // A body longer than Content-Length is refused too, because received must equal it exactly.
    if (!complete || received != expectedLength) {
        throw HttpError(400, "the upload ended before Content-Length bytes arrived");
    }
    const std::string actualSha1 = sha1.finalHex();
    if (actualSha1 != expectedSha1) {
        throw HttpError(400, "the SHA-1 of the upload does not match X-Bz-Content-Sha1");
    }
    // Any throw before this point drops the upload without commit, so no file is left behind.
    out->commit();
    if (contentType.empty()) {
        contentType = "application/octet-stream";
    }
    // Removed unless a Nolt registers it before the link expires (or soon after an upload that
    // outlasted its link).
    const int64_t now = ServerContext::now();
    // With a link expiring at 1000 and an upload finishing at 1030, the file stays pending until
    // 1090.
    store.addStoredFile(
        StoredFileRecord{fileId, actualSha1, fileName, contentType, link.userId,
                         ServerContext::nowIso(), int64_t(received), std::nullopt,
                         link.expires >= now ? link.expires : now + kRegistrationGraceSeconds});
    call.sendJson(QJsonObject{{"accountId", "halvora"},
                              {"action", "upload"},
                              {"bucketId", kBucketId},
                              {"contentLength", qint64(received)},
                              {"contentMd5", ""},
                              {"contentSha1", q(actualSha1)},
                              {"contentType", q(contentType)},
                              {"fileId", q(fileId)},
                              {"fileName", q(fileName)}});
}

void ObjectStoreArea::registerUpload(Call &call) {
    const std::string &noltId = call.arg("nolt");
    const Role role = m_context.requireNolt(call, noltId);
    const QJsonObject body = call.jsonBody();
    json_body::requireOnlyKeys(body, {"file_id", "sha1"}, "RegisterUploadDto");
    const std::string fileId = json_body::string(body, "file_id");
    const std::string sha1 = json_body::string(body, "sha1");
    if (role != Role::Owner) {
        throw HttpError(403, "only an owner may upload this Nolt");
    }
    Store &store = m_context.store;
    // hostFile returns the file id the Nolt used before, if any.
    const auto previous = store.transaction([&] {
        const auto file = store.storedFile(fileId);
        // An expired pending file, another user's file and a missing one all give the same 404.
        if (!file || file->uploadedBy != call.userId() ||
            (file->pendingUntil && *file->pendingUntil < ServerContext::now())) {
            throw HttpError(404, "no such uploaded file");
        }
        if (file->noltId) {
            throw HttpError(409, "the file belongs to a Nolt already");
        }
        const auto nolt = store.nolt(noltId);
        // The given SHA-1 must match both the uploaded file and the hash recorded for the Nolt.
        if (!nolt || sha1 != file->sha1 || sha1 != nolt->hashSha1) {
            throw HttpError(400, "the SHA-1 does not match the registered Nolt");
        }
        return store.hostFile(noltId, fileId);
    });
    if (previous) {
        // The replaced file's bytes are deleted only after the transaction succeeded; a failed
        // transaction throws before this point.
        m_context.objects.remove(*previous);
    }
    call.ok();
}

std::string ObjectStoreArea::downloadSignature(const std::string &fileId, int64_t expires,
                                               const std::string &grantId) const {
    // Any change to the file id, the expiry or the grant id yields a different signature.
    const std::string mac = server_crypto::hmacSha256(
        m_context.secrets.linkKey, fileId + "\n" + std::to_string(expires) + "\n" + grantId);
    return server_crypto::toHex(reinterpret_cast<const unsigned char *>(mac.data()), mac.size());
}

// A download link names a grant: who it was issued to and for which Nolt, so that it stops
// working as soon as that person's access ends.
void ObjectStoreArea::downloadLink(Call &call) {
    const std::string &noltId = call.arg("nolt");
    const Role role = m_context.requireNolt(call, noltId);
    if (role == Role::None) {
        // The refusal is recorded as an event before the 403.
        m_context.addEvent(call, noltId, "NoltDownload", false, "Download refused");
        throw HttpError(403, "no access to this Nolt");
    }
    const std::string grantId = server_crypto::randomHex(16);
    const int64_t expires = ServerContext::now() + m_context.options.downloadLinkLifetimeSeconds;
    Store &store = m_context.store;
    // Counting, the grant and the event happen together; an unhosted Nolt counts no download.
    const std::string fileId = store.transaction([&] {
        const auto nolt = store.nolt(noltId);
        if (!nolt || !nolt->fileId) {
            throw HttpError(404, "this Nolt is not hosted");
        }
        store.countDownload(noltId);
        store.addGrant(GrantRecord{grantId, *nolt->fileId, noltId, call.userId(), expires});
        m_context.addEvent(call, noltId, "NoltDownload", true, "Download link issued");
        return *nolt->fileId;
    });
    call.sendJson(QJsonObject{
        {"download_url",
         q(m_context.baseUrl + "/b2/download/" + fileId + "?expires=" + std::to_string(expires) +
           "&grant=" + grantId + "&signature=" + downloadSignature(fileId, expires, grantId))}});
}

void ObjectStoreArea::download(Call &call) {
    const auto &req = call.req;
    const std::string &fileId = call.arg("file");
    const std::string expiresText = req.param("expires");
    const std::string grantId = req.param("grant");
    const std::string signature = req.param("signature");
    // At most 12 digits and no other characters, so std::stoll never sees bad input or overflows;
    // the signature is checked before the expiry.
    if (expiresText.empty() || expiresText.size() > 12 ||
        expiresText.find_first_not_of("0123456789") != std::string::npos ||
        !server_crypto::constantTimeEquals(
            signature, downloadSignature(fileId, std::stoll(expiresText), grantId))) {
        throw HttpError(403, "bad download signature");
    }
    if (std::stoll(expiresText) < ServerContext::now()) {
        throw HttpError(403, "the download link has expired");
    }
    Store &store = m_context.store;
    // The grant must match both its id and this file id.
    const auto grant = store.grant(grantId, fileId);
    if (!grant) {
        throw HttpError(403, "the download link is no longer valid");
    }
    // Access as it is now, not as it was when the link was issued.
    if (store.roleOf(grant->noltId, grant->userId) == Role::None ||
        !store.isRegistered(grant->userId)) {
        throw HttpError(403, "access to this Nolt has ended");
    }
    const auto file = store.storedFile(fileId);
    // The file's record must still exist and belong to the grant's Nolt.
    if (!file || file->noltId != grant->noltId) {
        throw HttpError(404, "no such file");
    }
    const std::shared_ptr<ObjectStore::Reader> reader = m_context.objects.open(fileId);
    if (!reader) {
        throw HttpError(404, "no such file");
    }
    call.res.status = 200;
    // The lambda holds the reader, keeping its descriptor open until streaming ends, even if the
    // file is removed meanwhile.
    call.res.setStream(reader->size(), file->contentType,
                       [reader](uint64_t offset, char *buffer, size_t length) {
                           return reader->read(offset, buffer, length);
                       });
}
