// The endpoint operations of ApiService: each builds its path, sends it through the common
// request shape and reads the answer into its record.
#include "api/api_service.h"
#include "api/event_page_guard.h"
#include "api/jwt_payload.h"
#include "exceptions/api_service_exception.h"
#include "exceptions/halvora_exception.h"
#include "l10n/error_texts.h"
#include "models/add_licenses_dto.h"
#include "models/login_response.h"
#include "models/set_permissions_dto.h"
#include "models/wire_fields.h"
#include "models/wire_json.h"

#include <QJsonObject>
#include <QUuid>

#include <cstdio>

namespace {

// These are the accepted status sets for _call. An accepted 404 or 202 returns its response, and
// the caller tells it apart by statusCode.
const QList<int> kOk{200};
const QList<int> kOkOrNotFound{200, 404};
const QList<int> kOkOrAccepted{200, 202};
// The organisation licences asked for at once.
constexpr qint64 kLicensePage = 5000;

QCborValue parseBody(const ApiResponse &response) {
    // json is true, so an answer that names no charset is read as UTF-8 whatever its Content-Type
    // says.
    return parseWireJson(response.text(true));
}

template <class T> T readRecord(const ApiResponse &response) {
    return wire::Record<T>::read(wire::FieldPlace{T::kRecordName, ""}, parseBody(response));
}

template <class T> QList<T> readList(const ApiResponse &response) {
    return wire::RecordList<T>::read(wire::FieldPlace{T::kRecordName, ""}, parseBody(response));
}

// A claim of the token: "" when absent or null, a type error when not text.
QString claim(const QJsonObject &claims, const QString &name) {
    // Example: {"FirstName": null} and a missing FirstName both give "", while {"FirstName": 7}
    // throws TypeError.
    const QJsonValue value = claims.value(name);
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isString())
        throw TypeError(QStringLiteral("The token's claim \"%1\" is not text").arg(name),
                        ErrorTexts::unreadableToken());
    return value.toString();
}

void printLine(const QString &line) {
    // Flushed at once so progress lines appear while requests are still running, even when stdout
    // is a pipe.
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

} // namespace

// ---- Sign-in, organisation and users.

QCoro::Task<> ApiService::login(LoginRequest request) {
    const ApiResponse response = co_await _sendRequest(
        QStringLiteral("POST"), QUrl(m_baseUrl + QStringLiteral("/api/v1/auth/login")),
        request.toJson());
    if (response.statusCode != 200)
        throw ApiServiceException(response.statusCode, response.text(),
                                  QStringLiteral("Failed to login"), ErrorTexts::actionSignIn());

    const QCborValue body = parseBody(response);
    const QCborMap map = body.toMap();
    const auto present = [&](const char *key) {
        const QCborValue value = map.value(QLatin1String(key));
        return !value.isUndefined() && !value.isNull();
    };
    // Checked before fromJson: a body that is not an object, or whose jwt or user_id is absent or
    // null, fails here as an unreadable answer.
    if (!body.isMap() || !present("jwt") || !present("user_id"))
        throw GeneralError(QStringLiteral("Invalid response data: Missing required fields"),
                           ErrorTexts::unreadableAnswer());
    const LoginResponse login = LoginResponse::fromJson(map);

    // The token must be saved before getMyOrgs and getUserPermissions below, because each request
    // reads its bearer token from the session.
    co_await m_session.save(QStringLiteral("token"), login.jwt);
    // User id and names come from the token's claims, not from the answer's user_id field.
    const QJsonObject claims = decodeJwtPayload(login.jwt);
    const QString userId = claim(claims, QStringLiteral("UserId"));
    const QString firstName = claim(claims, QStringLiteral("FirstName"));
    const QString lastName = claim(claims, QStringLiteral("LastName"));
    co_await m_session.save(QStringLiteral("userId"), userId);
    co_await m_session.save(QStringLiteral("firstName"), firstName);
    co_await m_session.save(QStringLiteral("lastName"), lastName);

    const PaginatedDto<OrgDto> orgs = co_await getMyOrgs();
    // The first organisation of a single page of up to 50 becomes the active one. With none, orgId
    // and orgName are saved empty.
    const QString orgId = orgs.data.isEmpty() ? QString() : orgs.data.first().orgId;
    const QString orgName = orgs.data.isEmpty() ? QString() : orgs.data.first().name;
    co_await m_session.save(QStringLiteral("orgId"), orgId);
    co_await m_session.save(QStringLiteral("orgName"), orgName);
    // A fresh random UUID per sign-in, written without braces.
    co_await m_session.save(QStringLiteral("sessionId"),
                            QUuid::createUuid().toString(QUuid::WithoutBraces));

    // getUserPermissions reads orgId and userId from the session, so it runs only after both are
    // saved and only when an organisation exists.
    if (!orgId.isEmpty()) {
        const UserPermissionsDto permissions = co_await getUserPermissions();
        co_await m_session.saveList(orgId + QStringLiteral("_permissions"),
                                    permissions.permissions);
    }
    // Emitted once, after the session and any permissions are saved.
    emit changed();
}

