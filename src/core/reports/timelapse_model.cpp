/*
 * Replays events in the chronological order taken from EventTimes at construction. The slider's
 * whole part selects a prefix of that order as the visible list, and the date text reads the event
 * at the same position.
 */
#include "reports/timelapse_model.h"

#include "l10n/s.h"

#include <algorithm>
#include <cmath>

TimelapseModel::TimelapseModel(const QList<EventModel> *events, const EventTimes &times)
    : m_events(events)
    , m_order(times.chronologicalOrder()) {}

void TimelapseModel::toggle() {
    m_isRunning = !m_isRunning;
    m_sliderValue = 0;
    m_visibleEvents.clear();
    if (m_isRunning)
        updateVisibleEvents(0);
}

void TimelapseModel::setSliderValue(double value) {
    // A slider move while stopped, or a NaN value, is ignored.
    if (!m_isRunning || std::isnan(value))
        return;
    m_sliderValue = std::clamp(value, 0.0, sliderMaximum());
    updateVisibleEvents(int(std::floor(m_sliderValue)));
}

void TimelapseModel::updateVisibleEvents(int index) {
    // With 5 events in the order, index 2 shows the first 3. Index 5, the slider's maximum, is
    // past the end and shows all 5.
    const qsizetype count = index < m_order.size() ? index + 1 : m_order.size();
    m_visibleEvents = m_order.first(count);
}

QString TimelapseModel::formatEventDate(int index) const {
    if (m_order.isEmpty() || index < 0 || index >= m_order.size())
        return S::allTime();
    const EventModel &event = (*m_events)[m_order[index]];
    return event.timestamp ? *event.timestamp : S::unknownDate();
}

QString TimelapseModel::positionText() const {
    return S::showingEventsUpTo(formatEventDate(int(std::floor(m_sliderValue))));
}
