/*
 * Maps event types and severities to screen texts through one replaceable set of texts held in a
 * function-local static. The default set reads the message catalogue on every call, so its answers
 * follow the language loaded. setTexts swaps in another set, and null restores the catalogue set.
 * Each mapping switches over every enumerator and falls back to one catch-all text, so types
 * without a case of their own share that text.
 */
#include "presentation/event_display_mapper.h"

#include "l10n/s.h"

namespace {

// The catalogue's texts in the language in force (English where no translation is loaded).
class CatalogueEventLabelTexts : public EventLabelTexts {
public:
    // Each accessor forwards to the catalogue function of the same name on every call. Nothing is
    // cached, so a language change shows at the next call.
    QString labelUnclassified() const override { return S::labelUnclassified(); }
    QString labelFileUnlocked() const override { return S::labelFileUnlocked(); }
    QString labelNoltDownload() const override { return S::labelNoltDownload(); }
    QString labelNoltCreated() const override { return S::labelNoltCreated(); }
    QString labelNoltOpened() const override { return S::labelNoltOpened(); }
    QString labelOwnershipEstablished() const override { return S::labelOwnershipEstablished(); }
    QString labelPeopleAddModify() const override { return S::labelPeopleAddModify(); }
    QString labelLicenseEdited() const override { return S::labelLicenseEdited(); }
    QString labelLicenseSigned() const override { return S::labelLicenseSigned(); }
    QString labelAccessSuccessful() const override { return S::labelAccessSuccessful(); }
    QString labelDenialSuccessful() const override { return S::labelDenialSuccessful(); }
    QString labelUnknownEvent() const override { return S::labelUnknownEvent(); }
    QString labelKeyAccess() const override { return S::labelKeyAccess(); }
    QString labelNOLTRegistered() const override { return S::labelNOLTRegistered(); }
    QString labelNoltAccess() const override { return S::labelNoltAccess(); }
    QString labelOwnershipChanged() const override { return S::labelOwnershipChanged(); }
    QString labelSharedUserChanged() const override { return S::labelSharedUserChanged(); }
    QString labelLicenseUpdated() const override { return S::labelLicenseUpdated(); }
};

// This is the single slot that setTexts writes and texts() reads. It is created on first use with
// the catalogue set.
std::shared_ptr<const EventLabelTexts> &installedTexts() {
    static std::shared_ptr<const EventLabelTexts> texts =
        std::make_shared<CatalogueEventLabelTexts>();
    return texts;
}

} // namespace

void EventDisplayMapper::setTexts(std::shared_ptr<const EventLabelTexts> texts) {
    // Null is replaced by a fresh catalogue set, so the slot is never empty and texts() can
    // dereference without a check.
    installedTexts() = texts ? std::move(texts) : std::make_shared<CatalogueEventLabelTexts>();
}

const EventLabelTexts &EventDisplayMapper::texts() {
    // The reference points into the installed set and stays valid only until the next setTexts may
    // release it. The mappers below use it within one call.
    return *installedTexts();
}

QString EventDisplayMapper::getDisplayEventType(NoltEventType type) {
    const EventLabelTexts &t = texts();
    switch (type) {
    // KeyAccess shows under the file-unlocked category. Its own key-access label appears only in
    // the details, through getLocalizedEventType.
    case NoltEventType::KeyAccess:
        return t.labelFileUnlocked();
    case NoltEventType::NoltDownload:
        return t.labelNoltDownload();
    case NoltEventType::NoltRegistered:
        // NoltRegistered reads as the created text, while NoltCreated itself falls through to
        // unclassified.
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
    // These five types, and any value outside the enumeration, reach the unclassified text after
    // the switch.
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
    // Information reads as access successful and Warning as denial successful. Error and Critical
    // share the unclassified text.
    case NoltEventSeverity::Information:
        return t.labelAccessSuccessful();
    case NoltEventSeverity::Warning:
        return t.labelDenialSuccessful();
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
    case NoltEventType::Unknown:
    case NoltEventType::CounterUpdate:
    case NoltEventType::MetaDataUpdate:
    case NoltEventType::NoltHeaderDownload:
    case NoltEventType::NoltCreated:
        break;
    }
    // Types without a detail label, and out-of-range values, read as unknown event rather than
    // unclassified.
    return t.labelUnknownEvent();
}
