#include "screens/create_nolt/step_bar.h"

#include "l10n/s.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>

namespace {
constexpr int kSteps = 5;
}

StepBar::StepBar(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("stepBar"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    for (int step = 0; step < kSteps; ++step) {
        if (step > 0) {
            auto *line = new QFrame(this);
            line->setFrameShape(QFrame::HLine);
            line->setMinimumWidth(12);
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
        const QString state =
            active ? QStringLiteral("active")
                   : (complete ? QStringLiteral("complete") : QStringLiteral("editing"));
        // A tick for a finished step, the number of any other; the active one in bold.
        const QString mark = complete ? QStringLiteral("\u2713") : QString::number(step + 1);
        header->setText(mark + QStringLiteral("  ") + stepTitle(step));
        header->setAccessibleName(S::labelStepHeader(QString::number(step + 1), stepTitle(step)));
        header->setProperty("stepState", state);
        QFont font = header->font();
        font.setBold(active);
        header->setFont(font);
        header->setEnabled(true);
        header->style()->unpolish(header);
        header->style()->polish(header);
    }
}
