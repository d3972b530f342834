#pragma once

#include "l10n/user_text.h"

#include <QException>
#include <QString>

#include <exception>
#include <string>

// Base of every error the program raises. Deriving from QException lets the
// errors cross QtConcurrent and worker boundaries with their type intact.
// what() is the error's English text form, written to the log and printed by the command line;
// userText() is what a screen shows, a catalogue text in the user's language.
class HalvoraException : public QException {
public:
    explicit HalvoraException(const QString &text, UserText userText = {})
        : m_text(text.toStdString())
        , m_userText(std::move(userText)) {}

    const char *what() const noexcept override { return m_text.c_str(); }
    QString text() const { return QString::fromStdString(m_text); }
    // The catalogue text this error carries; an error raised without one reads as unexpected,
    // with its English text form.
    UserText userText() const;

    void raise() const override { throw *this; }
    HalvoraException *clone() const override { return new HalvoraException(*this); }

private:
    std::string m_text;
    UserText m_userText;
};

// Declares a subclass that keeps its dynamic type when cloned and re-raised.
#define HALVORA_EXCEPTION_BOILERPLATE(Name)                                                        \
    void raise() const override {                                                                  \
        throw *this;                                                                               \
    }                                                                                              \
    Name *clone() const override {                                                                 \
        return new Name(*this);                                                                    \
    }

// An argument that a function cannot accept, such as a header block of the wrong size.
class ArgumentError : public HalvoraException {
public:
    explicit ArgumentError(const QString &message, UserText userText = {})
        : HalvoraException(message, std::move(userText)) {}
    HALVORA_EXCEPTION_BOILERPLATE(ArgumentError)
};

// Text that should have been JSON (or another format) and is not.
class FormatError : public HalvoraException {
public:
    explicit FormatError(const QString &message, UserText userText = {})
        : HalvoraException(message, std::move(userText)) {}
    HALVORA_EXCEPTION_BOILERPLATE(FormatError)
};

// A value of the wrong kind: a JSON key holding a number where text was required.
class TypeError : public HalvoraException {
public:
    explicit TypeError(const QString &message, UserText userText = {})
        : HalvoraException(message, std::move(userText)) {}
    HALVORA_EXCEPTION_BOILERPLATE(TypeError)
};

// A file or folder that could not be opened, read, written or created.
class FileSystemError : public HalvoraException {
public:
    explicit FileSystemError(const QString &message, UserText userText = {})
        : HalvoraException(message, std::move(userText)) {}
    HALVORA_EXCEPTION_BOILERPLATE(FileSystemError)
};

// Any other failure that carries only a message.
class GeneralError : public HalvoraException {
public:
    explicit GeneralError(const QString &message, UserText userText = {})
        : HalvoraException(message, std::move(userText)) {}
    HALVORA_EXCEPTION_BOILERPLATE(GeneralError)
};

// The text form of any caught error: what() for standard exceptions, "Unknown error" otherwise.
// For logs; a screen shows userErrorText().
QString errorText(std::exception_ptr error);

// What the user reads of any caught error: the catalogue text it carries, in the language in
// force when it is shown.
UserText userErrorText(std::exception_ptr error);
