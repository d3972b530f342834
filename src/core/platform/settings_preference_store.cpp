/*
 * Implements PreferenceStore over QSettings, holding nothing but a file path. Every call opens a
 * fresh QSettings and reads or writes one key, and each write is synced before that object goes
 * away.
 */
#include "platform/settings_preference_store.h"

#include <QSettings>

#include <memory>

namespace {

std::unique_ptr<QSettings> openSettings(const QString &file) {
    // A non-empty path is read as an INI file. An empty one gives a default-constructed QSettings,
    // which is the platform's store for the application.
    if (!file.isEmpty())
        return std::make_unique<QSettings>(file, QSettings::IniFormat);
    return std::make_unique<QSettings>();
}

} // namespace

SettingsPreferenceStore::SettingsPreferenceStore(QString settingsFile)
    : m_settingsFile(std::move(settingsFile)) {}

std::optional<QString> SettingsPreferenceStore::getString(const QString &key) const {
    const auto settings = openSettings(m_settingsFile);
    const QVariant value = settings->value(key);
    // A missing key yields an invalid QVariant, so the result is nullopt and the caller's fallback
    // applies.
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

void SettingsPreferenceStore::setString(const QString &key, const QString &value) {
    auto settings = openSettings(m_settingsFile);
    settings->setValue(key, value);
    // Syncing before the QSettings is destroyed lets the next instance opened over the same file
    // see the change.
    settings->sync();
}

std::optional<bool> SettingsPreferenceStore::getBool(const QString &key) const {
    const auto settings = openSettings(m_settingsFile);
    const QVariant value = settings->value(key);
    if (!value.isValid())
        return std::nullopt;
    // A stored string is converted too: INI text "true" gives true.
    return value.toBool();
}

void SettingsPreferenceStore::setBool(const QString &key, bool value) {
    auto settings = openSettings(m_settingsFile);
    settings->setValue(key, value);
    settings->sync();
}

void SettingsPreferenceStore::remove(const QString &key) {
    auto settings = openSettings(m_settingsFile);
    settings->remove(key);
    settings->sync();
}
