#pragma once

#include "exceptions/api_service_exception.h"

#include <exception>

// A Nolt download that failed once its link had been issued. Like every such failure it says
// status 0 with the cause's text as its body; storeStatus() keeps the status the object store
// answered (0 when no answer came), so that it can be shown.
class DownloadFailedException : public ApiServiceException {
public:
    DownloadFailedException(std::exception_ptr cause, const QString &message, UserText userText)
        : ApiServiceException(0, errorText(cause), message, std::move(userText))
        , m_storeStatus(statusOf(cause)) {}

    int storeStatus() const { return m_storeStatus; }
    HALVORA_EXCEPTION_BOILERPLATE(DownloadFailedException)

private:
    static int statusOf(std::exception_ptr cause) {
        try {
            std::rethrow_exception(cause);
        } catch (const ApiServiceException &e) {
            return e.statusCode();
        } catch (...) {
            return 0;
        }
    }

    int m_storeStatus;
};
