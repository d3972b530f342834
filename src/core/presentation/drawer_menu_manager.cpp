/*
 * Builds the drawer's entries in a fixed order. It reads the current location, awaits the feature
 * gate for three features, then appends the entries, leaving out the gated ones the gate refused.
 * An entry is marked selected when its location equals the current one.
 */
#include "presentation/drawer_menu_manager.h"

#include "l10n/s.h"
#include "presentation/features_allowed_manager.h"

DrawerMenuManager::DrawerMenuManager(HomeScreenProvider &provider,
                                     const FeaturesAllowedManager &gate,
                                     std::function<QString()> currentLocation)
    : m_provider(provider)
    , m_gate(gate)
    , m_currentLocation(std::move(currentLocation)) {}

QCoro::Task<QList<DrawerItem>> DrawerMenuManager::getdrawerItems(bool isOpen) const {
    // Without a location callback, current stays empty and matches no entry, because the selection
    // test requires a non-empty location.
    const QString current = m_currentLocation ? m_currentLocation() : QString();
    // The three gate checks run one after another before any entry is built. An exception from the
    // gate leaves the task, and no list is returned.
    const bool createAllowed = co_await m_gate.isFeatureAllowed(QStringLiteral("create_nolt"));
    const bool openAllowed = co_await m_gate.isFeatureAllowed(QStringLiteral("open_nolt"));
    const bool usersAllowed = co_await m_gate.isFeatureAllowed(QStringLiteral("manage_users"));

    QList<DrawerItem> items;
    // The lambda returns a pointer to the appended copy so the caller can set extra fields. That
    // pointer must be used before the next append, because appending may reallocate the list and
    // leave it dangling.
    auto add = [&](QString text, QString location, QString key, QString icon) {
        DrawerItem item;
        item.text = std::move(text);
        item.location = std::move(location);
        item.key = std::move(key);
        item.icon = std::move(icon);
        // Comparison is exact: "/dashboard" selects only the home entry, and a location with a
        // trailing slash selects nothing.
        item.selected = !item.location.isEmpty() && item.location == current;
        item.showText = isOpen;
        items.append(item);
        return &items.last();
    };
    add(S::listItemHome(), QStringLiteral("/dashboard"), QStringLiteral("dashboardMenu"),
        QStringLiteral("home"));
    if (createAllowed) {
        add(S::listItemCreateNOLT(), QStringLiteral("/create-nolt"),
            QStringLiteral("createNoltMenu"), QStringLiteral("create"));
    }
    if (openAllowed) {
        add(S::listItemOpenNolt(), QStringLiteral("/open-nolt"), QStringLiteral("openNoltMenu"),
            QStringLiteral("open"));
    }
    add(S::listItemMyNolts(), QStringLiteral("/my-nolts"), QStringLiteral("myNOltsMenu"),
        QStringLiteral("vault"));
    add(S::listItemNoltsSharedWithMe(), QStringLiteral("/nolts-shared-with-me"),
        QStringLiteral("noltsSharedWithMeMenu"), QStringLiteral("shared"));
    add(S::listItemHalvoraTwinAiAssistant(), QStringLiteral("/halvora-ai"),
        QStringLiteral("halvoraAIMenu"), QStringLiteral("ai"))
        ->secondLine = S::labelComingSoon();
    add(S::listItemBugFeatureReport(), QStringLiteral("/feedback"), QStringLiteral("feedbackMenu"),
        QStringLiteral("feedback"));
    if (usersAllowed) {
        add(S::labelManageUsers(), QStringLiteral("/manage-users"),
            QStringLiteral("manageUsersMenu"), QStringLiteral("users"));
    }
    // Logout has no location or key, so it is never selected. It is recognised through isLogout
    // instead of a route.
    add(S::labelLogout(), QString(), QString(), QStringLiteral("logout"))->isLogout = true;
    co_return items;
}
