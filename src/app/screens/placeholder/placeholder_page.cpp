#include "screens/placeholder/placeholder_page.h"

#include "core/guarded_zone.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

PlaceholderPage::PlaceholderPage(std::function<QString()> title, const QString &location,
                                 QWidget *parent)
    : QWidget(parent)
    , m_title(std::move(title)) {
    setObjectName(QStringLiteral("placeholderPage"));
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
    auto *note = new QLabel(QStringLiteral("This page is on its way."), this);
    note->setObjectName(QStringLiteral("placeholderNote"));
    note->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_titleLabel);
    layout->addWidget(note);
    layout->addStretch();
    retranslate();
}

QPushButton *PlaceholderPage::addAction(const QString &objectName,
                                        std::function<QString()> buttonText,
                                        std::function<void()> action) {
    auto *button = new QPushButton(buttonText(), this);
    button->setObjectName(objectName);
    connect(button, &QPushButton::clicked, this, [action] { runGuarded(action); });
    auto *box = qobject_cast<QVBoxLayout *>(layout());
    box->insertWidget(box->count() - 1, button, 0, Qt::AlignCenter);
    m_buttons.append({button, std::move(buttonText)});
    return button;
}

void PlaceholderPage::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

void PlaceholderPage::retranslate() {
    m_titleLabel->setText(m_title());
    for (const auto &[button, text] : m_buttons) {
        button->setText(text());
    }
}

ErrorPage::ErrorPage(const QString &location, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("errorPage"));
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    auto *title = new QLabel(QStringLiteral("Page not found"), this);
    title->setObjectName(QStringLiteral("errorPageTitle"));
    title->setAlignment(Qt::AlignCenter);
    QFont font = title->font();
    font.setPointSize(20);
    font.setBold(true);
    title->setFont(font);
    auto *text = new QLabel(QStringLiteral("No page at \"%1\".").arg(location), this);
    text->setObjectName(QStringLiteral("errorPageText"));
    text->setAlignment(Qt::AlignCenter);
    text->setTextFormat(Qt::PlainText);
    layout->addWidget(title);
    layout->addWidget(text);
    layout->addStretch();
}
