/*
 * Tests how EventModel records decode from JSON through wire::decodeRecord and re-encode through
 * toJson, the RecordFieldError raised for bad fields, and the English and installed labels of
 * EventDisplayMapper. kEvent is a complete record, and most cases build their input by replacing
 * text inside it. kSeverities and kTypes are the supported-value lists that error texts must end
 * with.
 */
#include "exceptions/record_field_error.h"
#include "models/event_model.h"
#include "models/paginated_dto.h"
#include "presentation/event_display_mapper.h"

#include <gtest/gtest.h>

namespace {

// Key order and number format here match toJson output, because the round-trip test compares the
// re-encoded text byte for byte.
const QByteArray kEvent =
    R"({"event_id":"ev-1","timestamp":"2024-05-01T10:00:00Z","nolt_id":"org.0123","object_id":"obj-1","user_id":"ann@example.org","ip_address":"203.0.113.7","message":"opened//pdf","severity":"Warning","event_type":"KeyAccess","location":{"ip_address":"203.0.113.7","country_code":"HU","country_name":"Hungary","region_name":"Budapest","city_name":"Budapest","latitude":47.4979,"longitude":19.0402,"zip_code":"1051"},"file_type":"pdf"})";

// Compared verbatim against the end of error texts, so the order, spelling and separators must
// match the decoder's lists.
const char *const kSeverities = "Information, Warning, Error, Critical";
const char *const kTypes =
    "Unknown, CounterUpdate, MetaDataUpdate, KeyAccess, NoltDownload, NoltHeaderDownload, "
    "NoltCreated, NoltRegistered, NoltAccess, OwnershipChanged, SharedUserChanged, "
    "LicenseUpdated, LicenseSigned";

EventModel decode(const QByteArray &json) {
    return wire::decodeRecord<EventModel>(json);
}

// Removes one exact key-value snippet together with its trailing comma so the rest stays valid
// JSON; a snippet not found verbatim leaves the text unchanged.
QByteArray withoutKey(QByteArray json, const QByteArray &keyAndValue) {
    return json.replace(keyAndValue, "");
}

TEST(EventModelTest, RoundTripsAndFillsEveryField) {
    const EventModel event = decode(kEvent);
    EXPECT_EQ(event.eventId, QStringLiteral("ev-1"));
    EXPECT_EQ(event.timestamp, QStringLiteral("2024-05-01T10:00:00Z"));
    EXPECT_EQ(event.userId, QStringLiteral("ann@example.org"));
    EXPECT_EQ(event.message, QStringLiteral("opened//pdf"));
    EXPECT_EQ(event.severity, NoltEventSeverity::Warning);
    EXPECT_EQ(event.eventType, NoltEventType::KeyAccess);
    EXPECT_EQ(event.location.cityName, QStringLiteral("Budapest"));
    EXPECT_DOUBLE_EQ(event.location.latitude, 47.4979);
    EXPECT_DOUBLE_EQ(event.location.longitude, 19.0402);
    EXPECT_EQ(event.fileType, QStringLiteral("pdf"));
    // Byte-for-byte equality shows that decoding loses nothing and that toJson keeps the key order
    // and number format of the input.
    EXPECT_EQ(event.toJson(), kEvent);
}

TEST(EventModelTest, AbsentTextsAreNullAndWrittenAsNull) {
    const EventModel event = decode(
        R"({"severity":"Information","event_type":"NoltAccess","user_id":null,"location":{"latitude":48,"longitude":-122}})");
    EXPECT_FALSE(event.eventId.has_value());
    EXPECT_FALSE(event.userId.has_value());
    EXPECT_FALSE(event.location.cityName.has_value());
    EXPECT_DOUBLE_EQ(event.location.latitude, 48.0);
    EXPECT_DOUBLE_EQ(event.location.longitude, -122.0);
    EXPECT_EQ(
        event.toJson(),
        R"({"event_id":null,"timestamp":null,"nolt_id":null,"object_id":null,"user_id":null,"ip_address":null,"message":null,"severity":"Information","event_type":"NoltAccess","location":{"ip_address":null,"country_code":null,"country_name":null,"region_name":null,"city_name":null,"latitude":48,"longitude":-122,"zip_code":null},"file_type":null})");
    // Decoding the output gives back an equal model, so null texts survive a round trip.
    EXPECT_EQ(decode(event.toJson()), event);
}

TEST(EventModelTest, EveryWireTextDecodesToItsValue) {
    // Putting the name at index i must give enum value i, so the names list and the enum share one
    // order.
    for (int i = 0; i < noltEventTypeNames().size(); ++i) {
        QByteArray json = kEvent;
        json.replace("\"KeyAccess\"", '"' + noltEventTypeNames()[i].toLatin1() + '"');
        EXPECT_EQ(decode(json).eventType, static_cast<NoltEventType>(i));
    }
    for (int i = 0; i < noltEventSeverityNames().size(); ++i) {
        QByteArray json = kEvent;
        // The same check for severities, substituting each name for the Warning text.
        json.replace("\"Warning\"", '"' + noltEventSeverityNames()[i].toLatin1() + '"');
        EXPECT_EQ(decode(json).severity, static_cast<NoltEventSeverity>(i));
    }
}

TEST(EventModelTest, UnknownTypeTextDecodesAsUnknown) {
    // For event types an unknown name, a wrong-case name and an empty string all fall back to
    // Unknown, whereas the same texts as a severity are errors, as the next test shows.
    for (const char *text : {"\"Teleported\"", "\"keyaccess\"", "\"\""}) {
        SCOPED_TRACE(text);
        const EventModel event = decode(QByteArray(kEvent).replace("\"KeyAccess\"", text));
        EXPECT_EQ(event.eventType, NoltEventType::Unknown);
        EXPECT_EQ(EventDisplayMapper::getDisplayEventType(event.eventType),
                  QStringLiteral("Unclassified Event"));
    }
}

TEST(EventModelTest, BadEventsAreRejectedWithTheirTexts) {
    struct Case {
        const char *name;
        QByteArray json;
        const char *record;
        const char *key;
        QString text; // exact text, or empty when only record and key are checked
    };
    // Null and a missing key share this one message.
    const QString missingSeverity =
        QStringLiteral("A value must be provided. Supported values: ") + kSeverities;
    // Each case names the record and key the error must point at; fields inside location report
    // Location, not EventModel. A number where a name is expected is rejected and quoted as
    // written, for example `3`, even though 3 is a valid index. The location-missing case removes
    // everything from the comma before location up to the comma before file_type, dropping the
    // whole nested object.
    const Case cases[] = {
        {"severity unknown", QByteArray(kEvent).replace("\"Warning\"", "\"Fatal\""), "EventModel",
         "severity", QStringLiteral("`Fatal` is not one of the supported values: ") + kSeverities},
        {"severity in lower case", QByteArray(kEvent).replace("\"Warning\"", "\"warning\""),
         "EventModel", "severity",
         QStringLiteral("`warning` is not one of the supported values: ") + kSeverities},
        {"severity a number", QByteArray(kEvent).replace("\"Warning\"", "1"), "EventModel",
         "severity", QStringLiteral("`1` is not one of the supported values: ") + kSeverities},
        {"severity null", QByteArray(kEvent).replace("\"Warning\"", "null"), "EventModel",
         "severity", missingSeverity},
        {"severity missing", withoutKey(kEvent, R"("severity":"Warning",)"), "EventModel",
         "severity", missingSeverity},
        {"event_type missing", withoutKey(kEvent, R"("event_type":"KeyAccess",)"), "EventModel",
         "event_type", QStringLiteral("A value must be provided. Supported values: ") + kTypes},
        {"event_type a number", QByteArray(kEvent).replace("\"KeyAccess\"", "3"), "EventModel",
         "event_type", QStringLiteral("`3` is not one of the supported values: ") + kTypes},
        {"location missing",
         QByteArray(kEvent).replace(
             kEvent.indexOf(",\"location\""),
             kEvent.indexOf(",\"file_type\"") - kEvent.indexOf(",\"location\""), ""),
         "EventModel",
         "location",
         {}},
        {"location null",
         QByteArray(R"({"severity":"Warning","event_type":"KeyAccess","location":null})"),
         "EventModel",
         "location",
         {}},
        {"latitude missing",
         withoutKey(kEvent, R"("latitude":47.4979,)"),
         "Location",
         "latitude",
         {}},
        {"longitude as text",
         QByteArray(kEvent).replace("19.0402", "\"19.0402\""),
         "Location",
         "longitude",
         {}},
        {"city a number",
         QByteArray(kEvent).replace("\"city_name\":\"Budapest\"", "\"city_name\":1"),
         "Location",
         "city_name",
         {}},
        {"user_id an object",
         QByteArray(kEvent).replace("\"ann@example.org\"", "{}"),
         "EventModel",
         "user_id",
         {}},
    };
    // A normal return is reported as accepted; an exception of any other type escapes the loop and
    // fails the test.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            decode(c.json);
            ADD_FAILURE() << "accepted";
        } catch (const RecordFieldError &error) {
            EXPECT_EQ(error.record(), QLatin1String(c.record));
            EXPECT_EQ(error.key(), QLatin1String(c.key));
            if (!c.text.isEmpty()) {
                EXPECT_EQ(error.text(), c.text);
            }
        }
    }
}

