#pragma once

#include "api/api_service.h"
#include "api/in_memory_session_storage.h"
#include "format/crypto_service.h"
#include "local/local_nolt_index.h"
#include "platform/preference_store.h"
#include "platform/settings_preference_store.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

// The program's preference store with the server address of this run laid over it: reading
// "server_url" answers the chosen address, and the client never stores one, so a --server
// given once does not change what the desktop program uses.
class CliPreferenceStore : public PreferenceStore {
public:
    CliPreferenceStore(PreferenceStore &base, std::optional<QString> serverUrl);

    std::optional<QString> getString(const QString &key) const override;
    void setString(const QString &key, const QString &value) override;
    std::optional<bool> getBool(const QString &key) const override;
    void setBool(const QString &key, bool value) override;
    void remove(const QString &key) override;

private:
    PreferenceStore &m_base;
    std::optional<QString> m_serverUrl;
};

// The services one run of the client uses: the API client over an in-memory session (nothing
// of the sign-in is ever written to disk), the crypto service and the recently opened index.
class CliSession {
public:
    // `serverUrl`: from --server or HALVORA_SERVER; absent means the stored or default address.
    explicit CliSession(std::optional<QString> serverUrl);

    ApiService &api() { return *m_api; }
    CryptoService &crypto() { return m_crypto; }
    LocalNoltIndex &index() { return *m_index; }

    // Solves the work challenge and signs in. Every failure is raised as SignInError.
    QCoro::Task<> signIn(QString user, QString password);

private:
    SettingsPreferenceStore m_settings;
    CliPreferenceStore m_preferences;
    std::unique_ptr<ApiService> m_api;
    CryptoService m_crypto;
    std::unique_ptr<LocalNoltIndex> m_index;
};
