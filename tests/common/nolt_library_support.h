#pragma once

#include "api/api_service.h"
#include "common/await_task.h"
#include "format/crypto_service.h"
#include "models/register_nolt_dto.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <gtest/gtest.h>

// Helpers for the tests of the Nolt libraries against the reference server.
namespace library_support {

struct Digests {
    QString sha256;
    QString sha1;
};

// The digests of a file, or made-up ones when there is no file.
inline Digests digestsOf(const QString &path = {}) {
    CryptoService crypto;
    if (!path.isEmpty())
        return {awaitTask(crypto.hashFileSha256(path)), awaitTask(crypto.hashFileSha1(path))};
    const QString random = crypto.createId() + crypto.createId();
    return {random, random.left(40)};
}

// Registers a Nolt owned by the signed-in user (who must be allowed to create Nolts), shared with
// the given user ids, and answers its id.
inline QString registerNolt(ApiService &api, const QString &name,
                            const QStringList &sharedWith = {},
                            const Digests &digests = digestsOf()) {
    const QString orgId = awaitTask(api.getOrgId()).value_or(QString());
    const QString userId = awaitTask(api.getUserId()).value_or(QString());
    RegisterNoltDto record;
    record.orgId = orgId;
    record.noltId = orgId + QLatin1Char('.') + CryptoService().createId();
    record.name = name;
    record.description = QStringLiteral("About ") + name;
    record.hash = digests.sha256;
    record.hashsha1 = digests.sha1;
    record.createdBy = userId;
    record.owners = {userId};
    record.sharedWith = sharedWith;
    record.creationTimestamp = QDateTime::currentDateTimeUtc();
    awaitTask(api.registerNolt(record));
    return record.noltId;
}

// Plans a misbehaviour of the server (its fault-injection endpoint), e.g.
// {"path": "/api/v1/nolts/owned", "delay_ms": 800}.
inline void addFault(ApiService &api, const QJsonObject &rule) {
    const QByteArray body = QJsonDocument(rule).toJson(QJsonDocument::Compact);
    const ApiResponse response = awaitTask(api._sendRequest(
        QStringLiteral("POST"), QUrl(api.baseUrl() + QStringLiteral("/__faults")), body));
    EXPECT_EQ(response.statusCode / 100, 2) << response.rawBody.toStdString();
}

inline QJsonObject delayRule(const QString &path, int milliseconds) {
    return QJsonObject{{QStringLiteral("path"), path},
                       {QStringLiteral("method"), QStringLiteral("GET")},
                       {QStringLiteral("delay_ms"), milliseconds}};
}

} // namespace library_support
