/*
 * Turns a caught error into its two texts, errorText() for the log and userErrorText() for a
 * screen, each by rethrowing the exception_ptr and catching the most specific kind first.
 */
#include "exceptions/halvora_exception.h"

#include "l10n/error_texts.h"

QString errorText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const HalvoraException &exception) {
        return exception.text(); // whole, also past a NUL character that what() stops at
    } catch (const std::exception &exception) {
        return QString::fromUtf8(exception.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

// An error raised without a catalogue text falls back to the unexpected-error text, which carries
// the English form.
UserText HalvoraException::userText() const {
    return m_userText.isEmpty() ? ErrorTexts::unexpected(text()) : m_userText;
}

UserText userErrorText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const HalvoraException &exception) {
        return exception.userText();
    } catch (const std::exception &exception) {
        return ErrorTexts::unexpected(QString::fromUtf8(exception.what()));
    } catch (...) {
        return ErrorTexts::generic();
    }
}
