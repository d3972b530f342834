#pragma once

#include <QByteArray>
#include <QCborMap>
#include <QMap>
#include <QString>

// How one contained file is encrypted: the cipher and its parameters. Received from the server.
struct KeyResponseDto {
    QString encryptionType;
    QMap<QString, QString> encryptionParameters;

    static constexpr const char *kRecordName = "KeyResponseDto";
    // Throws RecordFieldError on a missing, null or wrong-kind required key.
    static KeyResponseDto fromJson(const QCborMap &map);
    // Compact JSON text with every key in wire order.
    QByteArray toJson() const;

    bool operator==(const KeyResponseDto &) const = default;
};
