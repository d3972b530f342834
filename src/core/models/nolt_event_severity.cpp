/*
 * Maps each severity to its wire text by its position in one static list, and back by searching
 * that list, so the list must follow the enum's order. A text not in the list gives no value.
 */
#include "models/nolt_event_severity.h"

const QStringList &noltEventSeverityNames() {
    static const QStringList names = {
        QStringLiteral("Information"),
        QStringLiteral("Warning"),
        QStringLiteral("Error"),
        QStringLiteral("Critical"),
    };
    return names;
}

QString noltEventSeverityName(NoltEventSeverity severity) {
    return noltEventSeverityNames().value(static_cast<int>(severity));
}

std::optional<NoltEventSeverity> noltEventSeverityFromName(QStringView text) {
    const qsizetype index = noltEventSeverityNames().indexOf(text);
    if (index < 0)
        return std::nullopt;
    return static_cast<NoltEventSeverity>(index);
}
