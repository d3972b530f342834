#include "widgets/snack_bar.h"

#include <QLabel>
#include <QTimer>

QWidget *showSnackBar(QWidget *context, const QString &text, int milliseconds) {
    QWidget *window = context ? context->window() : nullptr;
    if (!window) {
        return nullptr;
    }
    auto *label = new QLabel(text, window);
    label->setObjectName(QStringLiteral("snackBar"));
    // Notices carry names from the server (a downloaded Nolt's title): never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("QLabel#snackBar { background: #323232; color: white;"
                                        " border-radius: 8px; padding: 12px 16px; }"));
    const int width = qMin(window->width() - 48, 560);
    label->setFixedWidth(width);
    label->adjustSize();
    label->move((window->width() - width) / 2, window->height() - label->height() - 24);
    label->raise();
    label->show();
    QTimer::singleShot(milliseconds, label, &QObject::deleteLater);
    return label;
}
