/*
 * Creates licences in bulk through the server's licence endpoint, waiting synchronously for each
 * request with awaitTask.
 */
#pragma once

#include "api/api_service.h"
#include "common/await_task.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QUrl>

namespace licence_support {

// Adds `count` optional licences to the signed-in user's organisation through the reference
// server's licence administration (the user needs "manage_users"); answers their ids in order.
inline QStringList addLicences(ApiService &api, const QString &serverUrl, int count,
                               const QString &titlePrefix = QStringLiteral("Licence")) {
    using testing_support::awaitTask;
    // Empty text when getOrgId answers nothing.
    const QString orgId = awaitTask(api.getOrgId()).value_or(QString());
    QStringList ids;
    for (int i = 0; i < count; ++i) {
        // Titles are zero-padded to three digits: i = 0 gives "Licence 001", i = 11 gives "Licence
        // 012".
        const QJsonObject body{
            {"title", QStringLiteral("%1 %2").arg(titlePrefix).arg(i + 1, 3, 10, QLatin1Char('0'))},
            {"body", QStringLiteral("Terms number %1.").arg(i + 1)},
            {"is_required", false}};
        const ApiResponse response = awaitTask(api._sendRequest(
            QStringLiteral("POST"),
            QUrl(serverUrl + QStringLiteral("/api/v1/orgs/") + orgId + QStringLiteral("/licenses")),
            QJsonDocument(body).toJson(QJsonDocument::Compact)));
        // Stops at the first non-200 answer, so the caller can compare the list's size with count.
        if (response.statusCode != 200)
            return ids;
        // A response without "license_id" appends an empty text.
        ids << QJsonDocument::fromJson(response.text().toUtf8())
                   .object()
                   .value(QStringLiteral("license_id"))
                   .toString();
    }
    return ids;
}

} // namespace licence_support
