/*
 * Installs one application-wide event filter that replaces Qt's Tab and Enter handling with a walk
 * in reading order. `readingOrder` collects the visible, enabled widgets that take Tab focus,
 * visiting children row by row by geometry and descending depth-first. `moveFocus` steps to the
 * neighbour of the current stop and wraps around at the ends. Enter and Return click a focused
 * button, and editable text editors keep their Tab. Labels with keyboard links get a relayed Tab
 * so they walk their own links first, and `m_relaying` keeps the filter from catching its own
 * relayed events. `firstField` uses the same order to find the first editable field in a scope.
 */
#include "shell/desktop_keyboard.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTextEdit>
#include <algorithm>

namespace {

bool takesTabFocus(const QWidget *widget) {
    // A scroll area is a frame around its content, not a stop of its own.
    return widget->isVisible() && widget->isEnabled() && !widget->focusProxy() &&
           (widget->focusPolicy() & Qt::TabFocus) && !qobject_cast<const QScrollArea *>(widget);
}

// Children in rows: a child belongs to the row above while it starts above that row's
// bottom; rows go top to bottom, a row's children left to right.
QList<QWidget *> childrenInReadingOrder(const QWidget *parent) {
    QList<QWidget *> children;
    for (QObject *object : parent->children()) {
        auto *child = qobject_cast<QWidget *>(object);
        // Separate windows and hidden children take no part in this window's order.
        if (child && !child->isWindow() && child->isVisible()) {
            children.append(child);
        }
    }
    // Sorting by top first lets the rows be built in a single pass below.
    std::stable_sort(children.begin(), children.end(), [](const QWidget *a, const QWidget *b) {
        return a->geometry().top() < b->geometry().top();
    });
    QList<QWidget *> ordered;
    QList<QWidget *> row;
    int rowBottom = 0;
    const auto flush = [&] {
        std::stable_sort(row.begin(), row.end(), [](const QWidget *a, const QWidget *b) {
            return a->geometry().left() < b->geometry().left();
        });
        ordered.append(row);
        row.clear();
    };
    for (QWidget *child : children) {
        const QRect box = child->geometry();
        // For example, A at top 0, bottom 19 sets `rowBottom` to 20; B at top 10, bottom 40 joins
        // and raises it to 41; C at top 41 starts a new row.
        if (!row.isEmpty() && box.top() >= rowBottom) {
            flush();
        }
        rowBottom = row.isEmpty() ? box.bottom() + 1 : qMax(rowBottom, box.bottom() + 1);
        row.append(child);
    }
    // The last row is flushed here; with no children this appends an empty row, which adds
    // nothing.
    flush();
    return ordered;
}

void collect(const QWidget *parent, QList<QWidget *> &stops) {
    for (QWidget *child : childrenInReadingOrder(parent)) {
        if (takesTabFocus(child)) {
            stops.append(child);
        }
        // A stop comes before its own children, and children of non-stops are still searched.
        collect(child, stops);
    }
}

bool editorTakesTab(const QWidget *widget) {
    if (const auto *edit = qobject_cast<const QTextEdit *>(widget)) {
        // Only an editable editor whose Tab is not set to change focus keeps Tab as text.
        return !edit->tabChangesFocus() && !edit->isReadOnly();
    }
    if (const auto *edit = qobject_cast<const QPlainTextEdit *>(widget)) {
        return !edit->tabChangesFocus() && !edit->isReadOnly();
    }
    return false;
}

void showInScrollAreas(QWidget *widget) {
    for (QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(up)) {
            // Every enclosing scroll area is asked, so nested areas all scroll the target into
            // view.
            area->ensureWidgetVisible(widget);
        }
    }
}

bool hasKeyboardLinks(const QLabel *label) {
    return label && (label->textInteractionFlags() & Qt::LinksAccessibleByKeyboard);
}

bool moveFocus(QWidget *focus, bool forward) {
    const QList<QWidget *> stops = DesktopKeyboard::readingOrder(focus->window());
    if (stops.isEmpty()) {
        return false;
    }
    // The focus may sit inside a stop (the editor of a spin box): count it as that stop.
    qsizetype index = -1;
    // Walks up the parents until one of them is a stop.
    for (QWidget *at = focus; at && index < 0; at = at->parentWidget()) {
        index = stops.indexOf(at);
    }
    const qsizetype count = stops.size();
    const qsizetype next =
        index < 0 ? (forward ? 0 : count - 1) : (index + (forward ? 1 : count - 1)) % count;
    QWidget *target = stops.at(next);
    target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    showInScrollAreas(target);
    return true;
}

} // namespace