QCoro::Task<> ApiService::logout() {
    // Each key is deleted in turn, awaited, before the signals go out, so listeners see an emptied
    // session.
    for (const char *key :
         {"token", "sessionId", "userId", "email", "orgId", "orgName", "firstName", "lastName"})
        co_await m_session.deleteKey(QString::fromLatin1(key));
    // What was fetched for the previous user (the organisation's members, a Nolt being opened)
    // is dropped on this.
    emit signedOut();
    emit changed();
}

// No session values go into this path; the request still carries whatever token the session holds.
QCoro::Task<ResetPasswordChallengeResponse> ApiService::requestPasswordResetChallenge() {
    const ApiResponse response = co_await _call(
        QStringLiteral("GET"), QStringLiteral("/api/v1/auth/work-challenge"), std::nullopt, kOk,
        QStringLiteral("Failed to request password reset challenge"),
        ErrorTexts::actionPasswordReset());
    co_return readRecord<ResetPasswordChallengeResponse>(response);
}

QCoro::Task<UserDto> ApiService::getUserDetails(QString userId) {
    const ApiResponse response = co_await _call(
        QStringLiteral("GET"), QStringLiteral("/api/v1/auth/users/") + pathSegment(userId),
        std::nullopt, kOkOrNotFound, QStringLiteral("Failed to load user"),
        ErrorTexts::actionLoadUser());
    // A user the server does not know yields a UserDto holding only the asked-for id, rather than
    // an error.
    if (response.statusCode == 404) {
        UserDto unknown;
        unknown.userId = userId;
        co_return unknown;
    }
    co_return readRecord<UserDto>(response);
}

QCoro::Task<PaginatedDto<OrgDto>> ApiService::getMyOrgs() {
    // Only the first 50 organisations are asked for, with no further paging.
    const ApiResponse response = co_await _call(
        QStringLiteral("GET"), QStringLiteral("/api/v1/orgs?skip=0&limit=50"), std::nullopt, kOk,
        QStringLiteral("Failed to fetch Orgs"), ErrorTexts::actionLoadOrganizations());
    co_return readRecord<PaginatedDto<OrgDto>>(response);
}

QCoro::Task<UserPermissionsDto> ApiService::getUserPermissions() {
    const std::optional<QString> orgId = co_await getOrgId();
    const std::optional<QString> userId = co_await getUserId();
    // An org or user id missing from the session is sent as the segment null.
    const ApiResponse response =
        co_await _call(QStringLiteral("GET"),
                       QStringLiteral("/api/v1/orgs/%1/users/%2/permissions")
                           .arg(pathSegment(orgId), pathSegment(userId)),
                       std::nullopt, kOk, QStringLiteral("Failed to load user permissions"),
                       ErrorTexts::actionLoadPermissions());
    co_return readRecord<UserPermissionsDto>(response);
}

QCoro::Task<QList<UserWithPermissionsDto>> ApiService::getOrgUsers() {
    const std::optional<QString> orgId = co_await getOrgId();
    const ApiResponse response = co_await _call(
        QStringLiteral("GET"), QStringLiteral("/api/v1/orgs/%1/users").arg(pathSegment(orgId)),
        std::nullopt, kOk, QStringLiteral("Failed to fetch org users"),
        ErrorTexts::actionLoadUsers());
    co_return readList<UserWithPermissionsDto>(response);
}

