#pragma once

#include "models/event_model.h"
#include "models/object_info_dto.h"

#include <QList>
#include <QSet>
#include <QString>

#include <cstdint>
#include <vector>

// The four filter categories of the activity map.
enum class FilterCategory { EventTypes, Severities, Users, FileTypes };

// One option of a category. Values are language-independent keys: the catalogue
// id of a category or outcome text ("labelFileUnlocked"), a user id, a MIME type.
// The all-option and the users' "Status unknown" option are kinds of their own,
// so a user id that reads "All" is just that user.
struct FilterOption {
    enum class Kind { All, Value, Missing };
    Kind kind = Kind::Value;
    QString key;

    static FilterOption all() { return {Kind::All, {}}; }
    static FilterOption value(QString key) { return {Kind::Value, std::move(key)}; }
    static FilterOption missing() { return {Kind::Missing, {}}; }
    bool operator==(const FilterOption &) const = default;
};

// A selection of one category. It starts as the all-marker alone, which lets
// every event pass whatever else it holds.
struct FilterSelection {
    bool all = true;
    bool missing = false;
    QSet<QString> keys;

    static FilterSelection allSelected() { return {}; }
    static FilterSelection none() { return {false, false, {}}; }
    bool contains(const FilterOption &option) const;
    // The selection the panel hands back when an option is ticked or unticked:
    // a copy with the option added or removed. For file types, ticking the
    // all-option gives the all-marker alone, and any other change drops it first.
    FilterSelection toggled(FilterCategory category, const FilterOption &option, bool ticked) const;
    bool operator==(const FilterSelection &) const = default;
};

// The catalogue keys of categories and outcomes, and their texts in the current
// language.
QString eventCategoryKey(NoltEventType type);
QString eventOutcomeKey(NoltEventSeverity severity);
QString eventCategoryText(const QString &key);
QString eventOutcomeText(const QString &key);
// The text an option shows in the current language (server texts as they are).
QString filterOptionText(FilterCategory category, const FilterOption &option);

// Per-event filter facts of one Nolt's events, computed once: each event's
// category, outcome, user and file type as small numbers, and the option lists
// of the panel.
class EventFilterIndex {
public:
    EventFilterIndex(const QList<EventModel> &events, const QList<ObjectInfoDto> &objects);

    // The panel's options, the all-option first.
    QList<FilterOption> options(FilterCategory category) const;

    // Whether an event passes the four selections (the timestamp rule is not here).
    class Matcher {
    public:
        bool passes(qsizetype event) const;

    private:
        friend class EventFilterIndex;
        const EventFilterIndex *m_index = nullptr;
        std::vector<char> m_category, m_outcome, m_user, m_fileType;
        bool m_missingUser = false;
    };
    Matcher matcher(const FilterSelection &eventTypes, const FilterSelection &severities,
                    const FilterSelection &users, const FilterSelection &fileTypes) const;

    // The MIME type the file-type filter compares for an event: of the first
    // object record with its object id, trimmed; "Unknown" when there is none.
    QString fileTypeOf(qsizetype event) const { return m_fileTypes.at(m_eventFileType[event]); }
    // The trimmed, non-empty MIME types of the object records in object order,
    // without repeats.
    const QStringList &objectFileTypes() const { return m_objectFileTypes; }

private:
    QStringList m_categories;       // keys in order of first occurrence among the events
    QStringList m_users;            // user ids in order of first occurrence
    int m_missingUserPosition = -1; // where "Status unknown" goes among the user options
    QStringList m_fileTypes;        // every file type an event can have ("Unknown" included)
    QStringList m_objectFileTypes;
    std::vector<quint8> m_eventCategory; // index into kCategoryKeys
    std::vector<quint8> m_eventOutcome;  // index into kOutcomeKeys
    std::vector<qint32> m_eventUser;     // index into m_users, -1 without a user id
    std::vector<qint32> m_eventFileType; // index into m_fileTypes
};
