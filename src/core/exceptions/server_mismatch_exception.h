#pragma once

#include "exceptions/halvora_exception.h"
#include "l10n/error_texts.h"

// A Nolt whose header names a server other than the configured one; noltServer() is the server
// the header names (empty when unknown).
class ServerMismatchException : public HalvoraException {
public:
    explicit ServerMismatchException(const QString &noltServer = {})
        : HalvoraException(QStringLiteral("ServerMismatchException"), ErrorTexts::serverMismatch())
        , m_noltServer(noltServer) {}

    QString noltServer() const { return m_noltServer; }
    HALVORA_EXCEPTION_BOILERPLATE(ServerMismatchException)

private:
    QString m_noltServer;
};
