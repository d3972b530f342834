/*
 * Reports which kinds of network link are live as a list of "vpn", "wifi", "ethernet" or "other",
 * each kind once, by classing every interface that is up, running and not loopback by its name
 * prefix. A test hook kept in a function-local static replaces the system scan whenever it holds a
 * function.
 */
#include "platform/network_connectivity.h"

#include <QNetworkInterface>

namespace {

// The hook lives for the whole program; while it is empty, the interfaces are read from the
// system.
std::function<QStringList()> &overrideFunction() {
    static std::function<QStringList()> kinds;
    return kinds;
}

} // namespace

QString NetworkConnectivity::kindOfInterface(const QString &name) {
    // VPN prefixes are tested first, so "wg0" or "ppp0" gives "vpn"; an empty name falls through
    // to "other".
    for (const char *prefix : {"tun", "tap", "wg", "ppp"}) {
        if (name.startsWith(QLatin1String(prefix)))
            return QStringLiteral("vpn");
    }
    if (name.startsWith(QLatin1String("wl")))
        return QStringLiteral("wifi");
    if (name.startsWith(QLatin1String("en")) || name.startsWith(QLatin1String("eth")))
        return QStringLiteral("ethernet");
    return QStringLiteral("other");
}

QStringList NetworkConnectivity::activeConnectionKinds() {
    if (overrideFunction())
        return overrideFunction()();
    QStringList kinds;
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) ||
            (flags & QNetworkInterface::IsLoopBack))
            continue;
        QString kind = kindOfInterface(interface.name());
        // The system's own PPP type wins over the name, so a PPP link named otherwise still counts
        // as a VPN.
        if (interface.type() == QNetworkInterface::Ppp)
            kind = QStringLiteral("vpn");
        // Kinds keep the order in which they are first seen; two wireless interfaces give a single
        // "wifi".
        if (!kinds.contains(kind))
            kinds.append(kind);
    }
    return kinds;
}

void NetworkConnectivity::setOverride(std::function<QStringList()> kinds) {
    overrideFunction() = std::move(kinds);
}
