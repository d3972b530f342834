#pragma once

#include "exceptions/halvora_exception.h"
#include "l10n/error_texts.h"

// Work that the user stopped before it ended.
class OperationCancelled : public HalvoraException {
public:
    OperationCancelled()
        : HalvoraException(QStringLiteral("Cancelled"), ErrorTexts::cancelled()) {}
    HALVORA_EXCEPTION_BOILERPLATE(OperationCancelled)
};
