#include "platform/preferences.h"

#include <QSettings>
#include <memory>

namespace {

QString &settingsFile() {
    static QString path;
    return path;
}

std::unique_ptr<QSettings> openSettings() {
    if (!settingsFile().isEmpty()) {
        return std::make_unique<QSettings>(settingsFile(), QSettings::IniFormat);
    }
    return std::make_unique<QSettings>();
}

} // namespace

QString Preferences::getString(const QString &key, const QString &fallback) {
    return openSettings()->value(key, fallback).toString();
}

void Preferences::setString(const QString &key, const QString &value) {
    auto settings = openSettings();
    settings->setValue(key, value);
    settings->sync();
}

bool Preferences::getBool(const QString &key, bool fallback) {
    return openSettings()->value(key, fallback).toBool();
}

void Preferences::setBool(const QString &key, bool value) {
    auto settings = openSettings();
    settings->setValue(key, value);
    settings->sync();
}

bool Preferences::contains(const QString &key) {
    return openSettings()->contains(key);
}

void Preferences::remove(const QString &key) {
    auto settings = openSettings();
    settings->remove(key);
    settings->sync();
}

void Preferences::useSettingsFile(const QString &path) {
    settingsFile() = path;
}
