#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>

// The dialogs core code may show. The application installs an implementation with
// real dialogs; tests install scripted fakes. Every dialog is awaited, never a nested loop.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A notice with one button; completes when it is closed.
    virtual QCoro::Task<> showOk(QString title, QString text, QString buttonText) = 0;
    // A yes/no question; true for yes.
    virtual QCoro::Task<bool> confirm(QString title, QString text, QString yesText,
                                      QString noText) = 0;
    // The files the user picked (empty when cancelled).
    virtual QCoro::Task<QStringList> pickFiles(QString title) = 0;
    // The folder the user picked, absent when cancelled.
    virtual QCoro::Task<std::optional<QString>> pickFolder(QString title) = 0;
    // Asks where a file is to be saved: a save dialog titled `title` that proposes
    // `proposedName` in `initialFolder` (the platform's choice when empty) and lists files of
    // the extension `filter` ("nolt", without the dot; every file when empty). Answers the chosen
    // path, absent when cancelled. Nothing is written. The default answers absent, for
    // implementations that cannot ask.
    virtual QCoro::Task<std::optional<QString>> askSavePath(QString title, QString proposedName,
                                                            QString filter, QString initialFolder);
    // Asks where to save and writes the bytes there; answers the path the user chose, absent
    // when cancelled.
    virtual QCoro::Task<std::optional<QString>> saveBytes(QByteArray bytes, QString suggestedName,
                                                          QString mimeType) = 0;

    // One existing file whose name ends in "." + extension, absent when cancelled. By default
    // the first of pickFiles.
    virtual QCoro::Task<std::optional<QString>> pickFile(QString title, QString extension);
    // Shows a PDF over the current page with "Save" (under saveName) and "Close"; completes as
    // soon as it is shown. By default nothing is shown.
    virtual QCoro::Task<> showPdfPreview(QByteArray bytes, QString title, QString saveName);

    // The implementation in force; null when none is installed.
    static Dialogs *instance();
    // Installs an implementation (not owned); null removes it.
    static void setInstance(Dialogs *dialogs);
};
