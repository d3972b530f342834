#pragma once

#include <QString>

// The one rule for turning a name that came from elsewhere (a Nolt's title, an id the server
// sent, a name stored in a Nolt) into the name of a file in a folder the program writes to.
class SafeFileName {
public:
    // What becomes of a character no file name may hold.
    enum class Unsafe {
        removed,  // dropped: "a/b" gives "ab"
        replaced, // "_" in its place, and in place of each "..": "../a" gives "__a"
    };
    // The most a file system takes for one name, in bytes of UTF-8.
    static constexpr qsizetype kMaxBytes = 255;

    // `name` made fit to name one file in any folder on the desktop systems: control characters
    // and / \ : * ? " < > | removed or replaced, the name cut to `maxBytes` bytes of UTF-8 (whole
    // characters kept), blanks at either end and dots at its end taken off. Empty when nothing
    // is left.
    static QString make(const QString &name, Unsafe unsafe, qsizetype maxBytes = kMaxBytes);

    // Whether `name` may be used as it is: not empty, kept by make() unchanged when replacing,
    // and not the name of a Windows device (see isReservedDeviceName).
    static bool isSafe(const QString &name);

    // Whether `name`, with whatever extension, names a Windows device (CON, PRN, AUX, NUL,
    // COM1…COM9, LPT1…LPT9), in any case.
    static bool isReservedDeviceName(const QString &name);
};