void DesktopKeyboard::install() {
    // A second call does nothing while the filter lives; the `QPointer` clears if the application
    // destroys it.
    static QPointer<DesktopKeyboard> installed;
    if (installed || !qApp) {
        return;
    }
    installed = new DesktopKeyboard(qApp);
    qApp->installEventFilter(installed);
}

QWidget *DesktopKeyboard::firstField(QWidget *scope) {
    if (!scope) {
        return nullptr;
    }
    for (QWidget *widget : readingOrder(scope->window())) {
        // Only the scope itself and its descendants count, even though the whole window's order is
        // walked.
        if (widget != scope && !scope->isAncestorOf(widget)) {
            continue;
        }
        if (const auto *edit = qobject_cast<const QLineEdit *>(widget)) {
            // The line edit inside a combo box is skipped; the combo comes earlier in the order
            // and is returned by its own branch.
            if (!edit->isReadOnly() && !qobject_cast<const QComboBox *>(edit->parentWidget())) {
                return widget;
            }
        } else if (const auto *text = qobject_cast<const QTextEdit *>(widget)) {
            if (!text->isReadOnly()) {
                return widget;
            }
        } else if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget)) {
            if (!plain->isReadOnly()) {
                return widget;
            }
        } else if (qobject_cast<const QComboBox *>(widget) ||
                   qobject_cast<const QAbstractSpinBox *>(widget)) {
            return widget;
        }
    }
    return nullptr;
}

bool DesktopKeyboard::focusFirstField(QWidget *scope) {
    QWidget *field = firstField(scope);
    if (!field) {
        return false;
    }
    field->setFocus(Qt::OtherFocusReason);
    return true;
}

QList<QWidget *> DesktopKeyboard::readingOrder(QWidget *window) {
    QList<QWidget *> stops;
    if (window) {
        collect(window, stops);
    }
    return stops;
}

bool DesktopKeyboard::eventFilter(QObject *watched, QEvent *event) {
    // Only key presses to widgets are handled; every other event passes untouched.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) {
        return false;
    }
    // Only the first delivery, to the widget with the focus, not the parents it passes to.
    auto *focus = static_cast<QWidget *>(watched);
    // A key press passes this filter again for each parent it propagates to; only the delivery to
    // the focus widget is handled, so one press moves focus once.
    if (focus->window()->focusWidget() != focus) {
        return false;
    }
    const auto *key = static_cast<QKeyEvent *>(event);
    // Shift and keypad are ignored, so Shift+Tab and keypad Enter are handled; any Ctrl, Alt or
    // Meta leaves the key to Qt.
    const Qt::KeyboardModifiers modifiers =
        key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (modifiers != Qt::NoModifier) {
        return false;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (auto *button = qobject_cast<QAbstractButton *>(focus);
            button && !(key->modifiers() & Qt::ShiftModifier)) {
            button->animateClick();
            return true;
        }
        return false;
    }
    if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) {
        return false;
    }
    // Backtab, and Tab with Shift, both go backwards.
    const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
    if (editorTakesTab(focus)) {
        return false;
    }
    if (auto *label = qobject_cast<QLabel *>(focus); hasKeyboardLinks(label)) {
        // A label with links steps through its own links first; once Tab leaves the label,
        // the next stop is the one in reading order.
        if (m_relaying) {
            // The relayed copy passes back through this filter with the label focused; returning
            // false lets the label handle it.
            return false;
        }
        m_relaying = true;
        QKeyEvent relayed(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
        QCoreApplication::sendEvent(label, &relayed);
        m_relaying = false;
        // If the label kept the focus, it moved to another of its links; otherwise the walk
        // continues from the label.
        return label->window()->focusWidget() == label || moveTo(label, forward);
    }
    return moveTo(focus, forward);
}

bool DesktopKeyboard::moveTo(QWidget *from, bool forward) {
    // Nothing happens when the window has no stops; the key then goes on to Qt.
    if (!moveFocus(from, forward)) {
        return false;
    }
    // Arriving on a label with links, the first link (the last one going back) takes the
    // focus at once, as the label's own Tab would give it.
    auto *label = qobject_cast<QLabel *>(from->window()->focusWidget());
    if (hasKeyboardLinks(label)) {
        // Set while the step is sent, so the filter passes it through to the label.
        m_relaying = true;
        QKeyEvent step(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                       forward ? Qt::NoModifier : Qt::ShiftModifier);
        QCoreApplication::sendEvent(label, &step);
        m_relaying = false;
        // If the step let the focus leave the label, the focus is put back on it, so the label
        // stays the current stop.
        if (label->window()->focusWidget() != label) {
            label->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        }
    }
    return true;
}
