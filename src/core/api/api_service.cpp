/*
 * Carries every request of the client over one QNetworkAccessManager. _call joins the base URL and
 * a path, and _sendRequest adds the token, user agent, TLS settings and headers. It then awaits
 * the reply as a coroutine and returns status, Content-Type and body as an ApiResponse, which
 * text() decodes later. The base URL is fixed at construction from the stored preference,
 * HALVORA_SERVER_URL or the compiled default, and setServerUrl changes and stores it. Session
 * values are read from SessionStorage on each call, and a 401 answer signs the user out before its
 * response is returned.
 */
#include "api/api_service.h"

#include "api/answer_limits.h"
#include "api/environment_proxy_factory.h"
#include "build_info.h"
#include "diagnostics/platform_non_web.h"
#include "exceptions/api_service_exception.h"
#include "exceptions/halvora_exception.h"
#include "l10n/error_texts.h"
#include "platform/navigator.h"
#include "platform/preference_store.h"

#include <QCoroNetworkReply>
#include <QCoroSignal>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringDecoder>

#include <memory>

namespace {

// The charset parameter of a Content-Type value, lower-cased; empty when none is named.
QByteArray charsetOf(const QByteArray &contentType) {
    // Each ';'-separated part is matched case-insensitively: for text/plain; Charset="UTF-8" the
    // value after the 8 characters of "charset=" is "UTF-8" in quotes, which are stripped before
    // lower-casing to utf-8.
    for (const QByteArray &part : contentType.split(';')) {
        const QByteArray trimmed = part.trimmed();
        if (trimmed.toLower().startsWith("charset=")) {
            QByteArray value = trimmed.mid(8).trimmed();
            if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
                value = value.mid(1, value.size() - 2);
            return value.toLower();
        }
    }
    return {};
}

bool isJsonContentType(const QByteArray &contentType) {
    const QByteArray mediaType = contentType.split(';').first().trimmed().toLower();
    return mediaType == "application/json" || mediaType.endsWith("+json");
}

// Errors that QNetworkReply derives from the HTTP status of an answer that did arrive;
// every other error means the exchange itself failed.
bool isStatusError(QNetworkReply::NetworkError error) {
    // The codes are QNetworkReply::NetworkError values: 201–299 is Qt's content-error range and
    // 401–499 its server-error range. Such replies still carry an HTTP status and body that the
    // caller is meant to see.
    const int code = int(error);
    return (code >= 201 && code <= 299) || (code >= 401 && code <= 499) ||
           error == QNetworkReply::ProtocolInvalidOperationError;
}

} // namespace

QString ApiResponse::text(bool json) const {
    const QByteArray charset = charsetOf(contentType);
    if (!charset.isEmpty()) {
        // An unknown charset name leaves the decoder invalid, and a decoding error discards its
        // result; both fall through to the fallback below instead of throwing.
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid()) {
            QString decoded = decoder.decode(rawBody);
            if (!decoder.hasError())
                return decoded;
        }
    }
    if (json || isJsonContentType(contentType))
        return QString::fromUtf8(rawBody);
    return QString::fromLatin1(rawBody);
}

