#pragma once

#include <QException>
#include <QString>

#include <exception>
#include <string>

// Base of every error the program raises. Deriving from QException lets the
// errors cross QtConcurrent and worker boundaries with their type intact.
// what() is the error's text form as shown to users and written to the log.
class HalvoraException : public QException {
public:
    explicit HalvoraException(const QString &text)
        : m_text(text.toStdString()) {}

    const char *what() const noexcept override { return m_text.c_str(); }
    QString text() const { return QString::fromStdString(m_text); }

    void raise() const override { throw *this; }
    HalvoraException *clone() const override { return new HalvoraException(*this); }

private:
    std::string m_text;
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
    explicit ArgumentError(const QString &message)
        : HalvoraException(message) {}
    HALVORA_EXCEPTION_BOILERPLATE(ArgumentError)
};

// Text that should have been JSON (or another format) and is not.
class FormatError : public HalvoraException {
public:
    explicit FormatError(const QString &message)
        : HalvoraException(message) {}
    HALVORA_EXCEPTION_BOILERPLATE(FormatError)
};

// A value of the wrong kind: a JSON key holding a number where text was required.
class TypeError : public HalvoraException {
public:
    explicit TypeError(const QString &message)
        : HalvoraException(message) {}
    HALVORA_EXCEPTION_BOILERPLATE(TypeError)
};

// A file or folder that could not be opened, read, written or created.
class FileSystemError : public HalvoraException {
public:
    explicit FileSystemError(const QString &message)
        : HalvoraException(message) {}
    HALVORA_EXCEPTION_BOILERPLATE(FileSystemError)
};

// Any other failure that carries only a message.
class GeneralError : public HalvoraException {
public:
    explicit GeneralError(const QString &message)
        : HalvoraException(message) {}
    HALVORA_EXCEPTION_BOILERPLATE(GeneralError)
};

// The text form of any caught error: what() for standard exceptions, "Unknown error" otherwise.
QString errorText(std::exception_ptr error);
