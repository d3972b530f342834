/*
 * Declares the interface through which event texts are read, in two groups: category and outcome
 * labels, and detail labels. It also declares an English implementation with fixed strings.
 * EventDisplayMapper holds one instance of the interface; installing EnglishEventLabelTexts there
 * makes every mapped text English, whatever catalogue is loaded.
 */
#pragma once

#include <QString>

// The texts through which event types and severities reach the screen. Each
// accessor is named after its message of the catalogue and answers in the current
// language; EnglishEventLabelTexts answers in English.
class EventLabelTexts {
public:
    // Virtual so that a set held through a pointer to this base is destroyed through its derived
    // destructor.
    virtual ~EventLabelTexts() = default;

    // Categories (map, filters, sheets) and outcomes.
    virtual QString labelUnclassified() const = 0;
    // Read by getDisplayEventType, which maps several types onto some of these. labelNoltCreated,
    // for example, is what NoltRegistered shows.
    virtual QString labelFileUnlocked() const = 0;
    virtual QString labelNoltDownload() const = 0;
    virtual QString labelNoltCreated() const = 0;
    virtual QString labelNoltOpened() const = 0;
    virtual QString labelOwnershipEstablished() const = 0;
    virtual QString labelPeopleAddModify() const = 0;
    virtual QString labelLicenseEdited() const = 0;
    virtual QString labelLicenseSigned() const = 0;
    // The two outcome texts used by getDisplaySeverity, for Information and Warning in that order.
    virtual QString labelAccessSuccessful() const = 0;
    virtual QString labelDenialSuccessful() const = 0;

    // Detail labels (event details).
    virtual QString labelUnknownEvent() const = 0;
    // Read by getLocalizedEventType. NoltDownload and LicenseSigned reuse their category texts
    // there, so they have no detail label of their own.
    virtual QString labelKeyAccess() const = 0;
    virtual QString labelNOLTRegistered() const = 0;
    virtual QString labelNoltAccess() const = 0;
    virtual QString labelOwnershipChanged() const = 0;
    virtual QString labelSharedUserChanged() const = 0;
    virtual QString labelLicenseUpdated() const = 0;
};

// Fixed English strings that need no loaded catalogue. Each string answers the accessor of the
// same name in the base.
class EnglishEventLabelTexts : public EventLabelTexts {
public:
    QString labelUnclassified() const override { return QStringLiteral("Unclassified Event"); }
    QString labelFileUnlocked() const override { return QStringLiteral("Content File Unlocked"); }
    QString labelNoltDownload() const override { return QStringLiteral("NOLT Download"); }
    QString labelNoltCreated() const override { return QStringLiteral("NOLT Created"); }
    QString labelNoltOpened() const override { return QStringLiteral("NOLT Opened"); }
    QString labelOwnershipEstablished() const override {
        return QStringLiteral("Ownership Established");
    }
    QString labelPeopleAddModify() const override { return QStringLiteral("People Add/Modify"); }
    QString labelLicenseEdited() const override {
        return QStringLiteral("Applicable NOLT License Edited/Modified");
    }
    QString labelLicenseSigned() const override { return QStringLiteral("License Signed"); }
    QString labelAccessSuccessful() const override { return QStringLiteral("Access Successful"); }
    QString labelDenialSuccessful() const override { return QStringLiteral("Denial Successful"); }

    // This is the detail fallback, distinct from the category fallback "Unclassified Event" above.
    QString labelUnknownEvent() const override { return QStringLiteral("Unknown Event"); }
    QString labelKeyAccess() const override { return QStringLiteral("Key Access"); }
    QString labelNOLTRegistered() const override { return QStringLiteral("NOLT Registered"); }
    QString labelNoltAccess() const override { return QStringLiteral("NOLT Access"); }
    QString labelOwnershipChanged() const override { return QStringLiteral("Ownership Changed"); }
    QString labelSharedUserChanged() const override {
        return QStringLiteral("Shared User Changed");
    }
    QString labelLicenseUpdated() const override { return QStringLiteral("License Updated"); }
};
