/*
 * Reads the signed-in user's fields by fixed keys from the in-memory session store, giving an
 * empty string for a missing name or id while the organisation name stays optional; logout is
 * forwarded to the API service.
 */
#include "api/api_session_view.h"

#include "api/api_service.h"
#include "api/in_memory_session_storage.h"

ApiSessionView::ApiSessionView(InMemorySessionStorage &store, ApiService &api)
    : m_store(store)
    , m_api(api) {}

QString ApiSessionView::firstName() const {
    return m_store.value(QStringLiteral("firstName")).value_or(QString());
}

QString ApiSessionView::lastName() const {
    return m_store.value(QStringLiteral("lastName")).value_or(QString());
}

QString ApiSessionView::userId() const {
    return m_store.value(QStringLiteral("userId")).value_or(QString());
}

std::optional<QString> ApiSessionView::orgName() const {
    return m_store.value(QStringLiteral("orgName"));
}

// Permissions sit under the stored organisation id plus "_permissions", e.g. orgId 42 reads the
// list 42_permissions; without an orgId the result is nullopt.
std::optional<QStringList> ApiSessionView::getOrgPermissions() const {
    const std::optional<QString> orgId = m_store.value(QStringLiteral("orgId"));
    if (!orgId) {
        return std::nullopt;
    }
    return m_store.list(*orgId + QStringLiteral("_permissions"));
}

QCoro::Task<> ApiSessionView::logout() {
    co_await m_api.logout();
}
