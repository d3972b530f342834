/*
 * Holds one person a Nolt is shared with. The three-argument constructor lowercases the email, so
 * emails given through it compare regardless of case.
 */
#pragma once

#include <QString>

// One person a Nolt is shared with.
struct PeopleModel {
    PeopleModel() = default;
    PeopleModel(const QString &email, bool isRegistered, bool isInvited)
        : email(email.toLower())
        , isRegistered(isRegistered)
        , isInvited(isInvited) {}

    QString email;
    bool isRegistered = false;
    bool isInvited = false;

    bool operator==(const PeopleModel &) const = default;
};
