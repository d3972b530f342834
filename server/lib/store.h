#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "database.h"
#include "server_options.h"

// What a user may do with a Nolt.
enum class Role { None, Shared, Owner };

struct UserRecord {
    std::string userId, firstName, lastName;
    bool isRegistered = false, isInvited = false;
};
struct PasswordRecord {
    std::string firstName, lastName, hash, salt;
    int iterations = 0;
};
struct OrgRecord {
    std::string orgId, name, description;
};
struct MemberRecord {
    UserRecord user;
    std::string permissions; // comma-separated
};
struct LicenseRecord {
    std::string licenseId;
    int64_t revision = 0;
    std::string orgId, title, body, hash, creator, timestamp;
    bool isRequired = false;
};
struct NoltRecord {
    std::string noltId, orgId, name, createdBy, description, hash, hashSha1, creationTimestamp;
    std::optional<std::string> fileId;
    bool nameIsPublic = false, descriptionIsPublic = false;
    int64_t downloads = 0, headerDownloads = 0, objectCount = 0, objectSize = 0;
};
struct ObjectRecord {
    std::string objectId, storeId, path, name, description, mimeType, hash, encryptedHash,
        encryptionType, sealedParameters;
    int64_t length = 0, offset = 0, keyRequests = 0;
    bool compressed = false, isPublic = false, allowExtraction = false;
};
struct EventRecord {
    std::string eventId, noltId, timestamp;
    std::optional<std::string> objectId, userId, ipAddress, message;
    std::string severity, eventType;
    std::optional<std::string> countryCode, countryName, regionName, cityName;
    double latitude = 0, longitude = 0;
    std::optional<std::string> zipCode, fileType;
};
struct UploadLinkRecord {
    std::string tokenHash, userId;
    int64_t expires = 0;
    bool used = false;
};
struct StoredFileRecord {
    std::string fileId, sha1, fileName, contentType, uploadedBy, uploadedAt;
    int64_t length = 0;
    std::optional<std::string> noltId;
    std::optional<int64_t> pendingUntil;
};
struct GrantRecord {
    std::string grantId, fileId, noltId, userId;
    int64_t expires = 0;
};
template <typename T> struct Page {
    std::vector<T> items;
    int64_t total = 0;
};

// The server's data: the schema with its migrations, and every statement run on it. Each
// method is one question or change; transaction() makes several into one.
class Store {
public:
    explicit Store(std::unique_ptr<Database> database);

    // Brings the schema up to date with the migrations not applied yet.
    void migrate();

    template <typename F> auto transaction(F &&work) {
        return m_db->transaction(std::forward<F>(work));
    }

    // ---- users and sign-in (store_people.cpp)
    std::optional<PasswordRecord> password(const std::string &userId);
    bool isRegistered(const std::string &userId);
    // The caller shares an organisation with the user, or owns a Nolt shared with them.
    bool knowsUser(const std::string &callerId, const std::string &userId);
    std::optional<UserRecord> user(const std::string &userId);
    void putUser(const std::string &userId, const std::string &firstName,
                 const std::string &lastName, const std::string &hash, const std::string &salt,
                 int iterations);
    void addUserIfMissing(const std::string &userId);
    void markInvited(const std::string &userId);

    // ---- organisations, members, licences, feedback (store_people.cpp)
    void putOrg(const std::string &orgId, const std::string &name, const std::string &description);
    bool orgExists(const std::string &orgId);
    void setMember(const std::string &orgId, const std::string &userId,
                   const std::string &permissions);
    std::optional<std::string> memberPermissions(const std::string &orgId,
                                                 const std::string &userId);
    Page<OrgRecord> orgsOf(const std::string &userId, int64_t skip, int64_t limit);
    std::vector<MemberRecord> members(const std::string &orgId);
    bool mayCreateNolts(const std::string &userId);
    // revision < 0: the newest.
    std::optional<LicenseRecord> license(const std::string &licenseId, int64_t revision = -1);
    Page<std::string> orgLicenseIds(const std::string &orgId, int64_t skip, int64_t limit);
    bool licenseInOrg(const std::string &licenseId, const std::string &orgId);
    // Adds the next revision; nothing when the id belongs to another organisation.
    std::optional<int64_t> addLicenseRevision(const LicenseRecord &license);
    std::vector<std::string> noltsWithLicense(const std::string &licenseId);
    int64_t feedbackSince(const std::string &userId, const std::string &since);
    void addFeedback(const std::string &userId, const std::string &receivedAt,
                     const std::string &record);
    void putPlace(const std::string &address, const Place &place, bool replace);
    std::optional<Place> place(const std::string &address);

