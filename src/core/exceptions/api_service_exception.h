#pragma once

#include "exceptions/halvora_exception.h"
#include "l10n/error_texts.h"

// A server call that got an answer with a status it did not expect. `message` is the call's
// English failure text, for the log; `failure` says in the user's words what could not be done,
// and the user reads it with the status after it. With status 0 (no answer: the call failed on
// the way) `failure` is the whole text.
class ApiServiceException : public HalvoraException {
public:
    ApiServiceException(int statusCode, const QString &body, const QString &message,
                        const UserText &failure = {})
        : HalvoraException(
              QStringLiteral("ApiServiceException: %1. Failed with status code %2. Body %3")
                  .arg(message, QString::number(statusCode), body),
              failure.isEmpty() ? ErrorTexts::serverStatus(statusCode)
              : statusCode == 0 ? failure
                                : ErrorTexts::serverAnswered(failure, statusCode))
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
