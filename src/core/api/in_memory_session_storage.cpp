#include "api/in_memory_session_storage.h"

InMemorySessionStorage &InMemorySessionStorage::instance() {
    static InMemorySessionStorage store;
    return store;
}

QCoro::Task<> InMemorySessionStorage::save(QString key, QString value) {
    m_strings.insert(key, value);
    co_return;
}

QCoro::Task<std::optional<QString>> InMemorySessionStorage::get(QString key) {
    co_return value(key);
}

QCoro::Task<> InMemorySessionStorage::deleteKey(QString key) {
    m_strings.remove(key);
    co_return;
}

QCoro::Task<> InMemorySessionStorage::saveList(QString key, QStringList value) {
    m_lists.insert(key, value);
    co_return;
}

QCoro::Task<std::optional<QStringList>> InMemorySessionStorage::getList(QString key) {
    co_return list(key);
}

std::optional<QString> InMemorySessionStorage::value(const QString &key) const {
    const auto it = m_strings.constFind(key);
    if (it == m_strings.cend())
        return std::nullopt;
    return *it;
}

std::optional<QStringList> InMemorySessionStorage::list(const QString &key) const {
    const auto it = m_lists.constFind(key);
    if (it == m_lists.cend())
        return std::nullopt;
    return *it;
}

void InMemorySessionStorage::clear() {
    m_strings.clear();
    m_lists.clear();
}
