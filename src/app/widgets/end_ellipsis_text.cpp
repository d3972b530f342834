#include "widgets/end_ellipsis_text.h"

EndEllipsisText::EndEllipsisText(const QString &text, int limit, QWidget *parent)
    : QLabel(shortened(text, limit), parent) {
    setWordWrap(false);
    // Names from the server or the disk are shown as they are, never as markup.
    setTextFormat(Qt::PlainText);
    setToolTip(text.toHtmlEscaped());
}

QString EndEllipsisText::shortened(const QString &text, int limit) {
    if (limit < 0 || text.size() <= limit) {
        return text;
    }
    return QStringLiteral("...") + text.right(limit);
}
