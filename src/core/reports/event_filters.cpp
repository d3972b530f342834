/*
 * Maps event types and severities to language-independent catalogue keys and their display texts,
 * and precomputes per-event filter facts for the activity map's panel. The constructor reduces
 * each event to small indices for category, outcome, user and file type, and collects the option
 * lists. options() offers those lists. matcher() turns four FilterSelections into flag vectors
 * laid out in the same order as the lists, and Matcher::passes answers for one event with four
 * lookups, so a new selection never rescans event contents. FilterSelection::toggled yields the
 * selection after a tick, which is then passed to matcher() again.
 */
#include "reports/event_filters.h"

#include "l10n/s.h"
#include "presentation/event_display_mapper.h"

#include <QHash>

#include <array>
#include <cstdio>

namespace {

// One representative type per category key, in the order of the label table.
struct CategoryEntry {
    const char *key;
    NoltEventType type;
};
// Index 0 must stay the Unknown entry, because categoryIndex falls back to it for every unlisted
// type. An entry's position is the number stored for each event, so the table must stay small
// enough for a quint8.
constexpr std::array kCategories = {
    CategoryEntry{"labelUnclassified", NoltEventType::Unknown},
    CategoryEntry{"labelFileUnlocked", NoltEventType::KeyAccess},
    CategoryEntry{"labelNoltDownload", NoltEventType::NoltDownload},
    CategoryEntry{"labelNoltCreated", NoltEventType::NoltRegistered},
    CategoryEntry{"labelNoltOpened", NoltEventType::NoltAccess},
    CategoryEntry{"labelOwnershipEstablished", NoltEventType::OwnershipChanged},
    CategoryEntry{"labelPeopleAddModify", NoltEventType::SharedUserChanged},
    CategoryEntry{"labelLicenseEdited", NoltEventType::LicenseUpdated},
    CategoryEntry{"labelLicenseSigned", NoltEventType::LicenseSigned},
};

struct OutcomeEntry {
    const char *key;
    NoltEventSeverity severity;
};
// An entry's position is what outcomeIndex returns: Information 0, Warning 1, any other severity
// 2.
constexpr std::array kOutcomes = {
    OutcomeEntry{"labelAccessSuccessful", NoltEventSeverity::Information},
    OutcomeEntry{"labelDenialSuccessful", NoltEventSeverity::Warning},
    OutcomeEntry{"labelUnclassified", NoltEventSeverity::Error},
};

// Types without a category of their own (CounterUpdate, NoltCreated, ...) are
// unclassified.
int categoryIndex(NoltEventType type) {
    // The first entry with a matching type wins, and its position is the category index.
    for (size_t i = 0; i < kCategories.size(); ++i) {
        if (kCategories[i].type == type)
            return int(i);
    }
    return 0;
}

int outcomeIndex(NoltEventSeverity severity) {
    switch (severity) {
    case NoltEventSeverity::Information:
        return 0;
    case NoltEventSeverity::Warning:
        return 1;
    case NoltEventSeverity::Error:
    case NoltEventSeverity::Critical:
        break;
    }
    return 2;
}

template <typename Table> int indexOfKey(const Table &table, const QString &key) {
    // Compares the key with each entry's key exactly; -1 means the table does not hold the key.
    for (size_t i = 0; i < table.size(); ++i) {
        if (key == QLatin1String(table[i].key))
            return int(i);
    }
    return -1;
}

std::vector<char> allowed(const QStringList &values, const FilterSelection &selection) {
    // One flag per value, in the order of values, so flag i says whether value i may pass. With
    // the all-marker set every flag is 1, whatever keys holds.
    std::vector<char> result(size_t(values.size()), 0);
    for (qsizetype i = 0; i < values.size(); ++i)
        result[size_t(i)] = selection.all || selection.keys.contains(values[i]);
    return result;
}

template <typename Table> QStringList keysOf(const Table &table) {
    QStringList keys;
    for (const auto &entry : table)
        keys.append(QLatin1String(entry.key));
    return keys;
}

} // namespace

bool FilterSelection::contains(const FilterOption &option) const {
    switch (option.kind) {
    case FilterOption::Kind::All:
        return all;
    case FilterOption::Kind::Missing:
        return missing;
    case FilterOption::Kind::Value:
        break;
    }
    // Value options look only at the key set, so a user id that reads like an option name never
    // matches the All or Missing flags.
    return keys.contains(option.key);
}