TEST(EventModelTest, OneBadEventFailsTheWholePage) {
    const QByteArray good = kEvent;
    const QByteArray bad = QByteArray(kEvent).replace("\"Warning\"", "\"Fatal\"");
    // The head declares count 2, and two records follow in data.
    const QByteArray head = R"({"skip":0,"limit":50,"count":2,"total_count":2,"data":[)";
    const auto page = wire::decodeRecord<PaginatedDto<EventModel>>(head + good + "," + good + "]}");
    EXPECT_EQ(page.count, 2);
    EXPECT_EQ(page.data.size(), 2);
    // A single bad record makes the whole page throw, so no partial page comes back.
    EXPECT_THROW(wire::decodeRecord<PaginatedDto<EventModel>>(head + good + "," + bad + "]}"),
                 RecordFieldError);
}

// category is the text getDisplayEventType must give and detail the text getLocalizedEventType
// must give.
struct Labels {
    NoltEventType type;
    const char *category;
    const char *detail;
};
// Rows follow the order of kTypes. The category "NOLT Created" belongs to NoltRegistered, while
// NoltCreated, like several other types, gets the unclassified labels.
const Labels kLabels[] = {
    {NoltEventType::Unknown, "Unclassified Event", "Unknown Event"},
    {NoltEventType::CounterUpdate, "Unclassified Event", "Unknown Event"},
    {NoltEventType::MetaDataUpdate, "Unclassified Event", "Unknown Event"},
    {NoltEventType::KeyAccess, "Content File Unlocked", "Key Access"},
    {NoltEventType::NoltDownload, "NOLT Download", "NOLT Download"},
    {NoltEventType::NoltHeaderDownload, "Unclassified Event", "Unknown Event"},
    {NoltEventType::NoltCreated, "Unclassified Event", "Unknown Event"},
    {NoltEventType::NoltRegistered, "NOLT Created", "NOLT Registered"},
    {NoltEventType::NoltAccess, "NOLT Opened", "NOLT Access"},
    {NoltEventType::OwnershipChanged, "Ownership Established", "Ownership Changed"},
    {NoltEventType::SharedUserChanged, "People Add/Modify", "Shared User Changed"},
    {NoltEventType::LicenseUpdated, "Applicable NOLT License Edited/Modified", "License Updated"},
    {NoltEventType::LicenseSigned, "License Signed", "License Signed"},
};

