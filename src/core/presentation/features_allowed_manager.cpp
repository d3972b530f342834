#include "presentation/features_allowed_manager.h"

#include "api/user_session_view.h"

FeaturesAllowedManager::FeaturesAllowedManager(const UserSessionView &session)
    : m_session(session) {}

QCoro::Task<bool> FeaturesAllowedManager::isFeatureAllowed(QString feature) const {
    // The users page is offered to those who may manage the organisation's users.
    if (feature == QLatin1String("create_nolt") || feature == QLatin1String("manage_users")) {
        co_return permissionsCheck(feature);
    }
    if (feature == QLatin1String("open_nolt") ||
        feature == QLatin1String("download_and_upload_nolt")) {
        co_return true;
    }
    // "mac_customization" and unknown names are not allowed.
    co_return false;
}

bool FeaturesAllowedManager::permissionsCheck(const QString &permission) const {
    const auto permissions = m_session.getOrgPermissions();
    return permissions.has_value() && permissions->contains(permission);
}
