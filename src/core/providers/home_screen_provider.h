#pragma once

#include "l10n/user_text.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class UserSessionView;

// The user block of the drawer.
struct UserData {
    QString displayName;
    std::optional<QString> orgName;
};

// A value that is being fetched: still pending, ready (possibly without data) or failed.
template <typename T> struct PendingValue {
    enum class State { Pending, Ready, Failed };
    State state = State::Pending;
    std::optional<T> value;
    UserText error; // why it failed, in the user's words
};

// State of the home screen that outlives pages and sign-ins: whether the drawer is
// open, the user block and the version entry.
class HomeScreenProvider : public QObject {
    Q_OBJECT
public:
    explicit HomeScreenProvider(UserSessionView &session, QObject *parent = nullptr);

    bool isDrawerOpen() const { return m_isDrawerOpen; }
    bool isActive() const { return m_isActive; }
    const PendingValue<UserData> &userData() const { return m_userData; }
    const PendingValue<QString> &applicationVersion() const { return m_version; }

    // Fetches the user block anew (after every sign-in).
    void refreshUserData();
    void toggleDrawer();
    // Signs out, then, while this holder is active, goes to "/login" through goTo.
    QCoro::Task<> logout(std::function<void(const QString &)> goTo);
    void dispose();

    // "version" alone, or "version+(build)" when the build number is not empty.
    static QString versionText(const QString &version, const QString &buildNumber);
    // First and last name joined and trimmed, or the user id when that is empty.
    static QString displayNameFor(const QString &firstName, const QString &lastName,
                                  const QString &userId);

signals:
    void changed();

private:
    UserSessionView &m_session;
    bool m_isDrawerOpen = true;
    bool m_isActive = true;
    PendingValue<UserData> m_userData;
    PendingValue<QString> m_version;
};
