#pragma once

#include <QString>

#include <vector>

// A text for the user that is put into words when it is shown, in the language in force then:
// a catalogue message with its arguments (each itself a UserText) and, for a counted message, its
// count; or words shown as they are (a path, a reason the system gave, a server's reply). Errors
// carry one, so a failure that stays on screen reads in the new language after a switch.
class UserText {
public:
    UserText() = default;
    // Words shown as they are, in every language.
    UserText(const QString &words); // NOLINT: implicit, so plain texts can be arguments

    // A catalogue message by id; "%1", "%2", … take the arguments in order and "%n" the count.
    static UserText message(const char *id, std::vector<UserText> arguments = {}, int count = -1);

    // The text in the language in force now.
    QString toString() const;
    bool isEmpty() const;

    bool operator==(const UserText &other) const;

private:
    const char *m_id = nullptr;
    QString m_words;
    std::vector<UserText> m_arguments;
    int m_count = -1;
};
