#pragma once

#include "api/session_storage.h"
#include "jobs/cancel_token.h"
#include "l10n/user_text.h"
#include "models/b2_file_info_dto.h"
#include "models/download_link_dto.h"
#include "models/event_model.h"
#include "models/feedback_model.h"
#include "models/get_nolt_dto.h"
#include "models/get_nolt_license_dto.h"
#include "models/key_response_dto.h"
#include "models/license_dto.h"
#include "models/login_request.h"
#include "models/object_info_dto.h"
#include "models/org_dto.h"
#include "models/paginated_dto.h"
#include "models/register_nolt_dto.h"
#include "models/reset_password_challenge_response.h"
#include "models/shared_with_dto.h"
#include "models/update_nolt_dto.h"
#include "models/update_object_dto.h"
#include "models/update_shared_with_dto.h"
#include "models/upload_url_response_dto.h"
#include "models/user_dto.h"
#include "models/user_permissions_dto.h"
#include "models/user_with_permissions_dto.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class Navigator;
class PreferenceStore;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

// Progress of a transfer as a fraction from 0.0 to 1.0.
using ProgressCallback = std::function<void(double)>;
// Progress of a transfer in bytes: done so far and in all (0 while the length is not known).
using ByteProgressCallback = std::function<void(qint64 done, qint64 total)>;

// One answer of the server as the endpoint operations see it.
struct ApiResponse {
    int statusCode = 0;
    QByteArray contentType; // the Content-Type header, as received
    QByteArray rawBody;

    // The body as text, in the character set the content type names. Without one (or with
    // one this program does not know) a body that is JSON, by its content type or because
    // `json` says the endpoint answers JSON, is read as UTF-8, anything else as Latin-1.
    QString text(bool json = false) const;
};

// The one client of the organisation's server and of the object store. Every request
// goes through one long-lived network manager (connections are reused), carries the
// signed-in user's token and the program's user agent, and is verified against the
// system's trusted roots plus those of the PEM file named by HALVORA_CA_FILE.
class ApiService : public QObject {
    Q_OBJECT
public:
    static constexpr const char *kServerUrlPreference = "server_url";

    // `session` and `preferences` must outlive the service; `preferences` may be null
    // (nothing is read or stored then).
    ApiService(SessionStorage &session, PreferenceStore *preferences, QObject *parent = nullptr);
    ~ApiService() override;

    // Where a 401 answer sends the user; null until the application frame exists.
    void setNavigator(Navigator *navigator) { m_navigator = navigator; }

    // The base URL used when no preference is stored: HALVORA_SERVER_URL when set, otherwise
    // the value compiled in.
    static QString defaultBaseUrl();

    void setServerUrl(QString url);
    QCoro::Task<QString> getServerName();
    QString baseUrl() const { return m_baseUrl; }

    QString _getUserAgent() const;

    // Session accessors.
    QCoro::Task<std::optional<QString>> getToken();
    QCoro::Task<std::optional<QString>> getUserId();
    QCoro::Task<std::optional<QString>> getUserName();
    QCoro::Task<std::optional<QString>> getUserLastName();
    QCoro::Task<std::optional<QString>> getOrgId();
    QCoro::Task<std::optional<QString>> getOrgName();
    QCoro::Task<std::optional<QString>> getSessionId();
    QCoro::Task<std::optional<QStringList>> getOrgPermissions();

    // Sign-in, organisation and users.
    QCoro::Task<> login(LoginRequest request);
    QCoro::Task<> logout();
    QCoro::Task<ResetPasswordChallengeResponse> requestPasswordResetChallenge();
    QCoro::Task<UserDto> getUserDetails(QString userId);
    QCoro::Task<PaginatedDto<OrgDto>> getMyOrgs();
    QCoro::Task<UserPermissionsDto> getUserPermissions();
    QCoro::Task<QList<UserWithPermissionsDto>> getOrgUsers();
    QCoro::Task<> addUser(QString userId, QStringList permissions, bool sendInvite);

    // Registration and catalogue.
    // Every licence of the organisation, asked for page by page while the answers say more exist
    // (count: all of them).
    QCoro::Task<PaginatedDto<LicenseDto>> getOrgLicenses();
    QCoro::Task<> registerNolt(RegisterNoltDto nolt);
    QCoro::Task<GetNoltDto> getNoltDetails(QString noltId);
    QCoro::Task<> updateNolt(UpdateNoltDto update, QString noltId);
    QCoro::Task<> deleteNolt(QString noltId);
    QCoro::Task<PaginatedDto<GetNoltDto>> getOwnedNolts(qint64 skip);
    QCoro::Task<PaginatedDto<GetNoltDto>> getNoltsSharedWithMe(qint64 skip);
    QCoro::Task<QList<ObjectInfoDto>> getNoltObjects(QString noltId);
    QCoro::Task<> updateNoltObject(UpdateObjectDto update, QString noltId, QString objectId);
    QCoro::Task<KeyResponseDto> getObjectKey(QString noltId, QString objectId);
    QCoro::Task<QList<GetNoltLicenseDto>> getNoltLicenses(QString noltId);
    QCoro::Task<> addLicenses(QString noltId, QStringList licenseIds);
    QCoro::Task<> signLicense(QString noltId, QString licenseId, qint64 revision);
    QCoro::Task<SharedWithDto> getNoltOwners(QString noltId);
    QCoro::Task<SharedWithDto> getSharedWith(QString noltId);
    QCoro::Task<> updateSharedWith(UpdateSharedWithDto update, QString noltId);
    // Every event of the Nolt, read in pages of 50 until an empty page. A page that brings
    // nothing new and a history past AnswerLimits::kMaxEvents end it with AnswerLimitError.
    QCoro::Task<PaginatedDto<EventModel>> getNoltEvents(QString noltId);
    // One page of a Nolt's events (the report page reads page by page to show progress).
    QCoro::Task<PaginatedDto<EventModel>> getNoltEventsPage(QString noltId, qint64 skip,
                                                            qint64 limit);
    QCoro::Task<> submitFeedback(FeedbackModel feedback);

