/*
 * Turns the platform's Open key and a drop of a ".nolt" file on the shell into a move to
 * "/open-nolt". The shell accepts drops and this object filters its events: drag enter and drag
 * move are accepted only while droppedNolt finds a file, and a drop or the shortcut starts
 * openAfterLeaving through runGuarded. openAfterLeaving first awaits confirmLeaving on the shell,
 * then routes with the path, or clears the open state's waiting path and routes without one.
 */
#include "screens/open_nolt/open_nolt_entry.h"

#include "providers/open_nolt_provider.h"
#include "router/app_router.h"
#include "router/leave_guard.h"
#include "shell/guarded_zone.h"
#include "shell/service_registry.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QShortcut>
#include <QUrl>
#include <QWidget>

OpenNoltEntry::OpenNoltEntry(QWidget *shell, AppRouter &router)
    : QObject(shell)
    , m_shell(shell)
    , m_router(&router) {
    shell->setAcceptDrops(true);
    // Drag and drop events sent to the shell reach eventFilter before the shell handles them.
    shell->installEventFilter(this);
    auto *open = new QShortcut(QKeySequence::Open, shell);
    open->setObjectName(QStringLiteral("openNoltShortcut"));
    connect(open, &QShortcut::activated, this,
            [this] { runGuarded(openAfterLeaving(std::nullopt)); });
}

std::optional<QString> OpenNoltEntry::droppedNolt(const QMimeData *data) {
    // A null payload or one without URLs yields nothing, so plain text drags are never accepted.
    if (!data || !data->hasUrls())
        return std::nullopt;
    for (const QUrl &url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo file(url.toLocalFile());
        // The suffix test ignores case, so "Deed.NOLT" matches; isFile rejects a directory or a
        // missing file named like one, and the loop then tries the next URL.
        if (file.suffix().compare(QLatin1String("nolt"), Qt::CaseInsensitive) == 0 && file.isFile())
            return file.absoluteFilePath();
    }
    return std::nullopt;
}

bool OpenNoltEntry::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // DragEnter, DragMove and Drop events all derive from QDropEvent, so one cast serves each
        // case.
        auto *drag = static_cast<QDropEvent *>(event);
        if (droppedNolt(drag->mimeData())) {
            // Move events are accepted too, since each new cursor position is asked again and a
            // refused move would show the drop as forbidden.
            drag->acceptProposedAction();
            return true;
        }
        break;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (const std::optional<QString> path = droppedNolt(drop->mimeData())) {
            drop->acceptProposedAction();
            runGuarded(openAfterLeaving(*path));
            return true;
        }
        break;
    }
    default:
        break;
    }
    // Anything not consumed above goes to the base filter and on to the shell.
    return QObject::eventFilter(watched, event);
}

QCoro::Task<> OpenNoltEntry::openAfterLeaving(std::optional<QString> path) {
    // The entry may be destroyed while the leave question is open, so every use after the await
    // goes through this guard.
    QPointer<OpenNoltEntry> self(this);
    const bool leave = co_await confirmLeaving(m_shell);
    if (!self || !leave || !self->m_router)
        co_return;
    if (path) {
        self->m_router->go(QStringLiteral("/open-nolt"), *path);
        co_return;
    }
    // No path waits: the screen opens the file dialog.
    ServiceRegistry::instance().get<OpenNoltProvider>().setNoltFilePath(std::nullopt);
    self->m_router->go(QStringLiteral("/open-nolt"));
}
