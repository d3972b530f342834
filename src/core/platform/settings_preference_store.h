#pragma once

#include "platform/preference_store.h"

#include <QString>

// The preference store of the program over QSettings: the platform's store, or an INI file
// when a path is given (tests use a temporary one). Every call opens the settings anew and
// writes through at once, so several instances over the same file agree.
class SettingsPreferenceStore : public PreferenceStore {
public:
    explicit SettingsPreferenceStore(QString settingsFile = {});

    std::optional<QString> getString(const QString &key) const override;
    void setString(const QString &key, const QString &value) override;
    std::optional<bool> getBool(const QString &key) const override;
    void setBool(const QString &key, bool value) override;
    void remove(const QString &key) override;

    const QString &settingsFile() const { return m_settingsFile; }

private:
    QString m_settingsFile;
};