FilterSelection FilterSelection::toggled(FilterCategory category, const FilterOption &option,
                                         bool ticked) const {
    FilterSelection copy = *this;
    if (category == FilterCategory::FileTypes) {
        // Ticking All returns the bare default selection and drops every ticked key and the
        // missing flag.
        if (option.kind == FilterOption::Kind::All && ticked)
            return allSelected();
        // Any other file-type change leaves all-mode first, so ticking one MIME type narrows the
        // filter to it. In the other categories the all flag changes only when the All option
        // itself is toggled.
        copy.all = false;
    }
    switch (option.kind) {
    case FilterOption::Kind::All:
        copy.all = ticked;
        break;
    case FilterOption::Kind::Missing:
        copy.missing = ticked;
        break;
    case FilterOption::Kind::Value:
        if (ticked)
            copy.keys.insert(option.key);
        else
            copy.keys.remove(option.key);
        break;
    }
    return copy;
}

QString eventCategoryKey(NoltEventType type) {
    // Unlisted types map to index 0, which gives labelUnclassified.
    return QLatin1String(kCategories[size_t(categoryIndex(type))].key);
}

QString eventOutcomeKey(NoltEventSeverity severity) {
    return QLatin1String(kOutcomes[size_t(outcomeIndex(severity))].key);
}

QString eventCategoryText(const QString &key) {
    const int index = indexOfKey(kCategories, key);
    // A key the table does not hold is shown as it is.
    return index < 0 ? key
                     : EventDisplayMapper::getDisplayEventType(kCategories[size_t(index)].type);
}

QString eventOutcomeText(const QString &key) {
    const int index = indexOfKey(kOutcomes, key);
    return index < 0 ? key
                     : EventDisplayMapper::getDisplaySeverity(kOutcomes[size_t(index)].severity);
}

QString filterOptionText(FilterCategory category, const FilterOption &option) {
    if (option.kind == FilterOption::Kind::All)
        return S::labelAll();
    if (option.kind == FilterOption::Kind::Missing)
        return S::labelUnknown();
    switch (category) {
    case FilterCategory::EventTypes:
        return eventCategoryText(option.key);
    case FilterCategory::Severities:
        return eventOutcomeText(option.key);
    case FilterCategory::Users:
    case FilterCategory::FileTypes:
        break;
    }
    // Users and file types show the raw user id or MIME type.
    return option.key;
}

EventFilterIndex::EventFilterIndex(const QList<EventModel> &events,
                                   const QList<ObjectInfoDto> &objects) {
    QHash<QString, qint32> fileTypeOfObject;
    QHash<QString, qint32> fileTypeIds;
    // Interns a file-type text: the first time a text is seen it gets the next id and is appended
    // to m_fileTypes; later calls return that same id.
    auto fileTypeId = [&](const QString &type) {
        auto found = fileTypeIds.constFind(type);
        if (found != fileTypeIds.constEnd())
            return *found;
        const qint32 id = qint32(m_fileTypes.size());
        m_fileTypes.append(type);
        fileTypeIds.insert(type, id);
        return id;
    };
    // Interned before any object, so Unknown always has id 0.
    const qint32 unknownType = fileTypeId(QStringLiteral("Unknown"));
    for (const ObjectInfoDto &object : objects) {
        const QString mime = object.mimeType.trimmed();
        // Only the first object record for an id sets its file type. A MIME type that is blank
        // after trimming is interned as the empty text, a type of its own apart from Unknown, and
        // is left out of m_objectFileTypes.
        if (!fileTypeOfObject.contains(object.objectId))
            fileTypeOfObject.insert(object.objectId, fileTypeId(mime));
        if (!mime.isEmpty() && !m_objectFileTypes.contains(mime))
            m_objectFileTypes.append(mime);
    }

    QHash<QString, qint32> userIds;
    // Tracks which categories are already in m_categories, so each key is listed once, in order of
    // first occurrence.
    std::array<bool, kCategories.size()> categorySeen{};
    m_eventCategory.reserve(size_t(events.size()));
    m_eventOutcome.reserve(size_t(events.size()));
    m_eventUser.reserve(size_t(events.size()));
    m_eventFileType.reserve(size_t(events.size()));
    for (const EventModel &event : events) {
        const int category = categoryIndex(event.eventType);
        if (!categorySeen[size_t(category)]) {
            categorySeen[size_t(category)] = true;
            m_categories.append(QLatin1String(kCategories[size_t(category)].key));
        }
        m_eventCategory.push_back(quint8(category));
        m_eventOutcome.push_back(quint8(outcomeIndex(event.severity)));
        if (event.userId) {
            auto found = userIds.constFind(*event.userId);
            if (found == userIds.constEnd()) {
                found = userIds.insert(*event.userId, qint32(m_users.size()));
                m_users.append(*event.userId);
            }
            m_eventUser.push_back(*found);
        } else {
            // Records how many distinct users had appeared before the first event without a user
            // id. For example, users a, none, b give m_users a, b and position 1, so the options
            // read All, a, Status unknown, b.
            if (m_missingUserPosition < 0)
                m_missingUserPosition = int(m_users.size());
            m_eventUser.push_back(-1);
        }
        // An event without an object id, or whose id has no object record, gets the Unknown type.
        const auto object = event.objectId ? fileTypeOfObject.constFind(*event.objectId)
                                           : fileTypeOfObject.constEnd();
        m_eventFileType.push_back(object == fileTypeOfObject.constEnd() ? unknownType : *object);
    }
}

