#pragma once

#include <QByteArray>
#include <QString>

// Tells the server which object-store file holds a Nolt. Sent to the server.
struct RegisterUploadDto {
    QString fileId;
    QString sha1;

    static constexpr const char *kRecordName = "RegisterUploadDto";
    // Compact JSON text with every key in wire order.
    QByteArray toJson() const;

    bool operator==(const RegisterUploadDto &) const = default;
};
