/*
 * Implements the checks and helpers that request handlers share through one ServerContext. These
 * issue and verify signed bearer tokens, use the store to decide whether a caller belongs to an
 * organisation or may see a Nolt, mark invitations, and write events stamped with the caller's
 * place. Failed checks throw HttpError with 401, 403 or 404. Tokens are signed with
 * secrets.tokenKey, and a token with a valid signature is still refused once its user is no longer
 * registered in the store.
 */
#include "server_context.h"

#include <algorithm>
#include <chrono>

#include <QDateTime>

#include "json_body.h"
#include "server_crypto.h"

namespace {

QString q(const std::string &text) {
    return QString::fromStdString(text);
}

std::optional<std::string> unlessEmpty(const std::string &text) {
    return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

} // namespace

// Whole seconds since the Unix epoch; a token's iat and exp are in this unit.
int64_t ServerContext::now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string ServerContext::nowIso() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
}

// Each byte passes through unsigned char, so bytes above 127 never reach std::tolower as negative
// values; the conversion works byte by byte and is not Unicode-aware.
std::string ServerContext::lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::vector<std::string> ServerContext::lowerAll(std::vector<std::string> texts) {
    for (auto &text : texts) {
        text = lowerCase(std::move(text));
    }
    return texts;
}

// Only checks for an '@' and a length of at most 320; the address is not checked any further.
bool ServerContext::looksLikeAddress(const std::string &userId) {
    return userId.find('@') != std::string::npos && userId.size() <= 320;
}

// Builds a compact JWT: the base64url header and payload joined by '.', then the base64url
// HMAC-SHA256 of that text under secrets.tokenKey. exp is iat plus options.tokenLifetimeSeconds.
std::string ServerContext::issueToken(const User &user) const {
    const int64_t issued = now();
    QJsonObject header{{"alg", "HS256"}, {"typ", "JWT"}};
    QJsonObject payload{{"UserId", q(user.userId)},
                        {"FirstName", q(user.firstName)},
                        {"LastName", q(user.lastName)},
                        {"iat", qint64(issued)},
                        {"exp", qint64(issued + options.tokenLifetimeSeconds)}};
    const std::string signingInput = server_crypto::base64UrlEncode(json_body::toText(header)) +
                                     "." +
                                     server_crypto::base64UrlEncode(json_body::toText(payload));
    return signingInput + "." +
           server_crypto::base64UrlEncode(
               server_crypto::hmacSha256(secrets.tokenKey, signingInput));
}

std::optional<User> ServerContext::verifyToken(const std::string &token) {
    const size_t first = token.find('.');
    const size_t second = first == std::string::npos ? first : token.find('.', first + 1);
    // Exactly two dots are required, so "a.b" and "a.b.c.d" are both refused before any decoding.
    if (second == std::string::npos || token.find('.', second + 1) != std::string::npos) {
        return std::nullopt;
    }
    const std::string signingInput = token.substr(0, second);
    std::string signature;
    // The signature is checked before the header or payload is decoded or parsed, so text without
    // a valid signature never reaches the JSON parser; for a signature of the right length, the
    // comparison takes the same time wherever it differs.
    if (!server_crypto::base64UrlDecode(token.substr(second + 1), signature) ||
        !server_crypto::constantTimeEquals(
            signature, server_crypto::hmacSha256(secrets.tokenKey, signingInput))) {
        return std::nullopt;
    }
    std::string headerText;
    std::string payloadText;
    if (!server_crypto::base64UrlDecode(token.substr(0, first), headerText) ||
        !server_crypto::base64UrlDecode(token.substr(first + 1, second - first - 1), payloadText)) {
        return std::nullopt;
    }
    try {
        const QJsonObject header = json_body::parseObject(headerText);
        const QJsonObject payload = json_body::parseObject(payloadText);
        // A token is refused from the second its exp equals now, and any alg other than HS256 is
        // refused even though the signature has already passed.
        if (json_body::string(header, "alg") != "HS256" ||
            json_body::integer(payload, "exp") <= now()) {
            return std::nullopt;
        }
        User user{json_body::string(payload, "UserId"), json_body::string(payload, "FirstName"),
                  json_body::string(payload, "LastName")};
        // A user who no longer has an account loses access at once.
        if (!store.isRegistered(user.userId)) {
            return std::nullopt;
        }
        return user;
    } catch (const BodyError &) {
        // Parse errors reported as BodyError become a missing user rather than an exception.
        return std::nullopt;
    }
}