QCoro::Task<> ApiService::addUser(QString userId, QStringList permissions, bool sendInvite) {
    const std::optional<QString> orgId = co_await getOrgId();
    SetPermissionsDto body;
    body.permissions = permissions;
    body.sendInvite = sendInvite;
    // The permissions and sendInvite travel as the JSON body of a PUT to the user's path within
    // the organisation.
    co_await _call(
        QStringLiteral("PUT"),
        QStringLiteral("/api/v1/orgs/%1/users/%2").arg(pathSegment(orgId), pathSegment(userId)),
        body.toJson(), kOk, QStringLiteral("Failed to register user in org"),
        ErrorTexts::actionSaveUser());
}

// ---- Registration and catalogue.

QCoro::Task<PaginatedDto<LicenseDto>> ApiService::getOrgLicenses() {
    const std::optional<QString> orgId = co_await getOrgId();
    const QString path = QStringLiteral("/api/v1/orgs/%1/licenses").arg(pathSegment(orgId));
    // One page of 5,000 is asked for; a server that answers fewer than its total_count (it may
    // cap its pages) is asked again from where its answer ended, until every licence is in or a
    // page comes back empty.
    PaginatedDto<LicenseDto> all;
    const UserText action = ErrorTexts::actionLoadOrganizationLicenses();
    for (;;) {
        // skip is the number of licences gathered so far, so each request resumes where the
        // previous answer ended.
        const qint64 skip = all.data.size();
        const QString pathAndQuery =
            path + QStringLiteral("?skip=%1&limit=%2").arg(skip).arg(kLicensePage);
        const ApiResponse response =
            co_await _call(QStringLiteral("GET"), pathAndQuery, std::nullopt, kOk,
                           QStringLiteral("Failed to fetch org licenses"), action);
        const PaginatedDto<LicenseDto> page = readRecord<PaginatedDto<LicenseDto>>(response);
        all.data.append(page.data);
        // totalCount follows the latest page, so a total that changes between pages takes the last
        // answer's value.
        all.totalCount = page.totalCount;
        // Example: a total_count of 12,000 and a server capping pages at 5,000 gives requests at
        // skip 0, 5,000 and 10,000. The last brings 2,000, reaching 12,000, and the loop ends. An
        // empty page also ends it, so an overstated total_count cannot loop forever.
        if (page.data.isEmpty() || all.data.size() >= page.totalCount)
            break;
    }
    // count reports the licences actually gathered, which can differ from totalCount when a page
    // came back empty early.
    all.count = all.data.size();
    co_return all;
}

QCoro::Task<> ApiService::registerNolt(RegisterNoltDto nolt) {
    // Registration succeeds only on 200, and the answer body is not read.
    co_await _call(QStringLiteral("POST"), QStringLiteral("/api/v1/nolts/register"), nolt.toJson(),
                   kOk, QStringLiteral("Failed to register NOLT"),
                   ErrorTexts::actionRegisterNolt());
}

QCoro::Task<GetNoltDto> ApiService::getNoltDetails(QString noltId) {
    const ApiResponse response = co_await _call(
        QStringLiteral("GET"), QStringLiteral("/api/v1/nolts/") + pathSegment(noltId), std::nullopt,
        kOk, QStringLiteral("Failed to load NOLT details"), ErrorTexts::actionLoadNolt());
    co_return readRecord<GetNoltDto>(response);
}

QCoro::Task<> ApiService::updateNolt(UpdateNoltDto update, QString noltId) {
    // update is sent as the PUT body to the Nolt's own path, the same path getNoltDetails reads.
    co_await _call(QStringLiteral("PUT"), QStringLiteral("/api/v1/nolts/") + pathSegment(noltId),
                   update.toJson(), kOk, QStringLiteral("Failed to update NOLT"),
                   ErrorTexts::actionUpdateNolt());
}

QCoro::Task<> ApiService::deleteNolt(QString noltId) {
    // DELETE carries no body, and only 200 counts as deleted.
    co_await _call(QStringLiteral("DELETE"), QStringLiteral("/api/v1/nolts/") + pathSegment(noltId),
                   std::nullopt, kOk, QStringLiteral("Failed to delete NOLT"),
                   ErrorTexts::actionDeleteNolt());
}

