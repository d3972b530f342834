/*
 * Keeps the home screen's state: the version text, built once here, the user block read from the
 * session view, and the drawer flag. Each change emits changed(). After dispose(), a sign-out that
 * ends later no longer navigates.
 */
#include "providers/home_screen_provider.h"

#include "api/user_session_view.h"
#include "build_info.h"
#include "exceptions/halvora_exception.h"

#include <QPointer>
#include <exception>

HomeScreenProvider::HomeScreenProvider(UserSessionView &session, QObject *parent)
    : QObject(parent)
    , m_session(session) {
    // For example version "2.1.0" with build "37" gives "2.1.0+(37)"; an empty build number gives
    // "2.1.0" alone.
    m_version.value = versionText(QString::fromUtf8(halvora::build::kVersion),
                                  QString::fromUtf8(halvora::build::kBuildNumber));
    m_version.state = PendingValue<QString>::State::Ready;
    refreshUserData();
}

QString HomeScreenProvider::versionText(const QString &version, const QString &buildNumber) {
    if (buildNumber.isEmpty()) {
        return version;
    }
    return version + QStringLiteral("+(") + buildNumber + QLatin1Char(')');
}

QString HomeScreenProvider::displayNameFor(const QString &firstName, const QString &lastName,
                                           const QString &userId) {
    // With both names empty the join is a single space, which trims to empty, so the user id is
    // shown instead.
    const QString name = (firstName + QLatin1Char(' ') + lastName).trimmed();
    return name.isEmpty() ? userId : name;
}

void HomeScreenProvider::refreshUserData() {
    PendingValue<UserData> next;
    // A throwing session getter leaves the block Failed with its user-facing text; the old value
    // is replaced either way.
    try {
        UserData data;
        data.displayName =
            displayNameFor(m_session.firstName(), m_session.lastName(), m_session.userId());
        data.orgName = m_session.orgName();
        next.value = data;
        next.state = PendingValue<UserData>::State::Ready;
    } catch (const std::exception &error) {
        next.state = PendingValue<UserData>::State::Failed;
        next.error = userErrorText(std::current_exception());
    }
    m_userData = next;
    emit changed();
}

void HomeScreenProvider::toggleDrawer() {
    m_isDrawerOpen = !m_isDrawerOpen;
    emit changed();
}

QCoro::Task<> HomeScreenProvider::logout(std::function<void(const QString &)> goTo) {
    // The provider can be destroyed while logout is awaited; the guard keeps goTo from running
    // then.
    QPointer<HomeScreenProvider> self(this);
    co_await m_session.logout();
    if (self && self->m_isActive && goTo) {
        goTo(QStringLiteral("/login"));
    }
}

void HomeScreenProvider::dispose() {
    m_isActive = false;
}
