#include "widgets/link_label.h"

#include <QEvent>

LinkLabel::LinkLabel(const QString &text, QWidget *parent)
    : QLabel(parent)
    , m_text(text) {
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    setCursor(Qt::PointingHandCursor);
    setOpenExternalLinks(false);
    connect(this, &QLabel::linkActivated, this, [this] { emit activated(); });
    render();
}

void LinkLabel::setLinkText(const QString &text) {
    m_text = text;
    render();
}

QString LinkLabel::linkColor(bool darkBackground) {
    return darkBackground ? QStringLiteral("#8ab4f8") : QStringLiteral("#1a73e8");
}

QString LinkLabel::anchor(const QString &text, const QString &target, const QWidget *context) {
    const bool dark = context && context->palette().color(QPalette::Window).lightness() < 128;
    return QStringLiteral("<a href=\"%1\" style=\"color:%2; text-decoration:none;\">%3</a>")
        .arg(target.toHtmlEscaped(), linkColor(dark), text.toHtmlEscaped());
}

void LinkLabel::changeEvent(QEvent *event) {
    if (event->type() == QEvent::PaletteChange) {
        render();
    }
    QLabel::changeEvent(event);
}

void LinkLabel::render() {
    setText(anchor(m_text, QStringLiteral("link"), this));
}
