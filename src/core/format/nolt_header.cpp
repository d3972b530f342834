/*
 * Converts a NOLT file header between a JSON object and a fixed block of kSize bytes. toBytes
 * writes the five fields, shortening the metadata if the text would not fit, then pads the block
 * with zero bytes. parse reverses this: it keeps only printable ASCII characters, reads the JSON,
 * and fromJson fills each field, with defaults for absent or null keys.
 */
#include "format/nolt_header.h"

#include "exceptions/halvora_exception.h"
#include "l10n/error_texts.h"
#include "models/ordered_json.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace {
const QString kMagicKey = QStringLiteral("magic_number");
const QString kVersionKey = QStringLiteral("version");
const QString kMetadataKey = QStringLiteral("metadata");
const QString kNoltIdKey = QStringLiteral("nolt_id");
const QString kServerUrlKey = QStringLiteral("server_url");

// An absent or null value gives the fallback; any other non-text value, such as a number, throws.
QString textOrDefault(const QJsonObject &map, const QString &key, const QString &fallback) {
    const QJsonValue value = map.value(key);
    if (value.isUndefined() || value.isNull())
        return fallback;
    if (!value.isString())
        throw TypeError(QStringLiteral("NoltFileHeader: the value of \"%1\" is not text").arg(key),
                        ErrorTexts::noltHeaderDamaged());
    return value.toString();
}

// Takes the metadata as a separate argument, so toBytes can try shortened versions without
// changing the header.
QByteArray encode(const NoltFileHeader &header, const QString &metadata) {
    return OrderedJsonObject()
        .add(kMagicKey, header.magicNumber)
        .add(kVersionKey, header.version)
        .add(kMetadataKey, metadata)
        .add(kNoltIdKey, header.noltId)
        .add(kServerUrlKey, header.serverUrl)
        .toJson();
}

// The metadata cut to its first `count` characters, never splitting a surrogate pair.
QString metadataPrefix(const QString &metadata, qsizetype count) {
    // For example, with count 5, if index 4 is a high surrogate, keeping it would leave half a
    // pair, so only 4 characters are kept.
    if (count > 0 && count < metadata.size() && metadata.at(count - 1).isHighSurrogate())
        --count;
    return metadata.left(count);
}
} // namespace

NoltFileHeader NoltFileHeader::fromJson(const QJsonObject &map) {
    NoltFileHeader header;
    header.magicNumber = textOrDefault(map, kMagicKey, kDefaultMagicNumber);
    header.version = textOrDefault(map, kVersionKey, kDefaultVersion);
    header.metadata = textOrDefault(map, kMetadataKey, QString());
    header.noltId = textOrDefault(map, kNoltIdKey, QString());
    header.serverUrl = textOrDefault(map, kServerUrlKey, QString());
    return header;
}

QJsonObject NoltFileHeader::toJson() const {
    return QJsonObject{{kMagicKey, magicNumber},
                       {kVersionKey, version},
                       {kMetadataKey, metadata},
                       {kNoltIdKey, noltId},
                       {kServerUrlKey, serverUrl}};
}

QByteArray NoltFileHeader::toJsonText() const {
    return encode(*this, metadata);
}

QByteArray NoltFileHeader::toBytes() const {
    QByteArray json = encode(*this, metadata);
    if (json.size() > kSize) {
        // The encoded size grows with the metadata prefix, so the longest prefix
        // that fits is found by bisection instead of dropping one character at a time.
        if (encode(*this, QString()).size() > kSize)
            throw ArgumentError(
                QStringLiteral("The NOLT header does not fit in %1 bytes").arg(kSize),
                ErrorTexts::noltHeaderTooLong());
        // The invariant is that a prefix of `fits` characters fits (0 was checked above) and one
        // of `tooLong` does not (the full metadata did not). When the two are adjacent, `fits` is
        // the longest length that fits.
        qsizetype fits = 0;
        qsizetype tooLong = metadata.size();
        while (tooLong - fits > 1) {
            const qsizetype middle = fits + (tooLong - fits) / 2;
            if (encode(*this, metadataPrefix(metadata, middle)).size() <= kSize)
                fits = middle;
            else
                tooLong = middle;
        }
        json = encode(*this, metadataPrefix(metadata, fits));
    }
    // Zero padding brings the block to exactly kSize; parse drops it as non-printable.
    json.append(QByteArray(kSize - json.size(), '\0'));
    return json;
}

NoltFileHeader NoltFileHeader::parse(const QByteArray &bytes) {
    if (bytes.size() != kSize)
        throw ArgumentError(QStringLiteral("Invalid Header"), ErrorTexts::noltHeaderDamaged());

    const QString decoded = QString::fromUtf8(bytes);
    QByteArray printable;
    printable.reserve(decoded.size());
    // Only printable ASCII survives. This removes the padding, but also any non-ASCII character or
    // newline in the stored text.
    for (const QChar c : decoded) {
        if (c.unicode() >= 0x20 && c.unicode() <= 0x7E)
            printable.append(static_cast<char>(c.unicode()));
    }

    QJsonParseError error{};
    // trimmed removes surrounding whitespace before the JSON is parsed.
    const QJsonDocument document = QJsonDocument::fromJson(printable.trimmed(), &error);
    if (error.error != QJsonParseError::NoError)
        throw FormatError(QStringLiteral("Invalid JSON in NOLT header: %1 at offset %2")
                              .arg(error.errorString())
                              .arg(error.offset),
                          ErrorTexts::noltHeaderDamaged());
    if (!document.isObject())
        throw FormatError(QStringLiteral("The NOLT header is not a JSON object"),
                          ErrorTexts::noltHeaderDamaged());
    return fromJson(document.object());
}
