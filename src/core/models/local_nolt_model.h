#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

// One entry of the recently opened index: a Nolt file that the user had on this machine.
struct LocalNoltModel {
    QString noltId;
    QString noltName;
    QDateTime lastTimeAccessed; // local time
    QString path;

    // The stored form: "noltId", "noltName", "path", "lastTimeAccessed" in this order, the
    // time as ISO 8601 local time without a zone designator (2024-05-01T10:20:30.123).
    QByteArray toJson() const;
    // Throws FormatError when a member is missing, not a string, or not a date and time.
    static LocalNoltModel fromJson(const QJsonObject &object);

    static QString formatTime(const QDateTime &time);
    // Reads a stored time; a time written with a zone or offset is converted to local time.
    static QDateTime parseTime(const QString &text);

    bool operator==(const LocalNoltModel &) const = default;
};
