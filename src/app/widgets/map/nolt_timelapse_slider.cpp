/*
 * Shows and drives the timelapse held in MapScreenState through a column of a start/stop button, a
 * slider and a position label. A button click toggles the state, and a slider move writes a
 * fractional event position back to it. Both paths then call refresh(), which rebuilds the
 * button's text, icon and colour and the slider's range, value and label from the state, and emit
 * visibleEventsChanged so the map redraws.
 */
#include "widgets/map/nolt_timelapse_slider.h"

#include "l10n/s.h"
#include "reports/map_screen_state.h"
#include "widgets/map/event_symbols.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

NoltTimelapseSlider::NoltTimelapseSlider(MapScreenState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state) {
    setObjectName(QStringLiteral("noltTimelapseSlider"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_button = new QPushButton(this);
    m_button->setObjectName(QStringLiteral("buttonTimelapse"));
    m_button->setFixedHeight(36);
    m_button->setCursor(Qt::PointingHandCursor);
    connect(m_button, &QPushButton::clicked, this, &NoltTimelapseSlider::toggle);
    column->addWidget(m_button, 0, Qt::AlignLeft);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("timelapseSlider"));
    m_slider->setFixedWidth(450);
    m_slider->setMinimumHeight(24); // a target of at least 24 pixels
    connect(m_slider, &QSlider::valueChanged, this, &NoltTimelapseSlider::moved);
    column->addWidget(m_slider);
    m_position = new QLabel(this);
    m_position->setObjectName(QStringLiteral("timelapsePosition"));
    m_position->setTextFormat(Qt::PlainText);
    // The whole time shows: a long one wraps onto a second line rather than being cut.
    m_position->setWordWrap(true);
    m_position->setFixedWidth(400);
    QFont bold = m_position->font();
    bold.setBold(true);
    bold.setPixelSize(14);
    m_position->setFont(bold);
    m_position->setStyleSheet(QStringLiteral(
        "color: white; background: rgba(0, 0, 0, 140); border-radius: 4px; padding: 2px 6px;"));
    column->addWidget(m_position);
    refresh();
}

void NoltTimelapseSlider::toggle() {
    m_state.toggleTimelapse();
    refresh();
    // The flag sent is the state after the toggle.
    emit toggled(m_state.timelapse().isRunning());
    emit visibleEventsChanged();
}

void NoltTimelapseSlider::moved(int value) {
    // Moves while stopped are ignored. Values that refresh() sets arrive under a QSignalBlocker
    // and never reach this method.
    if (!m_state.timelapse().isRunning())
        return;
    // Slider integers map back to event units: a value of 250 gives 2.5 events.
    m_state.setTimelapseSliderValue(double(value) / kStepsPerEvent);
    refresh();
    emit visibleEventsChanged();
}

void NoltTimelapseSlider::refresh() {
    const TimelapseModel &timelapse = m_state.timelapse();
    const bool running = timelapse.isRunning();
    m_button->setText(running ? S::stopTimelapse() : S::startTimelapse());
    m_button->setIcon(
        QIcon(EventSymbols::controlPixmap(running ? QStringLiteral("stop") : QStringLiteral("play"),
                                          18, Qt::white, devicePixelRatioF())));
    QColor color = m_state.timelapseButtonColor(running);
    if (color.alpha() < 255) {
        // The stopped button's 80 % is laid over black, not over the map: over light tiles its
        // white label would no longer read.
        const double a = color.alphaF();
        // Scaling each channel by alpha gives the colour it would have over black, now opaque. For
        // example, alpha 0.8 turns a channel of 255 into 204.
        color = QColor::fromRgbF(color.redF() * a, color.greenF() * a, color.blueF() * a);
    }
    const QString style =
        QStringLiteral(
            "QPushButton { color: white; font-size: 13px; border-radius: 10px; padding: 0 14px;"
            " min-width: 0; min-height: 36px; max-height: 36px; background: rgba(%1, %2, %3, %4); "
            "}")
            .arg(color.red())
            .arg(color.green())
            .arg(color.blue())
            .arg(color.alpha());
    // A style sheet set again restyles the button all the same: only a new one is set.
    if (m_button->styleSheet() != style)
        m_button->setStyleSheet(style);
    m_slider->setVisible(running);
    m_position->setVisible(running);
    if (running) {
        // Blocked so that setting the range and value here does not call moved() and write the
        // rounded value back into the state.
        const QSignalBlocker blocker(m_slider);
        // The range spans the events at kStepsPerEvent each: a maximum of 12 gives 0 to 1200. The
        // maximum is truncated to a whole number first.
        m_slider->setRange(0, int(timelapse.sliderMaximum()) * kStepsPerEvent);
        m_slider->setValue(int(std::lround(timelapse.sliderValue() * kStepsPerEvent)));
        m_position->setText(timelapse.positionText());
        // The label's height follows the wrapped text at its fixed width, so a second line gets
        // room.
        m_position->setFixedHeight(m_position->heightForWidth(m_position->width()));
    }
    // Showing or hiding the slider and label changes the widget's size, so it is fitted to its
    // contents again.
    adjustSize();
}

void NoltTimelapseSlider::setAvailableWidth(int width) {
    // An unchanged width returns early, so no refresh runs.
    if (width == m_availableWidth)
        return;
    m_availableWidth = width;
    // A width of 300 gives 300 to both the slider and the label; 500 gives 450 and 400; 80 gives
    // 120 to both.
    m_slider->setFixedWidth(std::clamp(width, 120, 450));
    m_position->setFixedWidth(std::clamp(width, 120, 400));
    refresh();
}

void NoltTimelapseSlider::changeEvent(QEvent *event) {
    // A language switch sets the button's text again in the new language.
    if (event->type() == QEvent::LanguageChange)
        refresh();
    QWidget::changeEvent(event);
}
