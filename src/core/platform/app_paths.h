#pragma once

#include <QString>

// The well-known folders the program uses. Production code asks the platform
// through QStandardPaths; tests point each folder at a temporary one.
class AppPaths {
public:
    enum class Kind { ApplicationSupport, Temporary, Documents };

    static QString applicationSupportDir();
    static QString temporaryDir();
    static QString documentsDir();
    // The program's own folder inside the documents folder: downloaded Nolts are written there
    // and new ones are proposed there.
    static QString documentsFolderName();

    // Replaces the folder of one kind for this process; an empty path restores the platform's.
    static void setOverride(Kind kind, const QString &path);
    static void clearOverrides();

private:
    static QString location(Kind kind);
};
