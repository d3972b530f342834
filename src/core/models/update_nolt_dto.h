#pragma once

#include <QByteArray>
#include <QString>

// New name, description and their publicity for a Nolt. Sent to the server.
struct UpdateNoltDto {
    QString name;
    QString description;
    bool nameIsPublic = false;
    bool descriptionIsPublic = false;

    static constexpr const char *kRecordName = "UpdateNoltDto";
    // Compact JSON text with every key in wire order.
    QByteArray toJson() const;

    bool operator==(const UpdateNoltDto &) const = default;
};
