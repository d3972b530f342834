#pragma once

#include "exceptions/halvora_exception.h"

#include <QString>

#include <exception>

// The exit statuses of the command-line client.
enum class ExitStatus : int {
    success = 0,
    failure = 1,   // the operation failed
    usage = 2,     // the command line is wrong
    signIn = 3,    // signing in failed
    integrity = 4, // digest mismatch, server mismatch, corrupt file
};

// A command line that cannot be run as given.
class UsageError : public HalvoraException {
public:
    explicit UsageError(const QString &message)
        : HalvoraException(message) {}
    HALVORA_EXCEPTION_BOILERPLATE(UsageError)
};

// Signing in did not succeed (wrong credentials, no password, a refused challenge).
class SignInError : public HalvoraException {
public:
    explicit SignInError(const QString &message)
        : HalvoraException(message) {}
    HALVORA_EXCEPTION_BOILERPLATE(SignInError)
};

// A file that is not what the server registered, belongs to another server, or is damaged.
class IntegrityError : public HalvoraException {
public:
    explicit IntegrityError(const QString &message)
        : HalvoraException(message) {}
    HALVORA_EXCEPTION_BOILERPLATE(IntegrityError)
};

// The exit status for an error that ended a command.
ExitStatus exitStatusFor(std::exception_ptr error);
// The one-line message for an error (without the "halvora: " prefix): server answers as their
// message and status, file errors as their message; never a token or a password.
QString errorMessageFor(std::exception_ptr error);
