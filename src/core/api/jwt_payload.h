#pragma once

#include <QJsonObject>
#include <QString>

// Decodes the claims of a JSON Web Token without verifying its signature: the
// client only reads who it is; the server checks the token on every request.
// Throws FormatError("Invalid token") when the token is not three "."-separated
// parts and FormatError("Invalid payload") when the middle part is not base64url
// of a JSON object.
QJsonObject decodeJwtPayload(const QString &token);
