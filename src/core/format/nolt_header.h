#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The fixed-size block at the start of every Nolt file. It names the Nolt and
// the server it is registered with; it holds no keys and no table of contents.
class NoltFileHeader {
public:
    static constexpr qsizetype kSize = 4096;
    static inline const QString kDefaultMagicNumber = QStringLiteral("VOLTIX");
    static inline const QString kDefaultVersion = QStringLiteral("1.0");

    QString magicNumber = kDefaultMagicNumber;
    QString version = kDefaultVersion;
    QString metadata;
    QString noltId;
    QString serverUrl;

    // Absent or null keys take their defaults; a value of another kind than text throws TypeError.
    static NoltFileHeader fromJson(const QJsonObject &map);
    QJsonObject toJson() const;
    // Compact JSON with the keys in their fixed order.
    QByteArray toJsonText() const;

    // The 4096-byte block: JSON, then zero bytes. The metadata is shortened from its
    // end until the JSON fits; throws ArgumentError when even an empty metadata does not.
    QByteArray toBytes() const;

    // Reads a 4096-byte block. Throws ArgumentError("Invalid Header") on another
    // size, FormatError when the text is not a JSON object, TypeError on a wrong value.
    static NoltFileHeader parse(const QByteArray &bytes);

    bool operator==(const NoltFileHeader &) const = default;
};