void ServerContext::requireUser(Call &call) {
    const std::string header = call.req.header("Authorization");
    const std::string prefix = "Bearer ";
    // The prefix is matched case-sensitively at the very start; a header without it leaves
    // call.user untouched.
    if (header.rfind(prefix, 0) == 0) {
        call.user = verifyToken(header.substr(prefix.size()));
    }
    if (!call.user) {
        throw HttpError(401, "a valid bearer token is required");
    }
}

std::vector<std::string> ServerContext::splitPermissions(const std::string &text) {
    std::vector<std::string> out;
    size_t start = 0;
    // Cuts at each comma without trimming: "" gives no entries, "a,,b" gives {"a","","b"}, and a
    // trailing comma adds nothing, so "a," gives {"a"}.
    while (start < text.size()) {
        const size_t comma = text.find(',', start);
        out.push_back(
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    return out;
}

std::string ServerContext::joinPermissions(const std::vector<std::string> &permissions) {
    std::string out;
    for (const auto &permission : permissions) {
        // Puts commas only between entries, so {"a","b"} gives "a,b".
        out += (out.empty() ? "" : ",") + permission;
    }
    return out;
}

void ServerContext::requireOrgPermission(const Call &call, const std::string &orgId,
                                         const char *permission) {
    // Membership is checked first: a missing permission text means not a member, even when
    // permission is null.
    const auto text = store.memberPermissions(orgId, call.userId());
    if (!text) {
        throw HttpError(403, "not a member of this organisation");
    }
    const auto permissions = splitPermissions(*text);
    // Permissions must match exactly as stored, with no case folding or trimming.
    if (permission &&
        std::find(permissions.begin(), permissions.end(), permission) == permissions.end()) {
        throw HttpError(403, std::string("permission \"") + permission + "\" is required");
    }
}

Role ServerContext::requireNolt(const Call &call, const std::string &noltId) {
    if (!store.noltExists(noltId)) {
        throw HttpError(404, "no such Nolt");
    }
    // Existence is checked before the role, so an unknown Nolt gives 404 to every caller.
    return store.roleOf(noltId, call.userId());
}

// The reference server sends no mail: an invitation is the mark a user record carries. People
// not known yet get a record of their own, as adding them to an organisation gives them. What
// is no address (a sharing list takes any text) gets no record and no invitation.
void ServerContext::markInvited(const std::vector<std::string> &userIds) {
    for (const auto &userId : userIds) {
        // Entries without an '@', or longer than 320 characters, are skipped without error.
        if (looksLikeAddress(userId)) {
            store.markInvited(userId);
        }
    }
}

Place ServerContext::placeOf(const std::string &address) {
    // A place stored for the address wins; otherwise loopback callers get options.defaultPlace and
    // all others an empty Place.
    if (auto place = store.place(address)) {
        return *place;
    }
    if (address.rfind("127.", 0) == 0 || address == "::1" || address == "::ffff:127.0.0.1") {
        return options.defaultPlace;
    }
    return Place{};
}

void ServerContext::addEvent(const Call &call, const std::string &noltId, const char *type,
                             bool granted, const std::string &message, const std::string &objectId,
                             const std::string &fileType) {
    const Place place = placeOf(call.address);
    EventRecord event;
    // 16 random bytes give a 32-character hex id.
    event.eventId = server_crypto::randomHex(16);
    event.noltId = noltId;
    event.timestamp = nowIso();
    // Empty strings here and in the place fields become absent values, while latitude and
    // longitude are copied as they are.
    event.objectId = unlessEmpty(objectId);
    // Calls without a signed-in user are recorded with an empty userId.
    event.userId = call.user ? call.user->userId : std::string();
    event.ipAddress = call.address;
    event.message = message;
    // A refused action is recorded as a Warning, a granted one as Information.
    event.severity = granted ? "Information" : "Warning";
    event.eventType = type;
    event.countryCode = unlessEmpty(place.countryCode);
    event.countryName = unlessEmpty(place.countryName);
    event.regionName = unlessEmpty(place.regionName);
    event.cityName = unlessEmpty(place.cityName);
    event.latitude = place.latitude;
    event.longitude = place.longitude;
    event.fileType = unlessEmpty(fileType);
    store.addEvent(event);
}
