#pragma once

#include <QByteArray>
#include <QCborMap>
#include <QString>
#include <QStringList>

// The user ids a Nolt is shared with (or owned by). Received from the server.
struct SharedWithDto {
    QStringList users; // absent or null reads as an empty list

    static constexpr const char *kRecordName = "SharedWithDto";
    // Throws RecordFieldError on a missing, null or wrong-kind required key.
    static SharedWithDto fromJson(const QCborMap &map);
    // Compact JSON text with every key in wire order.
    QByteArray toJson() const;

    bool operator==(const SharedWithDto &) const = default;
};
