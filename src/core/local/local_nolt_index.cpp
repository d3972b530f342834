/*
 * Keeps the recently opened list as one JSON array string in the preference store, under a key
 * made of kKeyPrefix and the user id, so each user id has its own list. Every change reloads the
 * whole list, edits it in memory and writes it back. Nothing is cached, so each call reads the
 * store afresh through loadLocalNolts.
 */
#include "local/local_nolt_index.h"

#include "api/api_service.h"
#include "exceptions/halvora_exception.h"
#include "l10n/error_texts.h"
#include "models/ordered_json.h"
#include "platform/preference_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>

LocalNoltIndex::LocalNoltIndex(ApiService &apiService, PreferenceStore &preferences)
    : m_apiService(apiService)
    , m_preferences(preferences) {}

QCoro::Task<QString> LocalNoltIndex::storageKey() {
    const std::optional<QString> userId = co_await m_apiService.getUserId();
    // With no user id the key is the prefix alone.
    co_return QLatin1String(kKeyPrefix) + userId.value_or(QString());
}

QList<LocalNoltModel> LocalNoltIndex::parseList(const QString &text) {
    // An unset or empty preference is an empty list. A value that is not an array of objects
    // throws FormatError instead of being dropped, so the caller learns that the list is damaged.
    if (text.isEmpty())
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        throw FormatError(QStringLiteral("The recently opened list is not a JSON array"),
                          ErrorTexts::recentListDamaged());
    QList<LocalNoltModel> list;
    for (const QJsonValue &item : document.array()) {
        if (!item.isObject())
            throw FormatError(QStringLiteral("The recently opened list holds a non-object"),
                              ErrorTexts::recentListDamaged());
        list.append(LocalNoltModel::fromJson(item.toObject()));
    }
    return list;
}

QByteArray LocalNoltIndex::listText(const QList<LocalNoltModel> &list) {
    QList<QByteArray> items;
    items.reserve(list.size());
    for (const LocalNoltModel &entry : list)
        items.append(entry.toJson());
    return jsonArrayText(items);
}

QCoro::Task<QList<LocalNoltModel>> LocalNoltIndex::loadLocalNolts() {
    const QString key = co_await storageKey();
    co_return parseList(m_preferences.getString(key).value_or(QString()));
}

QCoro::Task<> LocalNoltIndex::saveNolts(QList<LocalNoltModel> list) {
    const QString key = co_await storageKey();
    m_preferences.setString(key, QString::fromUtf8(listText(list)));
}

QCoro::Task<> LocalNoltIndex::addOrUpdateNolt(LocalNoltModel entry) {
    QList<LocalNoltModel> list = co_await loadLocalNolts();
    // Matches by noltId; a matched entry keeps its path and its place, and only its name and
    // access time change.
    const auto found = std::find_if(list.begin(), list.end(), [&](const LocalNoltModel &known) {
        return known.noltId == entry.noltId;
    });
    if (found == list.end()) {
        list.append(entry);
    } else {
        found->noltName = entry.noltName;
        found->lastTimeAccessed = entry.lastTimeAccessed;
    }
    co_await saveNolts(list);
}

QCoro::Task<> LocalNoltIndex::removeNolt(QString path) {
    QList<LocalNoltModel> list = co_await loadLocalNolts();
    // Only the first entry with that path is removed, and the list is saved even when nothing
    // matched.
    const auto found = std::find_if(
        list.begin(), list.end(), [&](const LocalNoltModel &known) { return known.path == path; });
    if (found != list.end())
        list.erase(found);
    co_await saveNolts(list);
}

QCoro::Task<> LocalNoltIndex::removeNoltId(QString noltId) {
    QList<LocalNoltModel> list = co_await loadLocalNolts();
    // Saves only when at least one entry went, so a miss writes nothing; every entry with the id
    // is removed.
    if (list.removeIf([&](const LocalNoltModel &known) { return known.noltId == noltId; }) > 0)
        co_await saveNolts(list);
}

QCoro::Task<QList<LocalNoltModel>> LocalNoltIndex::getTop5Nolts() {
    QList<LocalNoltModel> list = co_await loadLocalNolts();
    // Most recent access first; stable_sort keeps the stored order among equal times, so three
    // entries all at time 10 stay in list order.
    std::stable_sort(list.begin(), list.end(),
                     [](const LocalNoltModel &a, const LocalNoltModel &b) {
                         return a.lastTimeAccessed > b.lastTimeAccessed;
                     });
    // Keeps at most five entries; a shorter list is returned whole.
    if (list.size() > 5)
        list.resize(5);
    co_return list;
}
