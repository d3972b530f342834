/*
 * Declares the widget-based implementation of the Dialogs interface. Each override returns a QCoro
 * task that the caller co_awaits for the answer: an acknowledgement, a yes/no choice, chosen files
 * or a folder, a save path, the place bytes were saved, or the end of a PDF preview. Results
 * wrapped in std::optional may come back empty.
 */
#pragma once

#include "platform/dialogs.h"

#include <QPointer>
#include <QWidget>

// The dialogs core code asks for, shown as real dialogs on the root window.
class WidgetDialogs : public Dialogs {
public:
    QCoro::Task<> showOk(QString title, QString text, QString buttonText) override;
    QCoro::Task<bool> confirm(QString title, QString text, QString yesText,
                              QString noText) override;
    QCoro::Task<QStringList> pickFiles(QString title) override;
    QCoro::Task<std::optional<QString>> pickFolder(QString title) override;
    QCoro::Task<std::optional<QString>> askSavePath(QString title, QString proposedName,
                                                    QString filter, QString initialFolder) override;
    QCoro::Task<std::optional<QString>> saveBytes(QByteArray bytes, QString suggestedName,
                                                  QString mimeType) override;
    QCoro::Task<std::optional<QString>> pickFile(QString title, QString extension) override;
    QCoro::Task<> showPdfPreview(QByteArray bytes, QString title, QString saveName) override;
};
