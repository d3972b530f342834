#pragma once

#include "models/event_model.h"
#include "reports/color_scheme.h"

#include <QWidget>

class QLabel;
class QToolButton;
class QVBoxLayout;

// Everything about one event: a title bar in the colour of its severity (blue-grey
// when the colours have none) and a card with one item per fact.
class EventDetailScreen : public QWidget {
    Q_OBJECT
public:
    EventDetailScreen(EventModel event, SeverityColors colors, bool dark,
                      QWidget *parent = nullptr);

    QColor titleBarColor() const;
    // The value texts of the items, in order (for tests).
    QStringList itemValues() const;

signals:
    void backRequested();

protected:
    void changeEvent(QEvent *event) override;

private:
    void rebuild();

    EventModel m_event;
    SeverityColors m_colors;
    bool m_dark;
    QWidget *m_titleBar;
    QLabel *m_title;
    QToolButton *m_back;
    QVBoxLayout *m_items;
    QStringList m_values;
};
