/*
 * Checks how instants are read from and written to the server's text. parseWireDateTime reads ISO
 * 8601 text with a Z or a numeric offset into a UTC QDateTime, rounded to milliseconds, and
 * answers an invalid value for text it refuses. Text without a zone stays local time.
 * formatWireDateTime writes UTC with three fraction digits and Z.
 */
#include "models/wire_date_time.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

TEST(WireDateTimeTest, ReadsTheFormsAServerSends) {
    struct Case {
        const char *text;
        const char *utc; // expected instant in UTC, or nullptr when the text must be refused
    };
    // Up to nine fraction digits are read and rounded to three, so .9996 at 23:59:59 becomes the
    // next day. "-0530" is read without a colon, and a dot with no digits is refused.
    // 9999-12-31T23:00-05:00 would be the year 10000 in UTC, so it is refused.
    const Case cases[] = {
        {"2024-05-01T10:00:00Z", "2024-05-01T10:00:00.000Z"},
        {"2024-05-01T10:00:00.1Z", "2024-05-01T10:00:00.100Z"},
        {"2024-05-01T10:00:00.123Z", "2024-05-01T10:00:00.123Z"},
        {"2024-05-01T10:00:00.123456Z", "2024-05-01T10:00:00.123Z"},
        {"2024-05-01T10:00:00.123456789Z", "2024-05-01T10:00:00.123Z"},
        {"2024-05-01T10:00:00+02:00", "2024-05-01T08:00:00.000Z"},
        {"2024-05-01T10:00:00.5-0530", "2024-05-01T15:30:00.500Z"},
        {"2024-05-01T10:00:00.250+05:30", "2024-05-01T04:30:00.250Z"},
        {"not a date", nullptr},
        {"", nullptr},
        {"2024-13-01T10:00:00Z", nullptr},
        {"2024-05-01T10:00:00.Z", nullptr},
        {"2024-05-01T23:59:59.9996Z", "2024-05-02T00:00:00.000Z"}, // rounded to milliseconds
        // Instants whose UTC year could not be written back.
        {"9999-12-31T23:00:00-05:00", nullptr},
        {"0001-01-01T00:00:00+05:00", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const QDateTime value = parseWireDateTime(QString::fromLatin1(c.text));
        if (!c.utc) {
            EXPECT_FALSE(value.isValid());
            continue;
        }
        ASSERT_TRUE(value.isValid());
        EXPECT_EQ(value.timeSpec(), Qt::UTC);
        EXPECT_EQ(formatWireDateTime(value), QString::fromLatin1(c.utc));
    }
}

TEST(WireDateTimeTest, TextWithoutZoneIsLocalTimeAndStaysSo) {
    // With no zone the value stays LocalTime. Writing it gives back the same clock reading, with
    // milliseconds and without Z.
    const QDateTime value = parseWireDateTime(u"2024-05-01T10:00:00.250");
    ASSERT_TRUE(value.isValid());
    EXPECT_EQ(value.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(value.time(), QTime(10, 0, 0, 250));
    EXPECT_EQ(formatWireDateTime(value), QStringLiteral("2024-05-01T10:00:00.250"));
}

TEST(WireDateTimeTest, WritesUtcWithMillisecondsAndZ) {
    const QDateTime utc(QDate(2026, 1, 2), QTime(3, 4, 5, 6), Qt::UTC);
    EXPECT_EQ(formatWireDateTime(utc), QStringLiteral("2026-01-02T03:04:05.006Z"));
    // The offset is 3600 seconds, so 03:04:05 at +01:00 is written as 02:04:05Z.
    const QDateTime offset(QDate(2026, 1, 2), QTime(3, 4, 5), QTimeZone(3600));
    EXPECT_EQ(formatWireDateTime(offset), QStringLiteral("2026-01-02T02:04:05.000Z"));
    // An invalid QDateTime is written as a null string, not merely an empty one.
    EXPECT_TRUE(formatWireDateTime(QDateTime()).isNull());
}

} // namespace