ApiService::ApiService(SessionStorage &session, PreferenceStore *preferences, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_preferences(preferences)
    , m_network(new QNetworkAccessManager(this)) {
    m_network->setProxyFactory(new EnvironmentProxyFactory());
    // Replies are released by _sendRequest's owner, which calls deleteLater once headers and body
    // have been read.
    m_network->setAutoDeleteReplies(false);

    m_sslConfiguration = QSslConfiguration::defaultConfiguration();
    const QString caFile = qEnvironmentVariable("HALVORA_CA_FILE");
    // addCaCertificates answers false when the file yields no certificate; the system roots from
    // the default configuration are kept either way.
    if (!caFile.isEmpty() && !m_sslConfiguration.addCaCertificates(caFile, QSsl::Pem)) {
        // Verification stays on; calls to a server signed by that file will fail with a TLS error.
        qWarning("HALVORA_CA_FILE names no readable PEM certificate: %s", qPrintable(caFile));
    }
    loadBaseUrl();
}

ApiService::~ApiService() = default;

QString ApiService::defaultBaseUrl() {
    const QString fromEnvironment = qEnvironmentVariable("HALVORA_SERVER_URL");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QString::fromUtf8(halvora::build::kDefaultServerUrl);
}

void ApiService::loadBaseUrl() {
    const QString marker = QString::fromUtf8(halvora::build::kLegacyHostMarker);
    std::optional<QString> stored;
    if (m_preferences)
        stored = m_preferences->getString(QString::fromLatin1(kServerUrlPreference));
    // A stored URL is used unless a non-empty legacy marker occurs in it. Such a URL, no stored
    // value, or no preference store gives defaultBaseUrl().
    if (stored && !(marker.isEmpty() ? false : stored->contains(marker)))
        m_baseUrl = *stored;
    else
        m_baseUrl = defaultBaseUrl();
}

void ApiService::setServerUrl(QString url) {
    m_baseUrl = url;
    if (m_preferences)
        m_preferences->setString(QString::fromLatin1(kServerUrlPreference), url);
}

QCoro::Task<QString> ApiService::getServerName() {
    // A copy: QCoro 0.8 moves from a co_returned non-const lvalue, which would empty the member.
    co_return QString(m_baseUrl);
}

QString ApiService::_getUserAgent() const {
    const PlatformDetails details = platformDetails();
    return QStringLiteral("HalvoraVantrelPlus/") + QString::fromUtf8(halvora::build::kVersion) +
           QLatin1Char('.') + QString::fromUtf8(halvora::build::kBuildNumber) +
           QStringLiteral(" (") + details.platformName + QStringLiteral("; \"") +
           details.osVersion + QStringLiteral("\"; ") + details.architecture + QLatin1Char(')');
}

QCoro::Task<std::optional<QString>> ApiService::getToken() {
    co_return co_await m_session.get(QStringLiteral("token"));
}
QCoro::Task<std::optional<QString>> ApiService::getUserId() {
    co_return co_await m_session.get(QStringLiteral("userId"));
}
QCoro::Task<std::optional<QString>> ApiService::getUserName() {
    co_return co_await m_session.get(QStringLiteral("firstName"));
}
QCoro::Task<std::optional<QString>> ApiService::getUserLastName() {
    co_return co_await m_session.get(QStringLiteral("lastName"));
}
QCoro::Task<std::optional<QString>> ApiService::getOrgId() {
    co_return co_await m_session.get(QStringLiteral("orgId"));
}
QCoro::Task<std::optional<QString>> ApiService::getOrgName() {
    co_return co_await m_session.get(QStringLiteral("orgName"));
}
QCoro::Task<std::optional<QString>> ApiService::getSessionId() {
    co_return co_await m_session.get(QStringLiteral("sessionId"));
}

// The list lives under the organisation id plus "_permissions", the key login saves it under;
// without an org id there is nothing to look up.
QCoro::Task<std::optional<QStringList>> ApiService::getOrgPermissions() {
    const std::optional<QString> orgId = co_await getOrgId();
    if (!orgId)
        co_return std::nullopt;
    co_return co_await m_session.getList(*orgId + QStringLiteral("_permissions"));
}

QString ApiService::pathSegment(const QString &value) {
    // toPercentEncoding with no exceptions keeps only letters, digits and -._~, so "a b/c" becomes
    // a%20b%2Fc and a slash cannot open a new path segment.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString ApiService::pathSegment(const std::optional<QString> &value) {
    // An absent value is written as the literal text null, so the path keeps its shape and the
    // server decides the outcome.
    if (!value)
        return QStringLiteral("null");
    return QString::fromLatin1(QUrl::toPercentEncoding(*value));
}

void ApiService::prepare(QNetworkRequest &request) const {
    request.setSslConfiguration(m_sslConfiguration);
    // The reference server and the object store speak HTTP/1.1; not offering HTTP/2 saves
    // a negotiation and keeps the streamed bodies on the simple path.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
}

QCoro::Task<> ApiService::handleUnauthorized() {
    // The session keys are removed, and signedOut and changed are emitted, before the navigator,
    // if set, switches to the sign-in route.
    co_await logout();
    if (m_navigator)
        m_navigator->go(QStringLiteral("/login"));
}

QCoro::Task<ApiResponse> ApiService::_sendRequest(QString method, QUrl uri,
                                                  std::optional<QByteArray> body) {
    const std::optional<QString> token = co_await getToken();
    const bool hasBody = method == QLatin1String("POST") || method == QLatin1String("PUT");

    QNetworkRequest request(uri);
    prepare(request);
    request.setRawHeader("Content-Type", hasBody
                                             ? QByteArrayLiteral("application/json; charset=utf-8")
                                             : QByteArrayLiteral("application/json"));
    // Without a token the header reads "Bearer null".
    request.setRawHeader("Authorization",
                         "Bearer " + (token ? token->toUtf8() : QByteArrayLiteral("null")));
    request.setRawHeader("User-Agent", _getUserAgent().toUtf8());

    QNetworkReply *reply = nullptr;
    if (method == QLatin1String("GET"))
        reply = m_network->get(request);
    else if (method == QLatin1String("POST"))
        reply = m_network->post(request, body.value_or(QByteArrayLiteral("null")));
    else if (method == QLatin1String("PUT"))
        reply = m_network->put(request, body.value_or(QByteArrayLiteral("null")));
    else if (method == QLatin1String("DELETE"))
        reply = m_network->deleteResource(request);
    else
        throw ArgumentError(QStringLiteral("Unsupported method ") + method);

    // The reply is released with deleteLater whenever this coroutine returns or throws.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> owner(
        reply, [](QNetworkReply *r) { r->deleteLater(); });
    QPointer<ApiService> self(this);
    // The network layer keeps the whole answer in memory: one larger than any JSON answer may
    // be is cut off as soon as its announced length or its received bytes say so.
    auto tooLarge = std::make_shared<bool>(false);
    // Example: a Content-Length of 70 MiB (73,400,320 bytes) exceeds the 67,108,864 allowed and
    // sets the flag. An absent header reads as 0 and passes, which leaves the received byte counts
    // from downloadProgress to catch the answer.
    const auto refuse = [reply, tooLarge](qint64 bytes) {
        if (bytes <= AnswerLimits::kMaxJsonAnswerBytes || *tooLarge)
            return;
        *tooLarge = true;
        // Not from inside the reply's own signal; and not once it has ended meanwhile.
        QMetaObject::invokeMethod(
            reply,
            [reply] {
                if (reply->isRunning())
                    reply->abort();
            },
            Qt::QueuedConnection);
    };
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, refuse] {
        refuse(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
    });
    connect(reply, &QNetworkReply::downloadProgress, reply,
            [refuse](qint64 received, qint64) { refuse(received); });
    // Awaited as a one-time signal: an aborted reply may announce its end twice.
    if (!reply->isFinished())
        co_await qCoro(reply, &QNetworkReply::finished);
    // Checked first, so a cut-off answer is reported as too large rather than as the cancelled
    // transfer the abort made of it.
    if (*tooLarge)
        throw AnswerLimitError::answerTooLarge(method + QLatin1Char(' ') + uri.path());

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No HTTP status means no answer arrived, and an error that is not status-derived means the
    // exchange failed. Status errors such as 404 or 500 pass, so callers decide by statusCode.
    if (!status.isValid() ||
        (reply->error() != QNetworkReply::NoError && !isStatusError(reply->error())))
        throw GeneralError(QStringLiteral("Request failed: ") + reply->errorString(),
                           ErrorTexts::requestFailed(reply->errorString()));

    ApiResponse response;
    response.statusCode = status.toInt();
    response.contentType = reply->rawHeader("Content-Type");
    // Without the flag set, the received bytes stayed within kMaxJsonAnswerBytes.
    response.rawBody = reply->readAll();

    // A 401 still returns its response after signing out, so _call then throws for it unless 401
    // is among its success codes. The QPointer skips this when the service was destroyed during
    // the await.
    if (response.statusCode == 401 && self)
        co_await handleUnauthorized();
    co_return response;
}

QCoro::Task<ApiResponse> ApiService::_call(QString method, QString pathAndQuery,
                                           std::optional<QByteArray> body, QList<int> successCodes,
                                           QString failureMessage, UserText failure) {
    const QUrl uri(m_baseUrl + pathAndQuery);
    ApiResponse response = co_await _sendRequest(method, uri, std::move(body));
    // Any status outside successCodes throws with the body decoded by its own Content-Type, so the
    // server's error text reaches the exception.
    if (!successCodes.contains(response.statusCode))
        throw ApiServiceException(response.statusCode, response.text(), failureMessage, failure);
    co_return response;
}
