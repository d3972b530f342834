/*
 * Places child items in rows that wrap at the layout's width, with m_gap used both between items
 * and between rows. When setColumnWidthRange has set a positive minimum, items are put in
 * equal-width columns bounded by that range; otherwise each item keeps its size hint and wraps
 * when the row is full. heightForWidth and setGeometry run the same pass, once measuring only and
 * once placing, so the reported height matches what is drawn. Hidden widgets take no room, and the
 * layout deletes its items when it is destroyed.
 */
#include "widgets/flow_layout.h"

#include <QWidget>

FlowLayout::FlowLayout(QWidget *parent, int spacing)
    : QLayout(parent)
    , m_gap(spacing) {
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
    // takeAt returns null past the end, which ends the loop.
    while (QLayoutItem *item = takeAt(0)) {
        delete item;
    }
}

void FlowLayout::addItem(QLayoutItem *item) {
    m_items.append(item);
}

int FlowLayout::count() const {
    return m_items.size();
}

QLayoutItem *FlowLayout::itemAt(int index) const {
    // value() returns null for an index out of range, which is how callers of itemAt find the end.
    return m_items.value(index);
}

QLayoutItem *FlowLayout::takeAt(int index) {
    if (index < 0 || index >= m_items.size()) {
        return nullptr;
    }
    return m_items.takeAt(index);
}

Qt::Orientations FlowLayout::expandingDirections() const {
    return {};
}

bool FlowLayout::hasHeightForWidth() const {
    return true;
}

int FlowLayout::heightForWidth(int width) const {
    return doLayout(QRect(0, 0, width, 0), true);
}

// At worst each item sits alone in its row, so the widest and tallest single minimum is enough.
// sizeHint returns the same value so that the layout never asks for a whole row's width.
QSize FlowLayout::minimumSize() const {
    QSize size;
    for (const QLayoutItem *item : m_items) {
        size = size.expandedTo(item->minimumSize());
    }
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize FlowLayout::sizeHint() const {
    return minimumSize();
}

void FlowLayout::setGeometry(const QRect &rect) {
    QLayout::setGeometry(rect);
    doLayout(rect, false);
}

// The maximum is raised to at least the minimum, so the qBound below always has a valid range.
void FlowLayout::setColumnWidthRange(int minimum, int maximum) {
    m_columnMin = minimum;
    m_columnMax = qMax(minimum, maximum);
    invalidate();
}

int FlowLayout::doColumnLayout(const QRect &rect, bool testOnly) const {
    const QMargins margins = contentsMargins();
    const QRect area = rect.marginsRemoved(margins);
    // With an area 900 wide, a gap of 16 and a minimum of 200: (900+16)/(200+16) gives 4 columns,
    // each (900−48)/4 = 213 wide, then kept within the range.
    const int columns = qMax(1, (area.width() + m_gap) / (m_columnMin + m_gap));
    const int width =
        qBound(m_columnMin, (area.width() - (columns - 1) * m_gap) / columns, m_columnMax);
    int y = area.y();
    int rowHeight = 0;
    int column = 0;
    for (QLayoutItem *item : m_items) {
        if (item->widget() && !item->widget()->isVisibleTo(parentWidget())) {
            continue;
        }
        // The row is broken before an item is placed, so a full last row adds no empty row.
        if (column == columns) {
            column = 0;
            y += rowHeight + m_gap;
            rowHeight = 0;
        }
        const int height =
            item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
        if (!testOnly) {
            item->setGeometry(QRect(area.x() + column * (width + m_gap), y, width, height));
        }
        rowHeight = qMax(rowHeight, height);
        ++column;
    }
    // The result counts from the rect's top, so it includes the top margin as well as the bottom
    // one.
    return y + rowHeight - rect.y() + margins.bottom();
}

int FlowLayout::doLayout(const QRect &rect, bool testOnly) const {
    if (m_columnMin > 0) {
        return doColumnLayout(rect, testOnly);
    }
    const QMargins margins = contentsMargins();
    const QRect area = rect.marginsRemoved(margins);
    int x = area.x();
    int y = area.y();
    int rowHeight = 0;
    for (QLayoutItem *item : m_items) {
        if (item->widget() && !item->widget()->isVisibleTo(parentWidget())) {
            continue;
        }
        QSize size =
            item->sizeHint().boundedTo(item->maximumSize()).expandedTo(item->minimumSize());
        // An item is narrowed to the area's width, but never below its own minimum, so a wide
        // minimum can overflow the area.
        size.setWidth(qMin(size.width(), qMax(item->minimumSize().width(), area.width())));
        // The first item of a row never wraps, even when it is too wide, so an oversized item
        // cannot start endless empty rows.
        if (x > area.x() && x + size.width() > area.right() + 1) {
            x = area.x();
            y += rowHeight + m_gap;
            rowHeight = 0;
        }
        if (!testOnly) {
            item->setGeometry(QRect(QPoint(x, y), size));
        }
        x += size.width() + m_gap;
        rowHeight = qMax(rowHeight, size.height());
    }
    return y + rowHeight - rect.y() + margins.bottom();
}
