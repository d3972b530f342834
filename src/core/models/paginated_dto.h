#pragma once

#include "models/wire_fields.h"

#include <QCborMap>
#include <QList>

// One page of records of type T as the server lists them. The server also sends "skip" and
// "limit"; they must be integers but are not kept.
template <class T> struct PaginatedDto {
    qint64 count = 0; // the number of records in this page, as the server states it
    QList<T> data;
    qint64 totalCount = 0; // how many records the whole list holds

    static constexpr const char *kRecordName = "PaginatedDto";
    // Throws RecordFieldError on a missing or wrong key, or on any bad record in data.
    static PaginatedDto fromJson(const QCborMap &map) {
        static constexpr auto kFields = std::tuple{
            wire::checked<wire::Integer>("skip"),
            wire::checked<wire::Integer>("limit"),
            wire::field<wire::Integer>("count", &PaginatedDto::count),
            wire::field<wire::Integer>("total_count", &PaginatedDto::totalCount),
            wire::field<wire::RecordList<T>>("data", &PaginatedDto::data),
        };
        return wire::readRecord<PaginatedDto>(map, kFields);
    }

    bool operator==(const PaginatedDto &) const = default;
};
