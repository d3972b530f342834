#pragma once

#include "models/nolt_event_severity.h"
#include "models/nolt_event_type.h"
#include "presentation/event_label_texts.h"

#include <QString>

#include <memory>

// The texts under which event types and severities are shown. Several types share
// one category text; the event filters compare these texts, so such types filter
// together. Used on the user-interface thread only.
class EventDisplayMapper {
public:
    // The texts in force: the message catalogue's, in the language loaded (English when
    // none is). Passing null goes back to them.
    static void setTexts(std::shared_ptr<const EventLabelTexts> texts);
    static const EventLabelTexts &texts();

    // The category text of a type (map markers, filters, sheets).
    static QString getDisplayEventType(NoltEventType type);
    // The outcome text of a severity.
    static QString getDisplaySeverity(NoltEventSeverity severity);
    // The finer label of a type shown in the event details.
    static QString getLocalizedEventType(NoltEventType type);
};
