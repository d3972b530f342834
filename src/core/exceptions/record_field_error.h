#pragma once

#include "exceptions/halvora_exception.h"
#include "l10n/error_texts.h"

// A received record that cannot be read: a key missing, null or holding a value of
// the wrong kind. It names the record and the key; the key is empty when the whole
// JSON value had the wrong kind (a list where an object was expected). The user reads that the
// server's answer could not be read.
class RecordFieldError : public TypeError {
public:
    RecordFieldError(const QString &record, const QString &key, const QString &message)
        : TypeError(message, ErrorTexts::unreadableAnswer())
        , m_record(record)
        , m_key(key) {}
    HALVORA_EXCEPTION_BOILERPLATE(RecordFieldError)

    QString record() const { return m_record; }
    QString key() const { return m_key; }

private:
    QString m_record;
    QString m_key;
};
