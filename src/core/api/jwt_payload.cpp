#include "api/jwt_payload.h"

#include "exceptions/halvora_exception.h"
#include "l10n/error_texts.h"

#include <QByteArray>
#include <QJsonDocument>

QJsonObject decodeJwtPayload(const QString &token) {
    const QStringList parts = token.split(QLatin1Char('.'));
    if (parts.size() != 3)
        throw FormatError(QStringLiteral("Invalid token"), ErrorTexts::unreadableToken());

    QByteArray middle = parts.at(1).toLatin1();
    while (middle.size() % 4 != 0)
        middle.append('=');
    const auto decoded = QByteArray::fromBase64Encoding(
        middle, QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw FormatError(QStringLiteral("Invalid payload"), ErrorTexts::unreadableToken());

    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(*decoded, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw FormatError(QStringLiteral("Invalid payload"), ErrorTexts::unreadableToken());
    return document.object();
}
