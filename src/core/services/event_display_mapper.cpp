/*
 * Turns event types and severities into labels taken from one process-wide, replaceable set of
 * texts. The two type mappings name the same types differently, and they fall back to different
 * labels: display labels use "unclassified", localized names use "unknown event".
 */
#include "services/event_display_mapper.h"

namespace {
// A function-local static installs the English texts on first use, so texts() always has an object
// to return.
std::shared_ptr<const EventLabelTexts> &installedTexts() {
    static std::shared_ptr<const EventLabelTexts> texts =
        std::make_shared<EnglishEventLabelTexts>();
    return texts;
}
} // namespace

void EventDisplayMapper::setTexts(std::shared_ptr<const EventLabelTexts> texts) {
    // A null argument puts the English texts back instead of leaving nothing installed.
    installedTexts() = texts ? std::move(texts) : std::make_shared<EnglishEventLabelTexts>();
}

// The reference stays valid only until setTexts replaces the shared pointer, unless another owner
// keeps the old texts alive.
const EventLabelTexts &EventDisplayMapper::texts() {
    return *installedTexts();
}

QString EventDisplayMapper::getDisplayEventType(NoltEventType type) {
    const EventLabelTexts &t = texts();
    switch (type) {
    case NoltEventType::KeyAccess:
        return t.labelFileUnlocked();
    case NoltEventType::NoltDownload:
        return t.labelNoltDownload();
    case NoltEventType::NoltRegistered:
        return t.labelNoltCreated();
    case NoltEventType::NoltAccess:
        return t.labelNoltOpened();
    case NoltEventType::OwnershipChanged:
        return t.labelOwnershipEstablished();
    case NoltEventType::SharedUserChanged:
        return t.labelPeopleAddModify();
    case NoltEventType::LicenseUpdated:
        return t.labelLicenseEdited();
    case NoltEventType::LicenseSigned:
        return t.labelLicenseSigned();
    // These five types have no display label of their own and get the unclassified label.
    case NoltEventType::Unknown:
    case NoltEventType::CounterUpdate:
    case NoltEventType::MetaDataUpdate:
    case NoltEventType::NoltHeaderDownload:
    case NoltEventType::NoltCreated:
        break;
    }
    return t.labelUnclassified();
}

QString EventDisplayMapper::getDisplaySeverity(NoltEventSeverity severity) {
    const EventLabelTexts &t = texts();
    switch (severity) {
    case NoltEventSeverity::Information:
        return t.labelAccessSuccessful();
    case NoltEventSeverity::Warning:
        return t.labelDenialSuccessful();
    // Error and Critical are neither granted nor refused, so they get the unclassified label.
    case NoltEventSeverity::Error:
    case NoltEventSeverity::Critical:
        break;
    }
    return t.labelUnclassified();
}

QString EventDisplayMapper::getLocalizedEventType(NoltEventType type) {
    const EventLabelTexts &t = texts();
    switch (type) {
    case NoltEventType::KeyAccess:
        return t.labelKeyAccess();
    case NoltEventType::NoltDownload:
        return t.labelNoltDownload();
    case NoltEventType::NoltRegistered:
        return t.labelNOLTRegistered();
    case NoltEventType::NoltAccess:
        return t.labelNoltAccess();
    case NoltEventType::OwnershipChanged:
        return t.labelOwnershipChanged();
    case NoltEventType::SharedUserChanged:
        return t.labelSharedUserChanged();
    case NoltEventType::LicenseUpdated:
        return t.labelLicenseUpdated();
    case NoltEventType::LicenseSigned:
        return t.labelLicenseSigned();
    // These five types fall back to the unknown-event label rather than the unclassified one.
    case NoltEventType::Unknown:
    case NoltEventType::CounterUpdate:
    case NoltEventType::MetaDataUpdate:
    case NoltEventType::NoltHeaderDownload:
    case NoltEventType::NoltCreated:
        break;
    }
    return t.labelUnknownEvent();
}