QList<FilterOption> EventFilterIndex::options(FilterCategory category) const {
    QList<FilterOption> result = {FilterOption::all()};
    switch (category) {
    case FilterCategory::EventTypes:
        for (const QString &key : m_categories)
            result.append(FilterOption::value(key));
        break;
    case FilterCategory::Severities:
        // Only the first two outcomes are offered, so events with outcome index 2 have no option
        // of their own; ticking single outcomes filters them out, while the all-marker lets them
        // through.
        result.append(FilterOption::value(QLatin1String(kOutcomes[0].key)));
        result.append(FilterOption::value(QLatin1String(kOutcomes[1].key)));
        break;
    case FilterCategory::Users:
        for (qsizetype i = 0; i < m_users.size(); ++i) {
            if (i == m_missingUserPosition)
                result.append(FilterOption::missing());
            result.append(FilterOption::value(m_users[i]));
        }
        // When every event without a user id came after all users, the position equals the count
        // and the option goes last; with -1 it never appears.
        if (m_missingUserPosition == m_users.size())
            result.append(FilterOption::missing());
        break;
    case FilterCategory::FileTypes:
        // Only MIME types from object records are offered, so events with the Unknown or empty
        // type pass only under the all-marker, unless an object's MIME type literally reads
        // Unknown.
        for (const QString &type : m_objectFileTypes)
            result.append(FilterOption::value(type));
        std::printf("Generated file types: {%s}\n",
                    qPrintable(m_objectFileTypes.join(QStringLiteral(", "))));
        std::fflush(stdout);
        break;
    }
    return result;
}

EventFilterIndex::Matcher EventFilterIndex::matcher(const FilterSelection &eventTypes,
                                                    const FilterSelection &severities,
                                                    const FilterSelection &users,
                                                    const FilterSelection &fileTypes) const {
    Matcher m;
    // The matcher keeps a raw pointer to this index and reads its per-event vectors, so it must
    // not be used after the index is destroyed.
    m.m_index = this;
    m.m_category = allowed(keysOf(kCategories), eventTypes);
    m.m_outcome = allowed(keysOf(kOutcomes), severities);
    m.m_user = allowed(m_users, users);
    // Events without a user id pass under the all-marker or the Status unknown option.
    m.m_missingUser = users.all || users.missing;
    m.m_fileType = allowed(m_fileTypes, fileTypes);
    return m;
}

bool EventFilterIndex::Matcher::passes(qsizetype event) const {
    const size_t e = size_t(event);
    const qint32 user = m_index->m_eventUser[e];
    // event must lie within the list this index was built from. Each flag vector is indexed by the
    // number stored for that event, and a user of -1 reads m_missingUser instead.
    return m_outcome[m_index->m_eventOutcome[e]] && m_category[m_index->m_eventCategory[e]] &&
           (user < 0 ? m_missingUser : bool(m_user[size_t(user)])) &&
           m_fileType[size_t(m_index->m_eventFileType[e])];
}
