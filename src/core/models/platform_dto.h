#pragma once

#include <QByteArray>
#include <QString>

// The platform the program runs on, as feedback reports it. Sent to the server.
struct PlatformDto {
    QString os;
    QString version;
    QString architecture;

    static constexpr const char *kRecordName = "PlatformDto";
    // Compact JSON text with every key in wire order.
    QByteArray toJson() const;

    bool operator==(const PlatformDto &) const = default;
};
