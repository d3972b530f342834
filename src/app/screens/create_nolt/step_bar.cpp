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
constexpr int kLineWidth = 12;
constexpr int kSpacing = 6;
constexpr int kPadding = 40; // a text button's padding and frame
} // namespace

StepBar::StepBar(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("stepBar"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(kSpacing);
    for (int step = 0; step < kSteps; ++step) {
        if (step > 0) {
            auto *line = new QFrame(this);
            line->setFrameShape(QFrame::HLine);
            line->setMinimumWidth(kLineWidth);
            layout->addWidget(line, 1);
        }
        auto *header = new QPushButton(this);
        header->setObjectName(QStringLiteral("stepHeader%1").arg(step));
        header->setProperty("variant", QStringLiteral("text"));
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

bool StepBar::titlesFit() const {
    if (m_headers.isEmpty())
        return true;
    QFont bold = m_headers.first()->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const QMargins margins = layout()->contentsMargins();
    int needed = margins.left() + margins.right() + (kSteps - 1) * (kLineWidth + 2 * kSpacing);
    for (int step = 0; step < kSteps; ++step)
        needed += metrics.horizontalAdvance(QStringLiteral("0  ") + stepTitle(step)) + kPadding;
    return needed <= width();
}

void StepBar::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    if (titlesFit() == m_compact)
        retranslate();
}

void StepBar::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void StepBar::retranslate() {
    m_compact = !titlesFit();
    for (int step = 0; step < m_headers.size(); ++step) {
        QPushButton *header = m_headers.at(step);
        const bool active = step == m_current;
        const bool complete = step < m_current;
        const QString state =
            active ? QStringLiteral("active")
                   : (complete ? QStringLiteral("complete") : QStringLiteral("editing"));
        // A tick for a finished step, the number of any other; the active one in bold.
        const QString mark = complete ? QStringLiteral("\u2713") : QString::number(step + 1);
        header->setText(m_compact && !active ? mark
                                             : mark + QStringLiteral("  ") + stepTitle(step));
        header->setToolTip(stepTitle(step));
        header->setAccessibleName(S::labelStepHeader(QString::number(step + 1), stepTitle(step)));
        header->setProperty("stepState", state);
        QFont font = header->font();
        font.setBold(active);
        header->setFont(font);
        header->setEnabled(true);
        header->style()->unpolish(header);
        header->style()->polish(header);
        header->setMinimumWidth(header->sizeHint().width());
    }
}
