#pragma once

#include "exceptions/halvora_exception.h"
#include "exceptions/record_field_error.h"
#include "models/wire_fields.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Shared body of the record decoder targets: JSON text in, record R out. A body that
// is not JSON must fail with FormatError, JSON of the wrong shape with a
// RecordFieldError that names the record; anything else escapes and is a finding.
// A record that was read must write back into JSON that reads as the same record.
namespace fuzz {

[[noreturn]] inline void finding(const char *what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

template <class R> void checkRoundTrip(const R &record) {
    const R again = wire::decodeRecord<R>(record.toJson());
    if (!(again == record))
        finding("a record read back differently after writing");
}

template <class R, class Check>
int decodeRecordText(const uint8_t *data, size_t size, Check check) {
    const QByteArray text(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    R record;
    try {
        record = wire::decodeRecord<R>(text);
    } catch (const RecordFieldError &error) {
        if (error.record().isEmpty() || error.text().isEmpty())
            finding("a rejection that does not name its record");
        return 0;
    } catch (const FormatError &) {
        return 0;
    }
    check(record);
    return 0;
}

} // namespace fuzz
