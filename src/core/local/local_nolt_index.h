#pragma once

#include "models/local_nolt_model.h"

#include <QCoroTask>
#include <QList>
#include <QString>

class ApiService;
class PreferenceStore;

// The per-user list of Nolt files recently had on this machine, kept in the preference store
// under "local_nolt_index" followed by the signed-in user's id. Nothing is cached: every
// operation reads or writes the store anew.
class LocalNoltIndex {
public:
    static constexpr const char *kKeyPrefix = "local_nolt_index";

    // Both must outlive the index.
    LocalNoltIndex(ApiService &apiService, PreferenceStore &preferences);

    // The stored list in stored order; empty when nothing is stored. Throws FormatError when
    // the stored text is not a JSON array of entries.
    QCoro::Task<QList<LocalNoltModel>> loadLocalNolts();
    QCoro::Task<> saveNolts(QList<LocalNoltModel> list);
    // Records an access: a new Nolt is appended; a known one (same id) gets the new name and
    // time and keeps its first path.
    QCoro::Task<> addOrUpdateNolt(LocalNoltModel entry);
    // Forgets the first entry whose path is exactly `path`.
    QCoro::Task<> removeNolt(QString path);
    // Forgets every entry of a Nolt (one deleted from the server).
    QCoro::Task<> removeNoltId(QString noltId);
    // The five most recently accessed entries, newest first.
    QCoro::Task<QList<LocalNoltModel>> getTop5Nolts();

    static QList<LocalNoltModel> parseList(const QString &text);
    static QByteArray listText(const QList<LocalNoltModel> &list);

private:
    QCoro::Task<QString> storageKey();

    ApiService &m_apiService;
    PreferenceStore &m_preferences;
};
