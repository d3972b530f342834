/*
 * Turns an error held in a std::exception_ptr into an exit status and a one-line message. Both
 * functions rethrow the error and catch known types in order, so the first matching catch decides.
 */
#include "cli_errors.h"

#include "exceptions/api_service_exception.h"
#include "exceptions/download_failed_exception.h"
#include "exceptions/file_corrupted_exception.h"
#include "exceptions/server_mismatch_exception.h"

namespace {

// Fits server text on one line: CR and LF become spaces, and simplified collapses and trims
// whitespace. Longer text is cut, so a 350-character body becomes 300 characters plus '...'.
QString oneLine(QString text, qsizetype limit = 300) {
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text = text.simplified();
    if (text.size() > limit)
        text = text.left(limit) + QStringLiteral("...");
    return text;
}

} // namespace

// IntegrityError, FileCorruptedException and ServerMismatchException all give integrity (4). Any
// other type, including std::exception, gives failure (1).
ExitStatus exitStatusFor(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const UsageError &) {
        return ExitStatus::usage;
    } catch (const SignInError &) {
        return ExitStatus::signIn;
    } catch (const IntegrityError &) {
        return ExitStatus::integrity;
    } catch (const FileCorruptedException &) {
        return ExitStatus::integrity;
    } catch (const ServerMismatchException &) {
        return ExitStatus::integrity;
    } catch (...) {
        return ExitStatus::failure;
    }
}

// A download failure names the object store's status when it is non-zero and shows the flattened
// body otherwise. Other server errors give their status and, when it is non-empty, the body.
QString errorMessageFor(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const DownloadFailedException &e) {
        if (e.storeStatus() != 0)
            return e.message() +
                   QStringLiteral(" (the object store answered status %1)").arg(e.storeStatus());
        return e.message() + QStringLiteral(": ") + oneLine(e.body());
    } catch (const ApiServiceException &e) {
        QString text = e.message() + QStringLiteral(" (status %1)").arg(e.statusCode());
        const QString body = oneLine(e.body());
        if (!body.isEmpty())
            text += QStringLiteral(": ") + body;
        return text;
    } catch (const FileCorruptedException &e) {
        return e.message();
    } catch (const ServerMismatchException &) {
        return QStringLiteral("the Nolt belongs to another server");
    } catch (const HalvoraException &e) {
        return oneLine(e.text(), 1000); // all of it: what() ends at a NUL character
    } catch (const std::exception &e) {
        return oneLine(QString::fromUtf8(e.what()), 1000);
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}
