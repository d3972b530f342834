#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The kinds of network connection that are active: "ethernet", "wifi", "vpn",
// "other". A VPN is an interface that is up and running whose name starts with
// tun, tap, wg or ppp (or that the system reports as such a kind). Tests replace
// the answer.
class NetworkConnectivity {
public:
    static QStringList activeConnectionKinds();
    static bool isVpnActive() { return activeConnectionKinds().contains(QStringLiteral("vpn")); }

    // The kind of one interface from its name (for the rule above).
    static QString kindOfInterface(const QString &name);

    // Replaces the answer (null restores the system's).
    static void setOverride(std::function<QStringList()> kinds);
};
