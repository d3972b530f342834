#pragma once

#include "services/session_storage.h"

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

    // Sends one request of the common shape: `body` is JSON text (absent is sent as null for
    // POST and PUT). Transport failures throw GeneralError "Request failed: ...".
    QCoro::Task<ApiResponse> _sendRequest(QString method, QUrl uri,
                                          std::optional<QByteArray> body = std::nullopt);

    // A value inserted into a path as one segment; an absent value becomes "null".
    static QString pathSegment(const std::optional<QString> &value);

signals:
    void changed();

protected:
    // Sends `method` to base URL + `pathAndQuery` and answers the response when its status is
    // one of `successCodes`; throws ApiServiceException(message, status, body) otherwise.
    QCoro::Task<ApiResponse> _call(QString method, QString pathAndQuery,
                                   std::optional<QByteArray> body, QList<int> successCodes,
                                   QString failureMessage);
    // Applies the TLS trust and HTTP settings every request of this client shares.
    void prepare(QNetworkRequest &request) const;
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
