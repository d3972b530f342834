#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>

// What the navigation shell needs to know about the signed-in user, and the one
// thing it asks of the session: to end it. The API client provides the real one;
// until a user signs in (or when no client is wired) NoSession answers.
class UserSessionView {
public:
    virtual ~UserSessionView() = default;

    virtual QString firstName() const = 0;
    virtual QString lastName() const = 0;
    virtual QString userId() const = 0;
    // The organisation's name, absent when the user has no organisation.
    virtual std::optional<QString> orgName() const = 0;
    // The user's permissions in the current organisation; absent when unknown.
    virtual std::optional<QStringList> getOrgPermissions() const = 0;
    // Signs out locally; never makes a server request.
    virtual QCoro::Task<> logout() = 0;
};

// A session with nobody signed in.
class NoSession : public UserSessionView {
public:
    QString firstName() const override { return {}; }
    QString lastName() const override { return {}; }
    QString userId() const override { return {}; }
    std::optional<QString> orgName() const override { return std::nullopt; }
    std::optional<QStringList> getOrgPermissions() const override { return std::nullopt; }
    QCoro::Task<> logout() override { co_return; }
};
