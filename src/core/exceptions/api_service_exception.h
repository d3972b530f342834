#pragma once

#include "exceptions/halvora_exception.h"

// A server call that got an answer with a status it did not expect.
class ApiServiceException : public HalvoraException {
public:
    ApiServiceException(int statusCode, const QString &body, const QString &message)
        : HalvoraException(
              QStringLiteral("ApiServiceException: %1. Failed with status code %2. Body %3")
                  .arg(message, QString::number(statusCode), body))
        , m_statusCode(statusCode)
        , m_body(body)
        , m_message(message) {}

    int statusCode() const { return m_statusCode; }
    QString body() const { return m_body; }
    QString message() const { return m_message; }
    HALVORA_EXCEPTION_BOILERPLATE(ApiServiceException)

private:
    int m_statusCode;
    QString m_body;
    QString m_message;
};
