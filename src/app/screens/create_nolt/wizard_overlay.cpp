/*
 * A translucent layer that covers the wizard, swallows input and, while files are added, shows a
 * count and a Cancel button. showAdding sets both texts and their visibility and remembers the
 * count. A language change reapplies the texts with the remembered count. Cancel runs the caller's
 * onCancel when one is set.
 */
#include "screens/create_nolt/wizard_overlay.h"

#include "l10n/s.h"
#include "shell/guarded_zone.h"
#include "widgets/halvora_progress_indicator.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

WizardOverlay::WizardOverlay(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("createNoltOverlay"));
    // paintEvent paints a half-transparent fill, so no opaque system background is drawn beneath
    // it.
    setAttribute(Qt::WA_NoSystemBackground);
    // Strong focus lets the overlay receive keys, so they stop here instead of reaching the
    // wizard.
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(new HalvoraProgressIndicator(50, this), 0, Qt::AlignCenter);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("addingFilesCount"));
    QPalette palette = m_count->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    m_count->setPalette(palette);
    layout->addWidget(m_count, 0, Qt::AlignCenter);
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("cancelAddingFiles"));
    // An empty onCancel makes a click do nothing; any exception from it stays inside runGuarded.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        runGuarded([this] {
            if (onCancel)
                onCancel();
        });
    });
    layout->addWidget(m_cancel, 0, Qt::AlignCenter);
    layout->addStretch();
    // The overlay starts with count and button hidden.
    showAdding(false, 0);
}

void WizardOverlay::showAdding(bool adding, qint64 count) {
    m_shownCount = count;
    m_count->setText(S::labelAddingFiles(int(count)));
    m_count->setVisible(adding);
    m_cancel->setText(S::labelCancel());
    m_cancel->setVisible(adding);
}

void WizardOverlay::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // Alpha 128 of 255 gives the roughly 50 % black.
    painter.fillRect(rect(), QColor(0, 0, 0, 128));
}

void WizardOverlay::keyPressEvent(QKeyEvent *event) {
    // Nothing beneath is reached from the keyboard; Escape cancels the adding of files.
    if (event->key() == Qt::Key_Escape && m_cancel->isVisible())
        m_cancel->click();
    // Every key is accepted, including ones not handled, so none travels on to the parent.
    event->accept();
}

void WizardOverlay::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        showAdding(!m_cancel->isHidden(), m_shownCount);
    QWidget::changeEvent(event);
}
