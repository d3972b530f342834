/*
 * Wraps a page in a bar with a back button and a title. The button, Escape and the platform Back
 * key all emit backRequested, and the destructor emits closed so that listeners learn the page has
 * gone. The title is a function, called again on each language or palette change.
 */
#include "router/pushed_page.h"

#include "l10n/s.h"
#include "theme/app_icons.h"
#include "widgets/layout_helpers.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

PushedPage::PushedPage(QWidget *content, std::function<QString()> title, QWidget *parent)
    : QWidget(parent)
    , m_content(content)
    , m_title(std::move(title)) {
    setObjectName(QStringLiteral("pushedPage"));
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    QHBoxLayout *bar = addAppBar(root, this);
    m_back = new QToolButton(this);
    m_back->setObjectName(QStringLiteral("pushedPageBack"));
    m_back->setAutoRaise(true);
    m_back->setIconSize(QSize(24, 24));
    connect(m_back, &QToolButton::clicked, this, &PushedPage::backRequested);
    bar->addWidget(m_back);
    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("pushedPageTitle"));
    m_titleLabel->setTextFormat(Qt::PlainText);
    QFont font = m_titleLabel->font();
    font.setPointSize(16);
    font.setBold(true);
    m_titleLabel->setFont(font);
    bar->addWidget(m_titleLabel, 1);
    root->addWidget(content, 1);
    for (const QKeySequence &keys :
         {QKeySequence(Qt::Key_Escape), QKeySequence(QKeySequence::Back)}) {
        auto *shortcut = new QShortcut(keys, this);
        // The keys act only while focus is inside this page, so they do not close it from another
        // part of the window.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, &PushedPage::backRequested);
    }
    retranslate();
}

PushedPage::~PushedPage() {
    // Emitted from the destructor, so it fires however the page goes, including when its parent is
    // deleted.
    emit closed();
}

void PushedPage::changeEvent(QEvent *event) {
    // A palette change redraws the chevron icon in the new text colour.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

void PushedPage::retranslate() {
    m_titleLabel->setText(m_title ? m_title() : QString());
    m_back->setIcon(
        appIcon(QStringLiteral("chevron_left"), palette().color(QPalette::WindowText), 24));
    m_back->setToolTip(S::labelBack());
    m_back->setAccessibleName(S::labelBack());
}
