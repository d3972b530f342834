#pragma once

#include "models/event_model.h"
#include "reports/event_order.h"

#include <QColor>
#include <QList>
#include <QString>

// The timelapse: once started, a slider from 0 to the number of events chooses
// how many events the map shows, replayed in time order (events without a valid
// timestamp keep their list positions). At the slider's very end every event is
// shown. The shown events bypass the filters.
class TimelapseModel {
public:
    TimelapseModel() = default;
    TimelapseModel(const QList<EventModel> *events, const EventTimes &times);

    bool isRunning() const { return m_isRunning; }
    double sliderValue() const { return m_sliderValue; }
    double sliderMaximum() const { return double(m_order.size()); }
    const QList<int> &visibleEvents() const { return m_visibleEvents; }
    // The replay order: event indices, oldest first.
    const QList<int> &order() const { return m_order; }

    // Starts (showing the first event) or stops (showing nothing of its own).
    void toggle();
    // Moves the slider; the shown events follow its whole part.
    void setSliderValue(double value);
    // "All Time" when there are no events or `index` is past the last one, the
    // event's timestamp text as received, or "Unknown Date".
    QString formatEventDate(int index) const;
    // The line under the slider: "Showing events up to: " and formatEventDate.
    QString positionText() const;

private:
    void updateVisibleEvents(int index);

    const QList<EventModel> *m_events = nullptr;
    QList<int> m_order;
    QList<int> m_visibleEvents;
    double m_sliderValue = 0;
    bool m_isRunning = false;
};