QCoro::Task<PaginatedDto<GetNoltDto>> ApiService::getOwnedNolts(qint64 skip) {
    // Fixed page sizes: 5 owned Nolts per page here and 10 shared ones in getNoltsSharedWithMe.
    // Callers pass only the offset.
    const ApiResponse response = co_await _call(
        QStringLiteral("GET"), QStringLiteral("/api/v1/nolts/owned?skip=%1&limit=5").arg(skip),
        std::nullopt, kOk, QStringLiteral("Failed to fetch Nolts"), ErrorTexts::actionLoadNolts());
    co_return readRecord<PaginatedDto<GetNoltDto>>(response);
}

QCoro::Task<PaginatedDto<GetNoltDto>> ApiService::getNoltsSharedWithMe(qint64 skip) {
    const ApiResponse response = co_await _call(
        QStringLiteral("GET"), QStringLiteral("/api/v1/nolts/shared?skip=%1&limit=10").arg(skip),
        std::nullopt, kOk, QStringLiteral("Failed to fetch Nolts"), ErrorTexts::actionLoadNolts());
    co_return readRecord<PaginatedDto<GetNoltDto>>(response);
}

QCoro::Task<QList<ObjectInfoDto>> ApiService::getNoltObjects(QString noltId) {
    const ApiResponse response = co_await _call(
        QStringLiteral("GET"), QStringLiteral("/api/v1/nolts/%1/objects").arg(pathSegment(noltId)),
        std::nullopt, kOk, QStringLiteral("Failed to fetch NOLT objects"),
        ErrorTexts::actionLoadFiles());
    // The answer is a bare JSON list, so it is read with readList rather than as a paginated
    // record.
    co_return readList<ObjectInfoDto>(response);
}

QCoro::Task<> ApiService::updateNoltObject(UpdateObjectDto update, QString noltId,
                                           QString objectId) {
    co_await _call(QStringLiteral("PUT"),
                   QStringLiteral("/api/v1/nolts/%1/objects/%2")
                       .arg(pathSegment(noltId), pathSegment(objectId)),
                   update.toJson(), kOk, QStringLiteral("Failed to update NOLT object"),
                   ErrorTexts::actionUpdateFile());
}

// Both ids are percent-encoded into separate segments of the key's path under the Nolt.
QCoro::Task<KeyResponseDto> ApiService::getObjectKey(QString noltId, QString objectId) {
    const ApiResponse response =
        co_await _call(QStringLiteral("GET"),
                       QStringLiteral("/api/v1/nolts/%1/objects/%2/key")
                           .arg(pathSegment(noltId), pathSegment(objectId)),
                       std::nullopt, kOk, QStringLiteral("Failed to fetch object key"),
                       ErrorTexts::actionLoadKey());
    co_return readRecord<KeyResponseDto>(response);
}

QCoro::Task<QList<GetNoltLicenseDto>> ApiService::getNoltLicenses(QString noltId) {
    const ApiResponse response = co_await _call(
        QStringLiteral("GET"), QStringLiteral("/api/v1/nolts/%1/licenses").arg(pathSegment(noltId)),
        std::nullopt, kOk, QStringLiteral("Failed to fetch NOLT licenses"),
        ErrorTexts::actionLoadLicenses());
    co_return readList<GetNoltLicenseDto>(response);
}

// All ids go in one POST as an AddLicensesDto body.
QCoro::Task<> ApiService::addLicenses(QString noltId, QStringList licenseIds) {
    AddLicensesDto body;
    body.licenseIds = licenseIds;
    co_await _call(QStringLiteral("POST"),
                   QStringLiteral("/api/v1/nolts/%1/licenses").arg(pathSegment(noltId)),
                   body.toJson(), kOk, QStringLiteral("Failed to set licenses"),
                   ErrorTexts::actionSetLicenses());
}

QCoro::Task<> ApiService::signLicense(QString noltId, QString licenseId, qint64 revision) {
    // The revision goes in the query, and the body is the literal JSON null. 202 Accepted counts
    // as success as well as 200.
    co_await _call(QStringLiteral("POST"),
                   QStringLiteral("/api/v1/nolts/%1/licenses/%2/sign?revision=%3")
                       .arg(pathSegment(noltId), pathSegment(licenseId), QString::number(revision)),
                   QByteArrayLiteral("null"), kOkOrAccepted,
                   QStringLiteral("Failed to sign the license"), ErrorTexts::actionSignLicense());
}