    // Object transfer.
    QCoro::Task<UploadUrlResponseDto> getUploadLink();
    // Streams the file at `filePath` to the object store, then registers it with the Nolt. A
    // cancel during the transfer aborts it (OperationCancelled); nothing is registered then.
    QCoro::Task<> uploadNolt(QString filePath, QString noltId, QString sha1,
                             UploadUrlResponseDto uploadLink, ProgressCallback onUploadProgress,
                             CancelToken cancel);
    // The same without a way to stop it. (No default argument for the token: g++ 12 destroys a
    // default argument's temporary twice inside a co_await expression when the call throws.)
    QCoro::Task<> uploadNolt(QString filePath, QString noltId, QString sha1,
                             UploadUrlResponseDto uploadLink,
                             ProgressCallback onUploadProgress = {}) {
        return uploadNolt(std::move(filePath), std::move(noltId), std::move(sha1),
                          std::move(uploadLink), std::move(onUploadProgress), CancelToken());
    }
    // The two steps of uploadNolt: the transfer, then its registration with the Nolt.
    QCoro::Task<B2FileInfoDto> _uploadFile(QString filePath, QString sha1,
                                           UploadUrlResponseDto uploadLink,
                                           ProgressCallback onUploadProgress, CancelToken cancel);
    QCoro::Task<> registerUpload(QString noltId, QString fileId, QString sha1);
    QCoro::Task<DownloadLinkDto> getDownloadLink(QString noltId);
    // The whole Nolt file in memory; for small files. Jobs use downloadNoltToFile.
    QCoro::Task<QByteArray> downloadNolt(QString noltId, ProgressCallback onProgress = {});
    // Streams the Nolt file into a temporary file beside `targetPath` and renames it over
    // `targetPath` only once it is complete and of the announced length. On failure the target
    // is left as it was and the temporary file is removed. Answers the number of bytes written.
    // A cancel aborts it with OperationCancelled, the target left as it was.
    QCoro::Task<qint64> downloadNoltToFile(QString noltId, QString targetPath,
                                           ProgressCallback onProgress = {});
    // The same reporting the bytes received and the announced length (0 while unknown).
    QCoro::Task<qint64> downloadNoltToFile(QString noltId, QString targetPath,
                                           ByteProgressCallback onProgress, CancelToken cancel);

    // The object-store name of an upload: "/incoming/" and the file's name without spaces;
    // characters other than letters, digits and "/._-~" percent-encoded as UTF-8.
    static QByteArray objectStoreFileName(const QString &filePath);

    // Sends one request of the common shape: `body` is JSON text (absent is sent as null for
    // POST and PUT). Transport failures throw GeneralError "Request failed: ..."; an answer
    // larger than AnswerLimits::kMaxJsonAnswerBytes is cut off with AnswerLimitError.
    QCoro::Task<ApiResponse> _sendRequest(QString method, QUrl uri,
                                          std::optional<QByteArray> body = std::nullopt);

    // A value inserted into a path as one segment; an absent value becomes "null".
    static QString pathSegment(const std::optional<QString> &value);
    // The same for a value that is present. (Binding a QString to the optional overload makes a
    // temporary optional, which g++ 12 destroys twice inside a co_await expression.)
    static QString pathSegment(const QString &value);

signals:
    // The signed-in session changed: after a sign-in and after a sign-out.
    void changed();
    // The session ended (a sign-out, or a 401 that signed the user out); sent before changed().
    void signedOut();

protected:
    // Sends `method` to base URL + `pathAndQuery` and answers the response when its status is
    // one of `successCodes`; throws ApiServiceException(message, status, body) otherwise, which
    // the user reads as `failure` (what could not be done) and the status.
    QCoro::Task<ApiResponse> _call(QString method, QString pathAndQuery,
                                   std::optional<QByteArray> body, QList<int> successCodes,
                                   QString failureMessage, UserText failure);
    // Applies the TLS trust and HTTP settings every request of this client shares.
    void prepare(QNetworkRequest &request) const;
    // Receives the body of a GET of `url` (an object-store link) chunk by chunk.
    QCoro::Task<qint64> _download(QUrl url, std::function<void(const QByteArray &)> sink,
                                  ByteProgressCallback onProgress, qint64 *announcedLength,
                                  CancelToken cancel);
    QNetworkAccessManager *network() const { return m_network; }
    SessionStorage &session() const { return m_session; }

private:
    void loadBaseUrl();
    QCoro::Task<> handleUnauthorized();

    SessionStorage &m_session;
    PreferenceStore *m_preferences;
    Navigator *m_navigator = nullptr;
    QNetworkAccessManager *m_network;
    QSslConfiguration m_sslConfiguration;
    QString m_baseUrl;
};
