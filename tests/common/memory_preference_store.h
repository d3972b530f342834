/*
 * Keeps preferences in memory as QVariant values, so tests get a PreferenceStore that touches no
 * disk.
 */
#pragma once

#include "platform/preference_store.h"

#include <QHash>
#include <QVariant>

// Preferences held in a map, for tests.
class MemoryPreferenceStore : public PreferenceStore {
public:
    std::optional<QString> getString(const QString &key) const override {
        const auto it = m_values.constFind(key);
        // Reads are typed: a key written by setBool answers nullopt here, and getBool likewise
        // ignores strings.
        if (it == m_values.cend() || it->typeId() != QMetaType::QString)
            return std::nullopt;
        return it->toString();
    }
    void setString(const QString &key, const QString &value) override { m_values[key] = value; }
    std::optional<bool> getBool(const QString &key) const override {
        const auto it = m_values.constFind(key);
        if (it == m_values.cend() || it->typeId() != QMetaType::Bool)
            return std::nullopt;
        return it->toBool();
    }
    void setBool(const QString &key, bool value) override { m_values[key] = value; }
    void remove(const QString &key) override { m_values.remove(key); }

private:
    // One map holds both kinds, so setting a key as one type replaces a value of the other.
    QHash<QString, QVariant> m_values;
};
