#pragma once

#include <QList>
#include <QObject>

class QWidget;

// The keyboard conventions of a desktop program, for every window it opens: Enter presses
// the focused button as Space does, and Tab and Shift+Tab move through the window in reading
// order (top to bottom, a row left to right, a column beside another one after it), whatever
// order the widgets were made in.
class DesktopKeyboard : public QObject {
    Q_OBJECT
public:
    // Installs the conventions on the application; more calls change nothing.
    static void install();

    // The widgets of a window that Tab visits, in reading order.
    static QList<QWidget *> readingOrder(QWidget *window);
    // The first place of `scope`, in reading order, where a person types or chooses (a text
    // field, a text area, a drop-down), or null when it has none.
    static QWidget *firstField(QWidget *scope);
    // A page or dialog starts with the focus on its first field; one without a field leaves the
    // focus where it is. False when there was no field.
    static bool focusFirstField(QWidget *scope);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
    bool moveTo(QWidget *from, bool forward);
    bool m_relaying = false;
};
