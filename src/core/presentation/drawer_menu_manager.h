#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <functional>

class FeaturesAllowedManager;
class HomeScreenProvider;

// One entry of the home screen's drawer.
struct DrawerItem {
    QString text;
    QString secondLine; // "(Coming Soon)" under the AI entry, shown in red
    QString location;   // empty for "Logout"
    QString key;        // identifying key (object name); empty for "Logout"
    QString icon;       // icon resource name
    bool isLogout = false;
    bool selected = false;
    bool showText = true; // texts are shown only while the drawer is open
};

// Builds the drawer's entries for the current user and location.
class DrawerMenuManager {
public:
    DrawerMenuManager(HomeScreenProvider &provider, const FeaturesAllowedManager &gate,
                      std::function<QString()> currentLocation);

    // The entries in drawer order, the gated ones only when allowed. Throws what the gate throws.
    QCoro::Task<QList<DrawerItem>> getdrawerItems(bool isOpen) const;

private:
    HomeScreenProvider &m_provider;
    const FeaturesAllowedManager &m_gate;
    std::function<QString()> m_currentLocation;
};