QCoro::Task<SharedWithDto> ApiService::getNoltOwners(QString noltId) {
    const ApiResponse response = co_await _call(
        QStringLiteral("GET"), QStringLiteral("/api/v1/nolts/%1/owners").arg(pathSegment(noltId)),
        std::nullopt, kOk, QStringLiteral("Failed to get shared with"),
        ErrorTexts::actionLoadSharing());
    co_return readRecord<SharedWithDto>(response);
}

// Same answer shape as getNoltOwners but read from shared_with; both report failure with the same
// texts.
QCoro::Task<SharedWithDto> ApiService::getSharedWith(QString noltId) {
    const ApiResponse response = co_await _call(
        QStringLiteral("GET"),
        QStringLiteral("/api/v1/nolts/%1/shared_with").arg(pathSegment(noltId)), std::nullopt, kOk,
        QStringLiteral("Failed to get shared with"), ErrorTexts::actionLoadSharing());
    co_return readRecord<SharedWithDto>(response);
}

QCoro::Task<> ApiService::updateSharedWith(UpdateSharedWithDto update, QString noltId) {
    // Changes go by POST to the same path getSharedWith reads from.
    co_await _call(QStringLiteral("POST"),
                   QStringLiteral("/api/v1/nolts/%1/shared_with").arg(pathSegment(noltId)),
                   update.toJson(), kOk, QStringLiteral("Failed to update shared with"),
                   ErrorTexts::actionUpdateSharing());
}

QCoro::Task<PaginatedDto<EventModel>> ApiService::getNoltEvents(QString noltId) {
    static constexpr int kLimit = 50;
    PaginatedDto<EventModel> result;
    // The guard sees each page with its offset and decides whether it is taken. When it refuses,
    // the events gathered so far are returned.
    EventPageGuard guard;
    qint64 skip = 0;
    for (;;) {
        const auto page = co_await getNoltEventsPage(noltId, skip, kLimit);
        printLine(QStringLiteral("Fetched %1 events").arg(page.data.size()));
        // A refused page is dropped, not appended, and the total printed counts only the pages
        // taken before it.
        if (!guard.accept(page.data, skip)) {
            printLine(QStringLiteral("No more events found. Stopping fetch."));
            printLine(QStringLiteral("Total events fetched: %1").arg(result.data.size()));
            co_return result;
        }
        result.data.append(page.data);
        // count follows the latest accepted page's own count, not the length of result.data.
        result.count = page.count;
        // skip advances by the requested 50, not by the page's length, giving offsets 0, 50, 100
        // and so on.
        skip += kLimit;
    }
}

QCoro::Task<PaginatedDto<EventModel>> ApiService::getNoltEventsPage(QString noltId, qint64 skip,
                                                                    qint64 limit) {
    printLine(QStringLiteral("Fetching events: skip=%1, limit=%2").arg(skip).arg(limit));
    // Uses _sendRequest directly so the status can be printed before ApiServiceException is thrown
    // for anything other than 200.
    const ApiResponse response = co_await _sendRequest(
        QStringLiteral("GET"),
        QUrl(m_baseUrl + QStringLiteral("/api/v1/nolts/") + pathSegment(noltId) +
             QStringLiteral("/events?skip=%1&limit=%2").arg(skip).arg(limit)));
    if (response.statusCode != 200) {
        printLine(QStringLiteral("API Error: %1").arg(response.statusCode));
        throw ApiServiceException(response.statusCode, response.text(),
                                  QStringLiteral("Failed to fetch events"),
                                  ErrorTexts::actionLoadEvents());
    }
    co_return readRecord<PaginatedDto<EventModel>>(response);
}

QCoro::Task<> ApiService::submitFeedback(FeedbackModel feedback) {
    // Feedback is posted as JSON, and only 200 counts as sent.
    co_await _call(QStringLiteral("POST"), QStringLiteral("/api/v1/feedback"), feedback.toJson(),
                   kOk, QStringLiteral("Failed to submit feedback"),
                   ErrorTexts::actionSendFeedback());
}
