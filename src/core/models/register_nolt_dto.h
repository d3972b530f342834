#pragma once

#include "models/register_object_dto.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The registration of a new Nolt: filled by the sealer, completed by the job processor.
// storage_id, downloads, header_downloads, counters and metadata are always sent as null.
struct RegisterNoltDto {
    QString orgId;
    QString noltId;
    QString name;
    QString description;
    QString hash;
    QString createdBy;
    QStringList owners;
    QDateTime creationTimestamp; // invalid until the sealer sets it
    QStringList sharedWith;
    QList<RegisterObjectDto> objects;
    bool isNamePublic = false;
    bool isDescriptionPublic = false;
    QString hashsha1;
    bool sendInvites = false;

    static constexpr const char *kRecordName = "RegisterNoltDto";
    // Compact JSON text with every key in wire order; creation_timestamp is null
    // while the timestamp is invalid.
    QByteArray toJson() const;

    bool operator==(const RegisterNoltDto &) const = default;
};
