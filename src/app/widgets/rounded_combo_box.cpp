/*
 * Paints its own down arrow on top of what the base class draws.
 */
#include "widgets/rounded_combo_box.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

RoundedComboBox::RoundedComboBox(QWidget *parent)
    : QComboBox(parent) {
    setProperty("ownArrow", true);
}

void RoundedComboBox::paintEvent(QPaintEvent *event) {
    QComboBox::paintEvent(event);
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    // A 12-pixel square whose right side is 8 pixels from the widget's edge, vertically centred.
    option.rect = QRect(width() - 20, (height() - 12) / 2, 12, 12);
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, this);
}
