/*
 * Derives the shown text from m_full: each resize, and each setFullText with a new text, elides it
 * to the current width and resets the tooltip, while a font change keeps the height at one line.
 */
#include "widgets/elided_label.h"

#include <QEvent>

ElidedLabel::ElidedLabel(QString text, QWidget *parent)
    : QLabel(parent)
    , m_full(std::move(text)) {
    setTextFormat(Qt::PlainText);
    setMinimumWidth(1);
    // Ignored lets layouts give it less width than the text needs.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setFixedHeight(fontMetrics().height());
    setText(m_full);
}

void ElidedLabel::setFullText(const QString &text) {
    if (text == m_full)
        return;
    m_full = text;
    elide();
}

void ElidedLabel::resizeEvent(QResizeEvent *event) {
    elide();
    QLabel::resizeEvent(event);
}

void ElidedLabel::changeEvent(QEvent *event) {
    if (event->type() == QEvent::FontChange)
        setFixedHeight(fontMetrics().height());
    QLabel::changeEvent(event);
}

void ElidedLabel::elide() {
    const QString shown = fontMetrics().elidedText(m_full, Qt::ElideRight, width());
    setText(shown);
    // A tooltip that looks like markup is rendered as such: server texts are escaped.
    setToolTip(shown == m_full ? QString() : m_full.toHtmlEscaped());
}
