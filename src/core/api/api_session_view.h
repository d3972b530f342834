#pragma once

#include "api/user_session_view.h"

class ApiService;
class InMemorySessionStorage;

// The signed-in session as the shell sees it, read from the program's session store;
// signing out goes through the API client.
class ApiSessionView : public UserSessionView {
public:
    // Both must outlive the view.
    ApiSessionView(InMemorySessionStorage &store, ApiService &api);

    QString firstName() const override;
    QString lastName() const override;
    QString userId() const override;
    std::optional<QString> orgName() const override;
    std::optional<QStringList> getOrgPermissions() const override;
    QCoro::Task<> logout() override;

private:
    InMemorySessionStorage &m_store;
    ApiService &m_api;
};
