#pragma once

#include "exceptions/halvora_exception.h"
#include "l10n/error_texts.h"

#include <exception>

// Work that the user stopped before it ended.
class OperationCancelled : public HalvoraException {
public:
    OperationCancelled()
        : HalvoraException(QStringLiteral("Cancelled"), ErrorTexts::cancelled()) {}
    HALVORA_EXCEPTION_BOILERPLATE(OperationCancelled)
};

// Whether `error` is the user's stop (an OperationCancelled) rather than a failure.
inline bool isCancellation(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const OperationCancelled &) {
        return true;
    } catch (...) {
        return false;
    }
}
