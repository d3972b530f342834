/*
 * CliPreferenceStore passes every call to the base store except those for the server address,
 * which it answers from this run's address and never writes. CliSession connects the ApiService to
 * the in-memory session storage and that store, then builds the index over both. signIn solves the
 * challenge, logs in and turns any failure into SignInError.
 */
#include "cli_session.h"

#include "api/challenge_helper.h"
#include "cli_errors.h"
#include "models/login_request.h"

#include <exception>

CliPreferenceStore::CliPreferenceStore(PreferenceStore &base, std::optional<QString> serverUrl)
    : m_base(base)
    , m_serverUrl(std::move(serverUrl)) {}

std::optional<QString> CliPreferenceStore::getString(const QString &key) const {
    // Only an address given for this run is laid over the store; without one, the stored value is
    // read.
    if (m_serverUrl && key == QLatin1String(ApiService::kServerUrlPreference))
        return m_serverUrl;
    return m_base.getString(key);
}

void CliPreferenceStore::setString(const QString &key, const QString &value) {
    if (key == QLatin1String(ApiService::kServerUrlPreference))
        return;
    m_base.setString(key, value);
}

std::optional<bool> CliPreferenceStore::getBool(const QString &key) const {
    return m_base.getBool(key);
}

void CliPreferenceStore::setBool(const QString &key, bool value) {
    m_base.setBool(key, value);
}

void CliPreferenceStore::remove(const QString &key) {
    m_base.remove(key);
}

// m_settings is declared before m_preferences, so the base store exists when the wrapper takes a
// reference to it.
CliSession::CliSession(std::optional<QString> serverUrl)
    : m_preferences(m_settings, std::move(serverUrl)) {
    m_api = std::make_unique<ApiService>(InMemorySessionStorage::instance(), &m_preferences);
    m_index = std::make_unique<LocalNoltIndex>(*m_api, m_preferences);
}

QCoro::Task<> CliSession::signIn(QString user, QString password) {
    ApiService &api = *m_api;
    CryptoService &crypto = m_crypto;
    std::exception_ptr failure;
    try {
        ChallengeHelper helper(api, crypto);
        const QString challenge = co_await helper.requestAndResolveChallenge();
        // Named, not a braced temporary: g++ 12 destroys braced temporaries passed to a
        // coroutine twice.
        const LoginRequest request{user, password, challenge};
        co_await api.login(request);
    } catch (...) {
        failure = std::current_exception();
    }
    // The failure is held rather than left to propagate, so this password parameter is filled with
    // NUL characters on success and failure alike before SignInError is raised.
    password.fill(QLatin1Char('\0'));
    if (failure)
        throw SignInError(QStringLiteral("sign-in failed: ") + errorMessageFor(failure));
}
