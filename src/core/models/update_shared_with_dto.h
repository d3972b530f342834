#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The new list of people a Nolt is shared with. Sent to the server.
struct UpdateSharedWithDto {
    QStringList users;
    bool sendInvite = false;

    static constexpr const char *kRecordName = "UpdateSharedWithDto";
    // Compact JSON text with every key in wire order.
    QByteArray toJson() const;

    bool operator==(const UpdateSharedWithDto &) const = default;
};
