/*
 * ModalScrim watches its window for resizes and the whole application for Show, Hide and Destroy
 * of top-level widgets. It keeps the dialogs that currently dim the window in m_open. update shows
 * the Layer child, sized to the window and raised above its siblings, while that set has members,
 * and hides it when the set is empty. The Layer only paints translucent black and never takes
 * focus.
 */
#include "shell/modal_scrim.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPainter>

namespace {

class Layer : public QWidget {
public:
    explicit Layer(QWidget *parent)
        : QWidget(parent) {
        setObjectName(QStringLiteral("modalScrim"));
        // Only the translucent fill from paintEvent is drawn, so the page stays visible beneath
        // it.
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        // Only a picture: the dialogs block the window anyway, and a click beside a dialog that
        // closes on such a click reaches the window as it would without the dimming.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Starts hidden; only update shows it.
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0, 0, 0, ModalScrim::kAlpha));
    }
};

} // namespace

ModalScrim::ModalScrim(QWidget *window)
    : QObject(window)
    , m_window(window)
    , m_layer(new Layer(window)) {
    window->installEventFilter(this);
    // The application-wide filter is what lets Show and Hide of dialogs anywhere in the program
    // reach this object.
    qApp->installEventFilter(this);
}

bool ModalScrim::dims(const QWidget *dialog) const {
    // m_window is null once the window is destroyed; plain widgets, non-QDialog windows and
    // pop-ups never dim.
    if (!m_window || !dialog->isWindow() || !qobject_cast<const QDialog *>(dialog) ||
        dialog->windowType() == Qt::Popup) {
        return false;
    }
    // Over this window: its parent chain leads here.
    bool over = false;
    // Begins at the parent, so a dialog parented to any child of the window counts, since that
    // child's window() is the main window.
    for (const QWidget *up = dialog->parentWidget(); up; up = up->parentWidget()) {
        if (up->window() == m_window) {
            over = true;
            break;
        }
    }
    // A non-modal dialog dims only when it carries the "dimsWindow" property.
    return over && (dialog->isModal() || dialog->property("dimsWindow").toBool());
}

bool ModalScrim::eventFilter(QObject *watched, QEvent *event) {
    const auto type = event->type();
    if (watched == m_window && type == QEvent::Resize) {
        m_layer->setGeometry(m_window->rect());
    } else if (type == QEvent::Show || type == QEvent::Hide || type == QEvent::Destroy) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->isWindow() && widget != m_window) {
            // A Hide or Destroy never counts as opening.
            const bool opens = type == QEvent::Show && dims(widget);
            const bool had = m_open.contains(watched);
            if (opens && !had) {
                m_open.insert(watched);
                update();
            } else if (!opens && had && type != QEvent::Show) {
                m_open.remove(watched);
                update();
            }
        }
    }
    // The event is never consumed, so the dialogs and the window still handle it.
    return QObject::eventFilter(watched, event);
}

void ModalScrim::update() {
    if (!m_window) {
        return;
    }
    if (m_open.isEmpty()) {
        m_layer->hide();
        return;
    }
    m_layer->setGeometry(m_window->rect());
    // Raised each time so that it lies above page widgets created after it; dialogs are separate
    // windows and stay above it.
    m_layer->raise();
    m_layer->show();
}
