#pragma once

#include "exceptions/halvora_exception.h"

// Work that the user stopped before it ended.
class OperationCancelled : public HalvoraException {
public:
    OperationCancelled()
        : HalvoraException(QStringLiteral("Cancelled")) {}
    HALVORA_EXCEPTION_BOILERPLATE(OperationCancelled)
};
