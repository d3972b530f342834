#pragma once

#include <QCoroTask>
#include <QString>

class UserSessionView;

// The feature gate: which parts of the program the signed-in user may use.
class FeaturesAllowedManager {
public:
    explicit FeaturesAllowedManager(const UserSessionView &session);

    // "create_nolt" and "manage_users": the user holds the permission of that name;
    // "open_nolt" and "download_and_upload_nolt": always; every other name: never.
    QCoro::Task<bool> isFeatureAllowed(QString feature) const;

    // False when the session has no permission list for the current organisation,
    // otherwise whether the list contains the name.
    bool permissionsCheck(const QString &permission) const;

private:
    const UserSessionView &m_session;
};
