#pragma once

#include "exceptions/halvora_exception.h"
#include "models/user_with_permissions_dto.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class ApiService;

// A change of a user that the server took, after which the list could not be fetched again.
class UsersReloadError : public HalvoraException {
public:
    UsersReloadError(const QString &message, UserText userText)
        : HalvoraException(message, std::move(userText)) {}
    HALVORA_EXCEPTION_BOILERPLATE(UsersReloadError)
};

// The members of the signed-in user's organisation as last fetched, and the changes of their
// permissions. The list belongs to one session: it is emptied whenever the API client reports a
// sign-in or a sign-out, and a fetch that was started in an earlier session is discarded.
class UsersProvider : public QObject {
    Q_OBJECT
public:
    // The permissions the user form offers, in this order.
    static const QStringList &offeredPermissions();

    // `api` must outlive the provider.
    explicit UsersProvider(ApiService &api, QObject *parent = nullptr);

    // In the server's order.
    QList<UserWithPermissionsDto> users() const { return m_users; }

    // Replaces the list by the server's answer and announces. Failures reach the caller and
    // leave the list as it was.
    QCoro::Task<> fetchUsers();
    // Announces; sets the user's permissions on the server; fetches the list again; announces.
    // A failed request reaches the caller as it is; when the request succeeded but the fetch
    // failed, the caller gets a UsersReloadError.
    QCoro::Task<> saveUser(QString email, QStringList permissions, bool sendInvite);
    void notifyUpdates();

    // The permission's name in the current language; one the program does not offer reads as its
    // name with spaces ("mac_customization" reads "mac customization").
    static QString permissionTitle(const QString &permission);
    // First name, a space and last name when either is not empty; otherwise the user id.
    static QString displayName(const UserWithPermissionsDto &user);
    // What a save sends: the ticked names in the offered order, then every permission the user
    // holds that the form does not offer, unchanged, so the request keeps them.
    static QStringList permissionsToSend(const QStringList &ticked, const QStringList &held);
    // The listed member with this address, compared without surrounding blanks and ignoring case
    // (the server keeps ids in lower case); null when there is none.
    const UserWithPermissionsDto *findMember(const QString &email) const;

signals:
    void changed();

private:
    void onSessionChanged();

    ApiService &m_api;
    QList<UserWithPermissionsDto> m_users;
    quint64 m_session = 0; // counts sign-ins and sign-outs
};
