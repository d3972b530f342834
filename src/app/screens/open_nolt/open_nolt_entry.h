#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class AppRouter;
class QMimeData;
class QWidget;

// The ways into the Open-NOLT screen from any page of the shell: the platform's Open key
// (Ctrl+O) shows the file dialog there, and a ".nolt" file dropped on the window opens it.
class OpenNoltEntry : public QObject {
    Q_OBJECT
public:
    OpenNoltEntry(QWidget *shell, AppRouter &router);

    // The local ".nolt" file a drag carries (the first of its files), if any.
    static std::optional<QString> droppedNolt(const QMimeData *data);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pickNolt();

    QPointer<AppRouter> m_router;
};
