#pragma once

#include "models/platform_dto.h"

#include <QByteArray>
#include <QString>
#include <optional>

// A user's rating of the program and comment. Sent to the server.
struct FeedbackModel {
    QString product;
    QString version;
    PlatformDto platform;
    std::optional<QString> session; // none before sign-in; written as null
    QString flow;
    QString context;
    int experience = 5;
    QString comment;

    static constexpr const char *kRecordName = "FeedbackModel";
    // Compact JSON text with every key in wire order.
    QByteArray toJson() const;

    bool operator==(const FeedbackModel &) const = default;
};
