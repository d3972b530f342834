#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

// Where the identity of the signed-in user is kept for the run.
class SessionStorage {
public:
    virtual ~SessionStorage() = default;

    virtual QCoro::Task<> save(QString key, QString value) = 0;
    virtual QCoro::Task<std::optional<QString>> get(QString key) = 0;
    // Removing an absent key is no error. ("delete" in the protocol's vocabulary.)
    virtual QCoro::Task<> deleteKey(QString key) = 0;
    virtual QCoro::Task<> saveList(QString key, QStringList value) = 0;
    virtual QCoro::Task<std::optional<QStringList>> getList(QString key) = 0;
};
