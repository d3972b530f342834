#pragma once

#include <QString>

#include <optional>

// The key-value store of the user's preferences (strings and booleans) that survives
// restarts. The application backs it with QSettings; tests use a map in memory.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual std::optional<QString> getString(const QString &key) const = 0;
    virtual void setString(const QString &key, const QString &value) = 0;
    virtual std::optional<bool> getBool(const QString &key) const = 0;
    virtual void setBool(const QString &key, bool value) = 0;
    virtual void remove(const QString &key) = 0;
};
