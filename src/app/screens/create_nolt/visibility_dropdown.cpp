/*
 * Implements a tool button that shows the current visibility choice and opens a menu with a
 * disabled heading and two widget entries. The value lives outside: refresh() reads it through
 * m_value to set the text, icon and accessible name, and choose() writes it through m_setValue
 * before refreshing. buildMenu() clears and recreates the menu from the Texts functions, so
 * calling it again picks up new translations and theme colours. Language changes do this at once,
 * palette changes after the current restyling pass. sizeHint() pads the width to the wider of the
 * two labels.
 */
#include "screens/create_nolt/visibility_dropdown.h"

#include "theme/app_icons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTimer>

#include <QVBoxLayout>
#include <QWidgetAction>
#include <algorithm>

namespace {

// A menu entry of the choice: its icon, its label and, below in grey, its description.
QWidget *choiceWidget(const QIcon &icon, const QString &label, const QString &description) {
    auto *widget = new QWidget;
    auto *row = new QHBoxLayout(widget);
    row->setContentsMargins(12, 6, 12, 6);
    auto *iconLabel = new QLabel(widget);
    // The pixmap size matches the default size of choiceIcon().
    iconLabel->setPixmap(icon.pixmap(20, 20));
    row->addWidget(iconLabel, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(new QLabel(label, widget));
    auto *grey = new QLabel(description, widget);
    // The property lets style sheets target the description; the palette greys it with the
    // placeholder colour.
    grey->setProperty("textRole", QStringLiteral("secondary"));
    QPalette palette = grey->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
    grey->setPalette(palette);
    texts->addWidget(grey);
    row->addLayout(texts, 1);
    // The menu, not the labels, takes the clicks, so that it triggers the entry.
    for (QLabel *child : widget->findChildren<QLabel *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    return widget;
}

} // namespace

VisibilityDropdown::VisibilityDropdown(std::function<bool()> value,
                                       std::function<void(bool)> setValue, Texts texts,
                                       QWidget *parent)
    : QToolButton(parent)
    , m_value(std::move(value))
    , m_setValue(std::move(setValue))
    , m_texts(std::move(texts)) {
    setObjectName(QStringLiteral("visibilityDropdown"));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The whole button opens the menu; it has no separate action of its own.
    setPopupMode(QToolButton::InstantPopup);
    setFocusPolicy(Qt::StrongFocus);
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("visibilityChoices"));
    m_menu->setStyleSheet(QStringLiteral("QMenu::item { min-height: 28px; padding: 2px 16px; }"));
    setMenu(m_menu);
    buildMenu();
    refresh();
}

QIcon VisibilityDropdown::choiceIcon(bool isPublic, const QColor &color, int size) {
    return appIcon(isPublic ? QStringLiteral("public") : QStringLiteral("lock"), color, size);
}

void VisibilityDropdown::buildMenu() {
    // The entries are parented to the menu, so clearing deletes the previous ones before new ones
    // are made.
    m_menu->clear();
    const QColor color = palette().color(QPalette::WindowText);
    auto *heading = m_menu->addAction(m_texts.heading());
    // Disabled so the heading reads as a title and cannot be chosen.
    heading->setEnabled(false);
    m_menu->addSeparator();
    // Custom is listed first, then Everyone.
    for (const bool isPublic : {false, true}) {
        auto *action = new QWidgetAction(m_menu);
        const QString label = isPublic ? m_texts.publicLabel() : m_texts.customLabel();
        const QString description =
            isPublic ? m_texts.publicDescription() : m_texts.customDescription();
        action->setDefaultWidget(choiceWidget(choiceIcon(isPublic, color), label, description));
        action->setText(label);
        // The entry carries its meaning as data, so it is told apart without its translated label.
        action->setData(isPublic);
        action->setObjectName(isPublic ? QStringLiteral("visibilityEveryone")
                                       : QStringLiteral("visibilityCustom"));
        connect(action, &QAction::triggered, this, [this, isPublic] { choose(isPublic); });
        m_menu->addAction(action);
    }
}

void VisibilityDropdown::choose(bool isPublic) {
    // The display is read back through the getter afterwards, so it shows whatever value the
    // setter actually left.
    m_setValue(isPublic);
    refresh();
}

QSize VisibilityDropdown::sizeHint() const {
    // As wide as the wider choice, so that changing the choice never changes the column's width
    // (nor the fields beside it).
    QSize hint = QToolButton::sizeHint();
    // Measured as the tool button measures its text.
    const QFontMetrics metrics(font());
    const auto measure = [&metrics](const QString &text) {
        // TextShowMnemonic matches how the tool button sizes its own text.
        return metrics.size(Qt::TextShowMnemonic, text).width();
    };
    const int shown = measure(text());
    const int widest = std::max(measure(m_texts.publicLabel()), measure(m_texts.customLabel()));
    // E.g. if "Custom" measures 50 pixels and "Everyone" 70, while Custom is shown the hint grows
    // by 20; while the wider label is shown it grows by 0.
    hint.rwidth() += std::max(0, widest - shown);
    return hint;
}

QSize VisibilityDropdown::minimumSizeHint() const {
    // The minimum equals the full hint, so layouts cannot squeeze the button below its wider
    // label.
    return sizeHint();
}

void VisibilityDropdown::refresh() {
    const bool isPublic = m_value();
    const QString label = isPublic ? m_texts.publicLabel() : m_texts.customLabel();
    setText(label);
    // The base hint depends on the text, so the layout is told to ask for it again.
    updateGeometry();
    // The icon takes the current text colour, so it is reset here and after palette changes.
    setIcon(choiceIcon(isPublic, palette().color(QPalette::WindowText)));
    setAccessibleName(m_texts.heading() + QStringLiteral(": ") + label);
}

void VisibilityDropdown::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) {
        buildMenu();
        refresh();
    } else if (event->type() == QEvent::PaletteChange) {
        // The menu's choice widgets are rebuilt after the theme change's restyling pass, which
        // would break on widgets deleted during it.
        QTimer::singleShot(0, this, [this] {
            buildMenu();
            refresh();
        });
    }
    // The base class still handles every event after the menu is rebuilt.
    QToolButton::changeEvent(event);
}
