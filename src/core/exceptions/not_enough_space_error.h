#pragma once

#include "exceptions/halvora_exception.h"
#include "l10n/error_texts.h"

// A file that does not fit in the free space of its folder. Nothing of it is left behind.
class NotEnoughSpaceError : public FileSystemError {
public:
    NotEnoughSpaceError(const QString &folder, const QString &text)
        : FileSystemError(text, ErrorTexts::notEnoughSpace(folder))
        , m_folder(folder) {}

    QString folder() const { return m_folder; }
    HALVORA_EXCEPTION_BOILERPLATE(NotEnoughSpaceError)

private:
    QString m_folder;
};
