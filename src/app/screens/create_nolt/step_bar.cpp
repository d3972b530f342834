/*
 * Lays out five step buttons joined by stretching horizontal lines and keeps their texts matched
 * to the current step and the bar's width. setCurrentStep() and language changes go through
 * retranslate(), which sets each header's state property, boldness, tooltip and accessible name,
 * then hands over to fitTitles(). fitTitles() also runs on width changes; it tries shorter and
 * shorter labellings until neededWidth() fits. A click only emits stepTapped with the header's
 * index.
 */
#include "screens/create_nolt/step_bar.h"

#include "l10n/s.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>

namespace {
constexpr int kSteps = 5;
// Minimum width of each connecting line; neededWidth() counts it as the least a line can shrink
// to.
constexpr int kLineWidth = 8;
constexpr int kSpacing = 4;
} // namespace

StepBar::StepBar(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("stepBar"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(kSpacing);
    for (int step = 0; step < kSteps; ++step) {
        // Lines go only between headers, so five headers get four lines.
        if (step > 0) {
            auto *line = new QFrame(this);
            line->setFrameShape(QFrame::HLine);
            line->setMinimumWidth(kLineWidth);
            layout->addWidget(line, 1);
        }
        auto *header = new QPushButton(this);
        header->setObjectName(QStringLiteral("stepHeader%1").arg(step));
        header->setProperty("variant", QStringLiteral("text"));
        // Tighter than a text button's usual padding, so that the titles fit more often.
        header->setStyleSheet(QStringLiteral("QPushButton { padding: 8px 8px; }"));
        header->setFocusPolicy(Qt::StrongFocus);
        connect(header, &QPushButton::clicked, this, [this, step] { emit stepTapped(step); });
        layout->addWidget(header);
        m_headers << header;
    }
    retranslate();
}

QString StepBar::stepTitle(int step) {
    switch (step) {
    case 0:
        return S::labelNoltInfo();
    case 1:
        return S::labelContent();
    case 2:
        return S::labelControl();
    case 3:
        return S::labelPeople();
    default:
        return S::labelSummary();
    }
}

void StepBar::setCurrentStep(int step) {
    m_current = step;
    retranslate();
}

int StepBar::neededWidth() const {
    const QMargins margins = layout()->contentsMargins();
    // Each of the four lines adds its minimum width plus the spacing on both of its sides: with
    // margins 8 and 8, that is 16 + 4 × (8 + 8) = 80 pixels before the headers' own widths.
    int needed = margins.left() + margins.right() + (kSteps - 1) * (kLineWidth + 2 * kSpacing);
    for (const QPushButton *header : m_headers)
        needed += header->sizeHint().width();
    return needed;
}

void StepBar::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // Only a change of width can change which titles fit, so height-only resizes skip the refit.
    if (event->size().width() != event->oldSize().width())
        fitTitles();
}

void StepBar::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void StepBar::retranslate() {
    for (int step = 0; step < m_headers.size(); ++step) {
        QPushButton *header = m_headers.at(step);
        const bool active = step == m_current;
        const bool complete = step < m_current;
        // The finished steps are those before the current one, and the steps after it count as
        // still being edited.
        const QString state =
            active ? QStringLiteral("active")
                   : (complete ? QStringLiteral("complete") : QStringLiteral("editing"));
        header->setToolTip(stepTitle(step));
        header->setAccessibleName(S::labelStepHeader(QString::number(step + 1), stepTitle(step)));
        header->setProperty("stepState", state);
        QFont font = header->font();
        font.setBold(active);
        header->setFont(font);
        // Every header stays clickable, so any step, earlier or later, can be asked for.
        header->setEnabled(true);
        // Style sheet rules that select on the stepState property are only re-evaluated when the
        // widget is repolished.
        header->style()->unpolish(header);
        header->style()->polish(header);
    }
    // The titles are fitted after the fonts are set, since bolding the active header changes its
    // width.
    fitTitles();
}

void StepBar::fitTitles() {
    // Every title where they all fit; else the active step's alone; else the marks alone. A
    // title is shown whole or not at all: the titles stay the headers' tooltips and accessible
    // names.
    enum Titles { all, activeOnly, none };
    for (Titles titles : {all, activeOnly, none}) {
        for (int step = 0; step < m_headers.size(); ++step) {
            // With activeOnly, e.g. at step 2 only header 2 keeps its title; the others show their
            // marks alone.
            const bool titled = titles == all || (titles == activeOnly && step == m_current);
            setHeaderText(step, titled ? stepTitle(step) : QString());
        }
        // The marks-only labelling is kept whether or not it fits, since nothing shorter is tried.
        if (titles == none || neededWidth() <= width())
            return;
    }
}

void StepBar::setHeaderText(int step, const QString &title) {
    // A tick for a finished step, the number of any other.
    const QString mark = step < m_current ? QStringLiteral("\u2713") : QString::number(step + 1);
    QPushButton *header = m_headers.at(step);
    header->setText(title.isEmpty() ? mark : mark + QStringLiteral("  ") + title);
    // The minimum width is pinned to the text so the layout squeezes the lines rather than cutting
    // a header's text; neededWidth() assumes this.
    header->setMinimumWidth(header->sizeHint().width());
}
