#pragma once

#include <QNetworkProxyFactory>
#include <QProcessEnvironment>

// Chooses the proxy of each request from the conventional environment variables:
// "https_proxy" for https URLs, "http_proxy" for http URLs (each also in upper case; the
// lower-case one wins), and "no_proxy" (or "NO_PROXY"), a comma-separated list of host
// names, domain suffixes (".example.org" or "example.org" both match "a.example.org"),
// literal addresses, optionally with ":port", or "*" for every host. A proxy value is a URL
// such as "http://user:secret@proxy:3128" or a bare "proxy:3128"; the schemes http, https,
// socks5 and socks5h are understood. Nothing else is consulted: no desktop settings and no
// automatic discovery, so what the process environment says is what happens.
class EnvironmentProxyFactory : public QNetworkProxyFactory {
public:
    explicit EnvironmentProxyFactory(
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment());

    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override;

    // The proxy for one URL (NoProxy when none applies); the factory's whole decision.
    QNetworkProxy proxyForUrl(const QUrl &url) const;

private:
    QString variable(const QString &lowerCaseName) const;
    bool bypassed(const QString &host, int port) const;

    QProcessEnvironment m_environment;
};
