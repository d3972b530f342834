#pragma once

#include "exceptions/file_corrupted_exception.h"
#include "exceptions/halvora_exception.h"

// A file picked to be opened whose Nolt header cannot be read, with what is wrong with it: it
// is empty, it is no Nolt at all, or it is a Nolt cut short before the end of its header.
class UnreadableNoltException : public HalvoraException {
public:
    enum class Cause { empty, notANolt, incomplete };

    // `message` and `reason` are the reading error's texts; for `incomplete`, `size` and
    // `expectedSize` are the file's length and the length its Nolt has (0 when unknown).
    UnreadableNoltException(Cause cause, const QString &message, UserText reason, qint64 size = 0,
                            qint64 expectedSize = 0)
        : HalvoraException(message, std::move(reason))
        , m_cause(cause)
        , m_size(size)
        , m_expectedSize(expectedSize) {}

    Cause cause() const { return m_cause; }
    qint64 size() const { return m_size; }
    qint64 expectedSize() const { return m_expectedSize; }
    HALVORA_EXCEPTION_BOILERPLATE(UnreadableNoltException)

private:
    Cause m_cause;
    qint64 m_size;
    qint64 m_expectedSize;
};

// A Nolt whose digest differs from the registered one because the file ends early: `size` of
// the `expectedSize` bytes its registered contents take.
class IncompleteNoltException : public FileCorruptedException {
public:
    IncompleteNoltException(qint64 size, qint64 expectedSize)
        : FileCorruptedException(QStringLiteral("File corrupted"), ErrorTexts::noltTruncated())
        , m_size(size)
        , m_expectedSize(expectedSize) {}

    qint64 size() const { return m_size; }
    qint64 expectedSize() const { return m_expectedSize; }
    HALVORA_EXCEPTION_BOILERPLATE(IncompleteNoltException)

private:
    qint64 m_size;
    qint64 m_expectedSize;
};
