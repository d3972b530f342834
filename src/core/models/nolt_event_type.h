#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// What happened in an access or change event of a Nolt. The order matters: label
// tables are indexed by it. The wire text of each value is its name.
enum class NoltEventType {
    Unknown,
    CounterUpdate,
    MetaDataUpdate,
    KeyAccess,
    NoltDownload,
    NoltHeaderDownload,
    NoltCreated,
    NoltRegistered,
    NoltAccess,
    OwnershipChanged,
    SharedUserChanged,
    LicenseUpdated,
    LicenseSigned,
};

// The thirteen wire texts in the order of the values.
const QStringList &noltEventTypeNames();
QString noltEventTypeName(NoltEventType type);
// The value whose wire text is `text`, or none.
std::optional<NoltEventType> noltEventTypeFromName(QStringView text);
