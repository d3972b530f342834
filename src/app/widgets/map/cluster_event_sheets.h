#pragma once

#include "models/event_model.h"

#include <QFrame>
#include <QList>

class MapScreenState;
class QLabel;
class QListWidget;
class QToolButton;

// The bottom sheet of a clicked cluster: "Events in this Cluster" and one row per
// event type with its symbol, category text and count.
class ClusterEventListSheet : public QFrame {
    Q_OBJECT
public:
    ClusterEventListSheet(const MapScreenState &state, QList<int> events,
                          QWidget *parent = nullptr);
    const QList<int> &events() const { return m_events; }
    QListWidget *rows() const { return m_rows; }
    void retranslate();

signals:
    void typeChosen(NoltEventType type);

protected:
    void changeEvent(QEvent *event) override;

private:
    const MapScreenState &m_state;
    QList<int> m_events;
    QLabel *m_title;
    QListWidget *m_rows;
};

// The sheet of one event type in a cluster: a back arrow, "Events for ..." and one
// row per event (each once, newest first); a title opens the event's details.
class ClusterEventTypeSheet : public QFrame {
    Q_OBJECT
public:
    ClusterEventTypeSheet(const MapScreenState &state, const QList<int> &clusterEvents,
                          NoltEventType type, QWidget *parent = nullptr);
    const QList<int> &events() const { return m_events; }
    QListWidget *rows() const { return m_rows; }
    void retranslate();

signals:
    void backRequested();
    void eventChosen(int event);

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    const MapScreenState &m_state;
    NoltEventType m_type;
    QList<int> m_events;
    QToolButton *m_back;
    QLabel *m_title;
    QListWidget *m_rows;
};
