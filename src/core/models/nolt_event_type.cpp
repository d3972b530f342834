/*
 * Maps each event type to its wire text by its position in a static thirteen-entry list, and back
 * by searching that list, so the list order must follow the enumerators.
 */
#include "models/nolt_event_type.h"

const QStringList &noltEventTypeNames() {
    static const QStringList names = {
        QStringLiteral("Unknown"),           QStringLiteral("CounterUpdate"),
        QStringLiteral("MetaDataUpdate"),    QStringLiteral("KeyAccess"),
        QStringLiteral("NoltDownload"),      QStringLiteral("NoltHeaderDownload"),
        QStringLiteral("NoltCreated"),       QStringLiteral("NoltRegistered"),
        QStringLiteral("NoltAccess"),        QStringLiteral("OwnershipChanged"),
        QStringLiteral("SharedUserChanged"), QStringLiteral("LicenseUpdated"),
        QStringLiteral("LicenseSigned"),
    };
    return names;
}

QString noltEventTypeName(NoltEventType type) {
    return noltEventTypeNames().value(static_cast<int>(type));
}

std::optional<NoltEventType> noltEventTypeFromName(QStringView text) {
    // indexOf matches exactly and is case-sensitive, so "keyaccess" finds nothing and gives
    // nullopt.
    const qsizetype index = noltEventTypeNames().indexOf(text);
    if (index < 0)
        return std::nullopt;
    return static_cast<NoltEventType>(index);
}
