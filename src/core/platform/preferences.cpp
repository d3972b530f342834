/*
 * A static front for preferences: each call builds a SettingsPreferenceStore over the path held in
 * a function-local static. A path set with useSettingsFile() therefore applies from the next call
 * on, and there is no store object to rebuild.
 */
#include "platform/preferences.h"

#include "platform/settings_preference_store.h"

namespace {

QString &settingsPath() {
    static QString path;
    return path;
}

// The same store the services are given, over the file in use now.
SettingsPreferenceStore store() {
    // An empty path makes the store open the platform's default settings instead of an INI file.
    return SettingsPreferenceStore(settingsPath());
}

} // namespace

QString Preferences::getString(const QString &key, const QString &fallback) {
    return store().getString(key).value_or(fallback);
}

void Preferences::setString(const QString &key, const QString &value) {
    store().setString(key, value);
}

bool Preferences::getBool(const QString &key, bool fallback) {
    return store().getBool(key).value_or(fallback);
}

void Preferences::setBool(const QString &key, bool value) {
    store().setBool(key, value);
}

bool Preferences::contains(const QString &key) {
    // Reading the key as a string means any stored value, a boolean included, counts as present.
    return store().getString(key).has_value();
}

void Preferences::remove(const QString &key) {
    store().remove(key);
}

void Preferences::useSettingsFile(const QString &path) {
    settingsPath() = path;
}

QString Preferences::settingsFile() {
    return settingsPath();
}
