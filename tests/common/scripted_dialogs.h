#pragma once

#include "platform/dialogs.h"

#include <QStringList>

#include <optional>

// Dialogs that answer from a script and record what they were asked; installed for as long as
// the object lives.
class ScriptedDialogs : public Dialogs {
public:
    ScriptedDialogs() { Dialogs::setInstance(this); }
    ~ScriptedDialogs() override { Dialogs::setInstance(nullptr); }

    // The answers.
    QStringList files;               // pickFiles
    std::optional<QString> folder;   // pickFolder
    std::optional<QString> savePath; // askSavePath
    bool confirmAnswer = true;       // confirm
    // What was asked.
    QStringList okTexts, questions;
    struct SaveQuestion {
        QString title, proposedName, filter, initialFolder;
    };
    QList<SaveQuestion> saveQuestions;
    QStringList pickTitles, folderTitles; // of the file and folder dialogs shown

    QCoro::Task<> showOk(QString, QString text, QString) override {
        okTexts << text;
        co_return;
    }
    QCoro::Task<bool> confirm(QString, QString text, QString, QString) override {
        questions << text;
        co_return confirmAnswer;
    }
    // Copies: a coroutine's `co_return member;` would move the member out.
    QCoro::Task<QStringList> pickFiles(QString title) override {
        pickTitles << title;
        const QStringList answer = files;
        co_return answer;
    }
    QCoro::Task<std::optional<QString>> pickFolder(QString title) override {
        folderTitles << title;
        const std::optional<QString> answer = folder;
        co_return answer;
    }
    QCoro::Task<std::optional<QString>> askSavePath(QString title, QString proposedName,
                                                    QString filter,
                                                    QString initialFolder) override {
        saveQuestions.append({title, proposedName, filter, initialFolder});
        const std::optional<QString> answer = savePath;
        co_return answer;
    }
    QCoro::Task<std::optional<QString>> saveBytes(QByteArray, QString, QString) override {
        co_return std::nullopt;
    }
};
