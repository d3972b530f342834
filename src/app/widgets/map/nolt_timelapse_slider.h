#pragma once

#include <QWidget>

class MapScreenState;
class QLabel;
class QPushButton;
class QSlider;

// The timelapse control in the top left corner of the map: a start/stop button
// and, while running, a slider over the events and the time of the last shown one.
class NoltTimelapseSlider : public QWidget {
    Q_OBJECT
public:
    // Slider steps per event: the slider is continuous in the map's terms.
    static constexpr int kStepsPerEvent = 100;

    NoltTimelapseSlider(MapScreenState &state, QWidget *parent = nullptr);

    // Shows the state again (mode colour, language, running).
    void refresh();
    // The width the map leaves it: the slider and the time line take it, up to 450 and 400.
    void setAvailableWidth(int width);
    QSlider *slider() const { return m_slider; }
    QPushButton *button() const { return m_button; }

signals:
    // The shown events changed (started, stopped or moved).
    void visibleEventsChanged();
    // The timelapse was started or stopped.
    void toggled(bool running);

protected:
    void changeEvent(QEvent *event) override;

private:
    void toggle();
    void moved(int value);

    MapScreenState &m_state;
    QPushButton *m_button;
    QSlider *m_slider;
    QLabel *m_position;
    int m_availableWidth = -1;
};
