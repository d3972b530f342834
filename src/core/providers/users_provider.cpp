/*
 * Keeps the organisation's member list for one session and sends permission changes for it.
 * fetchUsers replaces the list with the server's answer, and saveUser sends a change and then
 * calls fetchUsers. Each API change clears the list and bumps a session counter, which fetchUsers
 * checks so a reply from an earlier session is dropped. The static helpers turn permission names
 * and users into display text and build the permission list a save sends.
 */
#include "providers/users_provider.h"

#include "api/api_service.h"
#include "l10n/error_texts.h"
#include "l10n/s.h"

#include <QPointer>

const QStringList &UsersProvider::offeredPermissions() {
    static const QStringList names{QStringLiteral("create_nolt"), QStringLiteral("manage_users"),
                                   QStringLiteral("list_org_nolts")};
    return names;
}

UsersProvider::UsersProvider(ApiService &api, QObject *parent)
    : QObject(parent)
    , m_api(api) {
    connect(&m_api, &ApiService::changed, this, &UsersProvider::onSessionChanged);
}

void UsersProvider::onSessionChanged() {
    // The counter moves even when the list is already empty, so a fetch under way is still
    // discarded.
    ++m_session;
    if (!m_users.isEmpty()) {
        m_users.clear();
        emit changed();
    }
}

QCoro::Task<> UsersProvider::fetchUsers() {
    // The provider may be destroyed while the request is awaited, so members are reached only
    // through self after the check.
    QPointer<UsersProvider> self(this);
    const quint64 session = m_session;
    const QList<UserWithPermissionsDto> users = co_await m_api.getOrgUsers();
    // The answer of a session that has ended since is not shown to the next one.
    if (!self || self->m_session != session) {
        co_return;
    }
    self->m_users = users;
    emit self->changed();
}

QCoro::Task<> UsersProvider::saveUser(QString email, QStringList permissions, bool sendInvite) {
    QPointer<UsersProvider> self(this);
    emit changed();
    co_await m_api.addUser(email, permissions, sendInvite);
    if (!self) {
        co_return;
    }
    try {
        co_await self->fetchUsers();
    } catch (const std::exception &error) {
        throw UsersReloadError(QString::fromUtf8(error.what()), ErrorTexts::usersNotReloaded());
    }
    // fetchUsers emits nothing when the session changed meanwhile, so this announcement still
    // comes; self is checked again because the provider may have gone during the fetch.
    if (self) {
        emit self->changed();
    }
}

void UsersProvider::notifyUpdates() {
    emit changed();
}

QString UsersProvider::permissionTitle(const QString &permission) {
    if (permission == QLatin1String("create_nolt")) {
        //% "Create NOLTs"
        return S::lookup(QT_TRID_NOOP("labelPermissionCreateNolt"));
    }
    if (permission == QLatin1String("manage_users")) {
        //% "Manage users"
        return S::lookup(QT_TRID_NOOP("labelPermissionManageUsers"));
    }
    if (permission == QLatin1String("list_org_nolts")) {
        //% "See the organisation's NOLTs"
        return S::lookup(QT_TRID_NOOP("labelPermissionListOrgNolts"));
    }
    // One the program does not know: its name, spaced.
    QString title = permission;
    // For example, "list_org_x" becomes "list org x".
    return title.replace(QLatin1Char('_'), QLatin1Char(' '));
}

QString UsersProvider::displayName(const UserWithPermissionsDto &user) {
    if (!user.firstName.isEmpty() || !user.lastName.isEmpty()) {
        // "Ann" with an empty last name gives "Ann " with a trailing space.
        return user.firstName + QLatin1Char(' ') + user.lastName;
    }
    return user.userId;
}

// Example: ticked {"manage_users", "create_nolt"} and held {"manage_users", "x"} give
// {"create_nolt", "manage_users", "x"}; an offered permission that is held but not ticked is left
// out.
QStringList UsersProvider::permissionsToSend(const QStringList &ticked, const QStringList &held) {
    QStringList result;
    for (const QString &name : offeredPermissions()) {
        if (ticked.contains(name)) {
            result.append(name);
        }
    }
    for (const QString &name : held) {
        if (!offeredPermissions().contains(name) && !result.contains(name)) {
            result.append(name);
        }
    }
    return result;
}

const UserWithPermissionsDto *UsersProvider::findMember(const QString &email) const {
    const QString wanted = email.trimmed();
    for (const UserWithPermissionsDto &user : m_users) {
        // The pointer refers into m_users and is valid only until the list is replaced or cleared.
        if (user.userId.trimmed().compare(wanted, Qt::CaseInsensitive) == 0) {
            return &user;
        }
    }
    return nullptr;
}
