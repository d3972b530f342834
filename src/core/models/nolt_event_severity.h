#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// How an event ended: Information marks an access that was granted, Warning one
// that was refused. The wire text of each value is its name.
enum class NoltEventSeverity {
    Information,
    Warning,
    Error,
    Critical,
};

// The four wire texts in the order of the values.
const QStringList &noltEventSeverityNames();
QString noltEventSeverityName(NoltEventSeverity severity);
// The value whose wire text is `text`, or none.
std::optional<NoltEventSeverity> noltEventSeverityFromName(QStringView text);
