#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class AppRouter;
class QMimeData;
class QWidget;

// The ways into the Open-NOLT screen from any page of the shell: the platform's Open key
// (Ctrl+O) shows the file dialog there, and a ".nolt" file dropped on the window opens it. A
// page holding unsaved work is asked about first, as the drawer asks.
class OpenNoltEntry : public QObject {
    Q_OBJECT
public:
    OpenNoltEntry(QWidget *shell, AppRouter &router);

    // The local ".nolt" file a drag carries (the first of its files), if any.
    static std::optional<QString> droppedNolt(const QMimeData *data);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Opens `path`, or the file dialog without one, once the page shown may be left.
    QCoro::Task<> openAfterLeaving(std::optional<QString> path);

    QPointer<QWidget> m_shell;
    QPointer<AppRouter> m_router;
};
