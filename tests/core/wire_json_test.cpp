/*
 * Tests parseWireJson, which turns one JSON text into a QCborValue. Numbers must keep whether they
 * were written as integers. Strings, objects and lists must decode with escapes and repeated keys
 * handled. Malformed input, or input with anything after the first value, must throw FormatError,
 * and so must nesting deeper than kMaxWireJsonDepth. The table-driven tests wrap each case in
 * SCOPED_TRACE, so a failure names the input text that caused it.
 */
#include "exceptions/halvora_exception.h"
#include "models/wire_json.h"

#include <QCborArray>
#include <QCborMap>

#include <gtest/gtest.h>

namespace {

TEST(WireJsonTest, NumbersKeepHowTheyWereWritten) {
    // The text is the JSON input, integer says whether the parser must return a CBOR integer
    // rather than a double, and value is the expected number in either form.
    struct Case {
        const char *text;
        bool integer;
        double value;
    };
    // A literal stays an integer only while it fits a signed 64-bit value: 9223372036854775807 is
    // the largest, and one more becomes a double. A fraction or exponent makes a double even for
    // whole values such as 5.0 and 1e3. "-0" reads as an integer, so its sign is lost. Tiny
    // magnitudes underflow to zero and are accepted, and 0.001e309 is accepted because its value,
    // 1e306, is in range even though e309 alone is not.
    const Case cases[] = {
        {"5", true, 5},
        {"-12", true, -12},
        {"-0", true, 0},
        {"9223372036854775807", true, 9223372036854775807.0},
        {"-9223372036854775808", true, -9223372036854775808.0},
        {"5.0", false, 5},
        {"1e3", false, 1000},
        {"1E+3", false, 1000},
        {"2.5e-1", false, 0.25},
        {"9223372036854775808", false, 9223372036854775808.0}, // beyond 64 bits: a double
        {"1e-400", false, 0},                                  // underflows to zero
        {"-0.0000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000000001",
         false, 0},
        {"0.001e309", false, 1e306},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const QCborValue value = parseWireJson(QByteArray(c.text));
        EXPECT_EQ(value.isInteger(), c.integer);
        EXPECT_EQ(value.isDouble(), !c.integer);
        // Both forms are compared as doubles, so the table needs only one expected column
        // whichever type the parser chose.
        EXPECT_DOUBLE_EQ(value.isInteger() ? double(value.toInteger()) : value.toDouble(), c.value);
    }
}

TEST(WireJsonTest, ReadsTextObjectsAndLists) {
    const QCborValue value = parseWireJson(QByteArray(
        " {\"a\" : [true, false, null, \"x\\\"\\\\\\/\\b\\f\\n\\r\\t\"], \"b\": {}, "
        "\"c\": \"\\u00e9\\ud83d\\ude00 caf\xc3\xa9\", \"a2\": [], \"d\": 1, \"d\": 2}\r\n"));
    ASSERT_TRUE(value.isMap());
    const QCborMap map = value.toMap();
    const QCborArray list = map.value(QLatin1String("a")).toArray();
    ASSERT_EQ(list.size(), 4);
    EXPECT_TRUE(list.at(0).isTrue());
    EXPECT_TRUE(list.at(1).isFalse());
    EXPECT_TRUE(list.at(2).isNull());
    EXPECT_EQ(list.at(3).toString(), QStringLiteral("x\"\\/\b\f\n\r\t"));
    EXPECT_TRUE(map.value(QLatin1String("b")).isMap());
    EXPECT_EQ(map.value(QLatin1String("c")).toString(), QStringLiteral("\u00e9") +
                                                            QString::fromUcs4(U"\U0001F600") +
                                                            QStringLiteral(" caf\u00e9"));
    EXPECT_EQ(map.value(QLatin1String("d")).toInteger(), 2); // the last of a repeated key wins
    // A key the map lacks reads as undefined, not null, so an absent key stays distinct from an
    // explicit null.
    EXPECT_TRUE(map.value(QLatin1String("missing")).isUndefined());
}

TEST(WireJsonTest, RejectsWhatIsNotExactlyOneJsonValue) {
    const char *const cases[] = {
        "",       "   ",      "{",       "[1,]",        "{\"a\":1,}", "{a:1}",    "{\"a\" 1}",
        "01",     "1.",       ".5",      "-",           "+1",         "1e",       "0x10",
        "NaN",    "Infinity", "1e400",   "-1e400",      "tru",        "nul",      "[1] x",
        "[1][2]", "\"abc",    "\"\\x\"", "\"\\u12G4\"", "\"\\u12\"",  "\"a\nb\"", "'a'",
        "[1 2]",  "{\"a\":}",
    };
    for (const char *text : cases) {
        SCOPED_TRACE(text);
        EXPECT_THROW(parseWireJson(QByteArray(text)), FormatError);
    }
}

TEST(WireJsonTest, NestingIsLimited) {
    const int allowed = kMaxWireJsonDepth;
    // Depth counts open brackets, so kMaxWireJsonDepth nested lists is the deepest input accepted,
    // and one more level must throw.
    const QByteArray deep = QByteArray(allowed, '[') + QByteArray(allowed, ']');
    EXPECT_NO_THROW(parseWireJson(deep));
    const QByteArray tooDeep = QByteArray(allowed + 1, '[') + QByteArray(allowed + 1, ']');
    EXPECT_THROW(parseWireJson(tooDeep), FormatError);
    // Far deeper input fails the same way instead of exhausting the stack.
    EXPECT_THROW(parseWireJson(QByteArray(100000, '[')), FormatError);
}

} // namespace
