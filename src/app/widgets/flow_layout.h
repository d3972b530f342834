#pragma once

#include <QLayout>
#include <QList>

// Lays its items out left to right and wraps to a new row when the width runs out,
// with the same gap between items and between rows. With a column width range, the items
// form as many equal columns as fit, each between the two widths.
class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget *parent = nullptr, int spacing = 16);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

    void setColumnWidthRange(int minimum, int maximum);

private:
    int doLayout(const QRect &rect, bool testOnly) const;
    int doColumnLayout(const QRect &rect, bool testOnly) const;

    QList<QLayoutItem *> m_items;
    int m_gap;
    int m_columnMin = 0;
    int m_columnMax = 0;
};
