#pragma once

#include <QString>

// The key-value preference store of strings and booleans, over QSettings, for code that has no
// store handed to it: the program's SettingsPreferenceStore over the file in use.
// Tests point it at a temporary settings file with useSettingsFile().
class Preferences {
public:
    static QString getString(const QString &key, const QString &fallback = {});
    static void setString(const QString &key, const QString &value);
    static bool getBool(const QString &key, bool fallback = false);
    static void setBool(const QString &key, bool value);
    static bool contains(const QString &key);
    static void remove(const QString &key);

    // Uses the given INI file instead of the platform's store; an empty path restores it.
    static void useSettingsFile(const QString &path);
    // The INI file in use, or empty for the platform's store.
    static QString settingsFile();
};
