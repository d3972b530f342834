#pragma once

#include <QByteArray>
#include <QString>

// New facts of one contained file of a Nolt. Sent to the server.
struct UpdateObjectDto {
    QString name;
    QString description;
    QString path;
    QString mimeType;
    bool isPublic = false;
    bool allowExtraction = false;

    static constexpr const char *kRecordName = "UpdateObjectDto";
    // Compact JSON text with every key in wire order.
    QByteArray toJson() const;

    bool operator==(const UpdateObjectDto &) const = default;
};
