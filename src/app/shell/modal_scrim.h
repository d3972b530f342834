#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QWidget>

// Dims the whole program window while a dialog is open over it: every modal dialog, and the
// dialogs that close on a click beside them (they set the property "dimsWindow"). One dimming
// layer covers the window edge to edge, under the dialogs and over everything else, whichever
// page or pushed page shows; it goes when the last such dialog closes. Pop-ups and menus do not
// dim. A click on the layer reaches the dialogs that close on a click beside them.
class ModalScrim : public QObject {
    Q_OBJECT
public:
    // Dims `window` (the program's main window) for as long as it lives.
    explicit ModalScrim(QWidget *window);

    static constexpr int kAlpha = 110; // of 255: black at about 43 %

    // The dimming layer, shown while a dialog is open.
    QWidget *layer() const { return m_layer; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool dims(const QWidget *dialog) const;
    void update();

    QPointer<QWidget> m_window;
    QWidget *m_layer;
    QSet<const QObject *> m_open;
};
