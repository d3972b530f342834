#pragma once

#include "exceptions/halvora_exception.h"
#include "l10n/error_texts.h"

// A Nolt file whose digest differs from the one the server registered, or whose content is cut
// or altered. `message` is the English text for the log; `userText` what the user reads.
class FileCorruptedException : public HalvoraException {
public:
    explicit FileCorruptedException(const QString &message,
                                    UserText userText = ErrorTexts::fileCorrupted())
        : HalvoraException(QStringLiteral("FileCorruptedException: %1.").arg(message),
                           std::move(userText))
        , m_message(message) {}

    QString message() const { return m_message; }
    HALVORA_EXCEPTION_BOILERPLATE(FileCorruptedException)

private:
    QString m_message;
};
