/*
 * Builds two centred pages: a placeholder with a title, a note and optional action buttons, and an
 * error page for a location that matches no route. Each lays out one vertical column with a
 * stretch above and below, so its labels sit in the middle. Each sets all its texts in a
 * retranslate step that runs once from the constructor and again on every language change. The
 * placeholder stores functions that produce its title and button texts, so every retranslate
 * fetches them again in the current language.
 */
#include "screens/placeholder/placeholder_page.h"

#include "l10n/s.h"
#include "shell/guarded_zone.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

PlaceholderPage::PlaceholderPage(std::function<QString()> title, const QString &location,
                                 QWidget *parent)
    : QWidget(parent)
    , m_title(std::move(title)) {
    setObjectName(QStringLiteral("placeholderPage"));
    // The location is kept only as a dynamic property on the widget; nothing on the page displays
    // it.
    setProperty("location", location);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->addStretch();
    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("placeholderTitle"));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    QFont font = m_titleLabel->font();
    font.setPointSize(20);
    font.setBold(true);
    m_titleLabel->setFont(font);
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("placeholderNote"));
    m_note->setAlignment(Qt::AlignCenter);
    m_note->setWordWrap(true);
    layout->addWidget(m_titleLabel);
    layout->addWidget(m_note);
    layout->addStretch();
    retranslate();
}

QPushButton *PlaceholderPage::addAction(const QString &objectName,
                                        std::function<QString()> buttonText,
                                        std::function<void()> action) {
    // The text is fetched once here so the button is labelled at once; the producer is stored
    // below so retranslate can call it again.
    auto *button = new QPushButton(buttonText(), this);
    button->setObjectName(objectName);
    // The action is captured by value, so every click runs the copy through runGuarded.
    connect(button, &QPushButton::clicked, this, [action] { runGuarded(action); });
    // This relies on the layout being the QVBoxLayout made in the constructor, which ends with a
    // stretch.
    auto *box = qobject_cast<QVBoxLayout *>(layout());
    // Inserting at count() - 1 keeps each button above the bottom stretch. A fresh page holds
    // stretch, title, note and stretch, so the first button goes in at index 3 and the second at
    // index 4, in the order they were added.
    box->insertWidget(box->count() - 1, button, 0, Qt::AlignCenter);
    m_buttons.append({button, std::move(buttonText)});
    return button;
}

void PlaceholderPage::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    // The base handler still runs after retranslating, so the widget's other change handling is
    // kept.
    QWidget::changeEvent(event);
}

void PlaceholderPage::retranslate() {
    m_titleLabel->setText(m_title());
    m_note->setText(S::labelPageOnItsWay());
    for (const auto &[button, text] : m_buttons) {
        button->setText(text());
    }
}

ErrorPage::ErrorPage(const QString &location, QWidget *parent)
    : QWidget(parent)
    , m_location(location) {
    setObjectName(QStringLiteral("errorPage"));
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("errorPageTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    QFont font = m_title->font();
    font.setPointSize(20);
    font.setBold(true);
    m_title->setFont(font);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("errorPageText"));
    m_text->setAlignment(Qt::AlignCenter);
    // Plain text makes a location containing markup characters show literally rather than be
    // rendered.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    layout->addWidget(m_title);
    layout->addWidget(m_text);
    layout->addStretch();
    retranslate();
}

void ErrorPage::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

void ErrorPage::retranslate() {
    m_title->setText(S::labelPageNotFound());
    // The location comes after the localized phrase and one space, so only the phrase changes with
    // the language.
    m_text->setText(S::labelNoPageAt() + QLatin1Char(' ') + m_location);
}
