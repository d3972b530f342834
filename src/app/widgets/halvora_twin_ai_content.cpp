/*
 * Shows one word-wrapped, plain-text label at 24 points, held at the top by a stretch. It sits
 * inside two nested layouts that each keep a 50-pixel margin, and its text is set again on each
 * language change.
 */
#include "widgets/halvora_twin_ai_content.h"

#include "l10n/s.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

HalvoraTwinAIContent::HalvoraTwinAIContent(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("halvoraTwinAIContent"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(50, 50, 50, 50);
    auto *inner = new QVBoxLayout;
    inner->setContentsMargins(50, 50, 50, 50);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("twinComingSoonText"));
    m_text->setWordWrap(true);
    m_text->setTextFormat(Qt::PlainText);
    QFont font = m_text->font();
    font.setPointSize(24);
    m_text->setFont(font);
    inner->addWidget(m_text);
    inner->addStretch();
    outer->addLayout(inner);
    retranslate();
}

void HalvoraTwinAIContent::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

// The constructor also calls this, so the label has its text before it is first shown.
void HalvoraTwinAIContent::retranslate() {
    m_text->setText(S::labelTwinComingSoon());
}
