#pragma once

#include "exceptions/halvora_exception.h"

// A Nolt file whose digest differs from the one the server registered.
class FileCorruptedException : public HalvoraException {
public:
    explicit FileCorruptedException(const QString &message)
        : HalvoraException(QStringLiteral("FileCorruptedException: %1.").arg(message))
        , m_message(message) {}

    QString message() const { return m_message; }
    HALVORA_EXCEPTION_BOILERPLATE(FileCorruptedException)

private:
    QString m_message;
};