    // ---- Nolts, objects, sharing, signatures, events (store_nolts.cpp)
    bool noltExists(const std::string &noltId);
    Role roleOf(const std::string &noltId, const std::string &userId);
    std::optional<NoltRecord> nolt(const std::string &noltId);
    std::vector<std::string> noltLicenseIds(const std::string &noltId);
    bool hasSignedAll(const std::string &noltId, const std::string &userId);
    Page<std::string> noltIdsOf(const std::string &userId, bool owned, int64_t skip, int64_t limit);
    void insertNolt(const NoltRecord &nolt);
    void addPerson(const std::string &noltId, const std::string &userId, bool owner);
    void removeSharedPeople(const std::string &noltId);
    std::vector<std::string> people(const std::string &noltId, bool owners);
    void insertObject(const std::string &noltId, int position, const ObjectRecord &object);
    void attachRequiredLicenses(const std::string &noltId, const std::string &orgId);
    void updateNolt(const std::string &noltId, const std::string &name,
                    const std::string &description, bool nameIsPublic, bool descriptionIsPublic);
    // Removes the Nolt and all that belongs to it; answers its stored files.
    std::vector<std::string> deleteNolt(const std::string &noltId);
    std::vector<ObjectRecord> objects(const std::string &noltId);
    std::optional<ObjectRecord> object(const std::string &noltId, const std::string &objectId);
    bool updateObject(const std::string &noltId, const ObjectRecord &object);
    void countKeyRequest(const std::string &noltId, const std::string &objectId);
    bool licenseFitsNolt(const std::string &licenseId, const std::string &noltId);
    void addNoltLicense(const std::string &noltId, const std::string &licenseId);
    std::optional<std::string> signedAt(const std::string &noltId, const std::string &licenseId,
                                        int64_t revision, const std::string &userId);
    // False when this revision was signed before.
    bool addSignature(const std::string &noltId, const std::string &licenseId, int64_t revision,
                      const std::string &userId, const std::string &signedAt);
    void addEvent(const EventRecord &event);
    void addEvents(const std::vector<EventRecord> &events);
    Page<EventRecord> events(const std::string &noltId, int64_t skip, int64_t limit);

    // ---- the object store's records (store_files.cpp)
    uint64_t pendingUploadBytes(const std::string &userId);
    int64_t openUploadLinks(const std::string &userId, int64_t now);
    void addUploadLink(const std::string &uploadId, const UploadLinkRecord &link);
    std::optional<UploadLinkRecord> uploadLink(const std::string &uploadId);
    void spendUploadLink(const std::string &uploadId);
    void addStoredFile(const StoredFileRecord &file);
    std::optional<StoredFileRecord> storedFile(const std::string &fileId);
    bool isStoredFile(const std::string &fileId);
    // Ties an uploaded file to its Nolt; answers the file it replaces, if any.
    std::optional<std::string> hostFile(const std::string &noltId, const std::string &fileId);
    void countDownload(const std::string &noltId);
    void addGrant(const GrantRecord &grant);
    std::optional<GrantRecord> grant(const std::string &grantId, const std::string &fileId);
    // Removes uploads no Nolt registered before their deadline (withoutDeadline: those kept
    // without one too), spent or expired links and grants. Answers the files to delete.
    std::vector<std::string> takeExpiredUploads(int64_t now, bool withoutDeadline);

    // ---- sign-in and uploads under way, shared by every instance (store_shared.cpp)
    void addChallenge(const std::string &answer, int64_t expires);
    bool isChallengeOpen(const std::string &answer, int64_t now);
    // Removes the answer; true when it was open.
    bool spendChallenge(const std::string &answer, int64_t now);
    // Failed sign-ins of the account and when the last was (milliseconds since 1970).
    std::optional<std::pair<int, int64_t>> signInFailures(const std::string &userId);
    // Counts a failure; failures older than forgetAfterMs are forgotten first.
    void addSignInFailure(const std::string &userId, int64_t nowMs, int64_t forgetAfterMs);
    void clearSignInFailures(const std::string &userId);
    // Holds `length` bytes of the user's pending share for an upload under way; false (and
    // nothing held) when stored unregistered uploads and uploads under way would pass `cap`.
    bool startUpload(const std::string &uploadId, const std::string &userId, uint64_t length,
                     uint64_t cap, int64_t now);
    void endUpload(const std::string &uploadId);
    bool isUploadUnderWay(const std::string &uploadId);
    // Forgets expired challenges, old failures, and uploads under way that an instance which
    // ended without finishing them left behind.
    void forgetStaleSignInsAndUploads(int64_t now, int64_t failuresBeforeMs, int64_t uploadsBefore);

    Database &database() { return *m_db; }

private:
    std::string dialect(const char *sql) const;

    std::unique_ptr<Database> m_db;
};
