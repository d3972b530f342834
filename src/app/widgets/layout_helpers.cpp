/*
 * Two layout helpers: one empties a layout tree, the other adds the application bar frame.
 */
#include "widgets/layout_helpers.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLayout>
#include <QVBoxLayout>
#include <QWidget>

void clearLayout(QLayout *layout) {
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        } else if (QLayout *child = item->layout()) {
            clearLayout(child);
        }
        // For a nested layout, the item is that layout itself, so this deletes it once it has been
        // emptied.
        delete item;
    }
}

QHBoxLayout *addAppBar(QVBoxLayout *root, QWidget *owner) {
    auto *bar = new QFrame(owner);
    bar->setObjectName(QStringLiteral("appBar"));
    bar->setMinimumHeight(56);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(16, 8, 16, 8);
    root->addWidget(bar);
    return barLayout;
}
