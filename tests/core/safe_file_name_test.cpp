// The one rule for file names that come from elsewhere: hostile names in both forms, the cut to
// the file system's limit, and which names may be used as they are.
#include "platform/safe_file_name.h"

#include <gtest/gtest.h>

namespace {

using Unsafe = SafeFileName::Unsafe;

// Each case gives a name and what make() must return when unsafe characters are removed and when
// they are replaced. The forms differ on dot runs: in "../../etc/passwd", removing drops only the
// slashes, giving "....etcpasswd", while replacing turns each ".." and each slash into one
// underscore, giving "____etc_passwd". Edge blanks, including no-break spaces, vanish in both
// forms, and a lone "." or a blank-only name comes out empty either way.
TEST(SafeFileName, HostileNamesBecomePlainNamesInBothForms) {
    const struct {
        const char *name;
        const char *removed;
        const char *replaced;
    } cases[] = {
        {"Report", "Report", "Report"},
        {"Résumé – 2024", "Résumé – 2024", "Résumé – 2024"},
        {"../../etc/passwd", "....etcpasswd", "____etc_passwd"},
        {"..\\..\\evil.exe", "....evil.exe", "____evil.exe"},
        {"/etc/passwd", "etcpasswd", "_etc_passwd"},
        {"C:\\Windows\\evil", "CWindowsevil", "C__Windows_evil"},
        {"a<b>:c|d?e*f\"g", "abcdefg", "a_b__c_d_e_f_g"},
        {"<>:\"|?*", "", "_______"},
        {"tab\there\n", "tabhere", "tab_here_"},
        {"bell\x07 and delete\x7f", "bell and delete", "bell_ and delete_"},
        {"next\xc2\x85line", "nextline", "next_line"}, // a control character beyond ASCII
        {"..", "", "_"},
        {".", "", ""},
        {"...", "", "_"},
        {"", "", ""},
        {"   ", "", ""},
        {"  spaced out  ", "spaced out", "spaced out"},
        {"\xc2\xa0wide blanks\xc2\xa0", "wide blanks", "wide blanks"},
        {"ends with dots...", "ends with dots", "ends with dots_"},
        {"dots and blanks . . .", "dots and blanks", "dots and blanks"},
        {"a..b", "a..b", "a_b"},
        {".profile", ".profile", ".profile"},
    };
    for (const auto &c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(SafeFileName::make(name, Unsafe::removed), QString::fromUtf8(c.removed))
            << c.name;
        EXPECT_EQ(SafeFileName::make(name, Unsafe::replaced), QString::fromUtf8(c.replaced))
            << c.name;
    }
    // A NUL inside a name is a control character like the others.
    const QString withNul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    // Tested outside the table because a NUL would end the char literals the table is built from.
    EXPECT_EQ(SafeFileName::make(withNul, Unsafe::removed), QStringLiteral("ab"));
    EXPECT_EQ(SafeFileName::make(withNul, Unsafe::replaced), QStringLiteral("a_b"));
}

// Worked cuts: a 4-byte character repeated under the 255-byte limit keeps 63 of them, 252 bytes,
// since a 64th would need 256; two-byte "é" under 10 bytes keeps 5; and "abcdefgh. x" cut to 10
// bytes ends in ". ", which is then trimmed to "abcdefgh".
TEST(SafeFileName, LongNamesAreCutToTheLimitAtWholeCharacters) {
    const struct {
        QString name;
        qsizetype maxBytes;
        QString made;
    } cases[] = {
        {QString(1000, QLatin1Char('n')), SafeFileName::kMaxBytes, QString(255, QLatin1Char('n'))},
        {QString::fromUtf8("\xf0\x9f\x93\x84").repeated(300), SafeFileName::kMaxBytes,
         QString::fromUtf8("\xf0\x9f\x93\x84").repeated(63)}, // 4 bytes each: 252
        {QString::fromUtf8("\xc3\xa9").repeated(7), 10, QString::fromUtf8("\xc3\xa9").repeated(5)},
        {QStringLiteral("abcdefgh. x"), 10, QStringLiteral("abcdefgh")}, // the cut ends in ". "
        {QStringLiteral("short"), 10, QStringLiteral("short")},
    };
    for (const auto &c : cases) {
        // Cutting must not depend on the unsafe mode, so each case runs under both.
        for (const Unsafe unsafe : {Unsafe::removed, Unsafe::replaced}) {
            const QString made = SafeFileName::make(c.name, unsafe, c.maxBytes);
            EXPECT_EQ(made, c.made) << c.name.left(20).toStdString();
            EXPECT_LE(made.toUtf8().size(), c.maxBytes);
            // A split multi-byte sequence would not survive the UTF-8 round trip, so equality
            // shows the cut fell between characters.
            EXPECT_EQ(QString::fromUtf8(made.toUtf8()), made); // no half of a character left
        }
    }
}

// Names accepted unchanged: device names are refused whatever their case and with an extension
// ("CON.txt", "com1.nolt", "Lpt9"), 255 bytes pass and 256 do not, and dot runs, edge blanks,
// separators, drive colons and control characters all fail.
TEST(SafeFileName, OnlyPlainNamesMayBeUsedAsTheyAre) {
    const struct {
        QString name;
        bool safe;
    } cases[] = {
        {QStringLiteral("org1.0123456789abcdef"), true},
        {QStringLiteral("My Nolt"), true},
        {QStringLiteral("console"), true},
        {QString(255, QLatin1Char('n')), true},
        {QString(), false},
        {QStringLiteral("."), false},
        {QStringLiteral(".."), false},
        {QStringLiteral("a..b"), false},
        {QStringLiteral(" lead"), false},
        {QStringLiteral("trail "), false},
        {QStringLiteral("trailing."), false},
        {QStringLiteral("a/b"), false},
        {QStringLiteral("a\\b"), false},
        {QStringLiteral("C:evil"), false},
        {QStringLiteral("tab\there"), false},
        {QStringLiteral("con"), false},
        {QStringLiteral("CON.txt"), false},
        {QStringLiteral("com1.nolt"), false},
        {QStringLiteral("Lpt9"), false},
        {QString(256, QLatin1Char('n')), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SafeFileName::isSafe(c.name), c.safe) << c.name.left(20).toStdString();
    // Whatever make() answers, replacing, is safe unless it is empty or names a device.
    for (const char *hostile : {"../../x", "a\\..\\b", " . x . ", "con", "aux.txt", "..."}) {
        // The expected value leaves room for make() answering an empty name or a device name, as
        // for "con"; any other answer must pass isSafe.
        const QString made = SafeFileName::make(QString::fromUtf8(hostile), Unsafe::replaced);
        EXPECT_EQ(SafeFileName::isSafe(made),
                  !made.isEmpty() && !SafeFileName::isReservedDeviceName(made))
            << hostile;
    }
}

} // namespace
