#pragma once

#include "reports/event_filters.h"

#include <QFrame>

class MapScreenState;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// The filter panel at the right edge of the map: four categories (event types,
// access outcome, users, file types), each collapsed at first, whose options are
// check boxes ticked while the selection holds them. Every change builds a new
// selection and hands it to the map. Option lists are built when a category is
// first opened, so that opening the panel stays quick with many users.
class SlidingFilterPanel : public QFrame {
    Q_OBJECT
public:
    static constexpr int kSlotWidth = 250;
    static constexpr int kPanelWidth = 220;

    SlidingFilterPanel(MapScreenState &state, QWidget *parent = nullptr);

    // Shows the selections again (after a change from outside, a reset).
    void refresh();
    void setDarkMode(bool dark);
    QListWidget *optionList(FilterCategory category) const;
    void setExpanded(FilterCategory category, bool expanded);
    // Every category closed: how the panel starts each time it opens.
    void collapseAll();

    // The height of a category's heading and of each option row.
    static constexpr int kRowHeight = 28;

signals:
    void selectionChanged(FilterCategory category, FilterSelection selection);
    void closeRequested();
    void resetRequested();

protected:
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    struct Category {
        FilterCategory category;
        QToolButton *header = nullptr;
        QListWidget *list = nullptr;
        QList<FilterOption> options;
        bool expanded = false;
    };
    void retranslate();
    void build(Category &category);
    void fill(Category &category);
    void itemChanged(Category &category, QListWidgetItem *item);
    void applyListColours(QListWidget *list) const;

    MapScreenState &m_state;
    QLabel *m_title;
    QToolButton *m_close;
    QPushButton *m_reset;
    QVBoxLayout *m_categories;
    Category m_items[4];
    bool m_filling = false;
    bool m_dark = false;
};
