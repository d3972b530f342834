#include "widgets/snack_bar.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace {

constexpr int kMaxWidth = 560;
constexpr int kGap = 8;

QLabel *makeLabel(QWidget *host, const QString &text, int milliseconds) {
    auto *label = new QLabel(text, host);
    label->setObjectName(QStringLiteral("snackBar"));
    // Notices carry names from the server (a downloaded Nolt's title): never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("QLabel#snackBar { background: #323232; color: white;"
                                        " border-radius: 8px; padding: 12px 16px; }"));
    const int width = qMin(host->width() - 48, kMaxWidth);
    label->setFixedWidth(width);
    label->adjustSize();
    QTimer::singleShot(milliseconds, label, &QObject::deleteLater);
    return label;
}

// Moves the messages already shown in `host` up by `by`, so that a new one below covers none.
void liftEarlier(QWidget *host, QLabel *newest, int by) {
    for (QLabel *earlier :
         host->findChildren<QLabel *>(QStringLiteral("snackBar"), Qt::FindDirectChildrenOnly)) {
        if (earlier == newest || !earlier->isVisible())
            continue;
        const int top = earlier->y() - by - kGap;
        if (top < 0)
            earlier->deleteLater(); // no room left above: the oldest message goes
        else
            earlier->move(earlier->x(), top);
    }
}

} // namespace

QWidget *showSnackBar(QWidget *context, const QString &text, int milliseconds) {
    QWidget *window = context ? context->window() : nullptr;
    if (!window) {
        return nullptr;
    }
    QLabel *label = makeLabel(window, text, milliseconds);
    liftEarlier(window, label, label->height());
    label->move((window->width() - label->width()) / 2, window->height() - label->height() - 24);
    label->raise();
    label->show();
    return label;
}

QWidget *showSnackBarIn(QWidget *host, const QString &text, int milliseconds, int bottom) {
    if (!host) {
        return nullptr;
    }
    QLabel *label = makeLabel(host, text, milliseconds);
    liftEarlier(host, label, label->height());
    label->move((host->width() - label->width()) / 2, bottom - label->height());
    label->raise();
    label->show();
    return label;
}
