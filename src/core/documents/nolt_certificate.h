#pragma once

#include "models/get_nolt_dto.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QRgb>
#include <QString>
#include <QStringList>

class ApiService;

// The one-page "Certificate of Title" of a Nolt: an A4 PDF with the Nolt's identity, owners
// and dates, the issuer's statement, the badge and a QR code holding the Nolt id and its
// SHA-256. All text is Roboto Regular, embedded. Long server-given texts (name, description,
// creator, owners) are shortened with "…" so that the page stays one page.
class NoltCertificate {
public:
    static constexpr QRgb kAccentColor = 0xFF2D567A;
    static constexpr const char *kTitle = "Noltcase\u2122 Certificate of Title";
    static constexpr const char *kFontResource = ":/assets/fonts/Roboto-Regular.ttf";
    static constexpr const char *kBadgeResource = ":/assets/halvora_certified_badge.png";

    // Fetches the Nolt's owners and builds its certificate, generated now: what the library's
    // certificate action shows and the command line writes. A failed owners request fails it
    // with the API client's error.
    static QCoro::Task<QByteArray> make(ApiService &api, GetNoltDto record);

    // The PDF's bytes. `generatedAt` is the moment printed as the title's generation date.
    // Throws GeneralError when a resource is missing or the PDF cannot be made.
    static QByteArray build(const GetNoltDto &record, const QStringList &owners,
                            const QDateTime &generatedAt);

    // A date-time as the certificate prints it: "2024-05-01T10:00:00.000Z" for UTC (a value
    // with an offset is turned into UTC first), without "Z" for local time.
    static QString isoText(const QDateTime &value);
    // What the QR code and the PDF's metadata hold: the id and the digest, one line each.
    static QString verificationText(const GetNoltDto &record);
    // The name the preview shows: "NOLT certificate for " + the Nolt's name.
    static QString fileName(const QString &noltName);
    // The name Save proposes: the same with every character that would leave the folder or is
    // not allowed in a file name replaced by "_", ending in ".pdf".
    static QString safeFileName(const QString &noltName);
};