TEST(EventDisplayMapperTest, EnglishCategoryAndDetailLabels) {
    // Pins the table at 13 rows, the number of names in kTypes.
    static_assert(std::size(kLabels) == 13);
    for (const Labels &l : kLabels) {
        SCOPED_TRACE(l.detail);
        EXPECT_EQ(EventDisplayMapper::getDisplayEventType(l.type), QLatin1String(l.category));
        EXPECT_EQ(EventDisplayMapper::getLocalizedEventType(l.type), QLatin1String(l.detail));
    }
    // Only Information and Warning have outcome labels; Error and Critical both read as
    // unclassified.
    EXPECT_EQ(EventDisplayMapper::getDisplaySeverity(NoltEventSeverity::Information),
              QStringLiteral("Access Successful"));
    EXPECT_EQ(EventDisplayMapper::getDisplaySeverity(NoltEventSeverity::Warning),
              QStringLiteral("Denial Successful"));
    EXPECT_EQ(EventDisplayMapper::getDisplaySeverity(NoltEventSeverity::Error),
              QStringLiteral("Unclassified Event"));
    EXPECT_EQ(EventDisplayMapper::getDisplaySeverity(NoltEventSeverity::Critical),
              QStringLiteral("Unclassified Event"));
}

// Texts of another language reach the screen through the installed texts.
class MarkedTexts : public EnglishEventLabelTexts {
public:
    // Overrides four labels; every other label keeps the English text of the base class.
    QString labelUnclassified() const override { return QStringLiteral("Evento sin clasificar"); }
    QString labelNoltCreated() const override { return QStringLiteral("NOLT creado"); }
    QString labelDenialSuccessful() const override { return QStringLiteral("Denegación"); }
    QString labelUnknownEvent() const override { return QStringLiteral("Evento desconocido"); }
};

TEST(EventDisplayMapperTest, UsesTheInstalledTexts) {
    // The overridden NOLT-created label now shows for NoltRegistered and the overridden
    // unclassified label for NoltCreated, so both lookups must go through the installed texts
    // object.
    EventDisplayMapper::setTexts(std::make_shared<MarkedTexts>());
    EXPECT_EQ(EventDisplayMapper::getDisplayEventType(NoltEventType::NoltRegistered),
              QStringLiteral("NOLT creado"));
    EXPECT_EQ(EventDisplayMapper::getDisplayEventType(NoltEventType::NoltCreated),
              QStringLiteral("Evento sin clasificar"));
    EXPECT_EQ(EventDisplayMapper::getDisplaySeverity(NoltEventSeverity::Warning),
              QStringLiteral("Denegación"));
    EXPECT_EQ(EventDisplayMapper::getLocalizedEventType(NoltEventType::NoltCreated),
              QStringLiteral("Evento desconocido"));
    // Passing nullptr restores the English defaults, checked right after, and keeps the installed
    // texts from reaching later tests.
    EventDisplayMapper::setTexts(nullptr);
    EXPECT_EQ(EventDisplayMapper::getDisplayEventType(NoltEventType::NoltRegistered),
              QStringLiteral("NOLT Created"));
}

} // namespace
