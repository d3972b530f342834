#include "api/environment_proxy_factory.h"

#include <QHostAddress>
#include <QUrl>

EnvironmentProxyFactory::EnvironmentProxyFactory(QProcessEnvironment environment)
    : m_environment(std::move(environment)) {}

QList<QNetworkProxy> EnvironmentProxyFactory::queryProxy(const QNetworkProxyQuery &query) {
    return {proxyForUrl(query.url())};
}

QString EnvironmentProxyFactory::variable(const QString &lowerCaseName) const {
    const QString lower = m_environment.value(lowerCaseName).trimmed();
    if (!lower.isEmpty())
        return lower;
    return m_environment.value(lowerCaseName.toUpper()).trimmed();
}

bool EnvironmentProxyFactory::bypassed(const QString &host, int port) const {
    const QString list = variable(QStringLiteral("no_proxy"));
    if (list.isEmpty())
        return false;
    const QString lowerHost = host.toLower();
    for (QString entry : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        entry = entry.trimmed().toLower();
        if (entry.isEmpty())
            continue;
        if (entry == QLatin1String("*"))
            return true;
        // An optional ":port" limits the entry to that port (not for bracketless IPv6 literals).
        int entryPort = -1;
        const int colon = entry.lastIndexOf(QLatin1Char(':'));
        if (colon > 0 && entry.count(QLatin1Char(':')) == 1) {
            bool ok = false;
            entryPort = entry.mid(colon + 1).toInt(&ok);
            if (!ok)
                continue;
            entry.truncate(colon);
        }
        if (entry.startsWith(QLatin1Char('[')) && entry.endsWith(QLatin1Char(']')))
            entry = entry.mid(1, entry.size() - 2);
        if (entryPort >= 0 && entryPort != port)
            continue;
        if (entry.startsWith(QLatin1String("*.")))
            entry.remove(0, 1);
        if (entry.startsWith(QLatin1Char('.'))) {
            if (lowerHost.endsWith(entry) || lowerHost == entry.mid(1))
                return true;
            continue;
        }
        const QHostAddress address(entry);
        if (!address.isNull()) {
            if (address.isEqual(QHostAddress(lowerHost)))
                return true;
            continue;
        }
        if (lowerHost == entry || lowerHost.endsWith(QLatin1Char('.') + entry))
            return true;
    }
    return false;
}

QNetworkProxy EnvironmentProxyFactory::proxyForUrl(const QUrl &url) const {
    const QString scheme = url.scheme().toLower();
    QString value;
    if (scheme == QLatin1String("https"))
        value = variable(QStringLiteral("https_proxy"));
    else if (scheme == QLatin1String("http"))
        value = variable(QStringLiteral("http_proxy"));
    if (value.isEmpty())
        return QNetworkProxy(QNetworkProxy::NoProxy);
    if (bypassed(url.host(), url.port(scheme == QLatin1String("https") ? 443 : 80)))
        return QNetworkProxy(QNetworkProxy::NoProxy);

    if (!value.contains(QLatin1String("://")))
        value.prepend(QLatin1String("http://"));
    const QUrl proxyUrl(value, QUrl::StrictMode);
    const QString proxyScheme = proxyUrl.scheme().toLower();
    if (!proxyUrl.isValid() || proxyUrl.host().isEmpty())
        return QNetworkProxy(QNetworkProxy::NoProxy);

    QNetworkProxy proxy;
    if (proxyScheme == QLatin1String("socks5") || proxyScheme == QLatin1String("socks5h")) {
        proxy.setType(QNetworkProxy::Socks5Proxy);
        proxy.setPort(quint16(proxyUrl.port(1080)));
    } else if (proxyScheme == QLatin1String("http") || proxyScheme == QLatin1String("https")) {
        proxy.setType(QNetworkProxy::HttpProxy);
        proxy.setPort(quint16(proxyUrl.port(proxyScheme == QLatin1String("https") ? 443 : 80)));
    } else {
        return QNetworkProxy(QNetworkProxy::NoProxy);
    }
    proxy.setHostName(proxyUrl.host());
    proxy.setUser(proxyUrl.userName(QUrl::FullyDecoded));
    proxy.setPassword(proxyUrl.password(QUrl::FullyDecoded));
    return proxy;
}
