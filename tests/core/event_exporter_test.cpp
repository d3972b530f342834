/*
 * Tests EventExporter's CSV and GeoJSON output and its file writing. Two fixed events cover a user
 * text starting with '=', a message with a comma and quotes, a missing user, a message starting
 * with '-' and negative coordinates. SpanishOutcomes replaces one display label to show that the
 * export does not use the installed texts.
 */
#include "exceptions/halvora_exception.h"
#include "presentation/event_display_mapper.h"
#include "report_events.h"
#include "reports/event_exporter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Overrides only the successful-access label, so any Spanish text in the export would show the
// installed texts had leaked in.
class SpanishOutcomes : public EnglishEventLabelTexts {
public:
    QString labelAccessSuccessful() const override { return QStringLiteral("Acceso exitoso"); }
};

// Event b sets no type and exports as Unknown; its missing user becomes an empty CSV cell and null
// in GeoJSON. Event a keeps the builder's default place, 47.5, 19.04.
QList<EventModel> events() {
    return {ReportEvent("a")
                .type(NoltEventType::KeyAccess)
                .user(QStringLiteral("=cmd|' /C calc'!A0"))
                .message(QStringLiteral("hello, \"world\""))
                .object("o1"),
            ReportEvent("b")
                .severity(NoltEventSeverity::Critical)
                .user(std::nullopt)
                .message(QStringLiteral("-1+2"))
                .place(-33.8688, 151.2093)};
}

TEST(EventExporterTest, CsvIsExactForScriptsAndGuardedForSpreadsheets) {
    // Unguarded output quotes only the message that holds a comma and quotes, doubling each inner
    // quote, and leaves the user text starting with '=' as it is.
    const QByteArray exact =
        "time,type,outcome,user,object_id,latitude,longitude,message\n"
        "2024-01-01T00:00:00Z,KeyAccess,Access Successful,=cmd|' /C calc'!A0,o1,47.5,19.04,"
        "\"hello, \"\"world\"\"\"\n"
        "2024-01-01T00:00:00Z,Unknown,Unclassified Event,,,-33.8688,151.2093,-1+2\n";
    EXPECT_EQ(EventExporter::toCsv(events(), false), exact);
    // Guarded output puts an apostrophe before text cells starting with '=' or '-', so
    // spreadsheets show them as text.
    const QByteArray guarded = EventExporter::toCsv(events(), true);
    EXPECT_TRUE(guarded.contains(",'=cmd|' /C calc'!A0,"));
    EXPECT_TRUE(guarded.endsWith(",'-1+2\n"));
    // Coordinates stay numbers, also negative ones.
    EXPECT_TRUE(guarded.contains(",,,-33.8688,151.2093,'-1+2\n"));
}

TEST(EventExporterTest, OutcomesStayEnglishWhateverTheLanguage) {
    EventDisplayMapper::setTexts(std::make_shared<SpanishOutcomes>());
    const QByteArray csv = EventExporter::toCsv(events(), false);
    const QByteArray geo = EventExporter::toGeoJson(events());
    // The texts are reset before the checks, so a failing expectation cannot leave the Spanish
    // labels installed for later tests.
    EventDisplayMapper::setTexts(nullptr);
    EXPECT_TRUE(csv.contains("Access Successful"));
    EXPECT_TRUE(geo.startsWith(
        R"({"type":"FeatureCollection","features":[{"type":"Feature","geometry":{"type":"Point","coordinates":[19.04,47.5]},"properties":{"type":"KeyAccess","outcome":"Access Successful")"));
    EXPECT_TRUE(geo.contains(R"("user":null)"));
    EXPECT_TRUE(geo.endsWith("}]}\n"));
}

TEST(EventExporterTest, WritesAtomicallyAndReportsFailure) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("events.csv"));
    // Writing twice to one path must leave only the second content and no temporary file beside
    // it, as the entryList check shows.
    EventExporter::writeFile(path, "first\n");
    EventExporter::writeFile(path, "second\n");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "second\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("events.csv")});
    // A parent directory that does not exist must make writeFile throw FileSystemError.
    EXPECT_THROW(EventExporter::writeFile(dir.filePath(QStringLiteral("missing/x.csv")), "x"),
                 FileSystemError);
}

} // namespace
