/*
 * Shows its text as one rich-text anchor, coloured from the palette and rebuilt on each palette
 * change. A click on the anchor emits activated() and opens nothing by itself. Static helpers
 * build anchors, make rich-text labels reachable by keyboard, and open web addresses with a
 * fallback notice.
 */
#include "widgets/link_label.h"

#include "l10n/s.h"
#include "platform/url_launcher.h"
#include "widgets/snack_bar.h"

#include <QEvent>

#include <algorithm>

LinkLabel::LinkLabel(const QString &text, QWidget *parent)
    : QLabel(parent)
    , m_text(text) {
    setTextFormat(Qt::RichText);
    makeKeyboardReachable(this);
    setCursor(Qt::PointingHandCursor);
    setOpenExternalLinks(false);
    // The href is only a fixed marker, and every activation is reported the same way.
    connect(this, &QLabel::linkActivated, this, [this] { emit activated(); });
    render();
}

void LinkLabel::setLinkText(const QString &text) {
    m_text = text;
    render();
}

QString LinkLabel::anchor(const QString &text, const QString &target, const QWidget *context) {
    const QPalette palette = context ? context->palette() : QPalette();
    // Both the text and the target are escaped, so a "<" in a title shows as text; a null context
    // falls back to a default palette.
    return QStringLiteral("<a href=\"%1\" style=\"color:%2; text-decoration:none;\">%3</a>")
        .arg(target.toHtmlEscaped(), palette.color(QPalette::Link).name(), text.toHtmlEscaped());
}

void LinkLabel::makeKeyboardReachable(QLabel *label) {
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // A link is a target to hit: at least 24 pixels high, its text centred in that height.
    label->setMinimumHeight(std::max(label->minimumHeight(), kMinimumTarget));
    // Only the vertical part changes: AlignRight|AlignTop becomes AlignRight|AlignVCenter.
    label->setAlignment((label->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
}

void LinkLabel::openInBrowser(const QUrl &url, QWidget *context) {
    if (!UrlLauncher::launch(url)) {
        showSnackBar(context, S::labelLinkNotOpened() + QLatin1Char(' ') + url.toString(), 5000);
    }
}

void LinkLabel::changeEvent(QEvent *event) {
    if (event->type() == QEvent::PaletteChange) {
        render();
    }
    QLabel::changeEvent(event);
}

void LinkLabel::render() {
    // The colour is written into the rich text, which is why a palette change has to render it
    // again.
    setText(anchor(m_text, QStringLiteral("link"), this));
}
