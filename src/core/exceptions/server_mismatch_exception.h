#pragma once

#include "exceptions/halvora_exception.h"

// A Nolt whose header names a server other than the configured one.
class ServerMismatchException : public HalvoraException {
public:
    ServerMismatchException()
        : HalvoraException(QStringLiteral("ServerMismatchException")) {}
    HALVORA_EXCEPTION_BOILERPLATE(ServerMismatchException)
};
