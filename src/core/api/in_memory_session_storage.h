#pragma once

#include "api/session_storage.h"

#include <QHash>

// The session store of the program: two maps in memory, nothing on disk, so every
// run starts signed out. One instance per process.
class InMemorySessionStorage : public SessionStorage {
public:
    static InMemorySessionStorage &instance();

    QCoro::Task<> save(QString key, QString value) override;
    QCoro::Task<std::optional<QString>> get(QString key) override;
    QCoro::Task<> deleteKey(QString key) override;
    QCoro::Task<> saveList(QString key, QStringList value) override;
    QCoro::Task<std::optional<QStringList>> getList(QString key) override;

    // Synchronous reads for code that cannot await (e.g. painting a header).
    std::optional<QString> value(const QString &key) const;
    std::optional<QStringList> list(const QString &key) const;
    // Empties both maps; for tests that need a fresh session.
    void clear();

    InMemorySessionStorage() = default; // tests may make private stores of their own

private:
    QHash<QString, QString> m_strings;
    QHash<QString, QStringList> m_lists;
};
