/*
 * Tests the EventSheetRules functions that count events per type, select and order one type's
 * events, and build the detail, row and tooltip texts. Events come from the ReportEvent builder,
 * whose defaults give every event the same time, place and Unknown type unless set otherwise. The
 * functions take the event list together with a list of indices into it, and all() builds the
 * index list that covers every event.
 */
#include "report_events.h"
#include "reports/event_order.h"
#include "reports/event_sheet_rules.h"

#include <gtest/gtest.h>

namespace {

using namespace EventSheetRules;

// Indices 0 to size − 1 in order; an empty event list gives an empty index list.
QList<int> all(const QList<EventModel> &events) {
    QList<int> list;
    for (qsizetype i = 0; i < events.size(); ++i)
        list.append(int(i));
    return list;
}

TEST(EventSheetRulesTest, CountsEventsPerTypeWithSameTimePlaceAndTypeCountedOnce) {
    // Three Unknown events at different times count 3, while three at the default time and place
    // count as one, because equal time, place and type are counted once.
    const QList<EventModel> differing = {ReportEvent("a").at("2024-01-01T00:00:00Z"),
                                         ReportEvent("b").at("2024-01-02T00:00:00Z"),
                                         ReportEvent("c").at("2024-01-03T00:00:00Z")};
    EXPECT_EQ(countEventsByType(differing, all(differing)),
              (QList<std::pair<NoltEventType, int>>{{NoltEventType::Unknown, 3}}));
    const QList<EventModel> identical = {ReportEvent("a"), ReportEvent("b"), ReportEvent("c")};
    EXPECT_EQ(countEventsByType(identical, all(identical)),
              (QList<std::pair<NoltEventType, int>>{{NoltEventType::Unknown, 1}}));
    // In mixed, c is a NoltAccess at another place, so it counts apart from a, giving NoltAccess
    // 2; the expected pairs follow the order in which each type first appears.
    const QList<EventModel> mixed = {ReportEvent("a").type(NoltEventType::NoltAccess),
                                     ReportEvent("b").type(NoltEventType::KeyAccess),
                                     ReportEvent("c").type(NoltEventType::NoltAccess).place(1, 1),
                                     ReportEvent("d").type(NoltEventType::NoltCreated)};
    EXPECT_EQ(countEventsByType(mixed, all(mixed)),
              (QList<std::pair<NoltEventType, int>>{{NoltEventType::NoltAccess, 2},
                                                    {NoltEventType::KeyAccess, 1},
                                                    {NoltEventType::NoltCreated, 1}}));
}

TEST(EventSheetRulesTest, TypeSheetListsEachEventOnceNewestFirst) {
    // Five KeyAccess entries: one with an unparsable time, one with no time, and c listed twice
    // with identical fields; d is another type.
    const QList<EventModel> events = {
        ReportEvent("a").at("2024-01-01T00:00:00Z").type(NoltEventType::KeyAccess),
        ReportEvent("b").at("not a time").type(NoltEventType::KeyAccess),
        ReportEvent("c").at("2024-03-01T00:00:00Z").type(NoltEventType::KeyAccess),
        ReportEvent("d").at("2025-01-01T00:00:00Z").type(NoltEventType::NoltAccess),
        ReportEvent("c").at("2024-03-01T00:00:00Z").type(NoltEventType::KeyAccess),
        ReportEvent("e").noTime().type(NoltEventType::KeyAccess)};
    const EventTimes times(events);
    QList<int> list = all(events);
    list.append(0); // a list that names an event twice
    // Expected 2, 0, 1, 5: c, the newest, comes before a, then b and e, whose times cannot be
    // read, in list order. Index 4 (the copy of c) and the repeated index 0 are left out.
    EXPECT_EQ(eventsOfType(events, times, list, NoltEventType::KeyAccess),
              (QList<int>{2, 0, 1, 5}));
}

TEST(EventSheetRulesTest, DetailTexts) {
    // formatTimestamp keeps the date with slashes and returns Unknown for text too short to hold a
    // full date.
    EXPECT_EQ(formatTimestamp("2024-03-05T10:00:00Z"), "2024/03/05");
    EXPECT_EQ(formatTimestamp("2024-03-0"), "Unknown");
    EXPECT_EQ(timestampLine(ReportEvent("a").noTime()), "Unknown System Time");
    // extractUserName takes the part before @, keeps its first and last dot-separated pieces and
    // capitalizes each; text with no @, or no user at all, gives Unknown User.
    EXPECT_EQ(extractUserName(QStringLiteral("ab.cd@x.org")), "Ab Cd");
    EXPECT_EQ(extractUserName(QStringLiteral("ab.x.cd@x.org")), "Ab Cd");
    EXPECT_EQ(extractUserName(QStringLiteral("ann@x.org")), "Ann");
    EXPECT_EQ(extractUserName(QStringLiteral("nobody")), "Unknown User");
    EXPECT_EQ(extractUserName(std::nullopt), "Unknown User");
    EXPECT_EQ(capitalize(""), "");
    // The file type is the trimmed text after //; a message without // has none.
    EXPECT_EQ(extractFileTypeFromMessage("opened // application/pdf "), "application/pdf");
    EXPECT_EQ(extractFileTypeFromMessage("opened"), "Unknown");
    EXPECT_FALSE(hasFileType(ReportEvent("a").message("opened")));
    EXPECT_TRUE(hasFileType(ReportEvent("a").message("opened//pdf")));
    // The builder's default event has no message and no Nolt id, so these lines fall back to fixed
    // texts; its default place gives the Budapest line.
    EXPECT_EQ(messageLine(ReportEvent("a")), "No details provided.");
    EXPECT_EQ(noltIdLine(ReportEvent("a")), "Unknown (No Title)");
    EXPECT_EQ(locationLine(ReportEvent("a")), "Budapest, Hungary");
}

TEST(EventSheetRulesTest, OutcomeNeverReadsErrorsAsGrantedOrRefused) {
    // Only Information and Warning get a G or Y tag with an outcome; Error and Critical show the
    // unclassified text with no tag.
    const std::pair<NoltEventSeverity, const char *> cases[] = {
        {NoltEventSeverity::Information, "Key Access - G - Access Successful"},
        {NoltEventSeverity::Warning, "Key Access - Y - Denial Successful"},
        {NoltEventSeverity::Error, "Key Access - Unclassified Event"},
        {NoltEventSeverity::Critical, "Key Access - Unclassified Event"}};
    for (const auto &[severity, text] : cases)
        EXPECT_EQ(
            eventTypeAndResult(ReportEvent("a").type(NoltEventType::KeyAccess).severity(severity)),
            QString::fromUtf8(text));
}

TEST(EventSheetRulesTest, RowAndTooltipTexts) {
    // A message of only spaces counts as missing, and markup passes through unescaped.
    EXPECT_EQ(rowTitle(ReportEvent("a").message("  ")), "No Message Available");
    EXPECT_EQ(rowTitle(ReportEvent("a").message("<b>x</b>")), "<b>x</b>");
    // The subtitle joins the raw timestamp and the user name, which becomes Unknown User when the
    // user is absent.
    EXPECT_EQ(rowSubtitle(ReportEvent("a").user(std::nullopt)),
              "2024-01-01T00:00:00Z - Unknown User");
    // The tooltip uses the category label, so NoltCreated shows as Unclassified Event, and the
    // outcome label of the severity.
    EXPECT_EQ(markerTooltip(ReportEvent("a")
                                .message("hi")
                                .type(NoltEventType::NoltCreated)
                                .severity(NoltEventSeverity::Warning)),
              "Message: hi\nType: Unclassified Event\nSeverity: Denial Successful");
}

} // namespace
